/*
 * Checks the text helpers behind the GUI wrappers by their visible results: the UTF-8 bytes made
 * from wide text, how byte_buffer grows, how shared_wstring shares and empties, and when the
 * converters keep text inline. Each test builds its own objects, so the tests share no state.
 */
#include "gui/wrappers/ByteBuffer.h"
#include "gui/wrappers/SharedWstring.h"
#include "gui/wrappers/TextConverters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Encodes into a fresh byte_buffer and copies length() bytes out of data(), so an embedded zero is
// kept rather than ending the copy.
std::vector<unsigned char> Utf8(const std::wstring& text)
{
    htmlayout::byte_buffer buffer;
    htmlayout::to_utf8(text.data(), text.size(), buffer);
    const unsigned char* data = buffer.data();
    return std::vector<unsigned char>(data, data + buffer.length());
}

struct Utf8Case {
    std::wstring text;
    std::vector<unsigned char> bytes;
};

TEST(Utf8Encoding, CharactersOutsideTheBasicPlaneAreOneSequence)
{
    // The pair D83D DE00 gives ((0x3D << 10) | 0x200) + 0x10000 = U+1F600, which is written as F0
    // 9F 98 80. When a high half follows another high half, the first is replaced and the second
    // still pairs with the low half after it.
    const Utf8Case cases[] = {
        { L"", {} },
        { L"A", { 0x41 } },
        { L"\u00E9", { 0xC3, 0xA9 } },
        { L"\u07FF", { 0xDF, 0xBF } },
        { L"\u0800", { 0xE0, 0xA0, 0x80 } },
        { L"\uFFFF", { 0xEF, 0xBF, 0xBF } },
        // U+1F600 from its surrogate pair: one four-byte sequence.
        { L"\xD83D\xDE00", { 0xF0, 0x9F, 0x98, 0x80 } },
        { L"\xD800\xDC00", { 0xF0, 0x90, 0x80, 0x80 } },
        { L"\xDBFF\xDFFF", { 0xF4, 0x8F, 0xBF, 0xBF } },
        // A lone half, at either end or before another character: U+FFFD.
        { L"\xD83D", { 0xEF, 0xBF, 0xBD } },
        { L"\xDE00" L"a", { 0xEF, 0xBF, 0xBD, 0x61 } },
        { L"\xD83D" L"a", { 0xEF, 0xBF, 0xBD, 0x61 } },
        { L"\xDE00\xD83D", { 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD } },
        { L"\xD83D\xD83D\xDE00", { 0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80 } },
        { std::wstring(L"a\0b", 3), { 0x61, 0x00, 0x62 } },
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(c.bytes, Utf8(c.text));
}

TEST(ByteBuffer, StartsAt256AndGrowsByHalfOrToTheNeed)
{
    htmlayout::byte_buffer buffer;
    EXPECT_EQ(256u, buffer.capacity());
    EXPECT_EQ(0u, buffer.length());
    for (int i = 0; i < 256; ++i)
        buffer.push(static_cast<unsigned char>(i));
    EXPECT_EQ(256u, buffer.capacity());
    const unsigned char* data = buffer.data();   // full: the terminating 0 needs room
    // 256 bytes fill the 256-byte block, so data() grows it by half: 256 + 128 = 384.
    EXPECT_EQ(384u, buffer.capacity());
    EXPECT_EQ(255, data[255]);
    EXPECT_EQ(0, data[256]);
    // Growing by half would give 576, which is short of 256 used + 1000 asked, so the capacity
    // becomes exactly the need, 1256.
    buffer.reserve(1000);
    EXPECT_EQ(1256u, buffer.capacity());
    EXPECT_EQ(256u, buffer.length());
    // 256 + 10 = 266 already fits, so a smaller request leaves the capacity as it is.
    buffer.reserve(10);
    EXPECT_EQ(1256u, buffer.capacity());
}

TEST(SharedWstring, SharesOneBlockAndEmptiesOnNullOrZero)
{
    // A null pointer with a nonzero length and a real pointer with length zero both give an empty
    // string whose c_str() is still "".
    htmlayout::shared_wstring empty(nullptr, 3), zero(L"abc", 0);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(zero.empty());
    EXPECT_STREQ(L"", empty.c_str());
    htmlayout::shared_wstring a(L"abc", 2);
    EXPECT_STREQ(L"ab", a.c_str());
    {
        // The copy shares the block, so the count rises to 2 and both pointers are equal; leaving
        // the scope brings it back to 1.
        htmlayout::shared_wstring b(a);
        EXPECT_EQ(2, a.use_count());
        EXPECT_EQ(a.c_str(), b.c_str());
    }
    EXPECT_EQ(1, a.use_count());
    a = *&a;   // self-assignment
    EXPECT_EQ(1, a.use_count());
    EXPECT_EQ(L"ab", a.str());
}

TEST(TextConverters, ShortTextsStayInline)
{
    // Seven characters stay inline, 23 go to the heap, and 14 is still inline.
    htmlayout::to_wide shortWide("product", 7);
    EXPECT_STREQ(L"product", shortWide.c_str());
    EXPECT_TRUE(shortWide.uses_inline_buffer());
    htmlayout::to_wide longWide(std::string("removal-tool-dialog.htm"));
    EXPECT_STREQ(L"removal-tool-dialog.htm", longWide.c_str());
    EXPECT_FALSE(longWide.uses_inline_buffer());
    htmlayout::to_wide boundary("12345678901234", 14);
    EXPECT_TRUE(boundary.uses_inline_buffer());
    htmlayout::to_wide empty("", 0);
    EXPECT_STREQ(L"", empty.c_str());

    htmlayout::to_narrow shortNarrow(L"#state");
    EXPECT_STREQ("#state", shortNarrow.c_str());
    EXPECT_TRUE(shortNarrow.uses_inline_buffer());
    htmlayout::to_narrow longNarrow(L".bottom-buttons-container");
    EXPECT_STREQ(".bottom-buttons-container", longNarrow.c_str());
    EXPECT_EQ(25u, longNarrow.length());
}

} // namespace
