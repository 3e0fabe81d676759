/*
 * Implements the shared text: one malloc'd block holds the count, the length and the characters
 * with a closing 0. Copies share the block, and reset frees it when the last owner lets go.
 */
#include "gui/wrappers/SharedWstring.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace htmlayout {

shared_wstring::shared_wstring(const wchar_t* characters, std::size_t count)
{
    if (!characters || count == 0)
        return;
    void* memory = std::malloc(count * 2 + 12);
    if (!memory)
        throw std::bad_alloc();
    m_block = static_cast<block*>(memory);
    m_block->references = 1;
    m_block->length = static_cast<std::uint32_t>(count);
    std::memcpy(m_block->characters, characters, count * sizeof(wchar_t));
    m_block->characters[count] = 0;
}

shared_wstring::shared_wstring(const shared_wstring& other)
    : m_block(other.m_block)
{
    if (m_block)
        ++m_block->references;
}

shared_wstring& shared_wstring::operator=(const shared_wstring& other)
{
    block* taken = other.m_block;   // read first: other may be this string
    // Counting up before reset keeps self-assignment alive: a count of 1 rises to 2, and reset
    // brings it back to 1.
    if (taken)
        ++taken->references;
    reset();
    m_block = taken;
    return *this;
}

shared_wstring::~shared_wstring()
{
    reset();
}

void shared_wstring::reset()
{
    if (m_block && --m_block->references == 0)
        std::free(m_block);
    m_block = nullptr;
}

const wchar_t* shared_wstring::c_str() const
{
    return m_block ? m_block->characters : L"";
}

std::size_t shared_wstring::length() const
{
    return m_block ? m_block->length : 0;
}

std::int32_t shared_wstring::use_count() const
{
    return m_block ? m_block->references : 0;
}

// The new block starts at 1, the assignment makes it 2, and the temporary's end makes it 1 again,
// while the old block loses one owner.
void __stdcall shared_wstring::receiver(const wchar_t* characters, unsigned count, void* string)
{
    *static_cast<shared_wstring*>(string) = shared_wstring(characters, count);
}

} // namespace htmlayout
