/*
 * Paints boxes, borders, images and text onto one device context, taking GDI for opaque square
 * fills and text and GDI+ where alpha, anti-aliasing or bitmaps are involved. DrawBorder either
 * strokes one rounded path or splits the border into four bands that go through FillBox. DrawImage
 * tiles inside a PushClip/PopClip pair. Clips are SaveDC/RestoreDC levels counted in a depth
 * field, which the destructor unwinds.
 */
#include "kit/paint/Canvas.h"

#include "kit/paint/FontCache.h"
#include "kit/paint/Image.h"
#include "system/UniqueHandle.h"

#include "kit/paint/GdiPlus.h"

#include <algorithm>

namespace HtmlKit {

namespace {

Gdiplus::Color ToGdiPlus(Rgba c)
{
    return Gdiplus::Color(c.a, c.r, c.g, c.b);
}

void AddRoundRect(Gdiplus::GraphicsPath& path, Gdiplus::RectF r, float radius)
{
    // The radius is capped at half the shorter side so opposite arcs never overlap, e.g. a 10x40
    // box asked for radius 8 gets 5.
    radius = std::min(radius, std::min(r.Width, r.Height) / 2);
    if (radius <= 0) {
        path.AddRectangle(r);
        return;
    }
    const float d = radius * 2;
    // Four quarter arcs run clockwise from the top-left corner; GDI+ links consecutive arcs with
    // straight lines, which form the edges.
    path.AddArc(r.X, r.Y, d, d, 180, 90);
    path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
    path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
    path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
    path.CloseFigure();
}

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

bool BorderSides::Any() const
{
    // A side counts only when it has both a width and a visible color.
    for (int i = 0; i < 4; ++i)
        if (width[i] > 0 && color[i].Visible())
            return true;
    return false;
}

Canvas::Canvas(HDC dc)
    : m_dc(dc)
{
    // Transparent mode keeps text from painting a background box, and TA_TOP with TA_NOUPDATECP
    // makes each DrawText place its text by the given top-left point.
    SetBkMode(m_dc, TRANSPARENT);
    SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

Canvas::~Canvas()
{
    // Any clips still pushed are restored so the DC leaves in the state it came in.
    while (m_depth > 0)
        PopClip();
}

void Canvas::FillBox(const RECT& box, Rgba color, int radius)
{
    if (Empty(box) || !color.Visible())
        return;
    // GDI FillRect has no alpha, so only opaque square fills take it; the rest go through GDI+.
    if (radius <= 0 && color.a == 255) {
        Common::BrushHandle brush(CreateSolidBrush(color.ToColorRef()));
        FillRect(m_dc, &box, brush.Get());
        return;
    }
    Gdiplus::Graphics g(m_dc);
    Gdiplus::SolidBrush brush(ToGdiPlus(color));
    if (radius <= 0) {
        g.FillRectangle(&brush, static_cast<INT>(box.left), static_cast<INT>(box.top),
                        static_cast<INT>(box.right - box.left), static_cast<INT>(box.bottom - box.top));
        return;
    }
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::GraphicsPath path;
    AddRoundRect(path, Gdiplus::RectF(float(box.left), float(box.top), float(box.right - box.left), float(box.bottom - box.top)),
                 float(radius));
    g.FillPath(&brush, &path);
}

void Canvas::DrawBorder(const RECT& b, const BorderSides& s)
{
    if (Empty(b) || !s.Any())
        return;
    const bool uniform = s.width[0] == s.width[1] && s.width[1] == s.width[2] && s.width[2] == s.width[3] &&
                         s.color[0] == s.color[1] && s.color[1] == s.color[2] && s.color[2] == s.color[3];
    if (s.radius > 0 && uniform) {
        Gdiplus::Graphics g(m_dc);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        const float w = float(s.width[0]);
        Gdiplus::Pen pen(ToGdiPlus(s.color[0]), w);
        Gdiplus::GraphicsPath path;
        // A pen straddles its path, so the rectangle is inset by half the width to keep the stroke
        // in the border box, and the radius shrinks by the same amount: width 4, radius 10 gives a
        // path inset by 2 with radius 8.
        AddRoundRect(path,
                     Gdiplus::RectF(b.left + w / 2, b.top + w / 2, float(b.right - b.left) - w, float(b.bottom - b.top) - w),
                     std::max(0.0f, float(s.radius) - w / 2));
        g.DrawPath(&pen, &path);
        return;
    }
    // Square corners: each side a band; top and bottom take the corners.
    const RECT bands[4] = {
        {b.left, b.top, b.right, b.top + s.width[0]},
        {b.right - s.width[1], b.top + s.width[0], b.right, b.bottom - s.width[2]},
        {b.left, b.bottom - s.width[2], b.right, b.bottom},
        {b.left, b.top + s.width[0], b.left + s.width[3], b.bottom - s.width[2]},
    };
    // FillBox skips bands that come out empty, such as sides whose widths exceed the box.
    for (int i = 0; i < 4; ++i)
        if (s.width[i] > 0)
            FillBox(bands[i], s.color[i]);
}

void Canvas::DrawImage(const Image& image, const RECT& area, int x, int y, ImageRepeat repeat)
{
    if (Empty(area) || !image.Bitmap())
        return;
    const int w = image.Width();
    const int h = image.Height();
    int x0 = x, x1 = x + w, y0 = y, y1 = y + h;
    if (repeat == ImageRepeat::X || repeat == ImageRepeat::Both) {
        // The first tile moves back to at or before the area's left edge: x 30, left 10, width 8
        // gives 30 - 24 = 6.
        x0 = x - ((x - area.left) / w + 1) * w;
        x1 = area.right;
    }
    if (repeat == ImageRepeat::Y || repeat == ImageRepeat::Both) {
        y0 = y - ((y - area.top) / h + 1) * h;
        y1 = area.bottom;
    }
    // The inner scope ends the Graphics object before PopClip restores the DC.
    PushClip(area);
    {
        Gdiplus::Graphics g(m_dc);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        for (int ty = y0; ty < y1; ty += h) {
            // Start tiles can lie wholly outside the area and are skipped.
            if (ty + h <= area.top)
                continue;
            for (int tx = x0; tx < x1; tx += w) {
                if (tx + w <= area.left)
                    continue;
                g.DrawImage(image.Bitmap(), Gdiplus::Rect(tx, ty, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
            }
        }
    }
    PopClip();
}

void Canvas::DrawText(const LoadedFont& font, Rgba color, int x, int y, const std::wstring& text)
{
    if (text.empty() || !color.Visible())
        return;
    // A missing font falls back to the stock GUI font, and the previous font is selected back
    // afterwards.
    HGDIOBJ old = SelectObject(m_dc, font.font ? static_cast<HGDIOBJ>(font.font) : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(m_dc, color.ToColorRef());
    ExtTextOutW(m_dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(m_dc, old);
}

void Canvas::PushClip(const RECT& box)
{
    SaveDC(m_dc);
    ++m_depth;
    // The max calls turn an inverted box into an empty clip.
    IntersectClipRect(m_dc, box.left, box.top, std::max(box.left, box.right), std::max(box.top, box.bottom));
}

void Canvas::PopClip()
{
    // An unmatched PopClip does nothing, so it never restores a state saved outside this canvas.
    if (m_depth == 0)
        return;
    RestoreDC(m_dc, -1);
    --m_depth;
}

}  // namespace HtmlKit
