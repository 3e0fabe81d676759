/*
 * Tests the DOM through the handle API: loading pages and fragments, element lifetime through
 * UseElement and UnuseElement, insertion and detaching, text and attributes, states, control
 * values, selection callbacks, resource requests and URL resolution. The KitTest helpers declared
 * in DomFixture.h are defined here as stdcall functions. AppendId builds the output of SelectIds,
 * AssignText copies callback text into a std::wstring, and the others count, detach or ignore what
 * SelectElements visits. Most tests use the Dom fixture, which loads Page into a fresh Document,
 * while the rest build their own documents or bare elements.
 */
#include "DomFixture.h"

#include "kit/Kit.h"
#include "kit/dom/Controls.h"
#include "kit/dom/HtmlText.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HtmlKit;

namespace KitTest {

namespace {

// Returns FALSE so the walk goes on. An element without an id still takes a slot, shown as "?".
BOOL CALLBACK AppendId(HElement e, LPVOID p)
{
    LPCWSTR id = nullptr;
    GetAttribute(e, "id", &id);
    auto* out = static_cast<std::wstring*>(p);
    *out += (out->empty() ? L"" : L" ") + std::wstring(id ? id : L"?");
    return FALSE;
}

} // namespace

std::wstring SelectIds(Element* root, const char* selector)
{
    std::wstring ids;
    SelectElements(root->Handle(), selector, &AppendId, &ids);
    return ids;
}

void CALLBACK AssignText(LPCWSTR characters, UINT count, LPVOID text)
{
    // The count is taken as given, so the characters need no terminator.
    static_cast<std::wstring*>(text)->assign(characters, count);
}

BOOL CALLBACK CountUpToTwo(HElement, LPVOID counter)
{
    // Returns TRUE on the second call, which SelectElements takes as the signal to stop.
    return ++*static_cast<int*>(counter) == 2;
}

// Detaches each visited element during the walk, which CallbackMayDetachWhatItVisits relies on.
BOOL CALLBACK DetachVisited(HElement element, LPVOID)
{
    DetachElement(element);
    return FALSE;
}

BOOL CALLBACK VisitNothing(HElement, LPVOID)
{
    return FALSE;
}

} // namespace KitTest

namespace {

// Page holds entity text with a non-breaking space, a select with a preselected option, an input
// with a value and an empty paragraph, one for each group of tests below.
const char* Page =
    "<html><head><title> The page </title></head>"
    "<body id=\"body\"><div id=\"list\" class=\"remove-list\"><p id=\"a\">first</p><p id=\"b\">second &amp; more&nbsp;!</p></div>"
    "<select id=\"product\"><option id=\"o1\" value=\"10\">Ten</option><option id=\"o2\" value=\"11\" selected=\"selected\">Eleven</option></select>"
    "<input id=\"in\" value=\"start\" /><p id=\"state\"></p></body></html>";

std::wstring Text(HElement e)
{
    std::wstring text;
    GetElementText(e, &KitTest::AssignText, &text);
    return text;
}

std::wstring Html(HElement e)
{
    std::wstring html;
    // With false as the second argument, the expected strings hold only the children's markup,
    // without the element's own tag.
    GetElementHtml(e, false, &KitTest::AssignText, &html);
    return html;
}

Status SetHtml(HElement e, const std::string& utf8, UINT placement)
{
    // SetElementHtml takes raw UTF-8 bytes with their byte count.
    return SetElementHtml(e, reinterpret_cast<const BYTE*>(utf8.data()), static_cast<UINT>(utf8.size()), placement);
}

class Dom : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(StatusOk, KitTest::Load(document, Page)); }
    HElement H(const wchar_t* id) { return KitTest::ById(document.Root(), id)->Handle(); }
    Document document;
};

TEST_F(Dom, ParsesTheTreeTitleAndEntities)
{
    EXPECT_EQ("html", document.Root()->Tag());
    // The spaces around the title text are trimmed.
    EXPECT_EQ(L"The page", document.Title());
    // &amp; becomes & and &nbsp; becomes U+00A0; the text of list joins its paragraphs with no
    // separator.
    EXPECT_EQ(L"second & more\u00A0!", Text(H(L"b")));
    EXPECT_EQ(L"firstsecond & more\u00A0!", Text(H(L"list")));
}

