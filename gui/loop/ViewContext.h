#pragma once

// GuiFramework::ViewContext: what every view is created with. A plain copyable record:
// the handles are not owned, the shared pointers are shared.

#include "gui/localization/IHtmlLocalizer.h"
#include "gui/localization/ILocalizer.h"
#include "gui/loop/IGuiLoop.h"
#include "gui/storage/IStorage.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

namespace GuiFramework {

struct ViewContext {
    HINSTANCE instance = nullptr;                      // module of the window class and the dialogs
    boost::shared_ptr<IGuiLoop> loop;                  // counts the view windows
    boost::shared_ptr<IStorage> storage;               // pages and their files
    HICON icon = nullptr;                              // window class icons and cursor
    HCURSOR cursor = nullptr;
    HICON smallIcon = nullptr;
    boost::shared_ptr<ILocalizer> localizer;           // empty: no localization
    boost::shared_ptr<IHtmlLocalizer> pageLocalizer;   // empty: pages are not localized
};

} // namespace GuiFramework
