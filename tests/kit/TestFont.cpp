/*
 * Builds a complete TrueType font in memory, byte by byte, for the tests. Bytes appends big-endian
 * values to a growing buffer. MakeBoxFont fills one Bytes per table, keyed by tag in a map, and
 * then writes the table directory. It appends each table padded to four bytes, and finally patches
 * the head table's checkSumAdjustment, which can only be computed once the directory and every
 * table are in place.
 */
#include "TestFont.h"

#include <cstdint>
#include <map>
#include <string>

namespace KitTest {

namespace {

class Bytes {
public:
    // All font values are big-endian, so U16 and U32 write the high byte first. I16 writes the
    // two's complement, for example -200 as 0xFF38.
    void U8(unsigned v) { data.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v)
    {
        U8(v >> 8 & 0xFF);
        U8(v & 0xFF);
    }
    void I16(int v) { U16(static_cast<unsigned>(v) & 0xFFFF); }
    void U32(std::uint32_t v)
    {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    void Tag(const char* t)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<unsigned char>(t[i]));
    }
    std::vector<unsigned char> data;
};

// Sums the range as big-endian 32-bit words, wrapping modulo 2^32. A short last word is padded
// with zeros, so 6 bytes sum as bytes 0-3 plus bytes 4, 5, 0, 0.
std::uint32_t CheckSum(const std::vector<unsigned char>& d, std::size_t from, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < length ? d[from + i + k] : 0);
        sum += word;
    }
    return sum;
}

}  // namespace