TEST_F(Dom, CrossFormattingWhitespaceIsDroppedButInlineSpacesStay)
{
    Document d;
    // Whitespace-only text between block tags is dropped, so body holds only p, while the single
    // space between </b> and <i> stays as p's middle node.
    ASSERT_EQ(StatusOk, KitTest::Load(d, "<html>\n  <body>\n    <p id=\"p\"><b>a</b> <i>b</i></p>\n  </body>\n</html>"));
    Element* p = KitTest::ById(d.Root(), L"p");
    ASSERT_EQ(3u, p->Nodes().size());
    EXPECT_EQ(L" ", p->Nodes()[1]->Data());
    EXPECT_EQ(1u, d.Body()->Nodes().size());
}

TEST(DomLoad, MalformedPagesFailClearly)
{
    // Each page breaks in its own way: an unclosed tag, missing end tags, no markup, empty input,
    // an unquoted attribute value and two roots. Every failed load leaves no root and a message in
    // LoadError.
    const char* cases[] = {
        "<html><body><p>unclosed</body></html>",
        "<html><body>",
        "just text",
        "",
        "<html><body><p a=1></p></body></html>",
        "<html></html><html></html>",
    };
    for (const char* html : cases) {
        Document d;
        EXPECT_EQ(StatusParseError, KitTest::Load(d, html)) << html;
        EXPECT_EQ(nullptr, d.Root()) << html;
        EXPECT_FALSE(d.LoadError().empty()) << html;
    }
}

TEST(DomLoad, DeepNestingIsRefusedWithoutCrashing)
{
    // 5000 nested divs are refused with a parse error. The same Document then loads 200 levels, so
    // a refused load does not block the next one.
    std::string deep = "<html><body>";
    for (int i = 0; i < 5000; ++i)
        deep += "<div>";
    for (int i = 0; i < 5000; ++i)
        deep += "</div>";
    deep += "</body></html>";
    Document d;
    EXPECT_EQ(StatusParseError, KitTest::Load(d, deep));

    std::string fine = "<html><body>";
    for (int i = 0; i < 200; ++i)
        fine += "<div>";
    for (int i = 0; i < 200; ++i)
        fine += "</div>";
    fine += "</body></html>";
    EXPECT_EQ(StatusOk, KitTest::Load(d, fine));
}

TEST(DomHandles, ReferencesKeepElementsAliveAndDeadHandlesAreRefused)
{
    // LiveCount before and after shows that the created element is freed once its last reference
    // goes.
    size_t before = Element::LiveCount();
    HElement e = nullptr;
    // CreateElement hands the caller one reference, which the second UnuseElement gives back.
    ASSERT_EQ(StatusOk, CreateElement("p", L"hello", &e));
    EXPECT_EQ(StatusOk, UseElement(e));
    EXPECT_EQ(StatusOk, UnuseElement(e));
    EXPECT_EQ(L"hello", Text(e));
    EXPECT_EQ(StatusOk, UnuseElement(e));   // the creator's reference: now dead
    // After the last release every call refuses the handle, and a null handle is refused the same
    // way.
    EXPECT_EQ(StatusInvalidHandle, UseElement(e));
    EXPECT_EQ(StatusInvalidHandle, UnuseElement(e));
    EXPECT_EQ(StatusInvalidHandle, SetElementText(e, L"x", 1));
    EXPECT_EQ(StatusInvalidHandle, UseElement(nullptr));
    EXPECT_EQ(before, Element::LiveCount());
}

TEST_F(Dom, AReleaseWithoutAUseIsRefusedAndTheElementStaysInThePage)
{
    // Page elements are held by the page, not by a Use, so an Unuse without a matching Use fails
    // and the element stays in place.
    HElement a = H(L"a");
    EXPECT_EQ(StatusFailed, UnuseElement(a));
    EXPECT_EQ(L"first", Text(a));
    EXPECT_EQ(StatusOk, UseElement(a));
    EXPECT_EQ(StatusOk, UnuseElement(a));
    EXPECT_EQ(StatusFailed, UnuseElement(a));
    EXPECT_EQ(L"a b", KitTest::SelectIds(document.Root(), "#list p"));
}

