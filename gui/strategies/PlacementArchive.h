#pragma once

// The window placement file: 63 bytes, the layout of a binary archive holding a class
// Placement { RECT rect; bool maximized; } with RECT as a class of its own:
//   0  u32 22, "serialization::archive" (22 bytes), u16 library version 11,
//   28 sizes of int, long, float, double (4, 4, 4, 8), 32 i32 byte-order check 1,
//   36 u8 tracking + u32 version of Placement, 41 the same of RECT (all 0),
//   46 left, top, right, bottom (i32 each), 62 u8 maximized.
// Little-endian. A reader accepts library versions up to 11 and nothing shorter.

#include <windows.h>

#include <array>
#include <cstdint>
#include <filesystem>

namespace GuiFramework {

struct PlacementRecord {
    RECT rect{0, 0, 0, 0};
    bool maximized = false;
};

const std::size_t PlacementArchiveSize = 63;
typedef std::array<std::uint8_t, PlacementArchiveSize> PlacementArchiveBytes;

PlacementArchiveBytes EncodePlacement(const PlacementRecord& record);
// False (and the record untouched) for bytes that are not such an archive.
bool DecodePlacement(const std::uint8_t* bytes, std::size_t count, PlacementRecord& record);

// Writes the file (truncating it); false when it cannot be written.
bool WritePlacementArchive(const std::filesystem::path& path, const PlacementRecord& record);
// Reads the file; false (and the record untouched) when it is missing, short or not such an archive.
bool ReadPlacementArchive(const std::filesystem::path& path, PlacementRecord& record);

} // namespace GuiFramework