std::vector<unsigned char> MakeBoxFont(const std::wstring& family)
{
    // std::map keeps the tags in byte order, so the directory lists the tables sorted as the
    // format requires. "OS/2" comes first because capitals sort before lower case.
    std::map<std::string, Bytes> t;

    Bytes& os2 = t["OS/2"];
    os2.U16(1);
    os2.I16(600);
    os2.U16(400);
    os2.U16(5);
    os2.U16(0);
    os2.Zeros(20);
    os2.I16(0);
    os2.Zeros(10);
    os2.U32(1);
    os2.Zeros(12);
    os2.Tag("TEST");
    os2.U16(0x40);
    os2.U16(0x20);
    os2.U16(0x7E);
    // The typographic and Windows ascent and descent put 800 units above the baseline and 200
    // below, at 1000 units per em.
    os2.I16(800);
    os2.I16(-200);
    os2.I16(0);
    os2.U16(800);
    os2.U16(200);
    os2.U32(1);
    os2.U32(0);

    Bytes& cmap = t["cmap"];
    cmap.U16(0);
    cmap.U16(1);
    cmap.U16(3);
    cmap.U16(1);
    cmap.U32(12);
    // The second segment below covers 94 characters, 0x21 to 0x7E, one glyph array entry each.
    const unsigned glyphIds = 0x7E - 0x21 + 1;
    cmap.U16(4);
    // The subtable length is 16 bytes of header fields and padding, four arrays of three segments,
    // and 94 glyph ids: 16 + 24 + 188 = 228.
    cmap.U16(16 + 3 * 8 + glyphIds * 2);
    cmap.U16(0);
    cmap.U16(6);
    cmap.U16(4);
    cmap.U16(1);
    cmap.U16(2);
    cmap.U16(0x20), cmap.U16(0x7E), cmap.U16(0xFFFF);
    cmap.U16(0);
    cmap.U16(0x20), cmap.U16(0x21), cmap.U16(0xFFFF);
    // The first segment maps 0x20 to glyph 1 by its delta: (0x20 + 1 - 0x20) mod 65536 = 1. The
    // second segment's range offset of 4 skips from its own entry past the last segment's entry to
    // the glyph array, where every entry is glyph 2. The 0xFFFF segment is the closing segment
    // that format 4 requires.
    cmap.U16((1 - 0x20) & 0xFFFF), cmap.U16(0), cmap.U16(1);
    cmap.U16(0), cmap.U16(4), cmap.U16(0);
    for (unsigned i = 0; i < glyphIds; ++i)
        cmap.U16(2);

    Bytes& glyf = t["glyf"];
    // Glyph 2 is one contour of four on-curve points with 16-bit deltas (flag 0x01). The x deltas
    // give 50, 50, 550, 550 and the y deltas give 0, 700, 700, 0: a 500 x 700 box starting 50
    // units in.
    glyf.I16(1);
    glyf.I16(50), glyf.I16(0), glyf.I16(550), glyf.I16(700);
    glyf.U16(3);
    glyf.U16(0);
    for (int i = 0; i < 4; ++i)
        glyf.U8(0x01);
    glyf.I16(50), glyf.I16(0), glyf.I16(500), glyf.I16(0);
    glyf.I16(0), glyf.I16(700), glyf.I16(0), glyf.I16(-700);

    Bytes& head = t["head"];
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0);
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);
    head.U16(1000);
    head.Zeros(16);
    head.I16(50), head.I16(0), head.I16(550), head.I16(700);
    head.U16(0);
    head.U16(8);
    head.I16(2);
    // The index-to-loca format is 0, the short form, so the loca table stores each offset halved.
    head.I16(0);
    head.I16(0);

    Bytes& hhea = t["hhea"];
    hhea.U32(0x00010000);
    hhea.I16(800), hhea.I16(-200), hhea.I16(0);
    hhea.U16(600);
    hhea.I16(0), hhea.I16(0), hhea.I16(550);
    hhea.I16(1), hhea.I16(0), hhea.I16(0);
    hhea.Zeros(8);
    hhea.I16(0);
    // numberOfHMetrics is 3, so each of the three glyphs has its own 600-unit advance in hmtx.
    hhea.U16(3);

    Bytes& hmtx = t["hmtx"];
    hmtx.U16(600), hmtx.I16(0);
    hmtx.U16(600), hmtx.I16(0);
    hmtx.U16(600), hmtx.I16(50);

    Bytes& loca = t["loca"];
    // Glyphs 0 and 1 are empty (offsets 0 to 0). Glyph 2 runs to the end of glyf, 34 bytes, stored
    // halved as 17.
    loca.U16(0), loca.U16(0), loca.U16(0), loca.U16(static_cast<unsigned>(glyf.data.size() / 2));

    Bytes& maxp = t["maxp"];
    maxp.U32(0x00010000);
    maxp.U16(3);
    maxp.U16(4);
    maxp.U16(1);
    maxp.U16(0), maxp.U16(0);
    maxp.U16(2);
    maxp.Zeros(18);

    Bytes& name = t["name"];
    // The PostScript name (id 6) is the family with its spaces removed, for example SomeFamily.
    const std::wstring postscript = [&] {
        std::wstring s;
        for (wchar_t c : family)
            if (c != L' ')
                s += c;
        return s;
    }();
    const std::pair<unsigned, std::wstring> names[] = {
        {1, family}, {2, L"Regular"}, {4, family}, {6, postscript}};
    name.U16(0);
    name.U16(4);
    // String data starts after the 6-byte header and four 12-byte records, at 54. Each string is
    // UTF-16 big-endian with its offset counted from there, so "Some Family" takes bytes 0-21 and
    // "Regular" starts at 22.
    name.U16(6 + 4 * 12);
    unsigned offset = 0;
    for (const auto& n : names) {
        name.U16(3), name.U16(1), name.U16(0x409), name.U16(n.first);
        name.U16(static_cast<unsigned>(n.second.size() * 2));
        name.U16(offset);
        offset += static_cast<unsigned>(n.second.size() * 2);
    }
    for (const auto& n : names)
        for (wchar_t c : n.second)
            name.U16(c);

    Bytes& post = t["post"];
    post.U32(0x00030000);
    post.U32(0);
    post.I16(-100), post.I16(50);
    post.U32(1);
    post.Zeros(16);

    Bytes font;
    const unsigned count = static_cast<unsigned>(t.size());
    font.U32(0x00010000);
    font.U16(count);
    // For ten tables the binary-search fields are 16 x 8 = 128, log2 8 = 3, and 10 x 16 - 128 =
    // 32.
    font.U16(128);
    font.U16(3);
    font.U16(count * 16 - 128);
    // Tables start after the 12-byte header and one 16-byte record per table. Each offset adds the
    // padded sizes of the tables before it, while the length recorded for each table stays
    // unpadded.
    std::size_t at = 12 + count * 16;
    std::size_t headAt = 0;
    std::vector<unsigned char> body;
    for (auto& entry : t) {
        std::vector<unsigned char>& d = entry.second.data;
        font.Tag(entry.first.c_str());
        font.U32(CheckSum(d, 0, d.size()));
        font.U32(static_cast<std::uint32_t>(at + body.size()));
        font.U32(static_cast<std::uint32_t>(d.size()));
        if (entry.first == "head")
            headAt = at + body.size();
        body.insert(body.end(), d.begin(), d.end());
        while (body.size() % 4)
            body.push_back(0);
    }
    std::vector<unsigned char> out = font.data;
    out.insert(out.end(), body.begin(), body.end());
    // checkSumAdjustment is set so that the whole file sums to the format's fixed value. It sits 8
    // bytes into head, after the version and the revision.
    const std::uint32_t adjust = 0xB1B0AFBA - CheckSum(out, 0, out.size());
    out[headAt + 8] = static_cast<unsigned char>(adjust >> 24);
    out[headAt + 9] = static_cast<unsigned char>(adjust >> 16);
    out[headAt + 10] = static_cast<unsigned char>(adjust >> 8);
    out[headAt + 11] = static_cast<unsigned char>(adjust);
    return out;
}

}  // namespace KitTest