TEST(DomHandles, ElementsOfAReplacedPageDieUnlessHeld)
{
    size_t before = Element::LiveCount();
    {
        Document d;
        ASSERT_EQ(StatusOk, KitTest::Load(d, Page));
        HElement held = KitTest::ById(d.Root(), L"a")->Handle();
        HElement loose = KitTest::ById(d.Root(), L"b")->Handle();
        ASSERT_EQ(StatusOk, UseElement(held));
        // Reloading drops the old tree: the loose handle dies, while the held element survives
        // detached with no parent.
        ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body/></html>"));
        EXPECT_EQ(StatusInvalidHandle, UseElement(loose));
        EXPECT_EQ(L"first", Text(held));
        // parent starts non-null, so the test proves that GetParentElement writes nullptr.
        HElement parent = reinterpret_cast<HElement>(1);
        EXPECT_EQ(StatusOk, GetParentElement(held, &parent));
        EXPECT_EQ(nullptr, parent);
        EXPECT_EQ(StatusOk, UnuseElement(held));
    }
    EXPECT_EQ(before, Element::LiveCount());
}

TEST_F(Dom, InsertAppendsAtTheEndOrAtAnIndexAndDetachRemoves)
{
    HElement list = H(L"list");
    HElement c = nullptr, d = nullptr;
    CreateElement("p", L"c", &c);
    CreateElement("p", L"d", &d);
    SetAttribute(c, "id", L"c");
    SetAttribute(d, "id", L"d");
    EXPECT_EQ(StatusOk, InsertElement(c, list, AppendIndex));
    // Index 1 puts d between a and b, and AppendIndex puts c after both.
    EXPECT_EQ(StatusOk, InsertElement(d, list, 1));
    EXPECT_EQ(L"a d b c", KitTest::SelectIds(document.Root(), "#list > p"));
    EXPECT_EQ(StatusOk, DetachElement(d));
    EXPECT_EQ(L"a b c", KitTest::SelectIds(document.Root(), "#list > p"));
    EXPECT_EQ(L"d", Text(d));   // still held by the creator
    EXPECT_EQ(StatusInvalidParameter, InsertElement(list, H(L"a"), 0));   // into its own child
    // Releasing both creator references kills the detached d, while c stays alive as a child of
    // list.
    UnuseElement(c);
    UnuseElement(d);
    EXPECT_EQ(StatusInvalidHandle, UseElement(d));
    EXPECT_EQ(StatusOk, UseElement(c));   // alive in the page
    UnuseElement(c);
}

TEST_F(Dom, SetHtmlReplacesPrependsAndAppendsUtf8Fragments)
{
    HElement list = H(L"list");
    // \xC3\xA9 is UTF-8 for é, decoded to U+00E9; HtmlReplaceContent drops a and b first.
    EXPECT_EQ(StatusOk, SetHtml(list, "<p id=\"x\">caf\xC3\xA9</p>text", HtmlReplaceContent));
    EXPECT_EQ(L"caf\u00E9text", Text(list));
    EXPECT_EQ(StatusOk, SetHtml(list, "<p id=\"y\">y</p>", HtmlAppend));
    EXPECT_EQ(StatusOk, SetHtml(list, "<p id=\"w\">w</p>", HtmlPrepend));
    EXPECT_EQ(L"w x y", KitTest::SelectIds(document.Root(), "#list p"));
    // Attributes are written with double quotes, and children keep the order prepend, replace,
    // append left them in.
    EXPECT_EQ(L"<p id=\"w\">w</p><p id=\"x\">caf\u00E9</p>text<p id=\"y\">y</p>", Html(list));
}

// Fragments may be written as HTML: void elements need no "/".
TEST_F(Dom, FragmentsTakeVoidElementsWithoutTheirSlash)
{
    HElement list = H(L"list");
    // br, img and hr need no slash, and BR in capitals is accepted. A > inside a quoted value is
    // kept and written as &gt;, single quotes become double, and a commented <br> makes no
    // element, while bread is not mistaken for br.
    const struct {
        const char* fragment;
        const wchar_t* html;
    } cases[] = {
        {"Fatal error.<br>Code: 1603", L"Fatal error.<br />Code: 1603"},
        {"a<BR>b<br/>c<br />d", L"a<br />b<br />c<br />d"},
        {"<img alt=\"a>b\" src='x.png'>", L"<img alt=\"a&gt;b\" src=\"x.png\" />"},
        {"<p>x<hr class=\"line\"></p>", L"<p>x<hr class=\"line\" /></p>"},
        {"<!-- <br> --><bread>b</bread>", L"<bread>b</bread>"},  // the comment is no tag
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusOk, SetHtml(list, c.fragment, HtmlReplaceContent)) << c.fragment;
        EXPECT_EQ(c.html, Html(list)) << c.fragment;
    }
}

