/*
 * Checks the kit's layout against geometry worked out by hand, using the box font so that every
 * width and line height is a whole number of pixels. Each RectCase in the table runs as its own
 * parameterised test: a page loads in a KitPage of the given viewport width, and the element's box
 * is compared with the expected rectangle. Further tests reach into the layout tree through
 * KitWindow to inspect line boxes, ellipsis runs, scroll bars and minimum sizes. A last group
 * feeds malformed, deeply nested, oversized or resource-missing pages and checks that loading
 * fails with a status or that the page stays usable.
 */
#include "KitPage.h"

#include "kit/dom/Element.h"
#include "kit/layout/LayoutTree.h"
#include "kit/window/KitWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using KitTest::KitPage;

namespace {

// Every fixture page starts from the box font at 10 px: each character is 6 px wide,
// every line 10 px high.
std::string Page(const std::string& css, const std::string& body)
{
    // The leading rule zeroes page margins and fixes font and line height, so expected rects start
    // at the window origin; the case's CSS comes after it and can override it.
    return "<html><head><style>html, body { margin: 0; padding: 0; font-family: KitBox; font-size: 10px; "
           "line-height: 10px; } " +
           css + "</style></head><body>" + body + "</body></html>";
}

// One layout check: the element that selector finds, in the page Page builds from css and body,
// must land at expected.
struct RectCase {
    const char* name;
    // Viewport width in pixels; the height is always 400.
    int viewport;
    const char* css;
    const char* body;
    const char* selector;
    // Left, top, right and bottom of the element's box with padding and border included, in page
    // coordinates.
    RECT expected;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const RectCase& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(LayoutRects, PlacesTheBoxWhereTheRulesSay)
{
    const RectCase& c = GetParam();
    KitPage page(c.viewport, 400);
    // A failed load stops the case before Rect would report -1 on every side.
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(c.css, c.body)));
    EXPECT_EQ(c.expected, page.Rect(c.selector)) << c.name;
}

