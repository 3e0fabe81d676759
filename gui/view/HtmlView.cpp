/*
 * A top-level or child window whose contents are an HTML page drawn by the kit. The constructor
 * registers the window class once and creates the window, passing this object as the creation
 * parameter. It then hooks the kit's notification and element procedures, loads the page from
 * storage, sizes and centres the window, and takes the title from the page. Each message goes
 * first to the kit, then to the strategies in priority order. Only unclaimed messages reach the
 * view's own handling, which keeps the loop's count of view windows.
 */
#include "gui/view/HtmlView.h"

#include "gui/localization/IHtmlLocalizer.h"
#include "gui/localization/ILocalizer.h"
#include "gui/view/WorkAreaCentring.h"
#include "gui/wrappers/Jquery.h"
#include "gui/wrappers/TextConverters.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace GuiFramework {

const wchar_t* const HtmlView::ClassName = L"GuiFramework::HtmlView";
const wchar_t* const HtmlView::DefaultTitle = L"HtmlViewTitle";

namespace {

// wParam of WM_CREATE for the kit: the window is no drag-and-drop target.
const WPARAM NoDropTarget = 0x8000;

} // namespace

HtmlView::HtmlView(const std::wstring& page, const ViewContext& context)
    : m_context(context)
    , m_page(page)
{
    // The window is created inside the constructor, so a creation failure throws out of it.
    Create();
}

HtmlView::~HtmlView()
{
    // Disconnected first, so a locale change cannot reach the view while its window is being
    // destroyed.
    m_localeConnection.disconnect();
    if (m_window)
        DestroyWindow(m_window);
}

void HtmlView::Create()
{
    if (m_context.localizer) {
        // Connected before the window exists. The same handler is also called once, at the end of
        // window creation, with the current locale.
        m_localeConnection = m_context.localizer->ConnectLocaleChanged(
            boost::bind(&HtmlView::OnLocaleChanged, this, boost::placeholders::_1));
        if (!m_context.localizer->HasStorage())
            m_context.localizer->SetStorage(m_context.storage);
    }
    RegisterWindowClass();
    CreateWindowWithPage();
}

void HtmlView::RegisterWindowClass()
{
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    // The class is registered once per instance handle, so views created later reuse the first
    // view's icon, cursor and small icon.
    if (GetClassInfoExW(m_context.instance, ClassName, &existing))
        return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &HtmlView::WindowProc;
    wc.hInstance = m_context.instance;
    wc.hIcon = m_context.icon;
    wc.hCursor = m_context.cursor;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = ClassName;
    wc.hIconSm = m_context.smallIcon;
    RegisterClassExW(&wc);
}

void HtmlView::CreateWindowWithPage()
{
    // Created with zero size; CenterOnWorkArea sets the real size. Passing this lets WindowProc
    // bind the window to this object during WM_CREATE.
    const HWND window = CreateWindowExW(0, ClassName, DefaultTitle, WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                        nullptr, nullptr, m_context.instance, this);
    if (!window)
        throw std::runtime_error("CreateWindow fail");
    try {
        HtmlKit::SetNotificationCallback(window, &HtmlView::NotifyProc, this);
        HtmlKit::AttachEventHandler(window, &HtmlView::ElementProc, this, HtmlKit::GroupAll);
        set_hwnd(window);
        LoadPage(window);
        CenterOnWorkArea();
        SetTitleFromPage();
        if (m_context.localizer)
            OnLocaleChanged(m_context.localizer->GetLocale());
    } catch (...) {
        // WM_DESTROY gives the window back to the loop's count and clears the window field.
        DestroyWindow(window);
        // The exception still leaves the constructor after the window is gone.
        throw;
    }
}

boost::shared_ptr<IStorageItem> HtmlView::OpenItem(const std::wstring& path)
{
    return m_context.storage ? m_context.storage->Open(path) : boost::shared_ptr<IStorageItem>();
}

void HtmlView::LoadPage(HWND window)
{
    boost::shared_ptr<IStorageItem> item = OpenItem(m_page);
    // A non-empty item is the page itself, loaded with "/" as its base.
    if (item && item->GetSize() != 0) {
        HtmlKit::LoadHtml(window, static_cast<const BYTE*>(item->GetData()), item->GetSize(), L"/");
        return;
    }
    // An item of size 0 names a file: its data is a narrow path (or null).
    const char* path = item ? static_cast<const char*>(item->GetData()) : nullptr;
    if (path) {
        htmlayout::to_wide wide(path, std::strlen(path));
        HtmlKit::LoadFile(window, wide.c_str());
    } else {
        HtmlKit::LoadFile(window, nullptr);
    }
}

