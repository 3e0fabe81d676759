/*
 * Exercises the jquery helpers over element lists against a document loaded in memory, with no
 * window. Before each test the fixture loads the same page and wraps its root element. select runs
 * find_all from that root, and inner reads an element's markup through the kit's callback into a
 * wstring. Lists and wrappers hold element references, so the tests also check that the kit frees
 * an element only once its last holder lets go.
 */
#include "gui/wrappers/Jquery.h"

#include "kit/dom/Document.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const char* Page =
    "<html><head><title>Quillmere Desktop</title></head><body>"
    "<div class=\"remove-list\" id=\"list\"><!-- empty --></div>"
    "<div class=\"remove-list\" id=\"list2\"></div>"
    "<div id=\"frame-holder-2\"></div>"
    "<p id=\"state\">ready</p>"
    "<button id=\"find-reference\">FIND REFERENCES</button><button id=\"remove-all\">REMOVE ALL</button>"
    "</body></html>";

// Callback for GetElementHtml: the context pointer is the std::wstring to fill, and exactly count
// characters are copied into it.
void CALLBACK AssignText(LPCWSTR characters, UINT count, LPVOID text)
{
    static_cast<std::wstring*>(text)->assign(characters, count);
}

class Jquery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(HtmlKit::StatusOk, document.LoadHtml(Page, strlen(Page), L"/"));
        root = htmlayout::dom::element(document.Root()->Handle());
    }
    // Drops the root wrapper's reference while the document that owns the element still exists.
    void TearDown() override { root.release(); }

    jquery::element_list select(const char* selector)
    {
        jquery::element_list found;
        htmlayout::dom::element::find_all(selector, root, found);
        return found;
    }
    std::wstring inner(const char* selector)
    {
        return select(selector)[0].handle() ? HtmlOf(select(selector)[0]) : L"";
    }
    static std::wstring HtmlOf(const htmlayout::dom::element& e)
    {
        std::wstring html;
        HtmlKit::GetElementHtml(e.handle(), false, &AssignText, &html);
        return html;
    }

    HtmlKit::Document document;
    htmlayout::dom::element root;
};

TEST_F(Jquery, HtmlReplacesAndAppendHtmlAppendsInEveryElement)
{
    jquery::element_list lists = select(".remove-list");
    ASSERT_EQ(2u, lists.size());
    jquery::html(L"<p class=\"path\">C:\\Program Files\\Qu\u00E9</p>", lists);
    jquery::append_html(L"<p>Registry keys found:</p>", lists);
    for (const char* id : { "#list", "#list2" })
        EXPECT_EQ(L"<p class=\"path\">C:\\Program Files\\Qu\u00E9</p><p>Registry keys found:</p>", inner(id)) << id;
}

TEST_F(Jquery, EmptyTextEmptiesInsteadOfParsing)
{
    jquery::element_list lists = select(".remove-list");
    jquery::html(L"<p>x</p>", lists);
    jquery::html(L"", lists);
    EXPECT_EQ(L"", inner("#list"));
    jquery::html(L"<p>x</p>", lists);
    // An empty append also empties the element: #list2 held <p>x</p> before this call and holds
    // nothing after it.
    jquery::append_html(L"", lists);
    EXPECT_EQ(L"", inner("#list2"));
}

TEST_F(Jquery, OperationsOverAnEmptySelectionChangeNothing)
{
    jquery::element_list none = select(".no-such-thing");
    EXPECT_TRUE(none.empty());
    jquery::html(L"<p>x</p>", none);
    jquery::append_html(L"<p>x</p>", none);
    jquery::clear(none);
    jquery::show(none);
    jquery::hide(none);
    EXPECT_EQ(L"ready", jquery::text(select("#state")));
    // text reads the first element, so on an empty list it throws std::out_of_range instead of
    // returning "".
    EXPECT_THROW(jquery::text(none), std::out_of_range);
    try {
        jquery::text(none);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("invalid vector<T> subscript", e.what());
    }
}

