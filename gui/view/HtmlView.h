#pragma once

// GuiFramework::HtmlView: one window showing one page through the kit. The constructor
// creates the hidden window (class "GuiFramework::HtmlView") with the page loaded from the
// context's storage, sized to the page's minimal size and centred; the owner then adds
// strategies and calls Show. The window procedure gives each message to the invoker, the
// kit, the strategies and then the view's own handling. Every operation runs on the thread
// that created the view; other threads come in through the invoker (IsWindowThread first).

#include "gui/loop/ViewContext.h"
#include "gui/localization/ILocale.h"
#include "gui/strategies/IHtmlViewStrategy.h"
#include "gui/view/HtmlEventHandler.h"
#include "gui/view/HtmlNotificationHandler.h"
#include "gui/view/IView.h"
#include "gui/view/Invoker.h"
#include "gui/wrappers/HtmlayoutValue.h"
#include "gui/wrappers/JqueryHost.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <utility>
#include <vector>

namespace GuiFramework {
class HtmlView;
}

namespace Common {
template <>
struct InvokerName<GuiFramework::HtmlView> {
    static const wchar_t* Prefix() { return L"Common::Invoker<class GuiFramework::HtmlView>"; }
};
} // namespace Common

namespace GuiFramework {

class HtmlView : public IView,
                 public HtmlEventHandler<HtmlView>,
                 public HtmlNotificationHandler<HtmlView>,
                 public jquery::host,
                 private boost::noncopyable,
                 public Common::Invoker<HtmlView> {
public:
    static const wchar_t* const ClassName;      // "GuiFramework::HtmlView"
    static const wchar_t* const DefaultTitle;   // "HtmlViewTitle"
    static constexpr DWORD WindowStyle = 0x860F0000;

    // Creates the hidden window with the page loaded. std::runtime_error "CreateWindow fail"
    // when the window cannot be created; when a later step throws (a storage, the
    // localizer), the window is destroyed before the exception leaves.
    HtmlView(const std::wstring& page, const ViewContext& context);
    // Destroys the window if it still exists.
    virtual ~HtmlView();

    // IView
    void OnShow() override {}
    void OnHide() override {}
    HWND GetHwnd() const override { return m_window; }

    virtual HtmlView* GetSelf(void* ignored) { return this; }
    // Lets the kit finish the page, applies every strategy, shows the window.
    virtual void Show();
    // Inserts the strategy by priority and applies it; an empty pointer is refused.
    virtual void AddStrategy(const boost::shared_ptr<IHtmlViewStrategy>& strategy);
    // Called on WM_SIZE with its size type.
    virtual void OnWindowSize(WPARAM sizeType) {}
    // Called by the modal host once the dialog is up.
    virtual void OnDialogInit() {}

    ViewContext GetViewContext() const { return m_context; }
    // Sets one media variable of the page (e.g. "locale").
    void SetPageVariable(const std::wstring& name, const std::wstring& value);
    // Localizes the page through the context's page localizer, if any.
    void OnLocaleChanged(const boost::shared_ptr<ILocale>& locale);

    // HtmlEventHandler: mouse events go to the strategies; script calls to the page localizer.
    BOOL OnMouse(HtmlKit::HElement element, HtmlKit::MouseParams* params) override;
    BOOL OnScriptCall(HtmlKit::HElement element, HtmlKit::ScriptCallParams* params) override;
    // HtmlNotificationHandler: page files come from the storage; the document signals fire.
    LRESULT OnLoadData(HtmlKit::LoadDataRecord* record) override;
    LRESULT OnDocumentComplete() override;
    LRESULT OnDocumentLoaded() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Invoker, kit, strategies, own handling; nothing thrown leaves it (the answer is 0).
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Create();
    void RegisterWindowClass();
    void CreateWindowWithPage();
    void LoadPage(HWND window);
    void CenterOnWorkArea();
    void SetTitleFromPage();
    LRESULT OfferMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& claimed);
    LRESULT OwnHandling(UINT message, WPARAM wParam, LPARAM lParam);
    void KeepCount(UINT message);
    boost::shared_ptr<IStorageItem> OpenItem(const std::wstring& path);
    static std::pair<htmlayout::value, htmlayout::value> MakeVariableEntry(const std::wstring& name, const std::wstring& value);

    HWND m_window = nullptr;
    ViewContext m_context;
    std::wstring m_page;
    std::vector<boost::shared_ptr<IHtmlViewStrategy>> m_strategies;
    boost::signals2::scoped_connection m_localeConnection;

protected:
    // Fired when the kit reports the document complete / loaded; derived views may connect.
    boost::signals2::signal<void()> m_documentComplete;
    boost::signals2::signal<void()> m_documentLoaded;
};

} // namespace GuiFramework
