/*
 * Keeps the languages and translations for the pages. SetStorage reads the languages from
 * "localization.xml" and then, for the current one, "string.xml" into one map per plural form,
 * keyed by TokenHash of the token. Translate picks the form and looks the token up, falling back
 * to the token itself. SetLocale reloads the strings before it signals the change.
 */
#include "gui/localization/Localizer.h"

#include "gui/localization/Locale.h"
#include "gui/localization/Locale_fr.h"
#include "gui/localization/TokenHash.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>
#include <pugixml.hpp>

#include <cwchar>

namespace GuiFramework {

namespace {

// An empty or missing file is a document without elements.
void Parse(const boost::shared_ptr<IStorage>& storage, const wchar_t* name, pugi::xml_document& document)
{
    if (!storage)
        return;
    const boost::shared_ptr<IStorageItem> item = storage->Open(name);
    if (item && item->GetSize() != 0 && item->GetData())
        document.load_buffer(item->GetData(), item->GetSize(), pugi::parse_default, pugi::encoding_utf16_le);
}

int ReadInteger(const pugi::xml_node& node, const wchar_t* name)
{
    // A missing attribute reads as an empty value, so wcstol gives 0, as it does for text without
    // leading digits.
    return static_cast<int>(std::wcstol(node.attribute(name).value(), nullptr, 10));
}

LocaleInfo ReadLocaleInfo(const pugi::xml_node& node)
{
    LocaleInfo info;
    info.id = ReadInteger(node, L"id");
    info.stringId = node.attribute(L"string-id").value();
    info.name = node.attribute(L"name").value();
    info.localeName = node.attribute(L"locale-name").value();
    info.pluralCount = ReadInteger(node, L"nplurals");
    // Disabled by the presence of a child element, whatever it holds.
    info.disabled = static_cast<bool>(node.child(L"disabled"));
    return info;
}

} // namespace

void Localizer::LoadLocales()
{
    pugi::xml_document document;
    Parse(m_storage, L"localization.xml", document);
    // The languages are the elements directly under the document's root element.
    for (pugi::xml_node node = document.first_child().first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        const LocaleInfo info = ReadLocaleInfo(node);
        boost::shared_ptr<ILocale> locale;
        if (info.stringId == L"fr")
            locale = boost::make_shared<Locale_fr>(info);
        else
            locale = boost::make_shared<Locale>(info);
        m_locales.push_back(locale);
        // When several carry <default>, the last one read becomes current; with none, the current
        // locale stays as it was.
        if (node.child(L"default"))
            m_current = locale;
    }
}

void Localizer::LoadStrings()
{
    m_tables.clear();
    if (!m_current)
        return;
    const int forms = m_current->GetPluralCount();
    // A zero or negative nplurals leaves no tables, so every lookup returns its token.
    m_tables.resize(forms > 0 ? static_cast<std::size_t>(forms) : 0);
    if (m_tables.empty())
        return;
    pugi::xml_document document;
    Parse(m_storage, L"string.xml", document);
    const std::wstring stringId = m_current->GetStringId();
    for (pugi::xml_node node = document.first_child().first_child(); node; node = node.next_sibling()) {
        const pugi::xml_node token = node.child(L"token");
        if (node.type() != pugi::node_element || !token)
            continue;
        const std::uint32_t key = TokenHash(token.child_value());
        // Form 0 is the child named like the string-id, and form n-1 is "<string-id>_n": with "fr"
        // and nplurals 2, <fr> fills table 0 and <fr_2> fills table 1. A later node with the same
        // key overwrites an earlier one.
        if (const pugi::xml_node form = node.child(stringId.c_str()))
            m_tables[0][key] = form.child_value();
        for (int n = 2; n <= forms; ++n) {
            const std::wstring name = (boost::wformat(L"%1%_%2%") % stringId % n).str();
            if (const pugi::xml_node form = node.child(name.c_str()))
                m_tables[static_cast<std::size_t>(n - 1)][key] = form.child_value();
        }
    }
}

void Localizer::SetStorage(const boost::shared_ptr<IStorage>& storage)
{
    m_storage = storage;
    LoadLocales();
    LoadStrings();
}

void Localizer::SetLocale(int id)
{
    // Choosing the current locale again neither reloads nor signals; an unknown id changes
    // nothing.
    if (m_current && m_current->GetId() == id)
        return;
    for (const boost::shared_ptr<ILocale>& locale : m_locales)
        if (locale->GetId() == id) {
            m_current = locale;
            LoadStrings();
            // Signalled after LoadStrings, so slots that translate already get the new language.
            m_localeChanged(m_current);
            return;
        }
}

int Localizer::GetLocaleId()
{
    return m_current ? m_current->GetId() : NoLocaleId;
}

boost::shared_ptr<ILocale> Localizer::GetLocale()
{
    return m_current;
}

std::vector<boost::shared_ptr<ILocale>> Localizer::GetEnabledLocales()
{
    std::vector<boost::shared_ptr<ILocale>> enabled;
    for (const boost::shared_ptr<ILocale>& locale : m_locales)
        if (!locale->IsDisabled())
            enabled.push_back(locale);
    return enabled;
}

std::wstring Localizer::Translate(const std::wstring& token, std::int64_t count)
{
    if (!m_current)
        return token;
    return Lookup(m_current->GetPluralIndex(count), token);
}

std::wstring Localizer::Translate(const std::wstring& token)
{
    // Uses form 0 without checking for a locale: with none, no tables are loaded and the token
    // comes back.
    return Lookup(0, token);
}

std::wstring Localizer::Lookup(int form, const std::wstring& token) const
{
    // A form index outside the loaded tables, such as one from a plural rule beyond nplurals,
    // falls back to the token.
    if (form < 0 || static_cast<std::size_t>(form) >= m_tables.size())
        return token;
    const std::map<std::uint32_t, std::wstring>& table = m_tables[static_cast<std::size_t>(form)];
    const auto found = table.find(TokenHash(token));
    return found != table.end() ? found->second : token;
}

boost::signals2::connection Localizer::ConnectLocaleChanged(const LocaleChangedSlot& slot)
{
    return m_localeChanged.connect(slot);
}

} // namespace GuiFramework