// In BlockWithMarginPaddingBorder, #a starts below its 5 px top margin and is 20 + 2×3 + 2×2 = 30
// high, so it spans 5 to 35; #b then starts at 35 + max(5, 10) = 45. In AbsoluteFromTheRight, the
// parent's padding edge runs from 11 to 211, so right: 7 puts #abs at 204 − 21 = 183, and top: 7
// below the 1 px border gives 8. A button's width excludes padding and border: 78 + 20 + 2 = 100.
// In RowAutoMarginsCentreAPair, the 120 px left over splits into two 60 px auto margins.
const RectCase RectCases[] = {
    {"BlockWithMarginPaddingBorder", 200, "#a { height: 20px; margin: 5px 0; padding: 3px; border: 2px solid red; }",
     "<div id='a'></div><div id='b' style='height: 10px; margin-top: 10px'></div>", "#a", {0, 5, 200, 35}},
    {"SiblingMarginsCollapseToTheLarger", 200, "#a { height: 20px; margin: 5px 0; padding: 3px; border: 2px solid red; }",
     "<div id='a'></div><div id='b' style='height: 10px; margin-top: 10px'></div>", "#b", {0, 45, 200, 55}},
    {"AutoMarginsCentreAFixedWidth", 300, "#c { width: 100px; margin: 0 auto; height: 10px; }", "<div id='c'></div>", "#c",
     {100, 0, 200, 10}},
    {"LeftAutoMarginPushesRight", 300, "#c { width: 100px; margin-left: auto; height: 10px; }", "<div id='c'></div>", "#c",
     {200, 0, 300, 10}},
    {"RowPlacesChildrenSideBySide", 400, "#row { flow: horizontal; width: 300px; height: 20px; } #r1 { width: 50px; height: 10px; } #r2 { width: 40px; height: 20px; margin-left: 5px; }",
     "<div id='row'><div id='r1'></div><div id='r2'></div></div>", "#r2", {55, 0, 95, 20}},
    {"RowAutoMarginTakesTheFreeSpace", 400, "#row { flow: horizontal; width: 300px; height: 20px; } #r1 { width: 50px; height: 10px; } #r2 { width: 40px; height: 20px; margin-left: auto; }",
     "<div id='row'><div id='r1'></div><div id='r2'></div></div>", "#r2", {260, 0, 300, 20}},
    {"AbsoluteFromTheRightOfAPositionedParent", 400,
     "#p { position: relative; width: 200px; height: 100px; margin-left: 10px; border: 1px solid black; } #abs { position: absolute; top: 7px; right: 7px; width: 21px; height: 21px; }",
     "<div id='p'><div>text</div><div id='abs'></div></div>", "#abs", {183, 8, 204, 29}},
    {"AbsoluteFromTheLeftTakesNoSpaceInFlow", 400,
     "#p { position: relative; width: 200px; } #abs { position: absolute; left: 70px; top: 26px; width: 30px; height: 20px; } #after { height: 5px; }",
     "<div id='p'><div id='abs'></div><div id='after'></div></div>", "#after", {0, 0, 200, 5}},
    {"AbsoluteLeftTop", 400,
     "#p { position: relative; width: 200px; height: 50px; } #abs { position: absolute; left: 70px; top: 26px; width: 30px; height: 20px; }",
     "<div id='p'><div id='abs'></div></div>", "#abs", {70, 26, 100, 46}},
    {"AbsoluteBetweenLeftAndRightStretches", 400,
     "#p { position: relative; width: 200px; height: 50px; } #abs { position: absolute; left: 10px; right: 30px; top: 0; height: 5px; }",
     "<div id='p'><div id='abs'></div></div>", "#abs", {10, 0, 170, 5}},
    {"MaxWidthClampsABlock", 200, "#m { max-width: 80px; min-height: 30px; }", "<div id='m'></div>", "#m", {0, 0, 80, 30}},
    {"MinWidthBeatsWidth", 200, "#m { width: 10px; min-width: 40px; height: 5px; }", "<div id='m'></div>", "#m", {0, 0, 40, 5}},
    {"WordsWrapAtTheWidth", 200, "#w { width: 60px; }", "<div id='w'>aaaa bbbb cccc dddd</div>", "#w", {0, 0, 60, 20}},
    {"NoWrapKeepsOneLine", 200, "#w { width: 60px; white-space: nowrap; }", "<div id='w'>aaaa bbbb cccc dddd</div>", "#w",
     {0, 0, 60, 10}},
    {"CentredInlineBlock", 200, "#t { width: 100px; text-align: center; } #s { display: inline-block; width: 20px; height: 10px; }",
     "<div id='t'><span id='s'></span></div>", "#s", {40, 0, 60, 10}},
    {"RightAlignedInlineBlock", 200, "#t { width: 100px; text-align: right; } #s { display: inline-block; width: 20px; height: 10px; }",
     "<div id='t'><span id='s'></span></div>", "#s", {80, 0, 100, 10}},
    {"InlineBlocksSeparatedByASpace", 200, ".ib { display: inline-block; width: 30px; height: 10px; }",
     "<div><span class='ib'></span> <span class='ib' id='second'></span></div>", "#second", {36, 0, 66, 10}},
    {"InlineBlockAfterText", 200, ".ib { display: inline-block; width: 30px; height: 10px; }",
     "<div>ab<span class='ib' id='second'></span></div>", "#second", {12, 0, 42, 10}},
    {"CollapsedElementTakesNoSpace", 200, "div { height: 10px; } #hid { visibility: collapse; }",
     "<div></div><div id='hid'></div><div id='last'></div>", "#last", {0, 10, 200, 20}},
    {"HiddenElementKeepsItsSpace", 200, "div { height: 10px; } #hid { visibility: hidden; }",
     "<div></div><div id='hid'></div><div id='last'></div>", "#last", {0, 20, 200, 30}},
    {"DisplayNoneTakesNoSpace", 200, "div { height: 10px; } #hid { display: none; }",
     "<div></div><div id='hid'></div><div id='last'></div>", "#last", {0, 10, 200, 20}},
    {"ButtonSizedByContentBox", 300, "button { width: 78px; height: 24px; padding: 0 10px; border: 1px solid #ababab; margin: 0; }",
     "<div><button id='b'>OK</button></div>", "#b", {0, 0, 100, 26}},
    {"PaddingInPercentOfTheContainingWidth", 200, "#p { padding-left: 10%; height: 10px; } #c { height: 10px; }",
     "<div id='p'><div id='c'></div></div>", "#c", {20, 0, 200, 10}},
    {"LineHeightSetsTheLineBox", 200, "#l { line-height: 20px; }", "<div id='l'>one</div><div id='next'>x</div>", "#next",
     {0, 20, 200, 30}},
    {"BrBreaksTheLine", 200, "", "<div id='d'>a<br/>b</div>", "#d", {0, 0, 200, 20}},
    {"VerticalFlowCentresAButtonWithAutoMargins", 300,
     "#col { flow: vertical; width: 200px; } button { width: 40px; height: 20px; padding: 0; border: 0; margin: 0 auto; }",
     "<div id='col'><div style='height: 5px'></div><button id='b'>x</button></div>", "#b", {80, 5, 120, 25}},
    {"RowAutoMarginsCentreAPair", 300,
     "#row { flow: horizontal; width: 200px; } button { width: 40px; height: 20px; padding: 0; border: 0; } "
     "#yes { margin: 0 0 0 auto; } #no { margin: 0 auto 0 0; }",
     "<div id='row'><button id='yes'>y</button><button id='no'>n</button></div>", "#no", {100, 0, 140, 20}},
    {"FlexHeightTakesTheFreeHeightOfAColumn", 300,
     "#col { flow: vertical; width: 100px; min-height: 100px; } #a { height: 20px; } #f { height: 100%%; } #z { height: 10px; }",
     "<div id='col'><div id='a'></div><div id='f'>x</div><div id='z'></div></div>", "#f", {0, 20, 100, 90}},
    {"BoxesAfterAFlexHeightMoveDown", 300,
     "#col { flow: vertical; width: 100px; min-height: 100px; } #a { height: 20px; } #f { height: 100%%; } #z { height: 10px; }",
     "<div id='col'><div id='a'></div><div id='f'>x</div><div id='z'></div></div>", "#z", {0, 90, 100, 100}},
    {"FlexHeightBelowTheWholeTakesItsShare", 300,
     "#col { flow: vertical; width: 100px; height: 100px; } #a { height: 20px; } #f { height: 50%%; } #z { height: 10px; }",
     "<div id='col'><div id='a'></div><div id='f'>x</div><div id='z'></div></div>", "#z", {0, 60, 100, 70}},
    {"FlexHeightWithoutFreeHeightKeepsItsContent", 300,
     "#col { flow: vertical; width: 100px; } #a { height: 20px; } #f { height: 100%%; } #z { height: 10px; }",
     "<div id='col'><div id='a'></div><div id='f'>x</div><div id='z'></div></div>", "#f", {0, 20, 100, 30}},
    {"FlexWidthFillsABlock", 300, "#col { width: 200px; } #w { width: 100%%; height: 5px; }",
     "<div id='col'><div id='w'></div></div>", "#w", {0, 0, 200, 5}},
};

