/*
 * Checks the style cascade: each Cascade fixture loads one page whose style block covers
 * shorthands, specificity, importance, inheritance, em units, media conditions, states and
 * out-of-range values, then reads computed styles of elements found by id. S recomputes styles
 * before every read, so a test can change a media variable, a state or a style attribute and see
 * the effect on the next read. The free-standing tests build their own Document, add sheets with
 * AddStyleSheet and compute. They cover malformed sheets, color parsing, style sharing between
 * alike siblings and every kind of selector.
 */
#include "DomFixture.h"

#include "kit/Kit.h"
#include "kit/css/Cascade.h"

#include <gtest/gtest.h>

using namespace HtmlKit;

namespace {

// Each rule feeds one test: .main the shorthands, the p / div p / .main p.x / #special rules the
// specificity ladder, .em the em units, the @media blocks the locale switch, .huge and .broken the
// clamping and invalid values, and the @unknown block must be skipped without losing the rules
// after it.
const char* Page =
    "<html><head><style>"
    "body { font: 14px Arial; color: #525253; margin: 0; }"
    ".main { width: 880px; height: 579px; border: 1px solid #c80113; background: #fff url(images/bg.png) no-repeat 20px -22px; }"
    "p { color: red; }"
    "div p { color: green; }"
    ".main p.x { color: blue; }"
    "#special { color: #010203 !important; }"
    ".em { font-size: 2em; padding: 0.5em 1em; margin: 0 auto; }"
    ".top-text p { font: 21px/20px 'Segoe UI Light'; }"
    "button:hover { background-color: #ffe7b1; border: 1px solid #f1bc56; }"
    "button:disabled { color: #999; }"
    "@media locale == \"ja\" { .top-text p { font-family: Meiryo; } }"
    "@media screen and (min-width: 100px) { p.x { color: yellow; } }"
    "@media locale != \"ja\" { .loc { color: #0000aa; } }"
    ".huge { width: 99999999999999999999px; height: 1e999px; margin-left: -99999999999px; line-height: 999999999; }"
    ".broken { width: ; color: notacolor; height: 12qq; width: 7px; }"
    "@unknown stuff { p { color: black; } }"
    "p.collapse { visibility: collapse; }"
    ".path { white-space: nowrap; overflow-x: hidden; text-overflow: ellipsis; }"
    ".scroll { overflow: hidden auto; }"
    "</style></head><body>"
    "<div class=\"main\" id=\"main\"><p id=\"p1\">a</p><p id=\"p2\" class=\"x\">b</p><p id=\"special\" class=\"x\">c</p>"
    "<div class=\"em\" id=\"em\"><span id=\"inherits\">s</span></div>"
    "<div class=\"top-text\"><p id=\"light\">L</p></div>"
    "<button id=\"b\">B</button><p id=\"loc\" class=\"loc\">l</p>"
    "<div id=\"huge\" class=\"huge\"></div><div id=\"broken\" class=\"broken\" style=\"color: #00ff00; margin: 3px\"></div>"
    "<p id=\"path\" class=\"path collapse\">x</p><div id=\"scroll\" class=\"scroll\"></div>"
    "</div></body></html>";

class Cascade : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp is a fatal failure, and gtest then skips the test body, so no test runs
        // against a page that did not load.
        ASSERT_EQ(StatusOk, KitTest::Load(document, Page));
        document.ComputeStyles();
    }
    // Recomputes before returning, so a state, media variable or attribute change made since the
    // last read shows up. The reference points into the element's own style, so a later S call may
    // change what an earlier reference shows.
    const ComputedStyle& S(const wchar_t* id)
    {
        document.ComputeStyles();
        return KitTest::ById(document.Root(), id)->style;
    }
    Element* E(const wchar_t* id) { return KitTest::ById(document.Root(), id); }
    Document document;
};

TEST_F(Cascade, BoxPropertiesAndShorthands)
{
    const ComputedStyle& main = S(L"main");
    EXPECT_EQ(Display::Block, main.display);
    EXPECT_EQ(Length::Px(880), main.width);
    EXPECT_EQ(Length::Px(579), main.height);
    // The border shorthand expands to all four sides, so width, style and color must match on each
    // one.
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(1.0f, main.borderWidth[side]);
        EXPECT_EQ(BorderStyle::Solid, main.borderStyle[side]);
        EXPECT_EQ(Color::Rgb(0xc8, 0x01, 0x13), main.borderColor[side]);
    }
    EXPECT_EQ(Color::Rgb(255, 255, 255), main.backgroundColor);
    // The url is resolved against the page's base "/", so images/bg.png becomes /images/bg.png.
    EXPECT_EQ(L"/images/bg.png", main.backgroundImage);
    EXPECT_EQ(BackgroundRepeat::NoRepeat, main.backgroundRepeat);
    // The two lengths after no-repeat are the horizontal then the vertical position, and the
    // negative vertical one must survive.
    EXPECT_EQ(Length::Px(20), main.backgroundPosition[0]);
    EXPECT_EQ(Length::Px(-22), main.backgroundPosition[1]);
}

