/*
 * Checks the Value API. Strings with an embedded null are copied deeply and survive clearing their
 * source. Strings parse as 32-bit integers only when the whole text is a number in range. Map
 * entries replace each other by key and go along with a copied map. Every Value is initialised
 * before use and cleared afterwards.
 */
#include "kit/Kit.h"

#include <gtest/gtest.h>

using namespace HtmlKit;

namespace {

TEST(KitValue, StringsCopyDeeplyAndClearToUndefined)
{
    Value a, b;
    ValueInit(&a);
    ValueInit(&b);
    EXPECT_EQ(ValueUndefined, a.type);
    // The count of 7 includes the embedded null, so the length comes from the count and not from a
    // terminator.
    ASSERT_EQ(StatusOk, ValueSetString(&a, L"abc\0def", 7, 0));
    ASSERT_EQ(StatusOk, ValueCopy(&b, &a));
    ValueClear(&a);
    EXPECT_EQ(ValueUndefined, a.type);
    EXPECT_EQ(0u, a.payload);
    LPCWSTR text = nullptr;
    UINT count = 0;
    ASSERT_EQ(StatusOk, ValueGetString(&b, &text, &count));
    EXPECT_EQ(7u, count);
    EXPECT_EQ(std::wstring(L"abc\0def", 7), std::wstring(text, count));
    // A null text with a non-zero count is rejected.
    EXPECT_EQ(StatusInvalidParameter, ValueSetString(&b, nullptr, 3, 0));
    ValueClear(&b);
}

struct IntCase {
    const wchar_t* text;
    Status status;
    int number;
};

TEST(KitValue, StringsReadAsIntegers)
{
    const IntCase cases[] = {
        { L"11", StatusOk, 11 }, { L"-3", StatusOk, -3 }, { L"", StatusFailed, 0 }, { L"11x", StatusFailed, 0 },
        { L"99999999999", StatusFailed, 0 }, { L"2147483647", StatusOk, 2147483647 },
    };
    for (const IntCase& c : cases) {
        Value v;
        ValueInit(&v);
        ValueSetString(&v, c.text, static_cast<UINT>(wcslen(c.text)), 0);
        int number = 0;
        EXPECT_EQ(c.status, ValueGetInt(&v, &number)) << c.text;
        if (c.status == StatusOk) {
            EXPECT_EQ(c.number, number) << c.text;
        }
        ValueClear(&v);
    }
}

TEST(KitValue, MapEntriesReplaceByKeyAndCopyWithTheMap)
{
    Value map, key, entry, copy, got;
    for (Value* v : { &map, &key, &entry, &copy, &got })
        ValueInit(v);
    ValueSetString(&key, L"locale", 6, 0);
    ValueSetString(&entry, L"en", 2, 0);
    ASSERT_EQ(StatusOk, ValueSetMapEntry(&map, &key, &entry));
    ValueSetString(&entry, L"ja", 2, 0);
    // Setting the same key again replaces the entry, so the count stays 1 and the copy reads "ja".
    ASSERT_EQ(StatusOk, ValueSetMapEntry(&map, &key, &entry));
    UINT count = 0;
    ValueMapCount(&map, &count);
    EXPECT_EQ(1u, count);
    ValueCopy(&copy, &map);
    ValueClear(&map);
    ASSERT_EQ(StatusOk, ValueGetMapEntry(&copy, &key, &got));
    LPCWSTR text = nullptr;
    // A null count pointer is expected to be accepted here, and EXPECT_STREQ relies on the text
    // ending in a null.
    ValueGetString(&got, &text, nullptr);
    EXPECT_STREQ(L"ja", text);
    for (Value* v : { &map, &key, &entry, &copy, &got })
        ValueClear(v);
}

} // namespace
