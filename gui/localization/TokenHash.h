#pragma once

// The key of a token in the translation tables: a 32-bit seed starting at 0, for each
// UTF-16 code unit c in order seed ^= c + 0x9e3779b9 + (seed << 6) + (seed >> 2),
// all modulo 2^32 (the same in the 32-bit and the 64-bit build).

#include <cstdint>
#include <string>

namespace GuiFramework {

std::uint32_t TokenHash(const std::wstring& token);

} // namespace GuiFramework
