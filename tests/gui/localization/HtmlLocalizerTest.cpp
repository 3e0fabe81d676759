// GuiFramework::HtmlLocalizer: a view's page in the localizer's current language.

#include "gui/localization/HtmlLocalizer.h"
#include "gui/localization/Localizer.h"
#include "gui/view/HtmlView.h"
#include "gui/wrappers/Jquery.h"

#include "fixtures/gui/FixtureContext.h"
#include "fixtures/gui/MemoryStorage.h"
#include "fixtures/gui/PageGeometry.h"
#include "LocalizationFiles.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace GuiFramework;
using namespace GuiFixtures;

namespace {

// Only the elements with a localize attribute are translated. #count brings its own token "T", and
// #plain has no localize attribute, so it keeps its text. The @media locale rule widens #box from
// 100px to 222px, and the test expects that only while fr is current.
const char* const Page =
    "<html><head><style>#box { width: 100px; height: 10px; } @media locale == \"fr\" { #box { width: 222px; } }</style></head>"
    "<body><p id=\"hello\" localize=\"\">Hello</p><p id=\"count\" localize=\"\" token=\"T\">written text</p>"
    "<p id=\"unknown\" localize=\"\">Unknown words</p><p id=\"empty\" localize=\"\">Empty</p>"
    "<p id=\"markup\" localize=\"\">Markup</p><p id=\"plain\">Hello</p><div id=\"box\"></div></body></html>";

// Each test gets an in-memory storage holding the page and both localization files. It also gets a
// context that shares one Localizer and an HtmlLocalizer with every view built from it.
struct PageLocalizerTest : ::testing::Test {
    KitSession kit;
    boost::shared_ptr<MemoryStorage> storage = boost::make_shared<MemoryStorage>();
    boost::shared_ptr<Localizer> localizer = boost::make_shared<Localizer>();
    ViewContext context;

    PageLocalizerTest()
    {
        storage->Add(L"page.htm", Page);
        storage->Add(L"localization.xml", LocalizationFiles::Locales());
        storage->Add(L"string.xml", LocalizationFiles::Strings());
        // MakeContext replaces the whole context, so the two localizer fields are set only after
        // it.
        context = MakeContext(storage);
        context.localizer = localizer;
        context.pageLocalizer = boost::make_shared<HtmlLocalizer>();
    }
    std::wstring Text(HtmlView& view, const char* selector) { return jquery::text(view.select(selector)); }
    std::wstring Token(HtmlView& view, const char* selector)
    {
        // get_attribute gives a null pointer when the attribute is absent. "(none)" stands for
        // that case, so a missing token never compares equal to an empty one.
        const wchar_t* token = view.select(selector)[0].get_attribute("token");
        return token ? token : L"(none)";
    }
    int BoxWidth(HtmlView& view)
    {
        // Measures the rendered box in the view's window. The width is right minus left, so 100
        // under en and 222 under fr.
        const RECT box = ElementRect(view.GetHwnd(), "#box");
        return box.right - box.left;
    }
};

TEST_F(PageLocalizerTest, ThePageShowsTheCurrentLanguageAndKeepsItsTokens)
{
    // Building the view loads the localizer from the context's storage and localizes the page
    // before the checks run.
    HtmlView view(L"page.htm", context);   // the localizer gets the view's storage
    EXPECT_TRUE(localizer->HasStorage());
    EXPECT_EQ(L"Hello there", Text(view, "#hello"));
    EXPECT_EQ(L"Hello", Token(view, "#hello"));          // the written text became the token
    // "T" has two forms. Translate without a count gives the first one, "one file".
    EXPECT_EQ(L"one file", Text(view, "#count"));
    EXPECT_EQ(L"T", Token(view, "#count"));
    EXPECT_EQ(L"Unknown words", Text(view, "#unknown"));  // no translation: its own token
    // Empty's en element holds no text, and that empty translation replaces "Empty".
    EXPECT_EQ(L"", Text(view, "#empty"));                 // an empty translation clears it
    // The Markup translation is the CDATA "<b>bold</b> text", and it is inserted as markup, so one
    // b element appears.
    EXPECT_EQ(1u, view.select("#markup b").size());       // translations are HTML
    EXPECT_EQ(L"Hello", Text(view, "#plain"));
    EXPECT_EQ(100, BoxWidth(view));                       // "locale" is "en"

    // A switch translates the tokens, not the translations shown before.
    localizer->SetLocale(2);
    // Locale 2 is fr. Hello shows "Salut" because the later Hello entry wins over "Bonjour".
    EXPECT_EQ(L"Salut", Text(view, "#hello"));
    EXPECT_EQ(L"Hello", Token(view, "#hello"));
    EXPECT_EQ(L"un fichier", Text(view, "#count"));
    // Empty has no fr element, so the token "Empty" shows again rather than the empty text shown
    // before.
    EXPECT_EQ(L"Empty", Text(view, "#empty"));
    EXPECT_EQ(222, BoxWidth(view));
    localizer->SetLocale(1);
    EXPECT_EQ(L"Hello there", Text(view, "#hello"));
    EXPECT_EQ(100, BoxWidth(view));
}

TEST_F(PageLocalizerTest, WithoutALanguageThePageStaysAsWritten)
{
    // Replacing localization.xml before the view is built leaves the locales without a default, so
    // nothing is current after loading.
    storage->Add(L"localization.xml", LocalizationFiles::LocalesWithoutDefault());
    HtmlView view(L"page.htm", context);
    EXPECT_FALSE(localizer->GetLocale());
    EXPECT_EQ(L"Hello", Text(view, "#hello"));
    // Nothing was localized, so no token attribute was written.
    EXPECT_EQ(L"(none)", Token(view, "#hello"));
    EXPECT_EQ(L"written text", Text(view, "#count"));
    // Localizing with a null locale leaves the written text in place.
    HtmlLocalizer().Localize(boost::shared_ptr<ILocale>(), &view);
    EXPECT_EQ(L"Hello", Text(view, "#hello"));
    EXPECT_EQ(0, HtmlLocalizer().OnScriptCall(localizer, nullptr, nullptr));
}

} // namespace