TEST_F(Dom, SetHtmlRefusesMissingBytesAndMalformedFragmentsLeavingContent)
{
    HElement list = H(L"list");
    // A null buffer, a zero length and placement 7 are each refused with StatusInvalidParameter.
    EXPECT_EQ(StatusInvalidParameter, SetElementHtml(list, nullptr, 5, 0));
    EXPECT_EQ(StatusInvalidParameter, SetElementHtml(list, reinterpret_cast<const BYTE*>("x"), 0, 0));
    EXPECT_EQ(StatusInvalidParameter, SetHtml(list, "<p/>", 7));
    // The b left open inside p fails the whole fragment.
    EXPECT_EQ(StatusParseError, SetHtml(list, "<p><b>unclosed</p>", HtmlReplaceContent));
    // 300 nested spans fail as a fragment.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<span>";
    for (int i = 0; i < 300; ++i)
        deep += "</span>";
    EXPECT_EQ(StatusParseError, SetHtml(list, deep, HtmlAppend));
    // After every refusal the list still holds a and b, so a failed fragment changes nothing.
    EXPECT_EQ(L"a b", KitTest::SelectIds(document.Root(), "#list p"));
}

TEST_F(Dom, FragmentsKeepStrayAmpersandsAndLessThanSigns)
{
    // Result lines carry paths and keys unescaped.
    HElement list = H(L"list");
    // A bare & and a bare < inside text are kept as characters, and the fragment still yields
    // exactly two p children.
    EXPECT_EQ(StatusOk, SetHtml(list, "<p class=\"path\">C:\\A & B\\</p><p class=\"path\">HKEY_CURRENT_USER\\Software\\a < b</p>", HtmlReplaceContent));
    EXPECT_EQ(L"C:\\A & B\\HKEY_CURRENT_USER\\Software\\a < b", Text(list));
    EXPECT_EQ(2u, KitTest::ById(document.Root(), L"list")->ChildElements().size());
}

TEST_F(Dom, TextSetAndClear)
{
    HElement a = H(L"a");
    // Only the first 3 characters are taken, giving "new".
    EXPECT_EQ(StatusOk, SetElementText(a, L"new text!", 3));
    EXPECT_EQ(L"new", Text(a));
    EXPECT_EQ(StatusOk, SetElementText(a, L"", 0));
    EXPECT_EQ(L"", Text(a));
    // A null pointer with a nonzero length is refused.
    EXPECT_EQ(StatusInvalidParameter, SetElementText(a, nullptr, 4));
}

TEST_F(Dom, AttributesAreSetReadAndRemoved)
{
    HElement a = H(L"a");
    LPCWSTR value = nullptr;
    // Attribute names match in any case: Guid is read back as guid.
    EXPECT_EQ(StatusOk, SetAttribute(a, "Guid", L"uuid-1"));
    EXPECT_EQ(StatusOk, GetAttribute(a, "guid", &value));
    EXPECT_STREQ(L"uuid-1", value);
    // A null value removes the attribute, and GetAttribute then succeeds with a null value.
    EXPECT_EQ(StatusOk, SetAttribute(a, "guid", nullptr));
    EXPECT_EQ(StatusOk, GetAttribute(a, "guid", &value));
    EXPECT_EQ(nullptr, value);
    EXPECT_EQ(L"a", KitTest::SelectIds(document.Root(), "p[id='a']"));
}

TEST_F(Dom, StateSetsBeforeItClears)
{
    HElement a = H(L"a");
    UINT state = 0;
    SetElementState(a, StateDisabled, 0, TRUE);
    GetElementState(a, &state);
    EXPECT_EQ(StateDisabled, state);
    // When the same bit is both set and cleared, the clear wins and the state is 0.
    SetElementState(a, StateDisabled, StateDisabled, TRUE);
    GetElementState(a, &state);
    EXPECT_EQ(0u, state);
    // Hover and focus are set and hover cleared, so only focus remains, with FALSE as the last
    // argument.
    SetElementState(a, StateHover | StateFocus, StateHover, FALSE);
    GetElementState(a, &state);
    EXPECT_EQ(unsigned(StateFocus), state);
}

