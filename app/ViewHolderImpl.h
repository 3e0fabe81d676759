#pragma once

#include "app/IMainFarme.h"
#include "gui/loop/HtmlViewHolder.h"
#include "gui/loop/ViewContext.h"
#include "gui/storage/IStorage.h"

#include <loki/Singleton.h>

#include <boost/shared_ptr.hpp>

#include <string>

class MainFrame;

// The program's view holder: the framework's holder (kit, loop, strategies) plus the
// page storage over the program's resources, the view context every view is built
// with, and the main window.
class ViewHolderImpl : public GuiFramework::HtmlViewHolder {
public:
    ViewHolderImpl();
    ~ViewHolderImpl() override;

    // Starts the kit and the loop, builds the view context and shows the main window.
    void Init() override;

    boost::shared_ptr<GuiFramework::IStorage> GetStorage();
    void CreateMainFrame();
    // Empty before CreateMainFrame.
    boost::shared_ptr<IMainFarme> GetMainFrame();
    GuiFramework::ViewContext GetViewContext();
    // The pages of a developer's build tree, used only when the resources cannot be had.
    std::wstring GetPageFolder();

private:
    boost::shared_ptr<GuiFramework::IStorage> m_storage;
    boost::shared_ptr<MainFrame> m_mainFrame;
    GuiFramework::ViewContext m_viewContext;
};

// The one holder of the process: made on first use, destroyed at exit; a use after
// that throws std::logic_error "Dead Reference Detected" once.
typedef Loki::SingletonHolder<ViewHolderImpl, Loki::CreateUsingNew, Loki::DefaultLifetime, Loki::SingleThreaded>
    ViewHolderSingleton;

// The folder of the running program.
std::wstring GetModuleDirectory();