// Each case's name becomes its test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutRects, ::testing::ValuesIn(RectCases),
                         [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

// At 60 px the line fits ten 6 px characters, so the text is cut to seven letters plus three dots,
// filling 60 px as a single item on a single line.
TEST(Layout, EllipsisEndsAnOverlongSingleLine)
{
    KitPage page(200, 100);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("p.path { width: 60px; margin: 0; white-space: nowrap; overflow-x: hidden; text-overflow: ellipsis; }",
                             "<p class='path' id='p'>abcdefghijklmnop</p>")));
    // Called only for its layout pass, before the tree is read directly.
    page.Rect("#p");
    auto state = HtmlKit::KitWindow::For(page.Window(), false);
    HtmlKit::Box* box = state->Layout().BoxOf(HtmlKit::Element::FromHandle(page.Find("#p")));
    ASSERT_TRUE(box);
    ASSERT_EQ(1u, box->lines.size());
    ASSERT_EQ(1u, box->lines[0].items.size());
    EXPECT_EQ(L"abcdefg...", box->lines[0].items[0].text);
    EXPECT_LE(box->lines[0].items[0].width, 60);
}

namespace {

// The line boxes of the element's box, laid out.
const std::vector<HtmlKit::LineBox>& LinesOf(const KitPage& page, const char* selector)
{
    // Rect lays the page out first, so the lines read below are current.
    page.Rect(selector);
    auto state = HtmlKit::KitWindow::For(page.Window(), false);
    HtmlKit::Box* box = state->Layout().BoxOf(HtmlKit::Element::FromHandle(page.Find(selector)));
    // Static, so the reference returned for an element without a box stays valid.
    static const std::vector<HtmlKit::LineBox> none;
    return box ? box->lines : none;
}

}  // namespace