TEST_F(Dom, ControlValuesOfSelectInputAndParagraph)
{
    Value v;
    // ValueInit here and ValueClear at the end bracket the Value's use.
    ValueInit(&v);
    // The select's value is the value attribute of its selected option, o2, read back as the
    // integer 11.
    ASSERT_EQ(StatusOk, GetControlValue(H(L"product"), &v));
    int number = 0;
    EXPECT_EQ(StatusOk, ValueGetInt(&v, &number));
    EXPECT_EQ(11, number);

    // A string value selects the option whose value matches it, here o1.
    ValueSetString(&v, L"10", 2, 0);
    EXPECT_EQ(StatusOk, SetControlValue(H(L"product"), &v));
    EXPECT_EQ(KitTest::ById(document.Root(), L"o1"), SelectedOption(KitTest::ById(document.Root(), L"product")));
    ValueSetString(&v, L"99", 2, 0);   // no such option: the choice stays
    SetControlValue(H(L"product"), &v);
    GetControlValue(H(L"product"), &v);
    LPCWSTR text = nullptr;
    ValueGetString(&v, &text, nullptr);
    EXPECT_STREQ(L"10", text);

    // An input's value is its value text, and setting a string replaces it.
    GetControlValue(H(L"in"), &v);
    ValueGetString(&v, &text, nullptr);
    EXPECT_STREQ(L"start", text);
    ValueSetString(&v, L"typed", 5, 0);
    SetControlValue(H(L"in"), &v);
    GetControlValue(H(L"in"), &v);
    ValueGetString(&v, &text, nullptr);
    EXPECT_STREQ(L"typed", text);

    // For a plain paragraph, setting a value replaces its text.
    ValueSetString(&v, L"Searching in registry...", 24, 0);
    SetControlValue(H(L"state"), &v);
    EXPECT_EQ(L"Searching in registry...", Text(H(L"state")));
    ValueClear(&v);
}

