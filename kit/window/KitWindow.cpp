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

std::mutex g_registryLock;
std::map<HWND, std::shared_ptr<KitWindow>>& Registry()
{
    static std::map<HWND, std::shared_ptr<KitWindow>> windows;
    return windows;
}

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
    return IsButton(e) || IsSelect(e) || e->Tag() == "input" || e->Tag() == "textarea" || e->GetAttribute("tabindex");
}

template <class Test>
Element* Closest(Element* e, Test test)
{
    for (; e; e = e->Parent())
        if (!e->IsText() && test(e))
            return e;
    return nullptr;
}

bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

UINT KeyState(WPARAM keys)
{
    UINT state = 0;
    if (keys & MK_CONTROL)
        state |= ControlKeyPressed;
    if (keys & MK_SHIFT)
        state |= ShiftKeyPressed;
    if (GetKeyState(VK_MENU) < 0)
        state |= AltKeyPressed;
    return state;
}

}  // namespace

// ---- ElementRef ----

void ElementRef::Reset(Element* e)
{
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
    if (m_backDc && m_backOld)
        SelectObject(m_backDc.Get(), m_backOld);
    ResetInteraction();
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
    for (Handler& h : m_handlers)
        if (h.procedure == procedure && h.tag == tag) {
            h.mask = mask;
            return;
        }
    m_handlers.push_back(Handler{procedure, tag, mask});
}

