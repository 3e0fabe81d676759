/*
 * Reads the family name from TrueType/OpenType bytes. It checks the format tag, walks the 16-byte
 * table directory records to the name table, and scans its 12-byte records for name id 1. Every
 * read is preceded by a Reader bounds check, and any malformed structure yields an empty name.
 */
#include "kit/paint/FontFile.h"

#include <cstdint>

namespace HtmlKit {

namespace {

class Reader {
public:
    Reader(const void* data, std::size_t size)
        : m_data(static_cast<const unsigned char*>(data))
        , m_size(size)
    {
    }
    // Has compares count against size - offset rather than computing offset + count, so the sum
    // cannot overflow. For example, size 10, offset 8, count 3 gives 3 <= 2, which is false. U16
    // and U32 read big-endian and check nothing themselves, so each read needs a Has check first.
    bool Has(std::size_t offset, std::size_t count) const { return offset <= m_size && count <= m_size - offset; }
    std::uint16_t U16(std::size_t o) const { return static_cast<std::uint16_t>(m_data[o] << 8 | m_data[o + 1]); }
    std::uint32_t U32(std::size_t o) const
    {
        return static_cast<std::uint32_t>(U16(o)) << 16 | U16(o + 2);
    }
    const unsigned char* At(std::size_t o) const { return m_data + o; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
};

}  // namespace

std::wstring FontFileFamilyName(const void* data, std::size_t size)
{
    if (!data)
        return std::wstring();
    Reader r(data, size);
    if (!r.Has(0, 12))
        return std::wstring();
    // Only the version tags listed here are accepted; any other start means the bytes are not such
    // a font.
    const std::uint32_t version = r.U32(0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */)
        return std::wstring();
    const std::uint16_t tables = r.U16(4);
    std::size_t nameOffset = 0;
    std::size_t nameLength = 0;
    for (std::uint16_t i = 0; i < tables; ++i) {
        // Table records follow the 12-byte header at 16 bytes each: tag, checksum, offset, length.
        const std::size_t rec = 12 + std::size_t(i) * 16;
        if (!r.Has(rec, 16))
            return std::wstring();
        if (r.U32(rec) == 0x6E616D65 /* name */) {
            nameOffset = r.U32(rec + 8);
            nameLength = r.U32(rec + 12);
            break;
        }
    }
    // A missing name table leaves nameLength at 0 and fails here. Six bytes cover the name table
    // header, which holds format, count and string offset.
    if (nameLength < 6 || !r.Has(nameOffset, nameLength))
        return std::wstring();
    const std::uint16_t count = r.U16(nameOffset + 2);
    const std::size_t strings = nameOffset + r.U16(nameOffset + 4);
    std::wstring macName;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t rec = nameOffset + 6 + std::size_t(i) * 12;
        // Scanning stops at the end of the name table as well as at the end of the data.
        if (!r.Has(rec, 12) || rec + 12 > nameOffset + nameLength)
            break;
        const std::uint16_t platform = r.U16(rec);
        const std::uint16_t nameId = r.U16(rec + 6);
        const std::uint16_t length = r.U16(rec + 8);
        const std::size_t offset = strings + r.U16(rec + 10);
        if (nameId != 1 || !r.Has(offset, length))
            continue;
        // Platforms 3 and 0 are read as big-endian UTF-16, dropping an odd trailing byte, and the
        // first non-empty one is returned at once. A platform 1 record is read one byte per
        // character and kept only as the fallback from the first such record.
        if (platform == 3 || platform == 0) {
            std::wstring name;
            for (std::size_t k = 0; k + 1 < length; k += 2)
                name.push_back(static_cast<wchar_t>(r.U16(offset + k)));
            if (!name.empty())
                return name;
        } else if (platform == 1 && macName.empty()) {
            for (std::size_t k = 0; k < length; ++k)
                macName.push_back(static_cast<wchar_t>(*r.At(offset + k)));
        }
    }
    return macName;
}

}  // namespace HtmlKit