void HtmlView::CenterOnWorkArea()
{
    // The kit's minimum width, then its minimum height at that width, become the window size. The
    // window is placed at the point CentreInWorkArea returns for that size in the work area.
    const UINT width = HtmlKit::GetMinWidth(m_window);
    const UINT height = HtmlKit::GetMinHeight(m_window, width);
    const POINT at = CentreInWorkArea(GetWorkArea(), static_cast<int>(width), static_cast<int>(height));
    SetWindowPos(m_window, nullptr, at.x, at.y, static_cast<int>(width), static_cast<int>(height), SWP_NOZORDER);
}

void HtmlView::SetTitleFromPage()
{
    const jquery::element_list titles = select("title");
    if (titles.empty())
        return;
    const std::wstring title = jquery::text(titles);
    // An empty title element leaves the default title in place.
    if (!title.empty())
        SetWindowTextW(m_window, title.c_str());
}

LRESULT CALLBACK HtmlView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HtmlView* view = nullptr;
    // WM_CREATE carries the creation parameter. The object is stored in the window's user data and
    // given its handle before HandleMessage runs. Messages that arrive while the user data is
    // still empty go to DefWindowProcW.
    if (message == WM_CREATE) {
        view = static_cast<HtmlView*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        view->m_window = window;
    } else {
        view = reinterpret_cast<HtmlView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!view)
            return DefWindowProcW(window, message, wParam, lParam);
    }
    return view->HandleMessage(message, wParam, lParam);
}