TEST_F(Dom, SelectParentTestsTheElementOrItsAncestorsUpToDepth)
{
    HElement a = H(L"a");
    HElement found = nullptr;
    // Depth 1 tests only the element itself, and depth 2 adds its parent. No match still succeeds
    // with a null result, while a malformed selector fails.
    EXPECT_EQ(StatusOk, SelectParent(a, "p", 1, &found));
    EXPECT_EQ(a, found);
    EXPECT_EQ(StatusOk, SelectParent(a, ".remove-list", 1, &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(StatusOk, SelectParent(a, ".remove-list", 2, &found));
    EXPECT_EQ(H(L"list"), found);
    EXPECT_EQ(StatusInvalidParameter, SelectParent(a, "p[", 1, &found));
}

TEST_F(Dom, SelectStopsWhenTheCallbackSaysSo)
{
    int calls = 0;
    // Page has three p elements, but the walk stops after the second call, once CountUpToTwo
    // returns TRUE.
    SelectElements(document.Root()->Handle(), "p", &KitTest::CountUpToTwo, &calls);
    EXPECT_EQ(2, calls);
    EXPECT_EQ(StatusInvalidParameter, SelectElements(document.Root()->Handle(), "p::before", &KitTest::VisitNothing, nullptr));
}

TEST_F(Dom, CallbackMayDetachWhatItVisits)
{
    // Each match is removed during the walk, and afterwards no p is left under list.
    SelectElements(document.Root()->Handle(), "#list > p", &KitTest::DetachVisited, nullptr);
    EXPECT_EQ(L"", KitTest::SelectIds(document.Root(), "#list > p"));
}

TEST(DomResources, PageFilesAreQueuedOnceAndResolvedInsideTheRoot)
{
    Document d;
    // The http link is not queued, and both img paths resolve to /images/logo.png, which is queued
    // once.
    ASSERT_EQ(StatusOk, KitTest::Load(d,
        "<html><head><link rel=\"stylesheet\" href=\"styles/main.css\"/>"
        "<link rel=\"stylesheet\" href=\"http://example.invalid/x.css\"/></head>"
        "<body><img src=\"../../images/logo.png\"/><img src=\"images/logo.png\"/></body></html>"));
    std::vector<ResourceRequest> first = d.TakePendingRequests();
    ASSERT_EQ(2u, first.size());
    EXPECT_EQ(L"/styles/main.css", first[0].url);
    EXPECT_EQ(ResourceStyle, first[0].type);
    EXPECT_EQ(L"/images/logo.png", first[1].url);
    // Requests taken but not yet answered keep the document unsettled.
    EXPECT_FALSE(d.AllResourcesSettled());

    std::string css = "@import 'more.css'; @font-face { font-family: 'Face'; src: url(../fonts/face.ttf); }"
                      ".logo { background: url(../images/sprite.png) no-repeat 20px 0; }";
    // The sheet's references resolve against /styles/main.css and are queued in order: @import,
    // the font-face src, then the background url. The font face is also registered under its
    // family name.
    d.ProvideData(L"/styles/main.css", reinterpret_cast<const std::uint8_t*>(css.data()), css.size());
    std::vector<ResourceRequest> second = d.TakePendingRequests();
    ASSERT_EQ(3u, second.size());
    EXPECT_EQ(L"/styles/more.css", second[0].url);
    EXPECT_EQ(L"/fonts/face.ttf", second[1].url);
    EXPECT_EQ(ResourceFont, second[1].type);
    EXPECT_EQ(L"/images/sprite.png", second[2].url);
    ASSERT_EQ(1u, d.FontFaces().size());
    EXPECT_EQ(L"Face", d.FontFaces()[0].family);

    for (const auto& r : second)
        d.ProvideData(r.url, nullptr, 0);   // missing files
    d.ProvideData(L"/images/logo.png", reinterpret_cast<const std::uint8_t*>("PNG"), 3);
    // Settled once every request is answered, even with no data; a file given no data has a null
    // ResourceData.
    EXPECT_TRUE(d.AllResourcesSettled());
    EXPECT_EQ(nullptr, d.ResourceData(L"/fonts/face.ttf"));
    ASSERT_NE(nullptr, d.ResourceData(L"/images/logo.png"));
    EXPECT_EQ(3u, d.ResourceData(L"/images/logo.png")->size());
}

struct UrlCase {
    const wchar_t* base;
    const wchar_t* reference;
    const wchar_t* expected;
};

TEST(DomResources, UrlResolution)
{
    // References resolve against the base's directory. Climbing above the root stops at the root,
    // ./ is dropped, backslashes become slashes, and query and fragment are cut. Schemes, drive
    // letters, network paths, empty input and a bare .. give an empty string.
    const UrlCase cases[] = {
        { L"/", L"styles/a.css", L"/styles/a.css" },
        { L"/styles/a.css", L"../fonts/f.ttf", L"/fonts/f.ttf" },
        { L"/styles/a.css", L"../../../../etc/passwd", L"/etc/passwd" },
        { L"/styles/a.css", L"img/./x.png", L"/styles/img/x.png" },
        { L"/styles/a.css", L"/images/x.png", L"/images/x.png" },
        { L"/", L"images\\x.png", L"/images/x.png" },
        { L"/", L"x.png?v=2#top", L"/x.png" },
        { L"/", L"http://host/x.png", L"" },
        { L"/", L"file:///c:/x.png", L"" },
        { L"/", L"c:\\windows\\x.png", L"" },
        { L"/", L"//host/share/x.png", L"" },
        { L"/", L"", L"" },
        { L"/", L"..", L"" },
    };
    for (const UrlCase& c : cases)
        EXPECT_EQ(c.expected, Document::ResolveUrl(c.base, c.reference)) << c.base << L" + " << c.reference;
}

} // namespace

namespace {

// Counts Invalidate calls so a test can see how many page changes an operation reports.
class CountingHost : public DocumentHost {
public:
    void Invalidate(Element*, bool) override { ++changes; }
    int changes = 0;
};

TEST(DomFragments, ALongFragmentIsOneChangeOfThePage)
{
    Document d;
    ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><div id=\"list\"><p id=\"first\">a</p></div></body></html>"));
    Element* list = KitTest::ById(d.Root(), L"list");
    CountingHost host;
    d.SetHost(&host);
    std::string fragment;
    for (int i = 0; i < 500; ++i)
        fragment += "<p class=\"path\" id=\"p" + std::to_string(i) + "\">line " + std::to_string(i) + "</p>";
    // 500 paragraphs appended in one call must report a single invalidation, and the prepend one
    // more.
    EXPECT_EQ(StatusOk, SetHtml(list->Handle(), fragment, HtmlAppend));
    EXPECT_EQ(1, host.changes);
    EXPECT_EQ(StatusOk, SetHtml(list->Handle(), "<p id=\"top\">t</p>text", HtmlPrepend));
    EXPECT_EQ(2, host.changes);
    // The host is unset before it leaves scope, so the document keeps no pointer to it.
    d.SetHost(nullptr);

    // 1 original + 500 appended + the prepended top and its text = 503 nodes, with the prepended
    // two first.
    ASSERT_EQ(503u, list->Nodes().size());
    EXPECT_EQ(L"top", list->Nodes()[0]->Id());
    EXPECT_EQ(L"text", list->Nodes()[1]->Data());
    EXPECT_EQ(L"first", list->Nodes()[2]->Id());
    EXPECT_EQ(L"p0", list->Nodes()[3]->Id());
    EXPECT_EQ(L"p499", list->Nodes()[502]->Id());
    // Every inserted node, text included, gets list as parent and d as document.
    for (Element* node : list->Nodes()) {
        EXPECT_EQ(list, node->Parent());
        EXPECT_EQ(&d, node->Doc());
    }
}