LRESULT KitWindow::Notify(NMHDR* record)
{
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
    ElementRef keep(element);
    const std::vector<Handler> handlers = m_handlers;
    BOOL handled = FALSE;
    for (const Handler& h : handlers) {
        if (group != GroupInitialization && !(h.mask & group))
            continue;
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
    m_dropHot = -1;
}

Status KitWindow::Load(const BYTE* bytes, UINT count, const std::wstring& baseUrl)
{
    ResetInteraction();
    m_layout.Clear();
    if (GetCapture() == m_window)
        ReleaseCapture();
    std::unique_ptr<Document> document(new Document);
    document->SetHost(this);
    for (const auto& v : m_media)
        document->SetMediaVariable(v.first, v.second);
    if (m_document)
        m_document->SetHost(nullptr);
    m_document = std::move(document);
    m_images.clear();
    m_answered.clear();
    m_treeDirty = true;
    m_changedAll = true;
    m_changed.clear();

    Status status = StatusOk;
    if (!bytes && count != 0)
        status = StatusInvalidParameter;
    else
        status = m_document->LoadHtml(reinterpret_cast<const char*>(bytes), count, baseUrl.empty() ? L"/" : baseUrl);
    if (status == StatusOk) {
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
    if (!data && count)
        return StatusInvalidParameter;
    m_document->ProvideData(uri, data, data ? count : 0);
    m_answered.insert(uri);
    DataArrived(uri);
    if (!m_loading) {
        ProcessRequests();
        InvalidateRect(m_window, nullptr, FALSE);
    }
    return StatusOk;
}

void KitWindow::DataArrived(const std::wstring& url)
{
    m_images.erase(url);
    m_treeDirty = true;
    const std::vector<std::uint8_t>* data = m_document->ResourceData(url);
    if (!data || data->empty())
        return;
    bool fonts = false;
    for (const FontFace& face : m_document->FontFaces())
        if (face.url == url && !MemoryFonts::Add(face.family, data->data(), data->size()).empty())
            fonts = true;
    if (fonts)
        FontCache::Reset();
}

void KitWindow::SetMediaVariables(const std::map<std::wstring, std::wstring>& variables)
{
    for (const auto& v : variables) {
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
    if (!element || m_changedAll || !m_layout.Built() || !m_layout.InkRect(element, &old)) {
        InvalidateAll();
        return;
    }
    // Where it was now; where it is after the next layout (EnsureLayout).
    InvalidateRect(m_window, &old, FALSE);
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
    m_images[url] = image;
    return image;
}

void KitWindow::EnsureLayout(int width)
{
    if (!m_document)
        return;
    if (m_treeDirty || m_document->StylesDirty()) {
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
    m_layout.Layout(width);
    if (before == m_layout.LaidOutWidth() && m_changed.empty() && !m_changedAll)
        return;
    // Changed elements alone need painting when nothing else moved.
    const std::size_t digest = m_layout.GeometryDigest();
    if (digest != m_digest || m_changedAll) {
        if (!m_changedAll)
            InvalidateRect(m_window, nullptr, FALSE);
    } else {
        for (const ElementRef& e : m_changed) {
            RECT now;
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
    EnsureLayout(std::max(0, ClientWidth()));
    return static_cast<UINT>(m_layout.MinContentWidth());
}

UINT KitWindow::MinHeight(UINT width)
{
    EnsureLayout(static_cast<int>(std::min<UINT>(width, 1000000)));
    return static_cast<UINT>(m_layout.DocumentHeight());
}

void KitWindow::Update()
{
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
        if (!m_backDc || m_backSize.cx != w || m_backSize.cy != h) {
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
            const RECT area = m_backValid ? ps.rcPaint : RECT{0, 0, w, h};
            RenderArea(m_backDc.Get(), w, h, area);
            m_backValid = true;
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
                   m_backDc.Get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        }
    }
    EndPaint(m_window, &ps);
}

// ---- window messages ----

LRESULT KitWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    std::shared_ptr<KitWindow> keep = shared_from_this();
    switch (message) {
    case WM_PAINT:
        OnPaint();
        if (handled)
            *handled = TRUE;
        return 0;
    case WM_PRINTCLIENT:
        Render(reinterpret_cast<HDC>(wParam), ClientWidth(), ClientHeight());
        if (handled)
            *handled = TRUE;
        return 0;
    case WM_SIZE:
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
        ScreenToClient(m_window, &p);
        OnWheel(p, GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
        break;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_window) {
            if (m_pressed) {
                m_pressed.Get()->SetState(0, StateActive);
                m_pressed.Reset(nullptr);
            }
            m_scrollDrag.Reset(nullptr);
        }
        break;
    case WM_SETCURSOR:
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
    for (Element* e : oldChain)
        if (std::find(newChain.begin(), newChain.end(), e) == newChain.end())
            e->SetState(0, StateHover);
    for (Element* e : newChain)
        if (!e->IsDisabled())
            e->SetState(StateHover, 0);
    m_hover = now;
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
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_window, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    m_lastPoint = point;
    if (m_scrollDrag) {
        EnsureLayout(ClientWidth());
        Box* b = m_layout.BoxOf(m_scrollDrag.Get());
        if (b && b->scrollMax > 0) {
            const int trackHeight = b->height - b->border[0] - b->border[2];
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
        const bool over = hit && (hit == m_pressed.Get() || m_pressed.Get()->IsAncestorOf(hit));
        if (over)
            m_pressed.Get()->SetState(StateActive, 0);
        else
            m_pressed.Get()->SetState(0, StateActive);
    }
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
    if (MouseEvent(MouseDown, target, point, MainButton, state) || m_dead) {
        if (!m_dead)
            target->SetState(0, StateActive);
        return;
    }
    if (Element* focusable = Closest(target, IsFocusable)) {
        SetFocusTo(focusable);
        if (m_dead)
            return;
    }
    if (Element* button = Closest(target, IsButton)) {
        m_pressed.Reset(button);
        button->SetState(StateActive, 0);
        SetCapture(m_window);
        BehaviorEvent(ButtonPress, button);
        return;
    }
    if (Element* select = Closest(target, IsSelect)) {
        target->SetState(0, StateActive);
        OpenDropDown(select);
        return;
    }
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
        const int row = DropDownRowAt(point);
        if (row >= 0) {
            Choose(row);
            return;
        }
    }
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
    if (Element* target = Enabled(hit))
        if (MouseEvent(MouseWheel, target, point, 0, KeyState(keys), delta) || m_dead)
            return;
    // Three lines of about 16 pixels per notch.
    if (hit && m_layout.ScrollBy(hit, -delta * 48 / WHEEL_DELTA))
        InvalidateRect(m_window, nullptr, FALSE);
}

// ---- drop-down list ----

void KitWindow::OpenDropDown(Element* select)
{
    m_dropSelect.Reset(select);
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
    return LayoutTree::FontFor(m_dropSelect.Get()->style).height + 6;
}

RECT KitWindow::DropDownRect() const
{
    RECT select;
    if (!m_dropSelect || !m_layout.ElementRect(m_dropSelect.Get(), &select))
        return RECT{0, 0, 0, 0};
    const int rows = static_cast<int>(SelectOptions(m_dropSelect.Get()).size());
    const int height = rows * DropDownRowHeight() + 2;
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
        const bool hot = m_dropHot >= 0 ? static_cast<int>(i) == m_dropHot : static_cast<int>(i) == chosen;
        if (hot)
            canvas.FillBox(row, Rgba::Opaque(0xCC, 0xE8, 0xFF));
        canvas.PushClip(row);
        canvas.DrawText(font, ToRgba(select->style.color), row.left + 4, top + 3, OptionText(options[i]));
        canvas.PopClip();
    }
}

void KitWindow::Choose(int row)
{
    ElementRef select = m_dropSelect;
    CloseDropDown();
    const std::vector<Element*> options = SelectOptions(select.Get());
    if (row < 0 || row >= static_cast<int>(options.size()) || select.Get()->IsDisabled())
        return;
    if (row == ChosenOption(select.Get()))
        return;
    ChooseOption(select.Get(), options[static_cast<std::size_t>(row)]);
    BehaviorEvent(SelectSelectionChanged, select.Get());
}

}  // namespace HtmlKit