LRESULT HtmlView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Once WM_DESTROY has cleared the handle, every further message answers 0 here.
    if (!m_window)
        return 0;
    // A message the invoker takes answers 0 and goes no further.
    if (Common::Invoker<HtmlView>::HandleMessage(message, wParam))
        return 0;
    bool claimed = false;
    LRESULT result = 0;
    try {
        result = OfferMessage(message, wParam, lParam, claimed);
    } catch (...) {
        // A handler threw: only the count of view windows is kept right.
        KeepCount(message);
        return 0;
    }
    // A claimed message returns the claimer's result and skips OwnHandling; a strategy that claims
    // WM_CREATE or WM_DESTROY therefore also skips the count.
    if (claimed)
        return result;
    try {
        return OwnHandling(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT HtmlView::OfferMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& claimed)
{
    const HWND window = m_window;
    // The kit and the strategies see this flag as WM_CREATE's wParam, while OwnHandling still gets
    // the original value.
    if (message == WM_CREATE)
        wParam = NoDropTarget;
    BOOL kitHandled = FALSE;
    const LRESULT kitResult = HtmlKit::WindowProc(window, message, wParam, lParam, &kitHandled);
    // A top-level view does not take the kit's answer: the message goes on.
    if (kitHandled && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
        claimed = true;
        return kitResult;
    }
    // A strategy may add strategies or end the window while the list is walked.
    const std::vector<boost::shared_ptr<IHtmlViewStrategy>> strategies(m_strategies);
    for (const boost::shared_ptr<IHtmlViewStrategy>& strategy : strategies) {
        int handled = 0;
        const LRESULT r = strategy->WindowProc(window, message, wParam, lParam, &handled);
        // The first strategy that sets handled wins; later strategies do not see the message.
        if (handled) {
            claimed = true;
            return r;
        }
    }
    return 0;
}

LRESULT HtmlView::OwnHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
        KeepCount(message);
        return 0;
    case WM_SIZE:
        OnWindowSize(wParam);
        return 0;
    case WM_CLOSE:
        // A WM_CLOSE that reaches this point destroys the window; IgnoreExitStrategy can claim it
        // earlier.
        DestroyWindow(m_window);
        return 0;
    case WM_ERASEBKGND:
        return 1;   // the kit paints the whole client area
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        return 0;   // no non-client area
    case WM_NCACTIVATE:
        // Deactivation answers 1, so it goes ahead. Activation answers 0 without DefWindowProcW,
        // so no default non-client painting happens.
        return wParam == 0 ? 1 : 0;
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

void HtmlView::KeepCount(UINT message)
{
    if (message == WM_CREATE) {
        if (m_context.loop)
            m_context.loop->AddView();
    } else if (message == WM_DESTROY) {
        // The window field goes whatever the loop does.
        struct Clear {
            HWND& window;
            ~Clear() { window = nullptr; }
        } clear{m_window};
        if (m_context.loop)
            m_context.loop->ReleaseView();
    }
}

void HtmlView::Show()
{
    // Strategies apply after the kit updates the window and before it is shown, so, for example, a
    // region is already in place when the window first appears.
    HtmlKit::UpdateWindow(m_window);
    const std::vector<boost::shared_ptr<IHtmlViewStrategy>> strategies(m_strategies);
    for (const boost::shared_ptr<IHtmlViewStrategy>& strategy : strategies)
        strategy->Apply(m_window);
    ShowWindow(m_window, SW_SHOW);
    ::UpdateWindow(m_window);
}

void HtmlView::AddStrategy(const boost::shared_ptr<IHtmlViewStrategy>& strategy)
{
    if (!strategy)
        return;
    m_strategies.push_back(strategy);
    // stable_sort keeps strategies of equal priority in the order they were added. Priorities
    // compare as unsigned, so -1 becomes 4294967295 and sorts before 5.
    std::stable_sort(m_strategies.begin(), m_strategies.end(),
                     [](const boost::shared_ptr<IHtmlViewStrategy>& a, const boost::shared_ptr<IHtmlViewStrategy>& b) {
                         return static_cast<unsigned>(a->GetPriority()) > static_cast<unsigned>(b->GetPriority());
                     });
    // The new strategy applies at once, and Show applies all strategies again.
    strategy->Apply(m_window);
}

BOOL HtmlView::OnMouse(HtmlKit::HElement element, HtmlKit::MouseParams* params)
{
    const std::vector<boost::shared_ptr<IHtmlViewStrategy>> strategies(m_strategies);
    for (const boost::shared_ptr<IHtmlViewStrategy>& strategy : strategies)
        if (strategy->OnMouse(m_window, element, params))
            return TRUE;
    return FALSE;
}

BOOL HtmlView::OnScriptCall(HtmlKit::HElement element, HtmlKit::ScriptCallParams* params)
{
    // Script calls reach the page localizer only when both the localizer and the page localizer
    // exist; otherwise the answer is FALSE.
    if (m_context.localizer && m_context.pageLocalizer)
        return m_context.pageLocalizer->OnScriptCall(m_context.localizer, element, params);
    return FALSE;
}

LRESULT HtmlView::OnLoadData(HtmlKit::LoadDataRecord* record)
{
    // A null uri is looked up as an empty path. DataReady is called even when there is no item,
    // with null data and size 0. The answer is 1 only when data of nonzero size was given.
    const std::wstring uri = record->uri ? record->uri : L"";
    boost::shared_ptr<IStorageItem> item = OpenItem(uri);
    const std::uint32_t size = item ? item->GetSize() : 0;
    const BYTE* data = item ? static_cast<const BYTE*>(item->GetData()) : nullptr;
    HtmlKit::DataReady(m_window, record->uri, data, size);
    return size != 0 ? 1 : 0;
}

LRESULT HtmlView::OnDocumentComplete()
{
    m_documentComplete();
    return 0;
}

LRESULT HtmlView::OnDocumentLoaded()
{
    m_documentLoaded();
    return 0;
}

void HtmlView::OnLocaleChanged(const boost::shared_ptr<ILocale>& locale)
{
    if (m_context.pageLocalizer)
        m_context.pageLocalizer->Localize(locale, this);
}

std::pair<htmlayout::value, htmlayout::value> HtmlView::MakeVariableEntry(const std::wstring& name, const std::wstring& value)
{
    return std::make_pair(htmlayout::value::from_string(name), htmlayout::value::from_string(value));
}

void HtmlView::SetPageVariable(const std::wstring& name, const std::wstring& value)
{
    htmlayout::value variables;
    const std::pair<htmlayout::value, htmlayout::value> entry = MakeVariableEntry(name, value);
    // The media variables are set from a map value that holds this single name-value entry.
    variables.set_item(entry.first, entry.second);
    HtmlKit::SetMediaVars(m_window, variables.raw());
}

} // namespace GuiFramework
