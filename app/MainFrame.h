#pragma once

#include "app/FrameLink.h"
#include "app/IMainFarme.h"
#include "engine/CreateProductFinder.h"
#include "gui/view/HtmlCompositeView.h"
#include "system/FailureMap.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The program's main window on "removal-tool-dialog.htm": the product choice, "FIND
// REFERENCES" and "REMOVE ALL" on worker threads, the status line, the result and
// failure lists, the restart question and the close path. Every page change runs on
// the window's thread; workers reach the window only through its link, whose actions
// post to that thread, and hold their own reference to the finder they run.
class MainFrame : public GuiFramework::HtmlCompositeView, public IMainFarme {
public:
    // Makes the finder of each search: RemovalTool::CreateProductFinder unless a test
    // gives another.
    typedef boost::function<RemovalTool::ProductFinderRef(ProductID, const RemovalTool::StateCallback&,
                                                          const RemovalTool::CompletedCallback&)>
        FinderFactory;

    explicit MainFrame(GuiFramework::ViewContext context);
    ~MainFrame() override;

    BOOL OnBehaviorEvent(HtmlKit::HElement element, HtmlKit::BehaviorEventParams* params) override;

    // IMainFarme: from any thread; WM_CLOSE with wParam 1 on the window's thread.
    void Close() override;

    // "#state" shows the text (from any thread).
    void SetState(const std::wstring& text);
    // Enables or disables every element matching the selector.
    void SetEnabled(const char* selector, bool enabled);
    // The end of a search (removed false) or of a removal (from any thread).
    void OnCompleted(bool removed, RemovalTool::FailureMap& failures);

    void SetFinderFactory(const FinderFactory& factory) { m_finderFactory = factory; }

private:
    void StartSearch();
    void StartRemoval();
    void CreateFinder(int productId);
    void ClearResults();
    void ShowFoundItems();
    void ShowNotDeletedFiles(const RemovalTool::FailureMap& failures);
    void OnSearchFinished(const std::vector<RemovalTool::FoundProduct>& products, const std::vector<std::wstring>& files,
                          const std::vector<std::wstring>& keys);
    void OnSearchFailed();
    void EnableChoice();

    // The worker bodies: they use only their finder and the link.
    static void Find(RemovalTool::ProductFinderRef finder, boost::shared_ptr<FrameLink> link);
    static void Remove(RemovalTool::ProductFinderRef finder, boost::shared_ptr<FrameLink> link);

    RemovalTool::ProductFinderRef m_finder;
    std::vector<RemovalTool::FoundProduct> m_foundProducts;
    std::vector<std::wstring> m_foundFiles;
    std::vector<std::wstring> m_foundRegistryKeys;
    boost::shared_ptr<FrameLink> m_link;
    FinderFactory m_finderFactory;
};

// The value of the first element read as a number (for "#product": the chosen option's
// value). std::out_of_range on an empty list; std::invalid_argument when the value is
// not a plain decimal number.
int FirstElementValueAsInt(const jquery::element_list& elements);
