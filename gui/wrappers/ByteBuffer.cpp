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
    unsigned next = m_capacity * 3 / 2;
    if (next < needed)
        next = needed;
    unsigned char* data = static_cast<unsigned char*>(std::malloc(next));
    if (!data)
        throw std::bad_alloc();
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
    grow(m_length + 1);
    m_data[m_length] = 0;
    return m_data;
}

void to_utf8(const wchar_t* characters, std::size_t count, byte_buffer& buffer)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned unit = static_cast<unsigned>(static_cast<unsigned short>(characters[i]));
        if (unit < 0x80) {
            buffer.push(static_cast<unsigned char>(unit));
        } else if (unit < 0x800) {
            buffer.push(static_cast<unsigned char>(0xC0 | (unit >> 6)));
            buffer.push(static_cast<unsigned char>(0x80 | (unit & 0x3F)));
        } else {
            buffer.push(static_cast<unsigned char>(0xE0 | (unit >> 12)));
            buffer.push(static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F)));
            buffer.push(static_cast<unsigned char>(0x80 | (unit & 0x3F)));
        }
    }
}

} // namespace htmlayout
