#pragma once

// GuiFramework::Localizer: reads the languages from "localization.xml" and the current
// language's translations from "string.xml" (UTF-16LE XML, both through the page
// storage) and translates tokens. Without a current language, and for a plural form no
// table covers, a token translates to itself. Used on the thread of the views it serves.

#include "gui/localization/ILocalizer.h"

#include <boost/noncopyable.hpp>
#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace GuiFramework {

class Localizer : public ILocalizer, private boost::noncopyable {
public:
    static constexpr int NoLocaleId = -1;

    Localizer() = default;
    virtual ~Localizer() = default;

    // Nothing when id is the current one or no locale has it.
    void SetLocale(int id) override;
    // NoLocaleId while there is no current locale.
    int GetLocaleId() override;
    boost::shared_ptr<ILocale> GetLocale() override;
    // Loads the locales (appending to those loaded before) and the current one's strings.
    void SetStorage(const boost::shared_ptr<IStorage>& storage) override;
    bool HasStorage() override { return static_cast<bool>(m_storage); }
    std::vector<boost::shared_ptr<ILocale>> GetEnabledLocales() override;
    std::wstring Translate(const std::wstring& token, std::int64_t count) override;
    std::wstring Translate(const std::wstring& token) override;
    boost::signals2::connection ConnectLocaleChanged(const LocaleChangedSlot& slot) override;

private:
    void LoadLocales();
    void LoadStrings();
    std::wstring Lookup(int form, const std::wstring& token) const;

    boost::signals2::signal<void(boost::shared_ptr<ILocale>)> m_localeChanged;
    boost::shared_ptr<IStorage> m_storage;
    std::vector<boost::shared_ptr<ILocale>> m_locales;
    boost::shared_ptr<ILocale> m_current;
    std::vector<std::map<std::uint32_t, std::wstring>> m_tables;   // one per plural form
};

} // namespace GuiFramework
