#pragma once

// GuiFramework::LocaleInfo: one language as "localization.xml" describes it.

#include <string>

namespace GuiFramework {

struct LocaleInfo {
    int id = 0;
    std::wstring stringId;
    std::wstring name;
    std::wstring localeName;   // for std::locale
    int pluralCount = 0;
    bool disabled = false;
};

} // namespace GuiFramework
