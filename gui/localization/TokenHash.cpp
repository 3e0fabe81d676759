/*
 * Folds each UTF-16 unit into the seed in order; every step wraps in 32-bit unsigned arithmetic.
 */
#include "gui/localization/TokenHash.h"

namespace GuiFramework {

std::uint32_t TokenHash(const std::wstring& token)
{
    std::uint32_t seed = 0;
    for (wchar_t c : token)
        seed ^= static_cast<std::uint32_t>(static_cast<std::uint16_t>(c)) + 0x9e3779b9u + (seed << 6) + (seed >> 2);
    return seed;
}

} // namespace GuiFramework
