/*
 * Runs the main window's product search and removal. A button click disables the choice, builds a
 * finder for the chosen product and starts a worker that holds copies of that finder and of the
 * window's link. Workers and the finder's callbacks reach the window only through FrameLink::With,
 * and their page changes are posted to the window's thread. On that thread OnCompleted turns the
 * result into the status line, the lists and the button states.
 */
#include "app/MainFrame.h"

#include "app/Popups.h"
#include "app/RestartComputer.h"
#include "app/ResultHtml.h"
#include "app/RunningWorkers.h"
#include "app/ViewHolderImpl.h"
#include "gui/wrappers/Jquery.h"

#include <windows.h>

#include <cwctype>
#include <stdexcept>

namespace {

const wchar_t* const Page = L"removal-tool-dialog.htm";
const UINT DisabledState = HtmlKit::StateDisabled;

// Control values are set through this kit value; a string set on a p element becomes its text.
void SetText(htmlayout::dom::element element, const std::wstring& text)
{
    element.set_value(htmlayout::value::from_string(text));
}

}  // namespace

// An empty list throws out_of_range. A value that is not a string goes through get_int(-1), so a
// missing number becomes "-1" and fails the digit test. The nine-digit limit keeps std::stoi below
// INT_MAX: "12" gives 12, while "1e3", "" or a ten-digit value throw invalid_argument.
int FirstElementValueAsInt(const jquery::element_list& elements)
{
    if (elements.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    const htmlayout::value value = elements[0].get_value();
    const std::wstring text = value.is_string() ? value.get_string() : std::to_wstring(value.get_int(-1));
    // A plain decimal number: digits only, small enough for an int.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of(L"0123456789") != std::wstring::npos)
        throw std::invalid_argument("not a decimal number");
    return std::stoi(text);
}

MainFrame::MainFrame(GuiFramework::ViewContext context)
    : GuiFramework::HtmlCompositeView(Page, context)
    , m_link(new FrameLink(this))
    , m_finderFactory(&RemovalTool::CreateProductFinder)
{
    // A frameless popup: no system menu, sizing frame, minimise or maximise box.
    const HWND window = GetHwnd();
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) ^ 0xF0000);
    ViewHolderImpl& holder = ViewHolderSingleton::Instance();
    AddStrategy(holder.CreateMoveWindowStrategy());
    AddStrategy(holder.CreateIgnoreExitStrategy());
    SetEnabled("#remove-all", false);
}

// Cut takes the link's lock, so the destructor waits for any action running in With to finish.
MainFrame::~MainFrame()
{
    // Workers still running find no window from here on.
    m_link->Cut();
}

BOOL MainFrame::OnBehaviorEvent(HtmlKit::HElement handle, HtmlKit::BehaviorEventParams* params)
{
    if (!params)
        return FALSE;
    const htmlayout::dom::element element(handle);
    // The whole command word: a phase or "handled" bit makes it another command.
    if (params->cmd == HtmlKit::ButtonClick) {
        if (element.matches(".close-btn")) {
            if (ConfirmExit() == 6)
                static_cast<IMainFarme*>(this)->Close();
        } else if (element.matches(".minimize-btn")) {
            ShowWindow(GetHwnd(), SW_MINIMIZE);
        } else if (element.matches("#find-reference")) {
            StartSearch();
        } else if (element.matches("#remove-all")) {
            StartRemoval();
        }
    } else if (params->cmd == HtmlKit::SelectSelectionChanged) {
        SetEnabled("#find-reference", true);
        SetEnabled("#remove-all", false);
        const jquery::element_list lists = select(".remove-list");
        SetState(L"");
        for (htmlayout::dom::element list : lists)
            list.clear_text();
    }
    return FALSE;
}

void MainFrame::StartSearch()
{
    SetEnabled("#find-reference", false);
    SetEnabled("#remove-all", false);
    SetEnabled("#product", false);
    SetState(L"");
    ClearResults();
    try {
        // Reading "#product", building the finder and starting the thread can each throw. Any of
        // these leads to the catch, which gives back the choice but leaves REMOVE ALL disabled.
        CreateFinder(FirstElementValueAsInt(select("#product")));
        // The worker lambda captures copies, so it keeps the finder and the link alive even if
        // m_finder is replaced or the window is destroyed.
        const RemovalTool::ProductFinderRef finder = m_finder;
        const boost::shared_ptr<FrameLink> link = m_link;
        RunningWorkers::Start([finder, link] { Find(finder, link); });
    } catch (...) {
        EnableChoice();
        SetState(L"The search could not be started.");
    }
}

void MainFrame::StartRemoval()
{
    SetEnabled("#find-reference", false);
    SetEnabled("#remove-all", false);
    SetEnabled("#product", false);
    jquery::clear(select(".remove-list"));
    try {
        const RemovalTool::ProductFinderRef finder = m_finder;
        const boost::shared_ptr<FrameLink> link = m_link;
        RunningWorkers::Start([finder, link] { Remove(finder, link); });
    } catch (...) {
        // A failed start re-enables REMOVE ALL as well, so the removal can be tried again with the
        // same finder.
        SetEnabled("#remove-all", true);
        EnableChoice();
        SetState(L"The removal could not be started.");
    }
}

void MainFrame::CreateFinder(int productId)
{
    // The callbacks reach the window through its link, never through a pointer that
    // could outlive it.
    const boost::shared_ptr<FrameLink> link = m_link;
    // The inner action runs synchronously under the link's lock, so capturing failures by
    // reference is valid there; OnCompleted copies the map itself before it posts.
    RemovalTool::CompletedCallback completed = [link](bool removed, RemovalTool::FailureMap& failures) {
        link->With([removed, &failures](MainFrame& frame) { frame.OnCompleted(removed, failures); });
    };
    RemovalTool::StateCallback state = [link](const std::wstring& text) {
        link->With([&text](MainFrame& frame) { frame.SetState(text); });
    };
    RemovalTool::ProductFinderRef finder = m_finderFactory(static_cast<ProductID>(productId), state, completed);
    // The new finder first; only then the previous one goes.
    m_finder = finder;
}

