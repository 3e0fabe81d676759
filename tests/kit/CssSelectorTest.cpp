/*
 * Checks selector parsing and matching. One page with attributes, states and a list of five items
 * is queried through SelectIds, which gives the matched ids in document order, joined by spaces.
 * Other cases check that ParseSelectorList refuses malformed selectors and that each parsed
 * selector carries the expected specificity.
 */
#include "DomFixture.h"

#include "kit/Kit.h"
#include "kit/css/Selector.h"

#include <gtest/gtest.h>

using namespace HtmlKit;

namespace {

// body and top both carry an empty caption-area attribute, and top also has it as a class, so
// [caption-area] and [class~='caption-area'] find different sets.
const char* Page =
    "<html id=\"html\"><body id=\"body\" caption-area=\"\">"
    "<div id=\"top\" class=\"top caption-area\" caption-area=\"\"><p id=\"title\" class=\"t big\" lang=\"en-US\">T</p></div>"
    "<div id=\"content\" class=\"content\">"
    "<h2 id=\"h\">H</h2>"
    "<select id=\"product\" type=\"select-dropdown\"><option id=\"opt\" value=\"11\">Q</option></select>"
    "<ul id=\"ul\"><li id=\"l1\">1</li><li id=\"l2\">2</li><li id=\"l3\">3</li><li id=\"l4\">4</li><li id=\"l5\">5</li></ul>"
    "<widget id=\"w\" guid=\"uuid-12ab\"></widget>"
    "</div>"
    "<div id=\"buttons\"><button id=\"find\" class=\"grey-button\">F</button><button id=\"remove\" class=\"grey-button\">R</button></div>"
    "</body></html>";

struct SelectorCase {
    const char* selector;
    const wchar_t* ids;
};

TEST(CssSelector, SelectsTheExpectedElementsInDocumentOrder)
{
    Document d;
    ASSERT_EQ(StatusOk, KitTest::Load(d, Page));
    // States are set before any query, so :disabled, :enabled, :hover, :active and :focus each
    // have exactly one element to find.
    KitTest::ById(d.Root(), L"remove")->SetState(StateDisabled, 0);
    KitTest::ById(d.Root(), L"find")->SetState(StateHover, 0);
    KitTest::ById(d.Root(), L"h")->SetState(StateActive | StateFocus, 0);

    // Results follow document order, not selector order: "h2, #find, p" yields title h find.
    // nth-child(3n+1) takes positions 1 and 4, and -n+2 positions 1 and 2. Tag names match in any
    // case while ids do not.
    const SelectorCase cases[] = {
        { "p", L"title" },
        { "*", L"html body top title content h product opt ul l1 l2 l3 l4 l5 w buttons find remove" },
        { "#product", L"product" },
        { ".grey-button", L"find remove" },
        { "button.grey-button#remove", L"remove" },
        { ".t.big", L"title" },
        { ".t.small", L"" },
        { "[caption-area]", L"body top" },
        { "select[type=\"select-dropdown\"]", L"product" },
        { "select[type='select']", L"" },
        { "widget[guid='uuid-12ab']", L"w" },
        { "[guid^='uuid-']", L"w" },
        { "[guid$='2ab']", L"w" },
        { "[guid*='d-1']", L"w" },
        { "[class~='caption-area']", L"top" },
        { "[lang|='en']", L"title" },
        { "div p", L"title" },
        { "body > p", L"" },
        { "body > div > p", L"title" },
        { ".content h2", L"h" },
        { "h2 + select", L"product" },
        { "h2 ~ ul", L"ul" },
        { "li:first-child", L"l1" },
        { "li:last-child", L"l5" },
        { "li:nth-child(2)", L"l2" },
        { "li:nth-child(odd)", L"l1 l3 l5" },
        { "li:nth-child(even)", L"l2 l4" },
        { "li:nth-child(3n+1)", L"l1 l4" },
        { "li:nth-child(-n+2)", L"l1 l2" },
        { "option:only-child", L"opt" },
        { "button:disabled", L"remove" },
        { "button:enabled", L"find" },
        { "button:hover", L"find" },
        { "h2:active:focus", L"h" },
        { "li:not(:first-child):not(#l5)", L"l2 l3 l4" },
        { "widget:empty", L"w" },
        { "h2, #find, p", L"title h find" },
        { "DIV#TOP", L"" },   // ids are case-sensitive
        { "DIV#top", L"top" },
    };
    for (const SelectorCase& c : cases)
        EXPECT_EQ(c.ids, KitTest::SelectIds(d.Root(), c.selector)) << c.selector;
}

TEST(CssSelector, InvalidSelectorsAreRefused)
{
    // Each string breaks a different rule: empty input, an unclosed or valueless attribute, a bare
    // # or ., a pseudo-element, an unknown pseudo-class, a dangling or doubled combinator, a
    // leading comma, a bad nth argument and a stray parenthesis.
    const char* invalid[] = { "", "p[", "p[a=]", "#", ".", "p::before", "p:unknown", "p >", ", p", "li:nth-child(x)", "a b >> c", "p)" };
    for (const char* text : invalid) {
        std::vector<Selector> parsed;
        EXPECT_FALSE(ParseSelectorList(std::string(text), parsed)) << text;
    }
}

struct SpecificityCase {
    const char* selector;
    unsigned specificity;
};

TEST(CssSelector, Specificity)
{
    // Specificity packs ids, then classes, attributes and pseudo-classes, then types into separate
    // bytes. #id .a p:hover has one id, two of .a and :hover, and one type, giving 0x010201. :not
    // adds only its argument's weight.
    const SpecificityCase cases[] = {
        { "*", 0 },
        { "p", 0x000001 },
        { "div p", 0x000002 },
        { ".a", 0x000100 },
        { "p.a[x]", 0x000201 },
        { "li:first-child", 0x000101 },
        { "#id", 0x010000 },
        { "#id .a p:hover", 0x010201 },
        { "li:not(#x)", 0x010001 },
    };
    for (const SpecificityCase& c : cases) {
        std::vector<Selector> parsed;
        ASSERT_TRUE(ParseSelectorList(std::string(c.selector), parsed)) << c.selector;
        EXPECT_EQ(c.specificity, parsed[0].specificity) << c.selector;
    }
}

} // namespace