TEST(DomFragments, NodesThatHaveAParentMoveInTheirTurn)
{
    Document d;
    ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><div id=\"to\"><p id=\"x\">x</p></div><div id=\"from\"><p id=\"moved\">m</p></div></body></html>"));
    Element* to = KitTest::ById(d.Root(), L"to");
    Element* moved = KitTest::ById(d.Root(), L"moved");
    // fresh has no parent and moved belongs to from; InsertNodes takes both at index 0 in the
    // given order, moving moved out of from.
    Element* fresh = Element::NewElement("p");
    fresh->SetAttribute("id", L"fresh");
    // The reference held across the insertion is dropped once the page holds fresh.
    fresh->AddRef();
    to->InsertNodes({ fresh, moved }, 0);
    fresh->Release();
    EXPECT_EQ(L"fresh moved x", KitTest::SelectIds(to, "#to > p"));
    EXPECT_TRUE(KitTest::ById(d.Root(), L"from")->Nodes().empty());
}

} // namespace

namespace {

TEST(DomText, NamedReferencesBecomeNumericWhereverTheyStand)
{
    // Named references become numeric: &nbsp; to &#160;, &copy; to &#169;, &hellip; to &#8230;.
    // &amp; and &lt; stay named, and a name without its semicolon or a bare & is left as it is.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "", "" },
        { "plain", "plain" },
        { "&nbsp;", "&#160;" },
        { "a&&nbsp;&copy;b&", "a&&#160;&#169;b&" },
        { "&amp;&lt;&nbsp", "&amp;&lt;&nbsp" },
        { "x&hellip;", "x&#8230;" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, ReplaceNamedEntities(c.in, std::strlen(c.in))) << c.in;
}

} // namespace

namespace {

TEST(DomHandles, HandlesStayRefusedAfterEveryNodeNearThemHasDied)
{
    const size_t before = Element::LiveCount();
    std::vector<Element*> nodes;
    std::vector<HElement> handles;
    // 10000 text nodes, each held once, and every 997th handle is checked to map back to its node.
    for (int i = 0; i < 10000; ++i) {
        nodes.push_back(Element::NewText(L"x"));
        nodes.back()->AddRef();
        handles.push_back(nodes.back()->Handle());
    }
    EXPECT_EQ(before + nodes.size(), Element::LiveCount());
    for (size_t i = 0; i < nodes.size(); i += 997)
        EXPECT_EQ(nodes[i], Element::FromHandle(handles[i]));
    // After these releases no handle maps to a node any more, and FromHandle gives null for each
    // one.
    for (Element* node : nodes)
        node->Release();
    EXPECT_EQ(before, Element::LiveCount());
    size_t alive = 0;
    for (HElement handle : handles)
        alive += Element::FromHandle(handle) ? 1 : 0;
    EXPECT_EQ(0u, alive);

    Element* fresh = Element::NewText(L"y");
    fresh->AddRef();
    EXPECT_EQ(fresh, Element::FromHandle(fresh->Handle()));
    // A value one above a live handle is refused, so FromHandle maps only exact handles.
    EXPECT_EQ(nullptr, Element::FromHandle(reinterpret_cast<HElement>(reinterpret_cast<std::uintptr_t>(fresh->Handle()) + 1)));
    fresh->Release();
}

} // namespace