TEST_F(Jquery, TextClearAttrShowHide)
{
    jquery::element_list state = select("#state");
    EXPECT_EQ(L"ready", jquery::text(state));
    jquery::clear(state);
    EXPECT_EQ(L"", jquery::text(state));
    // An empty value still creates the attribute, and that is enough for the presence selector
    // [caption-area] to match.
    jquery::attr(state, "caption-area", L"");
    EXPECT_EQ(1u, select("[caption-area]").size());
    jquery::hide(state);
    document.ComputeStyles();
    // Nodes()[3] is p#state, because the body's children are the two lists, then the frame holder,
    // then the paragraph.
    EXPECT_EQ(HtmlKit::Visibility::Collapse, document.Body()->Nodes()[3]->style.visibility);
    jquery::show(state);
    document.ComputeStyles();
    EXPECT_EQ(HtmlKit::Visibility::Visible, document.Body()->Nodes()[3]->style.visibility);
}

TEST_F(Jquery, DisableSetsBeforeItClears)
{
    jquery::element_list buttons = select("button");
    // The assertions set the rule: passing 0 leaves both buttons disabled, and passing
    // StateDisabled leaves neither disabled.
    jquery::disable(buttons, 0);
    EXPECT_EQ(2u, select("button:disabled").size());
    jquery::disable(buttons, HtmlKit::StateDisabled);
    EXPECT_EQ(0u, select("button:disabled").size());
    buttons[0].set_state(0x80, 0x80);
    EXPECT_EQ(0u, buttons[0].get_state() & 0x80);
    // matches formats its selector, so "#%s" with "remove-all" becomes "#remove-all"; the second
    // selector names the other button and fails.
    EXPECT_TRUE(buttons[1].matches("#%s", "remove-all"));
    EXPECT_FALSE(buttons[1].matches("body #%s", "find-reference"));
}

TEST_F(Jquery, CreateAppendAndRemove)
{
    jquery::element_list widget = jquery::create("widget", L"");
    widget[0].set_attribute("guid", L"uuid-0123");
    jquery::append(widget, select("#frame-holder-2"));
    EXPECT_EQ(1u, select("#frame-holder-2 > widget[guid='uuid-0123']").size());
    // Removing takes the element out of the document, but the created list still holds a reference
    // to it.
    jquery::remove(select("widget"));
    EXPECT_EQ(0u, select("widget").size());
    EXPECT_TRUE(widget[0].is_valid());   // the list still holds it
}

TEST_F(Jquery, CopiedListsHoldTheirOwnReferences)
{
    jquery::element_list created = jquery::create("p", L"detached");
    {
        // Each copy adds its own reference to the same handle, so after the scope ends the element
        // lives on through created.
        jquery::element_list copy = jquery::copy(created);
        jquery::element_list assigned(created);
        EXPECT_EQ(created[0].handle(), copy[0].handle());
    }
    EXPECT_EQ(L"detached", jquery::text(created));
    HtmlKit::HElement handle = created[0].handle();
    // Assigning an empty list releases the last reference, and after that the kit refuses the old
    // handle.
    created = jquery::element_list();
    EXPECT_EQ(HtmlKit::StatusInvalidHandle, HtmlKit::UseElement(handle));   // last reference gone
}

TEST_F(Jquery, ElementsOfDeadHandlesAreNull)
{
    HtmlKit::HElement handle = nullptr;
    HtmlKit::CreateElement("p", nullptr, &handle);
    HtmlKit::UnuseElement(handle);
    htmlayout::dom::element dead(handle);
    EXPECT_FALSE(dead.is_valid());
    EXPECT_EQ(L"", dead.get_text().str());
}

TEST_F(Jquery, SelectorsAreCutAndPercentSignsUnescaped)
{
    std::string longSelector(5000, ' ');
    // A 5000-character selector with "#state" first and "#no" at 4095 finds exactly one element,
    // so nothing from 4095 on is read.
    longSelector.replace(0, 6, "#state");
    longSelector.replace(4095, 3, "#no");   // beyond the cut: never seen
    EXPECT_EQ(1u, select(longSelector.c_str()).size());
    root.set_attribute("data", L"100%");
    // In a selector, "%%" stands for one "%", so it matches the attribute value 100%.
    EXPECT_EQ(1u, select("[data='100%%']").size());
}

TEST_F(Jquery, ValuesReadAsIntegers)
{
    htmlayout::value v = htmlayout::value::from_string(L"11");
    EXPECT_EQ(11, v.get_int());
    EXPECT_EQ(-1, htmlayout::value::from_string(L"x").get_int(-1));
    htmlayout::value copy = v;
    EXPECT_EQ(L"11", copy.get_string());
}

} // namespace
