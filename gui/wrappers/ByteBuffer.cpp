/*
 * Holds bytes in a malloc'd block that starts at 256 bytes and grows by half again when full, and
 * encodes UTF-16 into it as UTF-8. to_utf8 joins each valid surrogate pair into one code point and
 * replaces any lone surrogate with U+FFFD before encoding. data() appends a terminating 0 that is
 * not counted in the length.
 */
#include "gui/wrappers/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace htmlayout {

byte_buffer::byte_buffer()
    : m_data(static_cast<unsigned char*>(std::malloc(256)))
    , m_capacity(256)
    , m_length(0)
{
    if (!m_data)
        throw std::bad_alloc();
}

byte_buffer::~byte_buffer()
{
    std::free(m_data);
}

void byte_buffer::grow(unsigned needed)
{
    if (needed <= m_capacity)
        return;
    // Grows by half, or straight to the amount needed: 256 becomes 384, but a need of 1000 gives
    // 1000.
    unsigned next = m_capacity * 3 / 2;
    if (next < needed)
        next = needed;
    unsigned char* data = static_cast<unsigned char*>(std::malloc(next));
    if (!data)
        throw std::bad_alloc();
    // Only the counted bytes are copied, so bytes written through reserve and not yet counted are
    // not carried over.
    std::memcpy(data, m_data, m_length);
    std::free(m_data);
    m_data = data;
    m_capacity = next;
}

unsigned char* byte_buffer::reserve(unsigned n)
{
    grow(m_length + n);
    return m_data + m_length;
}

void byte_buffer::push(unsigned char byte)
{
    grow(m_length + 1);
    m_data[m_length++] = byte;
}

const unsigned char* byte_buffer::data()
{
    // The 0 sits just past the length, so a later push overwrites it.
    grow(m_length + 1);
    m_data[m_length] = 0;
    return m_data;
}

namespace {

bool IsHighSurrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void PushCodePoint(unsigned point, byte_buffer& buffer)
{
    // Encodes with 1 to 4 bytes. For example, U+00E9 gives 0xC3 then 0xA9.
    if (point < 0x80) {
        buffer.push(static_cast<unsigned char>(point));
    } else if (point < 0x800) {
        buffer.push(static_cast<unsigned char>(0xC0 | (point >> 6)));
        buffer.push(static_cast<unsigned char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        buffer.push(static_cast<unsigned char>(0xE0 | (point >> 12)));
        buffer.push(static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F)));
        buffer.push(static_cast<unsigned char>(0x80 | (point & 0x3F)));
    } else {
        buffer.push(static_cast<unsigned char>(0xF0 | (point >> 18)));
        buffer.push(static_cast<unsigned char>(0x80 | ((point >> 12) & 0x3F)));
        buffer.push(static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F)));
        buffer.push(static_cast<unsigned char>(0x80 | (point & 0x3F)));
    }
}

} // namespace

void to_utf8(const wchar_t* characters, std::size_t count, byte_buffer& buffer)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Each unit is read as 16 bits, whatever the width of wchar_t.
        const unsigned unit = static_cast<unsigned>(static_cast<unsigned short>(characters[i]));
        if (IsHighSurrogate(unit) && i + 1 < count) {
            const unsigned next = static_cast<unsigned>(static_cast<unsigned short>(characters[i + 1]));
            if (IsLowSurrogate(next)) {
                // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200, which
                // is 0x1F600.
                PushCodePoint(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), buffer);
                ++i;
                continue;
            }
        }
        // A surrogate without its other half is no character: U+FFFD stands for it.
        PushCodePoint(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? 0xFFFD : unit, buffer);
    }
}

} // namespace htmlayout