// Leading, trailing and repeated spaces and the tab collapse to single spaces, leaving eight
// characters: 8 × 6 = 48 px.
TEST(Layout, NoWrapTextIsOneRunWithItsWhiteSpaceCollapsed)
{
    KitPage page(300, 100);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("p { margin: 0; white-space: nowrap; }", "<p id='p'>  aa   bb\tcc  </p>")));
    const std::vector<HtmlKit::LineBox>& lines = LinesOf(page, "#p");
    ASSERT_EQ(1u, lines.size());
    ASSERT_EQ(1u, lines[0].items.size());
    EXPECT_EQ(L"aa bb cc", lines[0].items[0].text);
    EXPECT_EQ(48, lines[0].items[0].width);
}

// The block holds ten characters per line. "aa bb cc dd" would need eleven, so the line breaks
// before the nowrap span, which fits alone at 48 px; "ee" cannot join it and takes a third line.
TEST(Layout, ANoWrapRunInAWrappingBlockBreaksOnlyAroundIt)
{
    KitPage page(300, 100);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("p { margin: 0; width: 60px; } span { white-space: nowrap; }",
                             "<p id='p'>aa <span>bb cc dd</span> ee</p>")));
    const std::vector<HtmlKit::LineBox>& lines = LinesOf(page, "#p");
    std::vector<std::wstring> texts;
    for (const HtmlKit::LineBox& line : lines) {
        std::wstring text;
        for (const HtmlKit::LineItem& item : line.items)
            text += item.text;
        texts.push_back(text);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"aa", L"bb cc dd", L"ee"}), texts);
}

// Thirty 10 px rows in a 50 px list make 300 px of content, so scrollMax is 300 − 50 = 250. Rows
// narrow to 90 px to leave room for the bar, and the unscrolled list puts the last row at 290.
TEST(Layout, AScrollingListLaysOutEveryRowBesideItsBar)
{
    std::string rows;
    for (int i = 0; i < 30; ++i)
        rows += "<div class='row' id='r" + std::to_string(i) + "'>x</div>";
    const std::string css = ".list { width: 100px; height: 50px; overflow-y: auto; } .row { height: 10px; }";
    KitPage page(300, 200);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(css, "<div class='list' id='long'>" + rows + "</div>")));
    EXPECT_EQ((RECT{0, 0, 90, 10}), page.Rect("#r0"));
    EXPECT_EQ((RECT{0, 290, 90, 300}), page.Rect("#r29"));
    auto state = HtmlKit::KitWindow::For(page.Window(), false);
    HtmlKit::Box* list = state->Layout().BoxOf(HtmlKit::Element::FromHandle(page.Find("#long")));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->scrollBar);
    EXPECT_EQ(250, list->scrollMax);

    // A list that fits has no bar and full-width rows.
    KitPage short_(300, 200);
    ASSERT_EQ(HtmlKit::StatusOk, short_.Load(Page(css, "<div class='list'><div class='row' id='only'>x</div></div>")));
    EXPECT_EQ((RECT{0, 0, 100, 10}), short_.Rect("#only"));
}

