/*
 * Sets up the program's view holder. It looks for the pages first in the program's resources and
 * otherwise in a folder of the build tree. It builds the view context from the holder's instance,
 * loop and storage, then creates and shows the main window with that context.
 */
#include "app/ViewHolderImpl.h"

#include "app/MainFrame.h"
#include "gui/storage/FileSystemStorage.h"
#include "gui/storage/SelfStorage.h"

#include <boost/make_shared.hpp>

#include <windows.h>

#include <filesystem>
#include <stdexcept>

namespace {

const wchar_t* const PageRoot = L"Quillmere";
const wchar_t* const MainPage = L"removal-tool-dialog.htm";

// Whether the storage holds the main page (a resource storage gives an empty item for
// a missing page; a folder storage throws).
bool HasMainPage(GuiFramework::IStorage& storage)
{
    try {
        const boost::shared_ptr<GuiFramework::IStorageItem> page = storage.Open(MainPage);
        // A page that opens but is empty counts as missing, and so does any exception from either
        // storage.
        return page && page->GetSize() > 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::wstring GetModuleDirectory()
{
    wchar_t path[MAX_PATH] = {};
    // A path longer than MAX_PATH is cut short, and a path with no separator gives "" as its
    // directory.
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory = path;
    const std::size_t slash = directory.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : directory.substr(0, slash);
}

ViewHolderImpl::ViewHolderImpl() = default;

// The members go in the order view context, main frame, storage; then the kit stops.
ViewHolderImpl::~ViewHolderImpl() = default;

void ViewHolderImpl::Init()
{
    GuiFramework::HtmlViewHolder::Init();
    GuiFramework::ViewContext context;
    context.instance = GetInstance();
    context.loop = GetGuiLoop();
    context.storage = GetStorage();
    context.icon = LoadIconW(GetInstance(), MAKEINTRESOURCEW(128));
    m_viewContext = context;
    // The main window comes last because its constructor uses the context just stored and the
    // holder's strategies.
    CreateMainFrame();
}

boost::shared_ptr<GuiFramework::IStorage> ViewHolderImpl::GetStorage()
{
    // The storage is chosen once and cached. A failure throws runtime_error out of Init with
    // nothing cached, so a later call tries again.
    if (!m_storage) {
        boost::shared_ptr<GuiFramework::SelfStorage> resources =
            boost::make_shared<GuiFramework::SelfStorage>(GetInstance(), PageRoot);
        if (HasMainPage(*resources)) {
            m_storage = resources;
        } else {
            // A developer's build tree without the page resources: the pages' own folder.
            boost::shared_ptr<GuiFramework::FileSystemStorage> folder =
                boost::make_shared<GuiFramework::FileSystemStorage>(std::filesystem::path(GetPageFolder()));
            if (!HasMainPage(*folder))
                throw std::runtime_error("The program's pages are missing from its resources.");
            m_storage = folder;
        }
    }
    return m_storage;
}

void ViewHolderImpl::CreateMainFrame()
{
    // reset destroys any earlier main window only after the new one has been built.
    m_mainFrame.reset(new MainFrame(m_viewContext));
    m_mainFrame->Show();
}

boost::shared_ptr<IMainFarme> ViewHolderImpl::GetMainFrame()
{
    return m_mainFrame;
}

GuiFramework::ViewContext ViewHolderImpl::GetViewContext()
{
    return m_viewContext;
}

std::wstring ViewHolderImpl::GetPageFolder()
{
    // Goes three levels above the program's folder, normalised, then adds the project folder and
    // the fixed page subfolder. A program in "C:\src\out\x64\Release" gives "C:\src\" followed by
    // those two.
    std::filesystem::path folder = std::filesystem::path(GetModuleDirectory()) / L"../../..";
    folder = folder.lexically_normal();
    folder /= REMOVAL_TOOL_PROJECT_FOLDER;
    folder /= L"Html/Fenwyck/Quillmere";
    return folder.make_preferred().wstring();
}