// #special would win over .main p.x on its id alone; its !important also lifts it above normal
// declarations.
TEST_F(Cascade, SpecificityOrderImportanceAndInlineStyle)
{
    EXPECT_EQ(Color::Rgb(0, 128, 0), S(L"p1").color);          // div p beats p
    EXPECT_EQ(Color::Rgb(0, 0, 255), S(L"p2").color);          // .main p.x
    EXPECT_EQ(Color::Rgb(1, 2, 3), S(L"special").color);       // !important
    // The style attribute of broken both outranks .broken's color and adds margin: 3px on every
    // side, Top being the one checked.
    EXPECT_EQ(Color::Rgb(0, 255, 0), S(L"broken").color);      // inline beats the rule
    EXPECT_EQ(Length::Px(3), S(L"broken").margin[Top]);
}

TEST_F(Cascade, InheritanceAndEm)
{
    const ComputedStyle& em = S(L"em");
    // font-size: 2em is relative to the parent's 14px from body, giving 28.
    EXPECT_EQ(28.0f, em.fontSize);
    // Em in other properties uses the element's own font size: 0.5em of 28 is 14, and 1em is 28.
    EXPECT_EQ(Length::Px(14), em.padding[Top]);
    EXPECT_EQ(Length::Px(28), em.padding[Right]);
    // margin: 0 auto gives 0 to top and bottom and auto to right and left.
    EXPECT_TRUE(em.margin[Right].IsAuto());
    EXPECT_TRUE(em.margin[Left].IsAuto());
    const ComputedStyle& span = S(L"inherits");
    // The span inherits the computed 28px, not the 2em factor, so its size is 28 and not 56.
    EXPECT_EQ(28.0f, span.fontSize);
    EXPECT_EQ(Color::Rgb(0x52, 0x52, 0x53), span.color);
    EXPECT_EQ(std::vector<std::wstring>{ L"Arial" }, span.fontFamily);
    EXPECT_EQ(Length::Px(0), span.padding[Top]);   // not inherited
    // No rule sets display for span, so it stays inline, while a div such as main computes to
    // block.
    EXPECT_EQ(Display::Inline, span.display);
}

TEST_F(Cascade, FontShorthandWithLineHeightAndQuotedFamily)
{
    const ComputedStyle& light = S(L"light");
    // In the font shorthand 21px/20px splits into size 21 and line-height 20px. The quoted family
    // keeps its spaces as one name.
    EXPECT_EQ(21.0f, light.fontSize);
    EXPECT_EQ(Length::Px(20), light.lineHeight);
    EXPECT_EQ(std::vector<std::wstring>{ L"Segoe UI Light" }, light.fontFamily);
}

TEST_F(Cascade, MediaVariablesSwitchRules)
{
    // With no locale variable set, locale == "ja" is false and locale != "ja" is true, so .loc
    // applies and Meiryo does not.
    EXPECT_EQ(std::vector<std::wstring>{ L"Segoe UI Light" }, S(L"light").fontFamily);
    EXPECT_EQ(Color::Rgb(0, 0, 0xaa), S(L"loc").color);
    EXPECT_EQ(Color::Rgb(0, 0, 255), S(L"p2").color);   // unknown media features do not apply
    // Setting locale to ja flips both conditions: .top-text p picks up Meiryo, and the .loc rule
    // drops out.
    document.SetMediaVariable(L"locale", L"ja");
    EXPECT_EQ(std::vector<std::wstring>{ L"Meiryo" }, S(L"light").fontFamily);
    EXPECT_EQ(Color::Rgb(0, 128, 0), S(L"loc").color);   // back to "div p"
    // Any other value brings back the first branch, so the condition compares the exact string.
    document.SetMediaVariable(L"locale", L"en");
    EXPECT_EQ(std::vector<std::wstring>{ L"Segoe UI Light" }, S(L"light").fontFamily);
}

