#pragma once

#include <windows.h>

#include <cstdint>

namespace HtmlKit {

// A colour with straight (not premultiplied) alpha; alpha 0 is "nothing to draw".
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    static Rgba Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Rgba{r, g, b, 255}; }
    bool Visible() const { return a != 0; }
    COLORREF ToColorRef() const { return RGB(r, g, b); }
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

}  // namespace HtmlKit
