/*
 * Tests Version parsing and printing, and the text conversion ToNarrow. The cases show the parsing
 * rule: a run of ASCII digits, then exactly one separator character of any kind, then the next
 * run, up to four parts. Reading stops at the first place where no number follows. A part that
 * overflows 32 bits zeroes itself and every part after it. Parts that are never read stay 0. The
 * layout tests fix the struct at 16 bytes, with the last part stored first.
 */
#include "system/TextConversion.h"
#include "system/Version.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(Version, ReadsNumbersInOrderEachAfterOneSeparator)
{
    // Traced: in "1..2.3" the 1 is read and one '.' is taken as the separator. The next character
    // is another '.', not a digit, so reading stops and prints 1.0.0.0.
    struct Case {
        const wchar_t* text;
        const wchar_t* printed;
    } cases[] = {
        {L"1.2.3.4", L"1.2.3.4"},
        {L"7.1.2.3", L"7.1.2.3"},
        {L"12.0.345.6", L"12.0.345.6"},
        {L"11.0.1234", L"11.0.1234.0"},  // a separator is never a digit
        {L"2.5.700", L"2.5.700.0"},
        {L"2.1.5", L"2.1.5.0"},  // missing parts are 0
        {L"1234567", L"1234567.0.0.0"},
        {L"1.", L"1.0.0.0"},
        {L"1..2.3", L"1.0.0.0"},  // no number after a separator ends the reading
        {L"1-2-3-4", L"1.2.3.4"},  // any one character separates
        {L"1x2y3z4", L"1.2.3.4"},
        {L"1 2 3 4", L"1.2.3.4"},
        {L"1\t2\n3 4", L"1.2.3.4"},
        {L"01.02.3.4", L"1.2.3.4"},
        {L"1.02.3.4", L"1.2.3.4"},
        {L"0.0.0.0", L"0.0.0.0"},
        {L"4294967295.4294967295.4294967295.4294967295",
         L"4294967295.4294967295.4294967295.4294967295"},
        {L"1.2.3.4.5", L"1.2.3.4"},  // four parts at most
        {L"1.2.3.4 ", L"1.2.3.4"},
        // A text that does not start with a number.
        {L" 1.2.3.4", L"0.0.0.0"},
        {L"", L"0.0.0.0"},
        {L"x.1.2.3", L"0.0.0.0"},
        {L"a.b.c.d", L"0.0.0.0"},
        {L"-1.2.3.4", L"0.0.0.0"},
        {L"\x0661.2.3.4", L"0.0.0.0"},  // digits of other scripts are not numbers
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, Common::Version(c.text).ToString()) << "\"" << c.text << "\"";
}

TEST(Version, OverflowingNumberZeroesItsPartAndEveryLaterOne)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* printed;
    } cases[] = {
        {L"4294967296.1.2.3", L"0.0.0.0"},
        {L"99999999999999999999999.1.2.3", L"0.0.0.0"},
        {L"1.4294967296.2.3", L"1.0.0.0"},
        {L"1.2.18446744073709551617.4", L"1.2.0.0"},
        {L"1.2.3.4294967296", L"1.2.3.0"},
        {L"00000000000000000000007.1.2.3", L"7.1.2.3"},  // long but small
        {L"4294967296", L"0.0.0.0"},
        {L"2.99999999999", L"2.0.0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, Common::Version(c.text).ToString()) << c.text;
}

TEST(Version, StoresTheLastPartFirst)
{
    Common::Version version(L"7.1.2.3");
    EXPECT_EQ(3u, version.Fourth);
    EXPECT_EQ(2u, version.Third);
    EXPECT_EQ(1u, version.Second);
    EXPECT_EQ(7u, version.First);
    // Four 32-bit parts with no padding.
    EXPECT_EQ(16u, sizeof(Common::Version));
    // The first unsigned int in memory is Fourth, so reading the start of the object gives 3.
    EXPECT_EQ(3u, *reinterpret_cast<const unsigned int*>(&version));
}

TEST(Version, DefaultValueIsZero)
{
    EXPECT_EQ(L"0.0.0.0", Common::Version().ToString());
}

TEST(Version, PatternIsFourDigitRunsWithWildcardSeparators)
{
    // The dots are unescaped regex wildcards, so any single character matches a separator, in line
    // with the parser; the length check pins the exact text.
    EXPECT_EQ(L"(\\d+).(\\d+).(\\d+).(\\d+)", Common::Version::Pattern.str());
    EXPECT_EQ(23u, Common::Version::Pattern.str().size());
}

TEST(TextConversion, ToNarrowKeepsEmptyAndAsciiText)
{
    EXPECT_EQ("", Common::ToNarrow(L""));
    EXPECT_EQ("Quillmere Desktop 1.2.3.4 {-}", Common::ToNarrow(L"Quillmere Desktop 1.2.3.4 {-}"));
    // An embedded NUL survives, so the conversion goes by length and not by terminator.
    EXPECT_EQ(std::string("a\0b", 3), Common::ToNarrow(std::wstring(L"a\0b", 3)));
}

TEST(TextConversion, ToNarrowUsesTheAnsiCodePage)
{
    // U+00E9 and a character no single-byte ANSI code page has.
    std::wstring text = L"\u00e9\u4e2d";
    // The expected bytes come from the same API with CP_ACP, so the check holds under any system
    // ANSI code page.
    char expected[8] = {};
    int size = WideCharToMultiByte(CP_ACP, 0, text.data(), 2, expected, sizeof(expected), nullptr,
                                   nullptr);
    ASSERT_GT(size, 0);
    EXPECT_EQ(std::string(expected, static_cast<size_t>(size)), Common::ToNarrow(text));

    CPINFO info = {};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    // Only a single-byte code page lacks the second character for certain; there it becomes the
    // code page's default character.
    if (info.MaxCharSize == 1) {
        std::string narrow = Common::ToNarrow(L"a\u4e2d");
        ASSERT_EQ(2u, narrow.size());
        EXPECT_EQ(static_cast<char>(info.DefaultChar[0]), narrow[1]);
    }
}

}  // namespace
