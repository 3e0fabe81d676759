/*
 * Answers every query from its own copy of the LocaleInfo; only GetStdLocale is defined out of
 * line. GetPluralIndex stays virtual so a language such as Locale_fr can override it. Example:
 * counts 0 and 5 give form 1, count 1 gives form 0.
 */
#pragma once

// GuiFramework::Locale: a language read from "localization.xml"; plural form 1 for every
// count but 1.

#include "gui/localization/ILocale.h"
#include "gui/localization/LocaleInfo.h"

namespace GuiFramework {

class Locale : public ILocale {
public:
    explicit Locale(const LocaleInfo& info)
        : m_info(info)
    {
    }
    virtual ~Locale() = default;

    int GetId() const override { return m_info.id; }
    std::wstring GetStringId() const override { return m_info.stringId; }
    std::wstring GetName() const override { return m_info.name; }
    std::locale GetStdLocale() const override;
    int GetPluralCount() const override { return m_info.pluralCount; }
    int GetPluralIndex(std::int64_t count) const override { return count == 1 ? 0 : 1; }
    bool IsDisabled() const override { return m_info.disabled; }

private:
    LocaleInfo m_info;
};

} // namespace GuiFramework
