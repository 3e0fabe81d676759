#pragma once

// GuiFramework::ILocalizer: the translation service of the pages.

#include "gui/localization/ILocale.h"
#include "gui/storage/IStorage.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace GuiFramework {

class ILocalizer {
public:
    typedef boost::function<void(boost::shared_ptr<ILocale>)> LocaleChangedSlot;

    // Switches to the locale with that id (disabled ones too) and tells the connected slots.
    virtual void SetLocale(int id) = 0;
    virtual int GetLocaleId() = 0;
    // Empty while there is no current locale.
    virtual boost::shared_ptr<ILocale> GetLocale() = 0;
    // Reads the locales and the current locale's strings from the storage.
    virtual void SetStorage(const boost::shared_ptr<IStorage>& storage) = 0;
    virtual bool HasStorage() = 0;
    virtual std::vector<boost::shared_ptr<ILocale>> GetEnabledLocales() = 0;
    // The translation in the plural form the count calls for; the token itself if none.
    virtual std::wstring Translate(const std::wstring& token, std::int64_t count) = 0;
    virtual std::wstring Translate(const std::wstring& token) = 0;
    virtual boost::signals2::connection ConnectLocaleChanged(const LocaleChangedSlot& slot) = 0;

protected:
    ILocalizer() = default;
    ~ILocalizer() = default;
};

} // namespace GuiFramework
