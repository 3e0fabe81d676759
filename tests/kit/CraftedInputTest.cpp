// Damaged pages, fragments and style sheets: every one gives a result, none crashes.

#include "DomFixture.h"

#include "kit/Kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using namespace HtmlKit;

namespace {

const std::string Page =
    "<html><head><title>T</title><style>body { font: 14px Arial; } .a > p:nth-child(2n+1) { color: #c80113; }"
    "@media locale == \"ja\" { p { font-family: Meiryo; } } .b { margin: 0 auto; width: 50%; }</style></head>"
    "<body><div class=\"a\"><p>one &amp; two</p><p class=\"b\" style=\"color: red; border: 1px solid\">three</p></div>"
    "<select id=\"s\"><option value=\"1\">x</option></select></body></html>";

// Makes one to eight random edits to a copy. Each edit either erases 1 to 10 characters, inserts
// one punctuation or high byte, overwrites one byte with any value, or duplicates a substring of
// up to 29 characters at the position. The edits stop early if the text becomes empty, because the
// position is taken modulo its size.
std::string Mutate(const std::string& source, std::mt19937& random)
{
    std::string text = source;
    int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        size_t at = random() % text.size();
        switch (random() % 4) {
        case 0: text.erase(at, 1 + random() % 10); break;
        case 1: text.insert(at, 1, "<>/\"'{};:&#()[]*\x80\xC3"[random() % 20]); break;
        case 2: text[at] = static_cast<char>(random() % 256); break;
        case 3: text.insert(at, text.substr(random() % text.size(), random() % 30)); break;
        }
    }
    return text;
}

TEST(CraftedInput, MutatedPagesFragmentsAndSheetsNeverCrash)
{
    // A fixed seed makes every run produce the same 400 inputs, so a failure can be replayed.
    std::mt19937 random(20261214);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        Document d;
        std::string page = Mutate(Page, random);
        Status status = d.LoadHtml(page.data(), page.size(), L"/");
        // Damaged markup may be refused with StatusParseError but with no other status; a refused
        // page skips the rest of its round.
        ASSERT_TRUE(status == StatusOk || status == StatusParseError);
        if (status != StatusOk)
            continue;
        ++loaded;
        std::string fragment = Mutate("<p class=\"path\">C:\\x</p><span>y</span>", random);
        // Across the rounds the last argument cycles through 0, 1 and 2.
        SetElementHtml(d.Root()->Handle(), reinterpret_cast<const BYTE*>(fragment.data()), static_cast<UINT>(fragment.size()), round % 3);
        std::string sheet = Mutate(".a p { color: blue; margin: 1em 2px; background: url(x.png) no-repeat 0 -22px; }", random);
        // Each byte widens to one wide character, so stray high bytes reach the CSS parser as
        // their byte values.
        d.AddStyleSheet(std::wstring(sheet.begin(), sheet.end()), L"/");
        d.SetMediaVariable(L"locale", L"ja");
        d.ComputeStyles();
        // Each request the sheet makes is answered with the mutated sheet's bytes, and then the
        // styles are computed again with that data.
        for (const ResourceRequest& request : d.TakePendingRequests())
            d.ProvideData(request.url, reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size());
        d.ComputeStyles();
    }
    // Fails if the mutations were so heavy that no page loaded and the loop tested nothing.
    EXPECT_GT(loaded, 0);
}

TEST(CraftedInput, HugeAndOddCssNumbers)
{
    Document d;
    ASSERT_EQ(StatusOk, KitTest::Load(d, "<html><body><p id=\"p\">x</p></body></html>"));
    // Holds values beyond float and double range, malformed numbers and an unknown property. The
    // checks below require the computed sizes to stay within fixed bounds instead of overflowing.
    d.AddStyleSheet(L"p { width: 1e308px; height: 340282366920938463463374607431768211456px; font-size: 99999999em;"
                    L" line-height: -5; margin: 1.7976931348623157e308px; padding: .....1px; border-width: 1e999999px;"
                    L" border-radius: 99999999999999999999999px; z-index: 99999999999999999999; opacity: 1e308;"
                    L" background-position: 9e99px -9e99px; nth: 1; }"
                    L"li:nth-child(99999999999n+99999999999) { color: red; }", L"/");
    d.ComputeStyles();
    const ComputedStyle& s = KitTest::ById(d.Root(), L"p")->style;
    EXPECT_LE(s.fontSize, 10000.0f);
    EXPECT_LE(s.width.value, 1000000.0f);
    EXPECT_LE(s.height.value, 1000000.0f);
    EXPECT_LE(s.borderRadius[0], 1000000.0f);
    EXPECT_LE(s.backgroundPosition[0].value, 1000000.0f);
    EXPECT_GE(s.backgroundPosition[1].value, -1000000.0f);
}

} // namespace