TEST(Layout, ShortLineKeepsItsTextWithoutEllipsis)
{
    // Three characters take 18 px of the 60, so no dots are added.
    KitPage page(200, 100);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("p { width: 60px; margin: 0; white-space: nowrap; overflow-x: hidden; text-overflow: ellipsis; }",
                             "<p id='p'>abc</p>")));
    page.Rect("#p");
    auto state = HtmlKit::KitWindow::For(page.Window(), false);
    HtmlKit::Box* box = state->Layout().BoxOf(HtmlKit::Element::FromHandle(page.Find("#p")));
    ASSERT_TRUE(box && box->lines.size() == 1);
    EXPECT_EQ(L"abc", box->lines[0].items[0].text);
}

TEST(Layout, MinimalSizeIsTheFixedContainerWithItsBorders)
{
    // The minimum width is the fixed 300 px plus a 1 px border on each side, 302, and the height
    // likewise 50 + 2 = 52.
    KitPage page(50, 50);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page(".main { width: 300px; height: 50px; border: 1px solid #c80113; }", "<div class='main'>x</div>")));
    const UINT w = HtmlKit::GetMinWidth(page.Window());
    EXPECT_EQ(302u, w);
    EXPECT_EQ(52u, HtmlKit::GetMinHeight(page.Window(), w));
    // Asking again gives the same answer.
    EXPECT_EQ(w, HtmlKit::GetMinWidth(page.Window()));
    EXPECT_EQ(52u, HtmlKit::GetMinHeight(page.Window(), w));
}

TEST(Layout, MinimalWidthOfTextIsItsLongestWord)
{
    // The longest word, bbbbbb, is 6 × 6 = 36 px. At that width each word takes its own line, 30
    // px in all, while at 500 px all fit on one 10 px line.
    KitPage page(500, 50);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("", "<div>aaaa bbbbbb cc</div>")));
    const UINT w = HtmlKit::GetMinWidth(page.Window());
    EXPECT_EQ(36u, w);
    EXPECT_EQ(30u, HtmlKit::GetMinHeight(page.Window(), w));
    EXPECT_EQ(10u, HtmlKit::GetMinHeight(page.Window(), 500));
}

TEST(Layout, OverflowingListGetsAScrollBarAndNarrowerContent)
{
    // Ten 20 px rows make 200 px of content in a 50 px box, so scrollMax is 150; the bar takes
    // ScrollBarWidth from the rows while the list keeps its full 200 px.
    KitPage page(200, 200);
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "<div class='row'>row</div>";
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#list { height: 50px; overflow-y: auto; } .row { height: 20px; }", "<div id='list'>" + rows + "</div>")));
    EXPECT_EQ((RECT{0, 0, 200, 50}), page.Rect("#list"));
    // Rect measures only the first .row that Find returns.
    EXPECT_EQ((RECT{0, 0, 200 - HtmlKit::ScrollBarWidth, 20}), page.Rect(".row"));
    auto state = HtmlKit::KitWindow::For(page.Window(), false);
    HtmlKit::Box* box = state->Layout().BoxOf(HtmlKit::Element::FromHandle(page.Find("#list")));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->scrollBar);
    EXPECT_EQ(150, box->scrollMax);
}

TEST(Layout, ListThatFitsHasNoScrollBar)
{
    // One 20 px row fits in 50 px, so no bar is added and the row keeps the full 200 px width.
    KitPage page(200, 200);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#list { height: 50px; overflow-y: auto; } .row { height: 20px; }",
                             "<div id='list'><div class='row'>row</div></div>")));
    EXPECT_EQ((RECT{0, 0, 200, 20}), page.Rect(".row"));
}

// ---- crafted pages ----

