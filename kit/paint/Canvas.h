#pragma once

#include "kit/paint/Rgba.h"

#include <windows.h>

#include <string>

namespace HtmlKit {

class Image;
struct LoadedFont;

// The four sides of a box's border, in CSS order: top, right, bottom, left.
struct BorderSides {
    int width[4] = {0, 0, 0, 0};
    Rgba color[4];
    int radius = 0;

    bool Any() const;
};

enum class ImageRepeat { None, X, Y, Both };

// Drawing on a device context: GDI for plain rectangles and text, GDI+ for anti-aliased
// rounded shapes, alpha fills and images. Clips nest and are undone in reverse order.
class Canvas {
public:
    explicit Canvas(HDC dc);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }

    void FillBox(const RECT& box, Rgba color, int radius = 0);
    void DrawBorder(const RECT& borderBox, const BorderSides& sides);
    // Draws the part of image (taken from (srcX, srcY), as large as the area allows) with its
    // top-left corner at (x, y), repeated as asked, clipped to area.
    void DrawImage(const Image& image, const RECT& area, int x, int y, ImageRepeat repeat);
    // Text with its top at y, clipped to the current clip.
    void DrawText(const LoadedFont& font, Rgba color, int x, int y, const std::wstring& text);

    // Narrows drawing to box (intersected with the clip before it).
    void PushClip(const RECT& box);
    void PopClip();

private:
    HDC m_dc;
    int m_depth = 0;
};

}  // namespace HtmlKit