TEST_F(Cascade, StatesRestyleTheElement)
{
    // Before any state is set, :hover does not match.
    EXPECT_TRUE(S(L"b").backgroundColor != Color::Rgb(0xff, 0xe7, 0xb1));
    // Hover is set with 0 as the second argument. The next read must pick up both declarations of
    // button:hover.
    E(L"b")->SetState(StateHover, 0);
    EXPECT_EQ(Color::Rgb(0xff, 0xe7, 0xb1), S(L"b").backgroundColor);
    EXPECT_EQ(Color::Rgb(0xf1, 0xbc, 0x56), S(L"b").borderColor[Left]);
    // Disabled is set with hover in the second argument. Only the color from button:disabled is
    // checked afterwards.
    E(L"b")->SetState(StateDisabled, StateHover);
    EXPECT_EQ(Color::Rgb(0x99, 0x99, 0x99), S(L"b").color);
}

TEST_F(Cascade, StyleAttributesOverrideAndAreRemoved)
{
    // Handle gives the HElement that the public SetStyleAttribute takes.
    HElement p = E(L"p1")->Handle();
    EXPECT_EQ(StatusOk, SetStyleAttribute(p, "visibility", L"collapse"));
    EXPECT_EQ(Visibility::Collapse, S(L"p1").visibility);
    // Setting visible again replaces the earlier collapse instead of adding a second declaration.
    EXPECT_EQ(StatusOk, SetStyleAttribute(p, "visibility", L"visible"));
    EXPECT_EQ(Visibility::Visible, S(L"p1").visibility);
    EXPECT_EQ(StatusOk, SetStyleAttribute(p, "color", L"#123456"));
    EXPECT_EQ(Color::Rgb(0x12, 0x34, 0x56), S(L"p1").color);
    // A null value removes the color from the style attribute, so p1 falls back to the green from
    // div p.
    EXPECT_EQ(StatusOk, SetStyleAttribute(p, "color", nullptr));
    EXPECT_EQ(Color::Rgb(0, 128, 0), S(L"p1").color);
    // A margin set this way on broken replaces its inline margin on every side, Bottom being
    // checked, while its inline color: #00ff00 stays.
    EXPECT_EQ(StatusOk, SetStyleAttribute(E(L"broken")->Handle(), "margin", L"5px"));
    EXPECT_EQ(Length::Px(5), S(L"broken").margin[Bottom]);
    EXPECT_EQ(Color::Rgb(0, 255, 0), S(L"broken").color);   // the style attribute's own rule stays
}

TEST_F(Cascade, HugeNumbersAreClampedAndInvalidValuesIgnored)
{
    const ComputedStyle& huge = S(L"huge");
    // 99999999999999999999px exceeds MaxLength and is clamped to it. The large negative margin is
    // clamped to -MaxLength.
    EXPECT_EQ(Length::Px(MaxLength), huge.width);
    // 1e999px is not clamped like the width: height ends up auto.
    EXPECT_TRUE(huge.height.IsAuto());
    EXPECT_EQ(Length::Px(-MaxLength), huge.margin[Left]);
    // A unitless line-height this large is only checked against the bound, not for an exact value.
    EXPECT_LE(huge.lineHeight.value, MaxLength);
    const ComputedStyle& broken = S(L"broken");
    // Within .broken the empty width, the unknown color and 12qq are each dropped, and the later
    // width: 7px still applies.
    EXPECT_EQ(Length::Px(7), broken.width);
    EXPECT_TRUE(broken.height.IsAuto());
}

TEST_F(Cascade, TextOverflowVisibilityAndOverflowAxes)
{
    const ComputedStyle& path = S(L"path");
    EXPECT_EQ(WhiteSpace::NoWrap, path.whiteSpace);
    EXPECT_EQ(Overflow::Hidden, path.overflowX);
    EXPECT_EQ(TextOverflow::Ellipsis, path.textOverflow);
    // path carries both classes, path and collapse, so p.collapse also matches it and gives
    // visibility collapse.
    EXPECT_EQ(Visibility::Collapse, path.visibility);
    // overflow with two keywords sets the x axis from the first (hidden) and the y axis from the
    // second (auto).
    EXPECT_EQ(Overflow::Hidden, S(L"scroll").overflowX);
    EXPECT_EQ(Overflow::Auto, S(L"scroll").overflowY);
}

