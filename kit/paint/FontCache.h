#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace HtmlKit {

// What a text run asks for.
struct FontRequest {
    std::vector<std::wstring> families;  // CSS order; generic names allowed
    int pixelSize = 14;
    int weight = FW_NORMAL;
    bool italic = false;
};

// A realised font with the metrics layout needs. Owned by the cache.
struct LoadedFont {
    HFONT font = nullptr;
    std::wstring face;
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent
    int averageWidth = 0;
};

// Process-wide cache of fonts; page fonts added from memory are preferred by family.
namespace FontCache {

const LoadedFont& Get(const FontRequest& request);

// Forgets every font (after page fonts were added, Wine may have cached a fallback face).
void Reset();
// Changes with every Reset, so that callers may keep fonts of their own between resets.
unsigned Generation();

// The face name a family list resolves to: the first page font or installed family,
// generic names mapped, else the first name.
std::wstring ResolveFace(const std::vector<std::wstring>& families);

}  // namespace FontCache

// Text measurement on a memory DC of the calling thread.
namespace TextMetrics {

int Width(const LoadedFont& font, const wchar_t* text, int count);
inline int Width(const LoadedFont& font, const std::wstring& text)
{
    return Width(font, text.c_str(), static_cast<int>(text.size()));
}

// The longest prefix of text that fits maxWidth with "..." appended, plus the ellipsis;
// the text itself when it fits. width, when given, receives the result's width.
std::wstring FitWithEllipsis(const LoadedFont& font, const std::wstring& text, int maxWidth, int* width = nullptr);

}  // namespace TextMetrics
}  // namespace HtmlKit
