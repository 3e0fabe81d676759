// GuiFramework::Localizer over real UTF-16LE "localization.xml" and "string.xml" files.

#include "gui/localization/Locale_fr.h"
#include "gui/localization/Localizer.h"
#include "gui/localization/TokenHash.h"
#include "gui/storage/FileSystemStorage.h"
#include "gui/storage/SelfStorage.h"

#include "LocalizationFiles.h"
#include "TempFolder.h"
#include "TestName.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace GuiFramework;

namespace {

// The temporary folder is named after the running test. changes records, in order, the id of each
// locale passed to the locale-changed handler.
struct LocalizerTest : ::testing::Test {
    Fixtures::TempFolder folder{Fixtures::TestName()};
    Localizer localizer;
    std::vector<int> changes;

    LocalizerTest()
    {
        folder.AddFile(L"localization.xml", LocalizationFiles::Locales());
        folder.AddFile(L"string.xml", LocalizationFiles::Strings());
        localizer.ConnectLocaleChanged([this](boost::shared_ptr<ILocale> locale) { changes.push_back(locale->GetId()); });
    }
    // Each call loads from a new FileSystemStorage over the folder. A second call reads the files
    // again on top of what is already loaded.
    void Load() { localizer.SetStorage(boost::make_shared<FileSystemStorage>(folder.Path())); }
};

// The expected values pin the exact 32-bit results, starting with 0 for the empty token. Streaming
// std::hex makes a failure print the expected hash in hexadecimal.
TEST(TokenHash, TheThirtyTwoBitFormulaInEveryBuild)
{
    struct Case {
        const wchar_t* token;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {L"", 0x0},
        {L"A", 0x9e3779fa},
        {L"AB", 0xcd94af03},
        {L"Hello", 0x2d315363},
        {L"FIND REFERENCES", 0x725f0a0b},
        {L"caf\u00e9", 0x4ae8b24d},
    };
    // Each case is checked on its own, so one wrong hash does not hide the others.
    for (const Case& c : cases)
        EXPECT_EQ(c.hash, TokenHash(c.token)) << std::hex << c.hash;
}

TEST_F(LocalizerTest, LocalesComeFromTheFileAndTheDefaultOneIsCurrent)
{
    EXPECT_FALSE(localizer.HasStorage());
    Load();
    EXPECT_TRUE(localizer.HasStorage());
    ASSERT_TRUE(localizer.GetLocale());
    EXPECT_EQ(1, localizer.GetLocaleId());
    EXPECT_EQ(L"en", localizer.GetLocale()->GetStringId());
    EXPECT_EQ(L"English", localizer.GetLocale()->GetName());
    EXPECT_EQ(2, localizer.GetLocale()->GetPluralCount());
    EXPECT_NO_THROW(localizer.GetLocale()->GetStdLocale());
    // Loading makes the default locale current without calling the changed handler.
    EXPECT_TRUE(changes.empty());   // loading tells no one

    const std::vector<boost::shared_ptr<ILocale>> enabled = localizer.GetEnabledLocales();
    // Locale 3 has a <disabled/> element, so the enabled list holds 1, 2 and 4 in file order.
    // SetLocale can still select locale 3, as a later test shows.
    ASSERT_EQ(3u, enabled.size());   // "ja" is disabled
    EXPECT_EQ(1, enabled[0]->GetId());
    EXPECT_EQ(2, enabled[1]->GetId());
    EXPECT_EQ(L"Fran\u00e7ais", enabled[1]->GetName());
    // The fr locale is built as a Locale_fr, while en is not.
    EXPECT_NE(nullptr, dynamic_cast<Locale_fr*>(enabled[1].get()));
    EXPECT_EQ(nullptr, dynamic_cast<Locale_fr*>(enabled[0].get()));
    EXPECT_EQ(4, enabled[2]->GetId());
    // Locale 4 gives no nplurals, so its plural count is 0.
    EXPECT_EQ(0, enabled[2]->GetPluralCount());
    EXPECT_THROW(enabled[2]->GetStdLocale(), std::runtime_error);   // a name the library does not know

    // Loading again appends the locales once more.
    Load();
    // The three enabled locales from the second load are added to the first three, making 6.
    EXPECT_EQ(6u, localizer.GetEnabledLocales().size());
}

TEST_F(LocalizerTest, PluralFormsFollowEachLanguagesRule)
{
    Load();
    struct Case {
        int locale;
        std::int64_t count;
        const wchar_t* text;
    };
    // en picks the first form only for a count of 1, so 0, 2 and -1 give "many files". fr picks
    // the first form for 0, 1 and -5, and the second for 2 and for 10^12, which needs the 64-bit
    // count. ja has one form, so a count that calls for the second form falls back to the token.
    const Case cases[] = {
        {1, 1, L"one file"},     {1, 0, L"many files"},   {1, 2, L"many files"},   {1, -1, L"many files"},
        {2, 0, L"un fichier"},   {2, 1, L"un fichier"},   {2, -5, L"un fichier"},  {2, 2, L"des fichiers"},
        {2, 1000000000000, L"des fichiers"},
        {3, 1, L"\u30d5\u30a1\u30a4\u30eb"}, {3, 2, L"T"},   // one form only: a count that needs form 1 gets the token
    };
    for (const Case& c : cases) {
        localizer.SetLocale(c.locale);
        EXPECT_EQ(c.text, localizer.Translate(L"T", c.count)) << c.locale << " " << c.count;
    }
    localizer.SetLocale(2);
    // With no count, Translate returns the first form.
    EXPECT_EQ(L"un fichier", localizer.Translate(L"T"));
}

TEST_F(LocalizerTest, TranslationsAsTheStringsFileHasThem)
{
    Load();
    struct Case {
        int locale;
        const wchar_t* token;
        const wchar_t* text;
    };
    // For fr, Hello becomes Salut because the second Hello entry replaces the first. Markup has no
    // fr element, so it stays as its token. Locale 4 has no plural forms, so Hello is returned
    // unchanged.
    const Case cases[] = {
        {1, L"Hello", L"Hello there"},
        {1, L"Markup", L"<b>bold</b> text"},
        {1, L"Empty", L""},
        {1, L"no token", L"no token"},     // a string without a token adds nothing
        {1, L"Unknown words", L"Unknown words"},
        {2, L"Hello", L"Salut"},           // a later string with the same token wins
        {2, L"Markup", L"Markup"},         // no element for the language
        {4, L"Hello", L"Hello"},           // a language without forms has no table
    };
    for (const Case& c : cases) {
        localizer.SetLocale(c.locale);
        EXPECT_EQ(c.text, localizer.Translate(c.token)) << c.locale << " " << c.token;
    }
}

TEST_F(LocalizerTest, SetLocaleSwitchesAndTellsOnlyOnAChange)
{
    Load();
    // Selecting the current id, or an id that was never loaded, changes nothing and does not call
    // the handler.
    localizer.SetLocale(1);    // already current
    localizer.SetLocale(99);   // no such locale
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(1, localizer.GetLocaleId());
    // A disabled locale can still be made current, and the handler is called once with its id.
    localizer.SetLocale(3);    // disabled, but there
    EXPECT_EQ((std::vector<int>{3}), changes);
    EXPECT_EQ(3, localizer.GetLocaleId());
    EXPECT_EQ(L"\u3053\u3093\u306b\u3061\u306f", localizer.Translate(L"Hello"));
    localizer.SetLocale(2);
    EXPECT_EQ((std::vector<int>{3, 2}), changes);
}

TEST_F(LocalizerTest, WithoutACurrentLanguageEveryTokenIsItself)
{
    // fresh has no storage, so it reports NoLocaleId and returns each token unchanged.
    Localizer fresh;
    EXPECT_FALSE(fresh.GetLocale());
    EXPECT_EQ(Localizer::NoLocaleId, fresh.GetLocaleId());
    EXPECT_EQ(L"T", fresh.Translate(L"T", 2));
    // SetLocale finds no locale with id 1 in an empty localizer, so nothing happens.
    fresh.SetLocale(1);   // nothing loaded: nothing happens
    EXPECT_FALSE(fresh.GetLocale());

    // This replaces the fixture's locales file before the member localizer loads it.
    folder.AddFile(L"localization.xml", LocalizationFiles::LocalesWithoutDefault());
    Load();
    EXPECT_FALSE(localizer.GetLocale());
    EXPECT_EQ(Localizer::NoLocaleId, localizer.GetLocaleId());
    EXPECT_EQ(L"T", localizer.Translate(L"T"));
    EXPECT_EQ(L"T", localizer.Translate(L"T", 1));
    // Moving from no current locale to locale 1 counts as a change and calls the handler.
    localizer.SetLocale(1);
    EXPECT_EQ(L"one file", localizer.Translate(L"T", 1));
    EXPECT_EQ((std::vector<int>{1}), changes);
}

TEST(LocalizerResources, MissingFilesAreEmptyDocuments)
{
    // The fixture resources hold no localization files: no locales, no strings.
    Localizer localizer;
    // The storage reads this executable's resources under "Fixture". The localization files are
    // absent there, and the test expects that to give no locales and no translations rather than
    // an error.
    localizer.SetStorage(boost::make_shared<SelfStorage>(GetModuleHandleW(nullptr), L"Fixture"));
    EXPECT_TRUE(localizer.HasStorage());
    EXPECT_TRUE(localizer.GetEnabledLocales().empty());
    EXPECT_FALSE(localizer.GetLocale());
    EXPECT_EQ(L"Hello", localizer.Translate(L"Hello"));
}

} // namespace
