// The 63-byte window placement file, written and read by our own reader and writer.

#include "gui/strategies/PlacementArchive.h"

#include "TempFolder.h"
#include "TestName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace GuiFramework;

namespace {

// Fields not set here keep PlacementRecord's defaults. The refusal tests rely on a default record
// reading 0 and not maximised.
PlacementRecord Record(LONG left, LONG top, LONG right, LONG bottom, bool maximized)
{
    PlacementRecord record;
    record.rect = RECT{left, top, right, bottom};
    record.maximized = maximized;
    return record;
}

// The encoder's output for 100,50,740,530, not maximised, must match this fixed 63-byte image byte
// for byte. The decoder must then read the same image back.
TEST(PlacementArchive, TheExampleRecordIsExactlyTheseBytes)
{
    const std::vector<std::uint8_t> expected = {
        0x16, 0x00, 0x00, 0x00, 0x73, 0x65, 0x72, 0x69, 0x61, 0x6c, 0x69, 0x7a, 0x61, 0x74, 0x69, 0x6f, 0x6e, 0x3a, 0x3a,
        0x61, 0x72, 0x63, 0x68, 0x69, 0x76, 0x65, 0x0b, 0x00, 0x04, 0x04, 0x04, 0x08, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00, 0xe4, 0x02, 0x00,
        0x00, 0x12, 0x02, 0x00, 0x00, 0x00};
    // Guards the table itself, so a mistyped table fails here rather than as a confusing mismatch.
    ASSERT_EQ(63u, expected.size());
    const PlacementArchiveBytes bytes = EncodePlacement(Record(100, 50, 740, 530, false));
    EXPECT_EQ(expected, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));

    PlacementRecord read;
    ASSERT_TRUE(DecodePlacement(expected.data(), expected.size(), read));
    EXPECT_EQ(100, read.rect.left);
    EXPECT_EQ(50, read.rect.top);
    EXPECT_EQ(740, read.rect.right);
    EXPECT_EQ(530, read.rect.bottom);
    EXPECT_FALSE(read.maximized);
}

// Through real files: extreme and negative coordinates must survive. Bytes equal to 0x0A would be
// changed by a text-mode stream's newline translation, so the reader and writer must use binary
// mode.
TEST(PlacementArchive, FilesRoundTripNegativeValuesAndNewlineBytes)
{
    Fixtures::TempFolder folder(Fixtures::TestName());
    const PlacementRecord cases[] = {
        Record(-1920, -200, -1280, 280, true),
        Record(0x0A, 0x1A, 0x0A0A, 0x1A1A1A, false),   // bytes a text stream would change
        Record(0x7FFFFFFF, -0x7FFFFFFF - 1, 0, 1, true),
    };
    for (const PlacementRecord& c : cases) {
        // The same file is written in every case, so each write must replace the earlier content
        // completely.
        const std::wstring file = folder / L"placement.dat";
        ASSERT_TRUE(WritePlacementArchive(file, c));
        EXPECT_EQ(63u, std::filesystem::file_size(file));
        PlacementRecord read;
        ASSERT_TRUE(ReadPlacementArchive(file, read));
        EXPECT_EQ(c.rect.left, read.rect.left);
        EXPECT_EQ(c.rect.top, read.rect.top);
        EXPECT_EQ(c.rect.right, read.rect.right);
        EXPECT_EQ(c.rect.bottom, read.rect.bottom);
        EXPECT_EQ(c.maximized, read.maximized);
    }
}

// Each case copies a good image, sets one byte at an offset, and may shorten the length passed.
// Decoding must fail and leave the record at its defaults. The labels name the field that was
// changed.
TEST(PlacementArchive, AnythingElseIsRefusedAndLeavesTheRecordAlone)
{
    const PlacementArchiveBytes good = EncodePlacement(Record(100, 50, 740, 530, true));
    struct Case {
        const char* what;
        std::size_t length;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"header only", 36, 0, 0x16},
        {"one byte short", 62, 0, 0x16},
        {"signature length", 63, 0, 0x15},
        {"signature", 63, 4, 'S'},
        {"library version 12", 63, 26, 12},
        {"library version above 255", 63, 27, 1},
        {"size of int", 63, 28, 8},
        {"size of double", 63, 31, 4},
        {"byte order", 63, 32, 0},
    };
    for (const Case& c : cases) {
        PlacementArchiveBytes bytes = good;
        bytes[c.at] = c.value;
        PlacementRecord read;
        EXPECT_FALSE(DecodePlacement(bytes.data(), c.length, read)) << c.what;
        EXPECT_EQ(0, read.rect.left) << c.what;
        EXPECT_EQ(0, read.rect.bottom) << c.what;
        EXPECT_FALSE(read.maximized) << c.what;
    }
    // Older library versions read the same layout.
    PlacementArchiveBytes older = good;
    // A version byte of 10, lower than the 12 refused above, is still accepted and decodes the
    // maximised mark.
    older[26] = 10;
    PlacementRecord read;
    EXPECT_TRUE(DecodePlacement(older.data(), older.size(), read));
    EXPECT_TRUE(read.maximized);
    // Null data is refused even though the length given is a full 63.
    EXPECT_FALSE(DecodePlacement(nullptr, 63, read));
}

// A missing file and a 36-byte file both return false and leave the record untouched. Writing
// fails quietly when a folder holds the file's name.
TEST(PlacementArchive, AMissingOrShortFileReadsAsNothing)
{
    Fixtures::TempFolder folder(Fixtures::TestName());
    PlacementRecord read;
    EXPECT_FALSE(ReadPlacementArchive(folder / L"missing.dat", read));
    const PlacementArchiveBytes bytes = EncodePlacement(Record(1, 2, 3, 4, true));
    ASSERT_TRUE(folder.AddFile(L"short.dat", std::string(bytes.begin(), bytes.begin() + 36)));
    EXPECT_FALSE(ReadPlacementArchive(folder / L"short.dat", read));
    EXPECT_EQ(0, read.rect.left);
    EXPECT_FALSE(read.maximized);
    // A folder in the file's place cannot be written.
    ASSERT_TRUE(folder.AddFolder(L"taken.dat"));
    EXPECT_FALSE(WritePlacementArchive(folder / L"taken.dat", Record(1, 2, 3, 4, true)));
}

} // namespace
