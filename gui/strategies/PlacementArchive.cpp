/*
 * Encodes a PlacementRecord as the fixed 63-byte archive laid out in the header and decodes it
 * back after checking the header fields. Writer fills a zeroed byte array from offset 0 in
 * little-endian order. The file functions only wrap EncodePlacement and DecodePlacement: one
 * binary write, or one read of exactly PlacementArchiveSize bytes.
 */
#include "gui/strategies/PlacementArchive.h"

#include <cstring>
#include <fstream>

namespace GuiFramework {

namespace {

const char Signature[] = "serialization::archive";
const std::uint32_t SignatureLength = 22;
const std::uint16_t LibraryVersion = 11;
const std::uint8_t PrimitiveSizes[4] = {4, 4, 4, 8};

// The offsets follow from the field sizes: 4 + 22 = 26 for the version, +2 = 28 for the sizes, +4
// = 32 for the check, +4 +5 +5 = 46 for the rectangle, and +16 = 62 for the flag.
const std::size_t VersionAt = 26;
const std::size_t SizesAt = 28;
const std::size_t ByteOrderAt = 32;
const std::size_t RectAt = 46;
const std::size_t MaximizedAt = 62;

class Writer {
public:
    explicit Writer(PlacementArchiveBytes& bytes) : m_bytes(bytes) {}
    // Writes the low size bytes of value, lowest first; Put(0x0102, 2) stores 02 then 01.
    void Put(std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            m_bytes[m_at++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void PutBytes(const void* data, std::size_t size)
    {
        std::memcpy(&m_bytes[m_at], data, size);
        m_at += size;
    }

private:
    PlacementArchiveBytes& m_bytes;
    std::size_t m_at = 0;
};

std::uint32_t Read32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

PlacementArchiveBytes EncodePlacement(const PlacementRecord& record)
{
    PlacementArchiveBytes bytes = {};
    Writer out(bytes);
    out.Put(SignatureLength, 4);
    out.PutBytes(Signature, SignatureLength);
    out.Put(LibraryVersion, 2);
    out.PutBytes(PrimitiveSizes, sizeof(PrimitiveSizes));
    out.Put(1, 4);   // byte-order check
    // One tracking byte and one version word each for Placement and for RECT, ten bytes in all.
    for (int klass = 0; klass < 2; ++klass) {
        out.Put(0, 1);   // not tracked
        out.Put(0, 4);   // class version
    }
    // Signed coordinates are written as their two's-complement words: a left of -5 becomes FB FF
    // FF FF, and Read32 with the LONG cast gives -5 back.
    out.Put(static_cast<std::uint32_t>(record.rect.left), 4);
    out.Put(static_cast<std::uint32_t>(record.rect.top), 4);
    out.Put(static_cast<std::uint32_t>(record.rect.right), 4);
    out.Put(static_cast<std::uint32_t>(record.rect.bottom), 4);
    out.Put(record.maximized ? 1 : 0, 1);
    return bytes;
}

bool DecodePlacement(const std::uint8_t* bytes, std::size_t count, PlacementRecord& record)
{
    if (!bytes || count < PlacementArchiveSize)
        return false;
    if (Read32(bytes) != SignatureLength || std::memcmp(bytes + 4, Signature, SignatureLength) != 0)
        return false;
    const unsigned version = bytes[VersionAt] | static_cast<unsigned>(bytes[VersionAt + 1]) << 8;
    // Older archives pass this check: version 10 is accepted and 12 is refused.
    if (version > LibraryVersion)
        return false;
    if (std::memcmp(bytes + SizesAt, PrimitiveSizes, sizeof(PrimitiveSizes)) != 0 || Read32(bytes + ByteOrderAt) != 1)
        return false;
    // The tracking and class-version bytes at 36 to 45 are not checked. The record is assigned
    // only after every check has passed.
    PlacementRecord read;
    read.rect.left = static_cast<LONG>(Read32(bytes + RectAt));
    read.rect.top = static_cast<LONG>(Read32(bytes + RectAt + 4));
    read.rect.right = static_cast<LONG>(Read32(bytes + RectAt + 8));
    read.rect.bottom = static_cast<LONG>(Read32(bytes + RectAt + 12));
    read.maximized = bytes[MaximizedAt] != 0;
    record = read;
    return true;
}

bool WritePlacementArchive(const std::filesystem::path& path, const PlacementRecord& record)
{
    const PlacementArchiveBytes bytes = EncodePlacement(record);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

bool ReadPlacementArchive(const std::filesystem::path& path, PlacementRecord& record)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::uint8_t bytes[PlacementArchiveSize] = {};
    // Only the first 63 bytes are read. A longer file is decoded from those bytes, and a shorter
    // one fails the count check.
    file.read(reinterpret_cast<char*>(bytes), sizeof(bytes));
    if (static_cast<std::size_t>(file.gcount()) != sizeof(bytes))
        return false;
    return DecodePlacement(bytes, sizeof(bytes), record);
}

} // namespace GuiFramework