TEST(CssParse, MalformedSheetsNeverBreakTheRest)
{
    // Each sheet breaks in its own way: an unclosed block, stray closing braces, nested braces in
    // @media, an unclosed comment, an empty url, an unclosed string, rgb with five arguments and a
    // five-digit hex.
    std::wstring sheets[] = {
        L"p { color: red",
        L"}}}} p { color: red; }",
        L"@media { { { p { color: red; } } }",
        L"p { color: red; } /* unclosed comment",
        L"@font-face { src: url(); } p { color: red; }",
        L"p { background: url(\"unclosed ; color: red; }",
        L"p { color: rgb(1,2,3,4,5); color: #12345; color: red; }",
    };
    // A fresh Document for each sheet keeps one sheet's rules from reaching the next. Here the
    // test only requires that loading, computing and reading a style return.
    for (const std::wstring& text : sheets) {
        Document d;
        ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><p id=\"p\">x</p></body></html>"));
        d.AddStyleSheet(text, L"/");
        d.ComputeStyles();
        (void)KitTest::ById(d.Root(), L"p")->style;
    }
    // Two sheets on one document: the stray braces of the first and the broken @media of the
    // second must not swallow the trailing p { color: #00f }. That rule is the last of equal
    // specificity, so the paragraph ends up blue.
    Document d;
    KitTest::Load(d, "<html><body><p id=\"p\">x</p></body></html>");
    d.AddStyleSheet(L"}}}} p { color: red; }", L"/");
    d.AddStyleSheet(L"@media { { p { color: yellow; } } } p { color: #00f }", L"/");
    d.ComputeStyles();
    EXPECT_EQ(Color::Rgb(0, 0, 255), KitTest::ById(d.Root(), L"p")->style.color);
}

// One color string, whether ParseColor accepts it, and the color expected when it does.
struct ColorCase {
    const wchar_t* text;
    bool valid;
    Color color;
};

TEST(CssParse, Colors)
{
    // Alpha 0.5 becomes 128 of 255. rgb(300, -5, 50%) clamps to 255 and 0, and 50% of 255 rounds
    // to 128. Named colors match in any case, and transparent equals a default Color.
    const ColorCase cases[] = {
        { L"#abc", true, Color::Rgb(0xaa, 0xbb, 0xcc) },
        { L"#C80113", true, Color::Rgb(0xc8, 0x01, 0x13) },
        { L"rgb(1, 2, 3)", true, Color::Rgb(1, 2, 3) },
        { L"rgba(255, 0, 0, 0.5)", true, Color::Rgb(255, 0, 0, 128) },
        { L"rgb(300, -5, 50%)", true, Color::Rgb(255, 0, 128) },
        { L"White", true, Color::Rgb(255, 255, 255) },
        { L"transparent", true, Color() },
        { L"#12", false, Color() },
        { L"#gggggg", false, Color() },
        { L"nocolor", false, Color() },
    };
    for (const ColorCase& c : cases) {
        Color color;
        EXPECT_EQ(c.valid, ParseColor(c.text, color)) << c.text;
        // The result is compared only for accepted strings; for refused ones its content is not
        // checked.
        if (c.valid) {
            EXPECT_EQ(c.color, color) << c.text;
        }
    }
}

} // namespace

namespace {

struct SiblingCase {
    const wchar_t* sheet;
    const wchar_t* red;   // ids of the red items
};

// The ids, of those given, whose elements the cascade makes red, joined by spaces.
std::wstring RedAmong(Document& d, std::initializer_list<const wchar_t*> ids)
{
    // Computes first, so sheets added since the last pass are reflected.
    d.ComputeStyles();
    std::wstring red;
    for (const wchar_t* id : ids)
        if (KitTest::ById(d.Root(), id)->style.color == Color::Rgb(255, 0, 0))
            red += (red.empty() ? L"" : L" ") + std::wstring(id);
    return red;
}

// Alike siblings share one computed style; position, state and sibling rules must still tell them apart.
TEST(CssCascadeSharing, AlikeSiblingsKeepTheirOwnDifferences)
{
    // i3 is hovered and i4 has no text. So :empty picks only i4, nth-child(2n) positions 2 and 4,
    // li + li every item after the first, and .x li nothing, since no ancestor has class x.
    const SiblingCase cases[] = {
        { L"li { color: blue; } li:first-child { color: red; }", L"i1" },
        { L"li { color: blue; } li:last-child { color: red; }", L"i4" },
        { L"li { color: blue; } li:nth-child(2n) { color: red; }", L"i2 i4" },
        { L"li { color: blue; } li + li { color: red; }", L"i2 i3 i4" },
        { L"li { color: blue; } li:hover { color: red; }", L"i3" },
        { L"li { color: blue; } li:empty { color: red; }", L"i4" },
        { L"li { color: blue; } li:not(:first-child) { color: red; }", L"i2 i3 i4" },
        { L"li { color: blue; } .x li { color: red; }", L"" },
    };
    for (const SiblingCase& c : cases) {
        Document d;
        ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><ul><li id=\"i1\">a</li><li id=\"i2\">b</li><li id=\"i3\">c</li><li id=\"i4\"></li></ul></body></html>"));
        // Hover is set before the sheet is added, so the first ComputeStyles already sees it.
        KitTest::ById(d.Root(), L"i3")->SetState(StateHover, 0);
        d.AddStyleSheet(c.sheet, L"/");
        EXPECT_EQ(c.red, RedAmong(d, { L"i1", L"i2", L"i3", L"i4" })) << c.sheet;
    }
}

} // namespace

