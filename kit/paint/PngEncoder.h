#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace HtmlKit {

// 32-bit top-down pixels (B, G, R, X per pixel) as GDI paints them into a DIB section.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // 0x00RRGGBB

    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

// PNG bytes of the pixels; empty on failure. Without keepAlpha the picture is opaque,
// with it the top byte of each pixel is its alpha.
std::vector<unsigned char> EncodePng(const PixelBuffer& picture, bool keepAlpha = false);

// Writes the PNG to a file; false on failure.
bool SavePng(const PixelBuffer& picture, const std::wstring& path);

}  // namespace HtmlKit
