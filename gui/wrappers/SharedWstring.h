#pragma once

// htmlayout::shared_wstring: a reference-counted wide text in one heap block
// {count, length, characters, 0}. The count is not atomic: one thread only.

#include <cstddef>
#include <cstdint>
#include <string>

namespace htmlayout {

class shared_wstring {
public:
    shared_wstring() = default;
    shared_wstring(const wchar_t* characters, std::size_t count);
    shared_wstring(const shared_wstring& other);
    shared_wstring& operator=(const shared_wstring& other);
    ~shared_wstring();

    const wchar_t* c_str() const;
    std::size_t length() const;
    bool empty() const { return length() == 0; }
    std::wstring str() const { return std::wstring(c_str(), length()); }
    std::int32_t use_count() const;   // 0 for the empty text

    // The kit's text receiver: replaces the string's block by one made of the characters.
    static void __stdcall receiver(const wchar_t* characters, unsigned count, void* string);

private:
    struct block {
        std::int32_t references;
        std::uint32_t length;
        wchar_t characters[1];
    };
    void reset();

    block* m_block = nullptr;
};

} // namespace htmlayout