namespace {

TEST(CssCascadeSharing, ChangingAnElementRestylesTheSiblingsThatFollowIt)
{
    Document d;
    ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><ul><li id=\"i1\">a</li><li id=\"i2\">b</li></ul></body></html>"));
    d.AddStyleSheet(L"li { color: blue; } .x + li { color: red; }", L"/");
    d.ComputeStyles();
    EXPECT_EQ(Color::Rgb(0, 0, 255), KitTest::ById(d.Root(), L"i2")->style.color);
    // i2 itself does not change, but it now matches .x + li, so the next ComputeStyles must
    // restyle it.
    KitTest::ById(d.Root(), L"i1")->SetAttribute("class", L"x");
    d.ComputeStyles();
    EXPECT_EQ(Color::Rgb(255, 0, 0), KitTest::ById(d.Root(), L"i2")->style.color);
}

} // namespace

namespace {

using FiledCase = SiblingCase;

TEST(CssCascadeRules, EveryKindOfSelectorFindsItsElements)
{
    // body * reaches every element under body, d included. html > p matches nothing, since p is
    // not a child of html. Among the four ids, :not(.one) leaves only c and d.
    const FiledCase cases[] = {
        { L"#a.one { color: red; }", L"a" },
        { L".two.one { color: red; }", L"a b" },
        { L".three { color: red; }", L"b" },
        { L"span { color: red; }", L"c" },
        { L"body * { color: red; }", L"a b c d" },
        { L"[title] { color: red; }", L"d" },
        { L":not(.one) { color: red; }", L"c d" },
        { L"div > .one + .two { color: red; }", L"b" },
        { L"div > p.one { color: red; }", L"a b" },
        { L"body .three, html > p { color: red; }", L"b" },
        { L"#d > span, #d p:first-child { color: red; }", L"a c" },
        { L"p.missing, #c { color: red; }", L"c" },
        { L"@media locale == \"ja\" { p { color: red; } } @media locale != \"ja\" { span { color: red; } }", L"c" },
    };
    for (const FiledCase& c : cases) {
        Document d;
        // b's class attribute holds tabs, a newline and extra spaces, which must still split into
        // the classes two, one and three.
        ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><div id=\"d\" title=\"t\">"
                                             "<p id=\"a\" class=\"one two\">a</p><p id=\"b\" class=\"  two\tone\nthree \">b</p>"
                                             "<span id=\"c\">c</span></div></body></html>"));
        // The leading * rule makes every unmatched element blue instead of inheriting red from a
        // matched ancestor. For example, [title] makes d red, and without the * rule a, b and c
        // would inherit that red.
        d.AddStyleSheet(L"* { color: blue; } " + std::wstring(c.sheet), L"/");
        EXPECT_EQ(c.red, RedAmong(d, { L"a", L"b", L"c", L"d" })) << c.sheet;
    }
}

TEST(CssCascadeRules, AlikeChildrenOfDifferentParentsInheritFromTheirOwn)
{
    Document d;
    ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><div class=\"a\"><span id=\"s1\">x</span><span id=\"s2\">y</span></div>"
                                         "<div class=\"b\"><span id=\"s3\">z</span></div></body></html>"));
    // padding-left: 1em resolves against each span's inherited size, 10px under .a and 20px under
    // .b. So alike spans under different parents must not share one computed style.
    d.AddStyleSheet(L".a { color: #0000ff; font-size: 10px; } .b { color: #00ff00; font-size: 20px; } span { padding-left: 1em; }", L"/");
    d.ComputeStyles();
    for (const wchar_t* id : { L"s1", L"s2" }) {
        EXPECT_EQ(Color::Rgb(0, 0, 255), KitTest::ById(d.Root(), id)->style.color);
        EXPECT_EQ(Length::Px(10), KitTest::ById(d.Root(), id)->style.padding[Left]);
    }
    EXPECT_EQ(Color::Rgb(0, 255, 0), KitTest::ById(d.Root(), L"s3")->style.color);
    EXPECT_EQ(Length::Px(20), KitTest::ById(d.Root(), L"s3")->style.padding[Left]);
}

} // namespace
