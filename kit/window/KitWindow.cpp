/*
 * Holds the per-window state behind the public interface. A process-wide registry maps each HWND
 * to a shared KitWindow, which owns the document, its layout tree, decoded images, hosted controls
 * and back buffer. Loading a page replaces the document and drains its resource requests through
 * host notifications. After that, EnsureLayout restyles, rebuilds and lays out on demand, and
 * works out which parts to repaint. Window messages pass through Handle into the paint, mouse and
 * key handlers. These hit-test the layout, keep hover, pressed, focus and drop-down state as
 * counted element references, and dispatch events to behaviour handlers and window handlers.
 * Because any host callback may destroy the window, each call out is followed by a check of
 * m_dead.
 */
#include "kit/window/KitWindow.h"

#include "kit/dom/Controls.h"
#include "kit/layout/SelectOptions.h"
#include "kit/paint/Canvas.h"
#include "kit/paint/FontCache.h"
#include "kit/paint/Image.h"
#include "kit/paint/MemoryFonts.h"
#include "kit/paint/TreePainter.h"
#include "system/UniqueHandle.h"

#include <windowsx.h>

#include <algorithm>
#include <mutex>

namespace HtmlKit {

namespace {

// Guards only the registry map; the KitWindow objects it hands out are used without this lock.
std::mutex g_registryLock;
// Process-lifetime objects of the kit are never destroyed: a program's exit handlers may
// still close kit windows after the static objects made on first use have gone.
std::map<HWND, std::shared_ptr<KitWindow>>& Registry()
{
    static auto* windows = new std::map<HWND, std::shared_ptr<KitWindow>>();
    return *windows;
}

// A button is a button element, an input of type button, submit or reset, or any element whose
// behavior style merely contains "button". For example, a behavior of "radio-button" also counts.
bool IsButton(Element* e)
{
    if (e->Tag() == "button")
        return true;
    if (e->Tag() == "input") {
        const std::wstring* type = e->GetAttribute("type");
        return type && (*type == L"button" || *type == L"submit" || *type == L"reset");
    }
    auto behavior = e->style.extra.find("behavior");
    return behavior != e->style.extra.end() && behavior->second.find(L"button") != std::wstring::npos;
}

bool IsSelect(Element* e)
{
    return e->Tag() == "select";
}

bool IsFocusable(Element* e)
{
    // An element with a tabindex attribute is focusable whatever the attribute's value, because
    // only its presence is tested.
    return IsButton(e) || IsSelect(e) || e->Tag() == "input" || e->Tag() == "textarea" || e->GetAttribute("tabindex");
}

template <class Test>
Element* Closest(Element* e, Test test)
{
    // Text nodes are passed over, so the search returns the nearest element at or above e that
    // passes the test.
    for (; e; e = e->Parent())
        if (!e->IsText() && test(e))
            return e;
    return nullptr;
}

bool Inside(const RECT& r, POINT p)
{
    // The right and bottom edges are exclusive: with left 0 and right 10, x = 10 is outside.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

UINT KeyState(WPARAM keys)
{
    UINT state = 0;
    if (keys & MK_CONTROL)
        state |= ControlKeyPressed;
    if (keys & MK_SHIFT)
        state |= ShiftKeyPressed;
    // The mouse key flags carry no Alt bit, so Alt is read from the keyboard state, where a
    // negative value means the key is down.
    if (GetKeyState(VK_MENU) < 0)
        state |= AltKeyPressed;
    return state;
}

}  // namespace

// ---- ElementRef ----

void ElementRef::Reset(Element* e)
{
    // The new element gains its reference before the old one loses its own. Resetting to the
    // element already held therefore never lets its count reach zero in between.
    if (e)
        e->AddRef();
    Element* old = m_element;
    m_element = e;
    if (old)
        old->Release();
}

// ---- registry ----

KitWindow::KitWindow(HWND window)
    : m_window(window)
{
}

KitWindow::~KitWindow()
{
    // The back bitmap is selected out of its DC before the two handle members are destroyed along
    // with the object.
    if (m_backDc && m_backOld)
        SelectObject(m_backDc.Get(), m_backOld);
    // Every reference on an element goes before the document that owns the elements.
    ResetInteraction();
    m_changed.clear();
    m_controls.clear();
    m_askedControls.clear();
    m_behaviors.clear();
    m_behaviorAsked.clear();
    // The layout and every element reference are gone, and the document's host pointer is cleared,
    // before the document itself is destroyed. The document therefore no longer points at this
    // window while it is torn down.
    m_layout.Clear();
    if (m_document)
        m_document->SetHost(nullptr);
    m_document.reset();
    m_images.clear();
}

std::shared_ptr<KitWindow> KitWindow::For(HWND window, bool create)
{
    if (!window)
        return nullptr;
    // Lookup happens under the lock. New state is made only when create is true and the handle is
    // still a live window, so a destroyed handle never gets a new entry.
    std::lock_guard<std::mutex> guard(g_registryLock);
    auto& windows = Registry();
    auto it = windows.find(window);
    if (it != windows.end())
        return it->second;
    if (!create || !IsWindow(window))
        return nullptr;
    auto state = std::make_shared<KitWindow>(window);
    windows[window] = state;
    return state;
}

void KitWindow::Forget(HWND window)
{
    // This local copy may be the last reference; if so, the destructor runs here after the lock
    // has been released.
    std::shared_ptr<KitWindow> state;
    {
        std::lock_guard<std::mutex> guard(g_registryLock);
        auto& windows = Registry();
        auto it = windows.find(window);
        if (it == windows.end())
            return;
        state = it->second;
        windows.erase(it);
    }
    // Calls still running on this object hold their own shared reference; m_dead tells them to
    // stop calling out or touching the window.
    state->m_dead = true;
}

// ---- callbacks ----

void KitWindow::SetNotify(NotifyProc procedure, LPVOID parameter)
{
    m_notify = procedure;
    m_notifyParameter = parameter;
}

void KitWindow::AttachHandler(ElementEventProc procedure, LPVOID tag, UINT mask)
{
    // Registering the same procedure and tag again only replaces the mask, so one pair is never
    // listed twice.
    for (Handler& h : m_handlers)
        if (h.procedure == procedure && h.tag == tag) {
            h.mask = mask;
            return;
        }
    m_handlers.push_back(Handler{procedure, tag, mask});
}

LRESULT KitWindow::Notify(NMHDR* record)
{
    // Every notification is stamped with this window as its sender. With no callback set, the
    // result is 0, as if the host ignored the notification.
    record->hwndFrom = m_window;
    record->idFrom = 0;
    if (!m_notify)
        return 0;
    return m_notify(NotificationMessage, 0, reinterpret_cast<LPARAM>(record), m_notifyParameter);
}

BOOL KitWindow::Dispatch(UINT group, Element* element, void* parameters)
{
    if (!element)
        return FALSE;
    // The element is kept alive, and the handler list is copied, so a handler that attaches
    // handlers or reloads the page does not disturb this loop.
    ElementRef keep(element);
    std::vector<Handler> handlers;
    // Behaviours of the element and its ancestors first (innermost first), then the window's.
    for (Element* e = element; e; e = e->Parent())
        for (const Behavior& b : m_behaviors)
            if (b.element.Get() == e)
                handlers.push_back(b.handler);
    handlers.insert(handlers.end(), m_handlers.begin(), m_handlers.end());
    BOOL handled = FALSE;
    for (const Handler& h : handlers) {
        // Initialization events reach every handler whatever its mask. Any other group reaches
        // only handlers whose mask has that group's bit.
        if (group != GroupInitialization && !(h.mask & group))
            continue;
        // The result is TRUE if any handler returned nonzero, yet later handlers still run. Only
        // the window's destruction ends the loop early.
        if (h.procedure && h.procedure(h.tag, element->Handle(), group, parameters))
            handled = TRUE;
        if (m_dead)
            break;
    }
    return handled;
}

BOOL KitWindow::MouseEvent(UINT command, Element* target, POINT point, UINT buttons, UINT keys, int wheel)
{
    if (!target)
        return FALSE;
    MouseParams p = {};
    p.cmd = command;
    p.target = target->Handle();
    p.posDocument = point;
    p.pos = point;
    RECT box;
    // pos is made relative to the element's box when the layout knows it. For example, point (120,
    // 50) with a box at left 100 and top 40 gives (20, 10). Otherwise pos equals the document
    // point.
    if (m_layout.ElementRect(target, &box)) {
        p.pos.x = point.x - box.left;
        p.pos.y = point.y - box.top;
    }
    p.buttonState = buttons;
    p.altState = keys;
    p.wheelDelta = wheel;
    return Dispatch(GroupMouse, target, &p);
}

void KitWindow::BehaviorEvent(UINT command, Element* target)
{
    BehaviorEventParams p = {};
    p.cmd = command;
    p.target = target->Handle();
    p.source = target->Handle();
    // The event's data value starts empty and is cleared after dispatch, releasing anything a
    // handler stored in it.
    ValueInit(&p.data);
    Dispatch(GroupBehaviorEvent, target, &p);
    ValueClear(&p.data);
}

// ---- document ----

void KitWindow::ResetInteraction()
{
    m_hover.Reset(nullptr);
    m_pressed.Reset(nullptr);
    m_focus.Reset(nullptr);
    m_dropSelect.Reset(nullptr);
    m_scrollDrag.Reset(nullptr);
    // -1 means no row of the drop-down list is under the pointer.
    m_dropHot = -1;
}

Status KitWindow::Load(const BYTE* bytes, UINT count, const std::wstring& baseUrl)
{
    // Controls are given back, and behaviours told they are detached, while the old document and
    // its elements still exist.
    DropControls();
    // A copy is walked, so the list stays stable even if a handler calls back into this window.
    for (const Behavior& b : std::vector<Behavior>(m_behaviors)) {
        InitializationParams detached = {InitDetached};
        if (b.handler.procedure)
            b.handler.procedure(b.handler.tag, b.element.Get()->Handle(), GroupInitialization, &detached);
        if (m_dead)
            return StatusInvalidHandle;
    }
    m_behaviors.clear();
    m_behaviorAsked.clear();
    ResetInteraction();
    m_layout.Clear();
    // Capture held by a press on the old page is released, so its mouse-up does not act on cleared
    // state.
    if (GetCapture() == m_window)
        ReleaseCapture();
    // The new document gets its host and every saved media variable before it takes the old one's
    // place.
    std::unique_ptr<Document> document(new Document);
    document->SetHost(this);
    for (const auto& v : m_media)
        document->SetMediaVariable(v.first, v.second);
    if (m_document)
        m_document->SetHost(nullptr);
    m_document = std::move(document);
    m_images.clear();
    // Clearing the answered set lets URLs from the previous page be requested and answered again.
    m_answered.clear();
    m_treeDirty = true;
    m_changedAll = true;
    m_changed.clear();

    Status status = StatusOk;
    // A null buffer with a nonzero count is rejected, but the new empty document stays in place.
    if (!bytes && count != 0)
        status = StatusInvalidParameter;
    else
        status = m_document->LoadHtml(reinterpret_cast<const char*>(bytes), count, baseUrl.empty() ? L"/" : baseUrl);
    if (status == StatusOk) {
        // Requests raised by parsing are offered to the host before the loaded and complete
        // notifications, which are sent back to back and only after a successful parse.
        ProcessRequests();
        if (m_dead)
            return status;
        NMHDR loaded = {};
        loaded.code = NotifyDocumentLoaded;
        Notify(&loaded);
        NMHDR complete = {};
        complete.code = NotifyDocumentComplete;
        Notify(&complete);
    }
    if (!m_dead)
        InvalidateRect(m_window, nullptr, FALSE);
    return status;
}

void KitWindow::ProcessRequests()
{
    // m_loading prevents reentry. A DataReady call made from inside a load-data notification only
    // stores its data, and this loop picks up any follow-up requests.
    if (m_loading || !m_document)
        return;
    m_loading = true;
    Document* document = m_document.get();
    // Each answer may bring new requests (a style sheet's images and fonts).
    for (int round = 0; round < 64 && !m_dead && m_document.get() == document; ++round) {
        std::vector<ResourceRequest> requests = document->TakePendingRequests();
        if (requests.empty())
            break;
        for (const ResourceRequest& r : requests) {
            if (m_dead || m_document.get() != document)
                break;
            LoadDataRecord record = {};
            record.header.code = NotifyLoadData;
            record.uri = r.url.c_str();
            record.dataType = r.type;
            Notify(&record.header);
            if (m_dead || m_document.get() != document)
                break;
            // Not answered through DataReady: the data may be in the record; otherwise the
            // file stays missing until a later DataReady (the kit fetches nothing itself).
            if (m_answered.count(r.url) == 0 && record.outData && record.outDataSize) {
                document->ProvideData(r.url, static_cast<const std::uint8_t*>(record.outData), record.outDataSize);
                m_answered.insert(r.url);
                DataArrived(r.url);
                DataLoaded(r.url, static_cast<ResourceType>(r.type));
            }
        }
    }
    if (!m_dead)
        m_loading = false;
}

Status KitWindow::Answer(const std::wstring& uri, const BYTE* data, UINT count)
{
    if (!m_document)
        return StatusFailed;
    // A null pointer with a zero count stores empty data, which DataLoaded then reports with
    // status 1.
    if (!data && count)
        return StatusInvalidParameter;
    m_document->ProvideData(uri, data, data ? count : 0);
    m_answered.insert(uri);
    DataArrived(uri);
    DataLoaded(uri, ResourceRaw);
    if (m_dead)
        return StatusOk;
    // An answer that arrives while ProcessRequests is running skips both the drain and the
    // repaint; the running loop handles both.
    if (!m_loading) {
        ProcessRequests();
        InvalidateRect(m_window, nullptr, FALSE);
    }
    return StatusOk;
}

void KitWindow::DataLoaded(const std::wstring& url, ResourceType type)
{
    const std::vector<std::uint8_t>* data = m_document ? m_document->ResourceData(url) : nullptr;
    DataLoadedRecord record = {};
    record.header.code = NotifyDataLoaded;
    record.uri = url.c_str();
    record.data = data && !data->empty() ? data->data() : nullptr;
    record.dataSize = data ? static_cast<UINT>(data->size()) : 0;
    record.dataType = type;
    // The status is 0 when at least one byte is stored and 1 for empty or missing data.
    record.status = record.dataSize ? 0 : 1;
    Notify(&record.header);
}

void KitWindow::DataArrived(const std::wstring& url)
{
    // The cached image for this URL is dropped, so ImageFor decodes the new data the next time it
    // is asked.
    m_images.erase(url);
    m_treeDirty = true;
    // Both callers check that a document exists before they get here.
    const std::vector<std::uint8_t>* data = m_document->ResourceData(url);
    if (!data || data->empty())
        return;
    bool fonts = false;
    // Data is matched against the URL of each font face. The font cache is reset only when at
    // least one registration returns a non-empty result.
    for (const FontFace& face : m_document->FontFaces())
        if (face.url == url && !MemoryFonts::Add(face.family, data->data(), data->size()).empty())
            fonts = true;
    if (fonts)
        FontCache::Reset();
}

void KitWindow::SetMediaVariables(const std::map<std::wstring, std::wstring>& variables)
{
    for (const auto& v : variables) {
        // Values are also kept in m_media, so a page loaded later starts with them.
        m_media[v.first] = v.second;
        if (m_document)
            m_document->SetMediaVariable(v.first, v.second);
    }
    if (m_document)
        m_document->MarkStylesDirty();
    m_treeDirty = true;
    InvalidateRect(m_window, nullptr, FALSE);
}

void KitWindow::Invalidate(Element* element, bool)
{
    m_treeDirty = true;
    if (m_dead || !m_window)
        return;
    RECT old;
    // The whole window is repainted when there is no element, when a full repaint is already
    // pending, before the first layout, or when the element has no ink rectangle.
    if (!element || m_changedAll || !m_layout.Built() || !m_layout.InkRect(element, &old)) {
        InvalidateAll();
        return;
    }
    // Where it was now; where it is after the next layout (EnsureLayout).
    InvalidateRect(m_window, &old, FALSE);
    // The element is remembered so that EnsureLayout can also repaint where it lands after
    // relayout.
    m_changed.emplace_back(element);
}

void KitWindow::InvalidateAll()
{
    m_changedAll = true;
    m_changed.clear();
    if (!m_dead && m_window)
        InvalidateRect(m_window, nullptr, FALSE);
}

std::shared_ptr<Image> KitWindow::ImageFor(const std::wstring& url)
{
    auto it = m_images.find(url);
    if (it != m_images.end())
        return it->second;
    std::shared_ptr<Image> image;
    if (m_document)
        if (const std::vector<std::uint8_t>* data = m_document->ResourceData(url))
            image = Image::Decode(data->data(), data->size());
    // A failed lookup is cached as a null image, so missing or undecodable data is not retried
    // until DataArrived erases the entry.
    m_images[url] = image;
    return image;
}

void KitWindow::EnsureLayout(int width)
{
    if (!m_document)
        return;
    bool rebuilt = false;
    // The tree is rebuilt only when the tree or the styles are dirty. Requests are drained both
    // before and after style computation, so URLs found by either step reach the host before the
    // build.
    if (m_treeDirty || m_document->StylesDirty()) {
        rebuilt = true;
        if (!m_loading)
            ProcessRequests();
        m_document->ComputeStyles();
        // Style changes may name new images or fonts.
        if (!m_loading)
            ProcessRequests();
        m_layout.Build(*m_document, [this](const std::wstring& url) { return ImageFor(url); });
        m_treeDirty = false;
    }
    const int before = m_layout.LaidOutWidth();
    // Layout runs at the given width on every call, whether or not the tree was rebuilt.
    m_layout.Layout(width);
    // Controls are moved only when the tree was rebuilt or the laid-out width changed.
    if (rebuilt || before != m_layout.LaidOutWidth())
        SyncControls();
    if (rebuilt)
        AttachBehaviors();
    // With the same width and nothing marked changed, nothing is invalidated and the stored digest
    // stays as it was.
    if (before == m_layout.LaidOutWidth() && m_changed.empty() && !m_changedAll)
        return;
    // Changed elements alone need painting when nothing else moved.
    const std::size_t digest = m_layout.GeometryDigest();
    // A different geometry digest means other boxes may have moved, so the whole window is
    // repainted. While m_changedAll is set, a full invalidation was already issued by Load or
    // InvalidateAll, so nothing more is needed here.
    if (digest != m_digest || m_changedAll) {
        if (!m_changedAll)
            InvalidateRect(m_window, nullptr, FALSE);
    } else {
        for (const ElementRef& e : m_changed) {
            RECT now;
            // An element that left the document or lost its box falls back to a full repaint.
            if (e.Get()->Doc() == m_document.get() && m_layout.InkRect(e.Get(), &now))
                InvalidateRect(m_window, &now, FALSE);
            else
                InvalidateRect(m_window, nullptr, FALSE);
        }
    }
    m_digest = digest;
    m_changed.clear();
    m_changedAll = false;
}

int KitWindow::ClientWidth() const
{
    RECT r = {};
    GetClientRect(m_window, &r);
    return r.right - r.left;
}

int KitWindow::ClientHeight() const
{
    RECT r = {};
    GetClientRect(m_window, &r);
    return r.bottom - r.top;
}

UINT KitWindow::MinWidth()
{
    // A negative client width is clamped to 0.
    EnsureLayout(std::max(0, ClientWidth()));
    return static_cast<UINT>(m_layout.MinContentWidth());
}

UINT KitWindow::MinHeight(UINT width)
{
    // Widths are capped at 1,000,000 so the int cast stays positive; for example, 3,000,000,000
    // would otherwise wrap to a negative value.
    EnsureLayout(static_cast<int>(std::min<UINT>(width, 1000000)));
    return static_cast<UINT>(m_layout.DocumentHeight());
}

void KitWindow::Update()
{
    // The layout is brought up to date first, then any pending invalid area is painted at once.
    EnsureLayout(ClientWidth());
    ::UpdateWindow(m_window);
}

Element* KitWindow::Root() const
{
    return m_document ? m_document->Root() : nullptr;
}

Element* KitWindow::ElementAt(POINT point)
{
    EnsureLayout(ClientWidth());
    // The open list lies over the page, so a point inside it is reported as the select itself.
    if (m_dropSelect && Inside(DropDownRect(), point))
        return m_dropSelect.Get();
    if (!m_layout.Built())
        return nullptr;
    return m_layout.HitTest(point);
}

bool KitWindow::Render(HDC dc, int width, int height)
{
    EnsureLayout(width);
    RenderArea(dc, width, height, RECT{0, 0, width, height});
    return true;
}

void KitWindow::RenderArea(HDC dc, int width, int height, const RECT& area)
{
    const LayoutTree::ImageLookup images = [this](const std::wstring& url) { return ImageFor(url); };
    const RECT whole{0, 0, width, height};
    RECT clip;
    // The area is cut to the surface. For example, area (-10, -10, 50, 50) on a 100×80 surface
    // becomes (0, 0, 50, 50), and this region is filled white before the tree is painted over it.
    IntersectRect(&clip, &area, &whole);
    Canvas canvas(dc);
    canvas.PushClip(clip);
    canvas.FillBox(clip, Rgba::Opaque(255, 255, 255));
    PaintTree(canvas, m_layout, images);
    if (m_dropSelect)
        PaintDropDown(canvas);
    canvas.PopClip();
}

void KitWindow::OnPaint()
{
    // Layout first: it may widen the area to repaint.
    const int w = ClientWidth();
    const int h = ClientHeight();
    EnsureLayout(w);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    if (dc && w > 0 && h > 0) {
        // A back buffer is made only when there is none or the client size has changed. The new
        // one is marked invalid, so its first paint renders the whole surface.
        if (!m_backDc || m_backSize.cx != w || m_backSize.cy != h) {
            // The old bitmap is selected out before the handles are replaced, so it is not still
            // selected into the DC that gets released.
            if (m_backDc && m_backOld)
                SelectObject(m_backDc.Get(), m_backOld);
            m_backOld = nullptr;
            // A DIB section: drawing stays in process instead of going to the display.
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = w;
            info.bmiHeader.biHeight = -h;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            m_backDc.Reset(CreateCompatibleDC(dc));
            m_backBitmap.Reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
            if (m_backDc && m_backBitmap)
                m_backOld = SelectObject(m_backDc.Get(), m_backBitmap.Get());
            m_backSize = SIZE{w, h};
            m_backValid = false;
        }
        if (m_backDc && m_backBitmap) {
            // Once the buffer is valid, only the update region is re-rendered, because the rest
            // still holds the last frame.
            const RECT area = m_backValid ? ps.rcPaint : RECT{0, 0, w, h};
            RenderArea(m_backDc.Get(), w, h, area);
            m_backValid = true;
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
                   m_backDc.Get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        }
    }
    EndPaint(m_window, &ps);
}

// ---- hosted controls ----

namespace {

void CollectWidgets(Element* e, std::vector<Element*>& out, int depth)
{
    // The depth limit stops very deep trees from overflowing the stack. Only non-text widget
    // elements are collected, in document order.
    if (!e || e->IsText() || depth > MaxTreeDepth)
        return;
    if (e->Tag() == "widget")
        out.push_back(e);
    for (Element* child : e->Nodes())
        CollectWidgets(child, out, depth + 1);
}

}  // namespace

void KitWindow::SyncControls()
{
    // The flag blocks reentry from a host callback that triggers another layout while controls are
    // being synchronised.
    if (m_syncingControls || !m_document || m_dead)
        return;
    m_syncingControls = true;
    std::vector<Element*> widgets;
    CollectWidgets(m_document->Root(), widgets, 0);

    auto asked = [this](Element* e) {
        return std::find_if(m_askedControls.begin(), m_askedControls.end(),
                            [e](const ElementRef& r) { return r.Get() == e; });
    };
    // Widgets that left the page are forgotten; their controls are given back first.
    for (std::size_t i = 0; i < m_askedControls.size();) {
        // A widget that left the page loses its asked mark, so it is asked again if it returns.
        if (std::find(widgets.begin(), widgets.end(), m_askedControls[i].Get()) == widgets.end())
            m_askedControls.erase(m_askedControls.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    for (std::size_t i = 0; i < m_controls.size();) {
        Element* e = m_controls[i].first.Get();
        if (std::find(widgets.begin(), widgets.end(), e) != widgets.end()) {
            ++i;
            continue;
        }
        // The entry is copied and removed before the host is notified, so a host that calls back
        // in sees a list without it.
        std::pair<ElementRef, HWND> gone = m_controls[i];
        m_controls.erase(m_controls.begin() + static_cast<std::ptrdiff_t>(i));
        DestroyControlRecord record = {};
        record.header.code = NotifyDestroyControl;
        record.element = e->Handle();
        record.controlWindow = gone.second;
        Notify(&record.header);
        if (m_dead)
            return;
    }
    // New widgets ask the host for their control window, once.
    for (Element* e : widgets) {
        // Each widget is asked once. It stays marked even if the host returned no window, so a
        // refusal is not repeated on every layout.
        if (asked(e) != m_askedControls.end())
            continue;
        ElementRef keep(e);
        m_askedControls.push_back(keep);
        CreateControlRecord record = {};
        record.header.code = NotifyCreateControl;
        record.element = e->Handle();
        record.parentWindow = m_window;
        Notify(&record.header);
        if (m_dead)
            return;
        if (record.controlWindow && IsWindow(record.controlWindow)) {
            m_controls.emplace_back(keep, record.controlWindow);
            // The created notification reuses the same record, with only the code changed.
            CreateControlRecord created = record;
            created.header.code = NotifyControlCreated;
            Notify(&created.header);
            if (m_dead)
                return;
        }
    }
    // Each control covers its element's box, hidden while the element has none.
    for (const auto& control : m_controls) {
        RECT r;
        Box* box = m_layout.BoxOf(control.first.Get());
        // A control is placed over its element only when the element has its own box, a rectangle
        // and visible visibility. Otherwise it is hidden without being moved or resized.
        if (box && box->element == control.first.Get() && m_layout.ElementRect(control.first.Get(), &r) &&
            box->style->visibility == Visibility::Visible)
            SetWindowPos(control.second, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            SetWindowPos(control.second, nullptr, 0, 0, 0, 0,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
    }
    m_syncingControls = false;
}

namespace {

// Behaviours the kit has itself; only other names are offered to the host.
bool BuiltInBehavior(const std::wstring& name)
{
    // An empty name also counts as built in, so an empty behavior value is never offered to the
    // host.
    static const wchar_t* const known[] = {L"button", L"clickable", L"path", L"select", L"dropdown", L"select-dropdown",
                                           L"dropdown-select", L"edit", L"check", L"radio", L"htmlarea", L"text"};
    for (const wchar_t* k : known)
        if (name == k)
            return true;
    return name.empty();
}

void CollectBehaviors(Element* e, std::vector<Element*>& out, int depth)
{
    if (!e || e->IsText() || depth > MaxTreeDepth)
        return;
    auto b = e->style.extra.find("behavior");
    if (b != e->style.extra.end() && !BuiltInBehavior(b->second))
        out.push_back(e);
    for (Element* child : e->Nodes())
        CollectBehaviors(child, out, depth + 1);
}

}  // namespace

void KitWindow::AttachBehaviors()
{
    if (!m_document || m_dead)
        return;
    std::vector<Element*> named;
    CollectBehaviors(m_document->Root(), named, 0);
    for (Element* e : named) {
        // Each element is offered to the host once per page, whether or not the host attached a
        // procedure.
        if (std::find_if(m_behaviorAsked.begin(), m_behaviorAsked.end(), [e](const ElementRef& r) { return r.Get() == e; }) !=
            m_behaviorAsked.end())
            continue;
        ElementRef keep(e);
        m_behaviorAsked.push_back(keep);
        std::string name;
        // The name reaches the host as narrow text: characters below 0x80 are kept and others
        // become '?'. For example, L"slider" passes unchanged.
        for (wchar_t c : e->style.extra["behavior"])
            name += static_cast<char>(c < 0x80 ? c : '?');
        AttachBehaviorRecord record = {};
        record.header.code = NotifyAttachBehavior;
        record.element = e->Handle();
        record.behaviorName = name.c_str();
        Notify(&record.header);
        if (m_dead)
            return;
        if (!record.elementProc)
            continue;
        // The behaviour is stored before its attached call, so events dispatched during that call
        // already reach it.
        m_behaviors.push_back(Behavior{keep, Handler{record.elementProc, record.elementTag, record.elementEvents}});
        InitializationParams attached = {InitAttached};
        record.elementProc(record.elementTag, e->Handle(), GroupInitialization, &attached);
        if (m_dead)
            return;
    }
}

void KitWindow::DropControls()
{
    std::vector<std::pair<ElementRef, HWND>> controls;
    // The list is swapped out first, so a host that calls back in during a destroy notification
    // sees no controls. Clearing the asked marks makes every widget be asked again after the next
    // layout.
    controls.swap(m_controls);
    m_askedControls.clear();
    for (const auto& control : controls) {
        DestroyControlRecord record = {};
        record.header.code = NotifyDestroyControl;
        record.element = control.first.Get()->Handle();
        record.controlWindow = control.second;
        Notify(&record.header);
        if (m_dead)
            return;
    }
}

// ---- window messages ----

LRESULT KitWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    // Holding a shared reference keeps this object alive for the whole message, even if a handler
    // destroys the window and Forget drops the registry entry.
    std::shared_ptr<KitWindow> keep = shared_from_this();
    switch (message) {
    case WM_PAINT:
        OnPaint();
        if (handled)
            *handled = TRUE;
        return 0;
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT paints straight into the supplied DC at client size, bypassing the back
        // buffer.
        Render(reinterpret_cast<HDC>(wParam), ClientWidth(), ClientHeight());
        if (handled)
            *handled = TRUE;
        return 0;
    case WM_SIZE:
        // Only invalidation happens here; the new width is laid out when the paint arrives.
        InvalidateRect(m_window, nullptr, FALSE);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        break;
    case WM_LBUTTONUP:
        OnMouseUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        break;
    case WM_MOUSELEAVE:
        m_trackingLeave = false;
        OnMouseLeave();
        break;
    case WM_MOUSEWHEEL: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Wheel coordinates arrive in screen space and are converted to client space before
        // hit-testing.
        ScreenToClient(m_window, &p);
        OnWheel(p, GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
        break;
    }
    case WM_KEYDOWN:
        OnKey(KeyDown, wParam);
        break;
    case WM_KEYUP:
        OnKey(KeyUp, wParam);
        break;
    case WM_CHAR:
        OnKey(KeyChar, wParam);
        break;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining capture. Losing it to another window cancels the press
        // and any scroll-bar drag.
        if (reinterpret_cast<HWND>(lParam) != m_window) {
            if (m_pressed) {
                m_pressed.Get()->SetState(0, StateActive);
                m_pressed.Reset(nullptr);
            }
            m_scrollDrag.Reset(nullptr);
        }
        break;
    case WM_SETCURSOR:
        // Only the client area is handled; returning false leaves the cursor to default
        // processing.
        if (LOWORD(lParam) == HTCLIENT && OnSetCursor()) {
            if (handled)
                *handled = TRUE;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return 0;
}

bool KitWindow::OnSetCursor()
{
    Element* e = m_hover.Get();
    // The first element at or above the hovered one with a cursor other than Auto decides the
    // shape. Values without a case below give the arrow.
    for (; e; e = e->Parent())
        if (!e->IsText() && e->style.cursor != Cursor::Auto)
            break;
    LPCWSTR shape = IDC_ARROW;
    if (e) {
        switch (e->style.cursor) {
        case Cursor::Pointer:
            shape = IDC_HAND;
            break;
        case Cursor::Text:
            shape = IDC_IBEAM;
            break;
        case Cursor::Move:
            shape = IDC_SIZEALL;
            break;
        case Cursor::Wait:
            shape = IDC_WAIT;
            break;
        case Cursor::NotAllowed:
            shape = IDC_NO;
            break;
        default:
            break;
        }
    } else {
        return false;
    }
    SetCursor(LoadCursorW(nullptr, shape));
    return true;
}

Element* KitWindow::Enabled(Element* target) const
{
    // A disabled element raises nothing: its events go to no one.
    if (!target || target->IsDisabled())
        return nullptr;
    return target;
}

// Only true changes of hover go on, so repeated moves over one element raise no leave or enter
// events.
void KitWindow::SetHover(Element* target, POINT point, UINT keys)
{
    if (target == m_hover.Get())
        return;
    ElementRef old = m_hover;
    ElementRef now(target);
    std::vector<Element*> oldChain, newChain;
    for (Element* e = old.Get(); e; e = e->Parent())
        oldChain.push_back(e);
    for (Element* e = now.Get(); e; e = e->Parent())
        newChain.push_back(e);
    // Hover is cleared only on old ancestors that are not in the new chain. For example, moving
    // between two spans inside one div leaves the div hovered. Disabled elements in the new chain
    // are not marked.
    for (Element* e : oldChain)
        if (std::find(newChain.begin(), newChain.end(), e) == newChain.end())
            e->SetState(0, StateHover);
    for (Element* e : newChain)
        if (!e->IsDisabled())
            e->SetState(StateHover, 0);
    m_hover = now;
    // Leave fires before enter. The old element is held in a local reference, so it survives until
    // its leave event has been dispatched.
    if (old)
        MouseEvent(MouseLeave, old.Get(), point, 0, keys);
    if (m_dead)
        return;
    if (now)
        MouseEvent(MouseEnter, now.Get(), point, 0, keys);
}

void KitWindow::OnMouseMove(POINT point, WPARAM keys)
{
    if (!m_trackingLeave) {
        // Leave tracking is re-armed after each WM_MOUSELEAVE clears the flag.
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_window, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    m_lastPoint = point;
    EnsureLayout(ClientWidth());
    if (m_scrollDrag) {
        Box* b = m_layout.BoxOf(m_scrollDrag.Get());
        if (b && b->scrollMax > 0) {
            const int trackHeight = b->height - b->border[0] - b->border[2];
            // Take track 200, content extent 800 and scrollMax 600. The thumb is max(16, 200 × 200
            // / 800) = 50 and travel is 150, so dragging 30 pixels scrolls 30 × 600 / 150 = 120.
            const int thumbHeight = std::max(16, trackHeight * trackHeight / std::max(1, b->contentExtent));
            const int travel = std::max(1, trackHeight - thumbHeight);
            m_layout.SetScroll(b, m_dragStartScroll + (point.y - m_dragStartY) * b->scrollMax / travel);
            InvalidateRect(m_window, nullptr, FALSE);
        }
        return;
    }
    if (m_dropSelect) {
        const int row = DropDownRowAt(point);
        if (row != m_dropHot) {
            m_dropHot = row;
            InvalidateRect(m_window, nullptr, FALSE);
        }
        // Over a list row, the page underneath gets no hover or move events.
        if (row >= 0)
            return;
    }
    EnsureLayout(ClientWidth());
    Element* hit = m_layout.Built() ? m_layout.HitTest(point) : nullptr;
    // Hover goes to the nearest element that is not disabled.
    Element* hover = hit;
    while (hover && hover->IsDisabled())
        hover = hover->Parent();
    ElementRef keep(hover);
    SetHover(hover, point, KeyState(keys));
    if (m_dead)
        return;
    if (m_pressed) {
        // The pressed element shows active only while the pointer is over it or a descendant of
        // it.
        const bool over = hit && (hit == m_pressed.Get() || m_pressed.Get()->IsAncestorOf(hit));
        if (over)
            m_pressed.Get()->SetState(StateActive, 0);
        else
            m_pressed.Get()->SetState(0, StateActive);
    }
    // Move events go to the element actually hit, not the hover fallback, and are skipped when
    // that element is disabled.
    if (Element* target = Enabled(hit))
        MouseEvent(MouseMove, target, point, (keys & MK_LBUTTON) ? UINT(MainButton) : 0u, KeyState(keys));
}

void KitWindow::OnMouseLeave()
{
    if (m_dropSelect && m_dropHot >= 0) {
        m_dropHot = -1;
        InvalidateRect(m_window, nullptr, FALSE);
    }
    SetHover(nullptr, m_lastPoint, 0);
}

void KitWindow::SetFocusTo(Element* element)
{
    if (element == m_focus.Get())
        return;
    ElementRef old = m_focus;
    // Focus is updated before any event, so handlers already see the new focus. The lost event
    // goes before the got event.
    m_focus.Reset(element);
    if (old) {
        old.Get()->SetState(0, StateFocus);
        FocusParams p = {FocusLost, old.Get()->Handle(), TRUE, FALSE};
        Dispatch(GroupFocus, old.Get(), &p);
        if (m_dead)
            return;
    }
    if (element) {
        element->SetState(StateFocus, 0);
        FocusParams p = {FocusGot, element->Handle(), TRUE, FALSE};
        Dispatch(GroupFocus, element, &p);
    }
}

Box* KitWindow::ScrollBarAt(POINT point, RECT* track, RECT* thumb)
{
    Element* hit = m_layout.Built() ? m_layout.HitTest(point) : nullptr;
    // The walk goes up from the hit element to the first one with its own box and a scroll bar. If
    // the point misses that track, null is returned without looking further up.
    for (Element* e = hit; e; e = e->Parent()) {
        Box* b = m_layout.BoxOf(e);
        if (!b || b->element != e || !b->scrollBar)
            continue;
        RECT r;
        if (!m_layout.ElementRect(e, &r))
            continue;
        const RECT padding = b->PaddingBox(r.left, r.top);
        *track = RECT{padding.right - ScrollBarWidth, padding.top, padding.right, padding.bottom};
        if (!Inside(*track, point))
            return nullptr;
        const int trackHeight = track->bottom - track->top;
        const int thumbHeight = std::max(16, trackHeight * trackHeight / std::max(1, b->contentExtent));
        const int travel = std::max(0, trackHeight - thumbHeight);
        // Take a track from 0 to 200, a thumb of 50, travel 150 and scrollY 300 of scrollMax 600.
        // The thumb then starts at 0 + 150 × 300 / 600 = 75.
        const int at = b->scrollMax > 0 ? track->top + travel * b->scrollY / b->scrollMax : track->top;
        *thumb = RECT{track->left, at, track->right, at + thumbHeight};
        return b;
    }
    return nullptr;
}

void KitWindow::OnMouseDown(POINT point, WPARAM keys)
{
    m_lastPoint = point;
    EnsureLayout(ClientWidth());
    if (m_dropSelect) {
        if (Inside(DropDownRect(), point))
            return;  // the choice is made when the button is released
        Element* select = m_dropSelect.Get();
        // The list closes first, so a click on the select itself ends with the list closed rather
        // than reopened.
        CloseDropDown();
        Element* hit = m_layout.Built() ? m_layout.HitTest(point) : nullptr;
        if (hit && (hit == select || select->IsAncestorOf(hit)))
            return;  // a click on the open select only closes its list
    }
    RECT track, thumb;
    if (Box* bar = ScrollBarAt(point, &track, &thumb)) {
        if (Inside(thumb, point)) {
            m_scrollDrag.Reset(bar->element);
            m_dragStartY = point.y;
            m_dragStartScroll = bar->scrollY;
            SetCapture(m_window);
        } else {
            // A click above or below the thumb scrolls one page, which is the box height less its
            // top and bottom borders.
            const int page = std::max(1, bar->height - bar->border[0] - bar->border[2]);
            m_layout.SetScroll(bar, bar->scrollY + (point.y < thumb.top ? -page : page));
            InvalidateRect(m_window, nullptr, FALSE);
        }
        return;
    }
    Element* hit = m_layout.Built() ? m_layout.HitTest(point) : nullptr;
    Element* target = Enabled(hit);
    if (!target)
        return;
    ElementRef keep(target);
    const UINT state = KeyState(keys);
    target->SetState(StateActive, 0);
    // Active is set before the event. If a handler consumes the press, the state is undone and no
    // focus, press or drop-down follows.
    if (MouseEvent(MouseDown, target, point, MainButton, state) || m_dead) {
        if (!m_dead)
            target->SetState(0, StateActive);
        return;
    }
    // Focus goes to the nearest focusable element at or above the target.
    if (Element* focusable = Closest(target, IsFocusable)) {
        SetFocusTo(focusable);
        if (m_dead)
            return;
    }
    if (Element* button = Closest(target, IsButton)) {
        m_pressed.Reset(button);
        button->SetState(StateActive, 0);
        // The mouse is captured, so the release still arrives when the pointer has left the
        // button.
        SetCapture(m_window);
        BehaviorEvent(ButtonPress, button);
        return;
    }
    if (Element* select = Closest(target, IsSelect)) {
        target->SetState(0, StateActive);
        OpenDropDown(select);
        return;
    }
    // Any other element becomes the pressed one under capture, so moves can toggle its active
    // state.
    m_pressed.Reset(target);
    SetCapture(m_window);
}

void KitWindow::OnMouseUp(POINT point, WPARAM keys)
{
    m_lastPoint = point;
    EnsureLayout(ClientWidth());
    if (m_scrollDrag) {
        m_scrollDrag.Reset(nullptr);
        if (GetCapture() == m_window)
            ReleaseCapture();
        return;
    }
    if (m_dropSelect) {
        // A release over a row chooses that row; a release elsewhere while the list is open goes
        // on as a normal mouse-up.
        const int row = DropDownRowAt(point);
        if (row >= 0) {
            Choose(row);
            return;
        }
    }
    // The pressed reference is taken out before any event, so handlers that call back in see no
    // press.
    ElementRef pressed = m_pressed;
    m_pressed.Reset(nullptr);
    if (GetCapture() == m_window)
        ReleaseCapture();
    if (pressed)
        pressed.Get()->SetState(0, StateActive);

    Element* hit = m_layout.Built() ? m_layout.HitTest(point) : nullptr;
    Element* target = Enabled(hit);
    ElementRef keep(target);
    if (target) {
        MouseEvent(MouseUp, target, point, MainButton, KeyState(keys));
        if (m_dead)
            return;
    }
    // A click: press and release on the same enabled button.
    if (pressed && IsButton(pressed.Get()) && target && !pressed.Get()->IsDisabled() &&
        (target == pressed.Get() || pressed.Get()->IsAncestorOf(target)))
        BehaviorEvent(ButtonClick, pressed.Get());
}

void KitWindow::OnWheel(POINT point, int delta, WPARAM keys)
{
    EnsureLayout(ClientWidth());
    if (m_dropSelect)
        CloseDropDown();
    Element* hit = m_layout.Built() ? m_layout.HitTest(point) : nullptr;
    ElementRef keep(hit);
    // Wheel events go first to the enabled target. Only an unhandled wheel scrolls the layout at
    // the hit element; for example, a delta of +120 becomes ScrollBy(-48).
    if (Element* target = Enabled(hit))
        if (MouseEvent(MouseWheel, target, point, 0, KeyState(keys), delta) || m_dead)
            return;
    // Three lines of about 16 pixels per notch.
    if (hit && m_layout.ScrollBy(hit, -delta * 48 / WHEEL_DELTA))
        InvalidateRect(m_window, nullptr, FALSE);
}

void KitWindow::OnKey(UINT command, WPARAM key)
{
    // Escape closes an open list before any handler sees the key.
    if (command == KeyDown && key == VK_ESCAPE && m_dropSelect) {
        CloseDropDown();
        return;
    }
    Element* target = Enabled(m_focus.Get());
    // Keys go only to a focused element that is enabled and belongs to the current document.
    if (!target || target->Doc() != m_document.get())
        return;
    ElementRef keep(target);
    // KeyState(0) can report only Alt, since no mouse key flags are passed in.
    KeyParams p = {command, target->Handle(), static_cast<UINT>(key), KeyState(0)};
    if (Dispatch(GroupKey, target, &p) || m_dead)
        return;
    // Space and Enter press the focused button, as a click does.
    if (command == KeyUp && (key == VK_SPACE || key == VK_RETURN) && IsButton(target))
        BehaviorEvent(ButtonClick, target);
}

// ---- drop-down list ----

void KitWindow::OpenDropDown(Element* select)
{
    m_dropSelect.Reset(select);
    // With no hot row, PaintDropDown highlights the chosen option instead.
    m_dropHot = -1;
    InvalidateRect(m_window, nullptr, FALSE);
}

void KitWindow::CloseDropDown()
{
    m_dropSelect.Reset(nullptr);
    m_dropHot = -1;
    InvalidateRect(m_window, nullptr, FALSE);
}

int KitWindow::DropDownRowHeight() const
{
    if (!m_dropSelect)
        return 0;
    // A row is the select's font height plus 6 pixels; with no list open the height is 0.
    return LayoutTree::FontFor(m_dropSelect.Get()->style).height + 6;
}

RECT KitWindow::DropDownRect() const
{
    RECT select;
    if (!m_dropSelect || !m_layout.ElementRect(m_dropSelect.Get(), &select))
        return RECT{0, 0, 0, 0};
    const int rows = static_cast<int>(SelectOptions(m_dropSelect.Get()).size());
    const int height = rows * DropDownRowHeight() + 2;
    // The list opens below the select and flips above only when it would pass the client bottom
    // and fits above. Take a select at 300–320 in a 400-pixel client with 5 rows of 20: the height
    // is 102, bottom 422 is over 400, and 300 − 102 = 198 ≥ 0, so the list spans 198–300.
    RECT r{select.left, select.bottom, select.right, select.bottom + height};
    const int client = ClientHeight();
    if (r.bottom > client && select.top - height >= 0)
        r = RECT{select.left, select.top - height, select.right, select.top};
    return r;
}

int KitWindow::DropDownRowAt(POINT point) const
{
    const RECT r = DropDownRect();
    if (!Inside(r, point))
        return -1;
    const int rowHeight = std::max(1, DropDownRowHeight());
    // The top border pixel is skipped first. With rows of 20 and a list top of 320, y = 345 gives
    // (345 − 320 − 1) / 20 = 1. The bottom border pixel works out to the row count itself and so
    // returns -1.
    const int row = (point.y - r.top - 1) / rowHeight;
    const int rows = static_cast<int>(SelectOptions(m_dropSelect.Get()).size());
    return row >= 0 && row < rows ? row : -1;
}

void KitWindow::PaintDropDown(Canvas& canvas)
{
    const RECT r = DropDownRect();
    if (r.right <= r.left)
        return;
    Element* select = m_dropSelect.Get();
    const LoadedFont& font = LayoutTree::FontFor(select->style);
    canvas.FillBox(r, Rgba::Opaque(255, 255, 255));
    BorderSides sides;
    for (int i = 0; i < 4; ++i) {
        sides.width[i] = 1;
        sides.color[i] = Rgba::Opaque(0x7A, 0x7A, 0x7A);
    }
    canvas.DrawBorder(r, sides);
    const std::vector<Element*> options = SelectOptions(select);
    const int chosen = ChosenOption(select);
    const int rowHeight = DropDownRowHeight();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int top = r.top + 1 + static_cast<int>(i) * rowHeight;
        const RECT row{r.left + 1, top, r.right - 1, top + rowHeight};
        // The hovered row is highlighted if there is one; otherwise the chosen option is.
        const bool hot = m_dropHot >= 0 ? static_cast<int>(i) == m_dropHot : static_cast<int>(i) == chosen;
        if (hot)
            canvas.FillBox(row, Rgba::Opaque(0xCC, 0xE8, 0xFF));
        // Each option's text is clipped to its own row.
        canvas.PushClip(row);
        canvas.DrawText(font, ToRgba(select->style.color), row.left + 4, top + 3, OptionText(options[i]));
        canvas.PopClip();
    }
}

void KitWindow::Choose(int row)
{
    // A local reference keeps the select alive after CloseDropDown drops m_dropSelect.
    ElementRef select = m_dropSelect;
    CloseDropDown();
    const std::vector<Element*> options = SelectOptions(select.Get());
    if (row < 0 || row >= static_cast<int>(options.size()) || select.Get()->IsDisabled())
        return;
    // Choosing the option already chosen, or choosing on a disabled select, changes nothing and
    // raises no event.
    if (row == ChosenOption(select.Get()))
        return;
    ChooseOption(select.Get(), options[static_cast<std::size_t>(row)]);
    BehaviorEvent(SelectSelectionChanged, select.Get());
}

}  // namespace HtmlKit