TEST(CraftedPages, UnclosedTagsGiveAParseErrorAndAnEmptyPage)
{
    KitPage page(100, 100);
    // The body closes while div and p are still open, so the load fails.
    EXPECT_EQ(HtmlKit::StatusParseError, page.Load("<html><body><div><p>text</body></html>"));
    HtmlKit::HElement root = nullptr;
    // After the failed load no root exists, the minimum width is 0, and Render still returns a
    // picture 100 px wide.
    EXPECT_NE(HtmlKit::StatusOk, HtmlKit::GetRootElement(page.Window(), &root));
    EXPECT_EQ(0u, HtmlKit::GetMinWidth(page.Window()));
    const HtmlKit::PixelBuffer shot = page.Render();
    ASSERT_EQ(100, shot.width);
    EXPECT_EQ(0xFFFFFFu, shot.At(50, 50));
}

TEST(CraftedPages, EmptyBytesGiveAParseError)
{
    KitPage page(100, 100);
    // Empty input is a parse error, while a null pointer with a nonzero length is rejected as an
    // invalid parameter.
    EXPECT_EQ(HtmlKit::StatusParseError, page.Load(""));
    EXPECT_EQ(HtmlKit::StatusInvalidParameter, HtmlKit::LoadHtml(page.Window(), nullptr, 10, L"/"));
}

TEST(CraftedPages, TooDeepNestingIsRefusedWithoutACrash)
{
    // Twenty thousand nested divs must end in a parse error; reaching the check at all shows the
    // load returned.
    KitPage page(100, 100);
    std::string html = "<html><body>";
    for (int i = 0; i < 20000; ++i)
        html += "<div>";
    for (int i = 0; i < 20000; ++i)
        html += "</div>";
    html += "</body></html>";
    EXPECT_EQ(HtmlKit::StatusParseError, page.Load(html));
}

TEST(CraftedPages, NestingBelowTheLimitLaysOut)
{
    // Each of the 200 wrappers adds 1 px of left padding, so the span starts at 200.
    KitPage page(300, 100);
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "<div style='padding-left: 1px'>";
    body += "<span id='deep'>x</span>";
    for (int i = 0; i < 200; ++i)
        body += "</div>";
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("", body)));
    EXPECT_EQ(200, page.Rect("#deep").left);
}

TEST(CraftedPages, HugeNumbersInCssAreClampedNotFatal)
{
    // Sizes far beyond pixel range, one of them too large even for a 64-bit integer, must not stop
    // layout: the minimum width stays at most 100000000, and the minimum height and a render at
    // the window's width still complete.
    KitPage page(100, 100);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#h { width: 1e30px; height: 99999999999999999999px; margin-left: -1e30px; font-size: 1e20px; "
                             "line-height: 1e25px; padding: 1e300px; border: 1e9px solid red; } #z { width: 0.0000001px; }",
                             "<div id='h'>huge text</div><div id='z'>z</div>")));
    const UINT w = HtmlKit::GetMinWidth(page.Window());
    EXPECT_LE(w, 100000000u);
    HtmlKit::GetMinHeight(page.Window(), w);
    const HtmlKit::PixelBuffer shot = page.Render();
    EXPECT_EQ(100, shot.width);
}

TEST(CraftedPages, MissingFilesLeaveAUsablePage)
{
    // A stylesheet, a background image, a font and an image are referenced, but none was added
    // with AddFile, so Notify answers each request with 0 and no data. The three relative URLs
    // checked are requested against the "/" base; the font request is not checked.
    KitPage page(200, 100);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load("<html><head><link rel='stylesheet' href='styles/missing.css'/><style>#d { height: 20px; "
                        "background: url(images/missing.png) 0 0 no-repeat; } @font-face { font-family: Gone; src: "
                        "url(fonts/gone.ttf); }</style></head><body><div id='d'><img id='i' src='images/none.png'/></div>"
                        "</body></html>"));
    for (const wchar_t* uri : {L"/styles/missing.css", L"/images/missing.png", L"/images/none.png"})
        EXPECT_NE(page.Requests().end(), std::find(page.Requests().begin(), page.Requests().end(), uri)) << uri;
    const HtmlKit::PixelBuffer shot = page.Render();
    EXPECT_EQ(200, shot.width);
    // An image whose source is missing takes up zero width.
    EXPECT_EQ(0, page.Rect("#i").right - page.Rect("#i").left);
}

}  // namespace
