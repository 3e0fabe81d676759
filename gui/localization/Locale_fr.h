#pragma once

// GuiFramework::Locale_fr: French, whose plural form 1 starts at 2 (0 and 1 take form 0).

#include "gui/localization/Locale.h"

namespace GuiFramework {

class Locale_fr : public Locale {
public:
    explicit Locale_fr(const LocaleInfo& info)
        : Locale(info)
    {
    }

    int GetPluralIndex(std::int64_t count) const override { return count >= 2 ? 1 : 0; }
};

} // namespace GuiFramework