void MainFrame::Find(RemovalTool::ProductFinderRef finder, boost::shared_ptr<FrameLink> link)
{
    // Runs on the worker thread. The results are fetched into locals and copied into the posted
    // lambda, because the locals are gone by the time the window's thread runs it.
    try {
        finder->Find();
        std::vector<RemovalTool::FoundProduct> products;
        std::vector<std::wstring> files, keys;
        finder->GetFoundProducts(products);
        finder->GetFoundFiles(files);
        finder->GetFoundRegistryKeys(keys);
        link->With([&](MainFrame& frame) {
            frame.InvokeAsync([&frame, products, files, keys] { frame.OnSearchFinished(products, files, keys); });
        });
    } catch (...) {
        link->With([](MainFrame& frame) { frame.InvokeAsync([&frame] { frame.OnSearchFailed(); }); });
    }
}

void MainFrame::Remove(RemovalTool::ProductFinderRef finder, boost::shared_ptr<FrameLink> link)
{
    unsigned int code = 0;
    try {
        if (finder)
            finder->Remove();
        return;
    } catch (RemovalTool::UninstallErrorCode uninstallError) {
        // An UninstallErrorCode is shown as it is. Any other exception shows the thread's last
        // Windows error at the moment of the catch.
        code = static_cast<unsigned int>(uninstallError);
    } catch (...) {
        code = GetLastError();
    }
    try {
        // The popup runs on this worker thread and blocks it until closed. Anything it throws is
        // swallowed, so the window is still closed afterwards.
        ShowErrorPopup(code);
    } catch (...) {
    }
    link->With([](MainFrame& frame) { frame.Close(); });
}

void MainFrame::OnSearchFinished(const std::vector<RemovalTool::FoundProduct>& products,
                                 const std::vector<std::wstring>& files, const std::vector<std::wstring>& keys)
{
    m_foundProducts = products;
    m_foundFiles = files;
    m_foundRegistryKeys = keys;
    RemovalTool::FailureMap none;
    OnCompleted(false, none);
}

void MainFrame::OnSearchFailed()
{
    EnableChoice();
    SetState(L"The search failed.");
}

void MainFrame::EnableChoice()
{
    SetEnabled("#product", true);
    SetEnabled("#find-reference", true);
}

void MainFrame::Close()
{
    if (IsWindowThread())
        PostMessageW(GetHwnd(), WM_CLOSE, 1, 0);
    else
        InvokeAsync([this] { Close(); });
}

void MainFrame::SetState(const std::wstring& text)
{
    if (!IsWindowThread()) {
        // The posted lambda holds its own copy of text, since the caller's string may be gone by
        // the time it runs.
        InvokeAsync([this, text] { SetState(text); });
        return;
    }
    const jquery::element_list state = select("#state");
    if (state.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    SetText(state[0], text);
}

void MainFrame::SetEnabled(const char* selector, bool enabled)
{
    for (htmlayout::dom::element element : select(selector))
        element.set_state(DisabledState, enabled ? DisabledState : 0, true);
}

void MainFrame::ClearResults()
{
    m_foundFiles.clear();
    m_foundProducts.clear();
    m_foundRegistryKeys.clear();
}

void MainFrame::OnCompleted(bool removed, RemovalTool::FailureMap& failures)
{
    if (!IsWindowThread()) {
        // The caller's map may not outlive this call, so the posted call carries a copy. A second
        // copy is made inside it because the captured copy is const, while OnCompleted takes a
        // non-const reference.
        const RemovalTool::FailureMap copy = failures;
        InvokeAsync([this, removed, copy] {
            RemovalTool::FailureMap posted = copy;
            OnCompleted(removed, posted);
        });
        return;
    }
    if (!removed) {
        SetState(L"");
        ShowFoundItems();
        EnableChoice();
        return;
    }
    if (failures.empty()) {
        SetState(L"Removing completed.");
        SetEnabled("#remove-all", false);
        SetEnabled("#find-reference", true);
        SetEnabled("#product", true);
        return;
    }
    SetState(L"Some files have not been deleted.");
    ShowNotDeletedFiles(failures);
    SetEnabled("#remove-all", true);
    // The restart question is asked only when some failure is access denied (code 5). The message
    // appears only when the user answers yes (6) and RestartComputer is then refused.
    if (FindAccessDeniedEntry(failures.begin(), failures.end()) != failures.end() && ConfirmRestart() == 6 &&
        !RestartComputer())
        SetState(L"Windows did not restart. Restart the computer to finish the removal.");
    SetEnabled("#find-reference", true);
    SetEnabled("#product", true);
}

void MainFrame::ShowFoundItems()
{
    const jquery::element_list lists = select(".remove-list");
    jquery::clear(lists);
    jquery::append_html(FoundItemsHtml(m_foundProducts, m_foundFiles, m_foundRegistryKeys), lists);
    // "No references found." appears only when all three lists are empty; otherwise REMOVE ALL
    // becomes available.
    if (m_foundProducts.empty() && m_foundFiles.empty() && m_foundRegistryKeys.empty())
        SetState(L"No references found.");
    else
        SetEnabled("#remove-all", true);
}

void MainFrame::ShowNotDeletedFiles(const RemovalTool::FailureMap& failures)
{
    const jquery::element_list lists = select(".remove-list");
    jquery::clear(lists);
    jquery::append_html(NotDeletedFilesHtml(failures), lists);
}
