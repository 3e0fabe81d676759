// Edges of the kit wrappers: "%" in a selection's selector, the converters' inline
// buffer at its 15-character boundary, and handles the kit no longer knows.
#include "gui/wrappers/ElementList.h"
#include "gui/wrappers/HtmlayoutElement.h"
#include "gui/wrappers/Jquery.h"
#include "gui/wrappers/TextConverters.h"

#include "kit/dom/Document.h"
#include "kit/dom/Element.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* Page =
    "<html><body>"
    "<p id=\"percent\" data=\"100%\">a</p>"
    "<p id=\"conversion\" data=\"%s\">b</p>"
    "<p id=\"number\" data=\"%d%%\">c</p>"
    "<p id=\"plain\" data=\"plain\">d</p>"
    "</body></html>";

class WrapperGuards : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(HtmlKit::StatusOk, document.LoadHtml(Page, std::strlen(Page), L"/"));
        root = htmlayout::dom::element(document.Root()->Handle());
    }
    void TearDown() override { root.release(); }

    // The ids of the elements the selector selects, joined by " ".
    std::wstring SelectedIds(const char* selector)
    {
        jquery::element_list found;
        htmlayout::dom::element::find_all(selector, root, found);
        std::wstring ids;
        for (const htmlayout::dom::element& e : found) {
            const wchar_t* id = e.get_attribute("id");
            ids += (ids.empty() ? L"" : L" ") + std::wstring(id ? id : L"?");
        }
        return ids;
    }

    HtmlKit::Document document;
    htmlayout::dom::element root;
};

// A selection's selector is never used as a format: "%%" stands for "%", and a lone
// "%" or a conversion such as "%s" is taken as it is written.
TEST_F(WrapperGuards, PercentSignsInASelectorAreTakenLiterally)
{
    const struct {
        const char* selector;
        const wchar_t* ids;
    } cases[] = {
        {"[data='100%']", L"percent"},
        {"[data='100%%']", L"percent"},
        {"[data='%s']", L"conversion"},
        {"[data='%d%%%%']", L"number"},
        {"[data='%d%']", L""},
        {"p[data='plain']", L"plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ids, SelectedIds(c.selector)) << c.selector;
}

// Texts of up to 14 characters stay in the inline buffer; from 15 on they get a heap
// buffer of their own. Either way the whole text and its terminator arrive.
TEST(TextConverterBoundary, FifteenCharactersAndMoreLeaveTheInlineBuffer)
{
    for (size_t length : {size_t(1), size_t(13), size_t(14), size_t(15), size_t(16), size_t(17), size_t(40)}) {
        SCOPED_TRACE(length);
        std::string narrow;
        for (size_t i = 0; i < length; ++i)
            narrow += static_cast<char>('a' + i % 26);
        const std::wstring wide(narrow.begin(), narrow.end());
        const bool inlineBuffer = length < 15;

        htmlayout::to_wide toWide(narrow);
        EXPECT_EQ(length, toWide.length());
        EXPECT_EQ(wide, std::wstring(toWide.c_str()));
        EXPECT_EQ(inlineBuffer, toWide.uses_inline_buffer());

        htmlayout::to_narrow toNarrow(wide);
        EXPECT_EQ(length, toNarrow.length());
        EXPECT_EQ(narrow, std::string(toNarrow.c_str()));
        EXPECT_EQ(inlineBuffer, toNarrow.uses_inline_buffer());
    }
}

// Whether a handle is dead is the kit's answer, not the wrapper's: an element made
// from, copied from or assigned a dead handle holds nothing, and an element that held
// a live one gives the kit back exactly its reference.
TEST(DeadHandles, TheKitsRefusalMakesEveryWrapperNull)
{
    const size_t liveBefore = HtmlKit::Element::LiveCount();
    HtmlKit::HElement dead = nullptr;
    ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::CreateElement("p", L"gone", &dead));
    ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::UnuseElement(dead));
    ASSERT_EQ(HtmlKit::StatusInvalidHandle, HtmlKit::UseElement(dead));  // the kit no longer knows it

    HtmlKit::HElement kept = nullptr;
    ASSERT_EQ(HtmlKit::StatusOk, HtmlKit::CreateElement("p", L"kept", &kept));
    HtmlKit::Element* keptNode = HtmlKit::Element::FromHandle(kept);
    ASSERT_NE(nullptr, keptNode);
    {
        htmlayout::dom::element fromDead(dead);
        EXPECT_EQ(nullptr, fromDead.handle());
        htmlayout::dom::element copy(fromDead);
        EXPECT_EQ(nullptr, copy.handle());

        htmlayout::dom::element holder(kept);
        EXPECT_EQ(2u, keptNode->UseCount());
        holder = dead;
        EXPECT_EQ(nullptr, holder.handle());
        EXPECT_EQ(1u, keptNode->UseCount());  // the holder's reference went back to the kit
        holder = kept;
        EXPECT_EQ(2u, keptNode->UseCount());
    }
    EXPECT_EQ(1u, keptNode->UseCount());
    EXPECT_EQ(HtmlKit::StatusOk, HtmlKit::UnuseElement(kept));
    EXPECT_EQ(HtmlKit::StatusInvalidHandle, HtmlKit::UseElement(kept));
    EXPECT_EQ(liveBefore, HtmlKit::Element::LiveCount());
}

}  // namespace
