#pragma once

// htmlayout::byte_buffer: a growable run of bytes, and the UTF-16 to UTF-8 encoder.

#include <boost/noncopyable.hpp>

#include <cstddef>

namespace htmlayout {

class byte_buffer : boost::noncopyable {
public:
    byte_buffer();
    ~byte_buffer();

    // Makes room for n more bytes and returns the end of the data (the length stays).
    unsigned char* reserve(unsigned n);
    void push(unsigned char byte);
    // The data with a 0 byte after the last one.
    const unsigned char* data();
    unsigned length() const { return m_length; }
    unsigned capacity() const { return m_capacity; }

private:
    void grow(unsigned needed);

    unsigned char* m_data;
    unsigned m_capacity;
    unsigned m_length;
};

// Appends the UTF-8 form of count UTF-16 code units: a surrogate pair as one four-byte
// sequence, a surrogate without its other half as U+FFFD.
void to_utf8(const wchar_t* characters, std::size_t count, byte_buffer& buffer);

} // namespace htmlayout
