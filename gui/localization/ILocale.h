#pragma once

// GuiFramework::ILocale: one language of the localizer.

#include <cstdint>
#include <locale>
#include <string>

namespace GuiFramework {

class ILocale {
public:
    virtual int GetId() const = 0;
    // Names the translation elements in "string.xml"; the page variable "locale".
    virtual std::wstring GetStringId() const = 0;
    virtual std::wstring GetName() const = 0;
    // std::runtime_error when the standard library does not know the locale name.
    virtual std::locale GetStdLocale() const = 0;
    virtual int GetPluralCount() const = 0;
    // Which plural form (0: the singular or only form) a count takes.
    virtual int GetPluralIndex(std::int64_t count) const = 0;
    virtual bool IsDisabled() const = 0;

protected:
    ILocale() = default;
    ~ILocale() = default;
};

} // namespace GuiFramework
