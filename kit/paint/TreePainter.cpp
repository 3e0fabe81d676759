/*
 * Paints a laid-out box tree onto a Canvas by recursive descent. For each box it draws the
 * background, border and image or select content, then the inline lines and atomic items, the flow
 * children, the positioned children in z-index order, and finally the scroll bar. Boxes that clip
 * push their padding box onto the canvas clip. The canvas clip box is used to skip drawing that
 * cannot show.
 */
#include "kit/paint/TreePainter.h"

#include "kit/css/Cascade.h"
#include "kit/css/Tokenizer.h"
#include "kit/dom/Element.h"
#include "kit/paint/Canvas.h"
#include "kit/paint/FontCache.h"
#include "kit/paint/Image.h"

#include <algorithm>

namespace HtmlKit {

namespace {

// v == v is false only for NaN, which becomes 0. Other values are clamped to ±1000000 and then
// truncated toward zero, not rounded: 2.7 gives 2 and -2.7 gives -2.
int Round(float v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::max(-1000000.0f, std::min(v, 1000000.0f)));
}

// A percentage applies to the free room, so with a padding width of 200 and an image width of 50,
// 50% gives 75 and centres the image. Px is used as given, and any other unit gives 0.
int Position(const Length& l, int room)
{
    if (l.unit == Unit::Percent)
        return Round(room * l.value / 100.0f);
    if (l.unit == Unit::Px)
        return Round(l.value);
    return 0;
}

class Painter {
public:
    Painter(Canvas& canvas, const LayoutTree::ImageLookup& images)
        : m_canvas(canvas)
        , m_images(images)
    {
    }

    // The border box is filled using the first corner's radius. The image is drawn only when a
    // lookup is set and returns an image; it is placed relative to the padding box and drawn
    // within the border rectangle. Values of backgroundRepeat not listed keep the default of
    // repeating both ways.
    void Background(const Box& b, const RECT& border)
    {
        const ComputedStyle& s = *b.style;
        const int radius = Round(s.borderRadius[0]);
        m_canvas.FillBox(border, ToRgba(s.backgroundColor), radius);
        if (s.backgroundImage.empty() || !m_images)
            return;
        std::shared_ptr<Image> image = m_images(s.backgroundImage);
        if (!image)
            return;
        const RECT padding = b.PaddingBox(border.left, border.top);
        const int x = padding.left + Position(s.backgroundPosition[0], (padding.right - padding.left) - image->Width());
        const int y = padding.top + Position(s.backgroundPosition[1], (padding.bottom - padding.top) - image->Height());
        ImageRepeat repeat = ImageRepeat::Both;
        switch (s.backgroundRepeat) {
        case BackgroundRepeat::NoRepeat:
            repeat = ImageRepeat::None;
            break;
        case BackgroundRepeat::RepeatX:
            repeat = ImageRepeat::X;
            break;
        case BackgroundRepeat::RepeatY:
            repeat = ImageRepeat::Y;
            break;
        default:
            break;
        }
        m_canvas.DrawImage(*image, border, x, y, repeat);
    }

    // Widths come from the laid-out box and colours from the style. One radius, taken from the
    // first corner, applies to all corners.
    void Border(const Box& b, const RECT& border)
    {
        const ComputedStyle& s = *b.style;
        BorderSides sides;
        for (int i = 0; i < 4; ++i) {
            sides.width[i] = b.border[i];
            sides.color[i] = ToRgba(s.borderColor[i]);
        }
        sides.radius = Round(s.borderRadius[0]);
        m_canvas.DrawBorder(border, sides);
    }

    // Hidden items and items without a font draw nothing. The underline sits one pixel below the
    // baseline and the line-through at two thirds of the ascent; with y = 100 and ascent 12 these
    // are rows 113 and 108.
    void Text(const LineItem& item, int x, int y)
    {
        const ComputedStyle& s = *item.style;
        if (s.visibility != Visibility::Visible || !item.font)
            return;
        const Rgba color = ToRgba(s.color);
        m_canvas.DrawText(*item.font, color, x, y, item.text);
        if (s.textDecoration == TextDecoration::Underline) {
            const int base = y + item.font->ascent + 1;
            m_canvas.FillBox(RECT{x, base, x + item.width, base + 1}, color);
        } else if (s.textDecoration == TextDecoration::LineThrough) {
            const int mid = y + item.font->ascent * 2 / 3;
            m_canvas.FillBox(RECT{x, mid, x + item.width, mid + 1}, color);
        }
    }

    // The content box is clipped, and the text is placed 2 px from the left and centred
    // vertically. Each of the arrow's four rows is 2 px narrower than the last: 9, 7, 5 and 3 px
    // wide, centred on cx.
    void SelectContent(const Box& b, int ox, int oy)
    {
        const ComputedStyle& s = *b.style;
        const LoadedFont& font = LayoutTree::FontFor(s);
        const int left = ox + b.ContentLeft();
        const int top = oy + b.ContentTop();
        const int width = b.ContentWidth();
        const int height = b.ContentHeight();
        const Rgba color = ToRgba(s.color);
        m_canvas.PushClip(RECT{left, top, left + width, top + height});
        m_canvas.DrawText(font, color, left + 2, top + (height - font.height) / 2, b.selectText);
        // The drop-down arrow: a small triangle at the right.
        const int cx = left + width - 8;
        const int cy = top + height / 2 - 2;
        for (int row = 0; row < 4; ++row)
            m_canvas.FillBox(RECT{cx - 4 + row, cy + row, cx + 4 - row + 1, cy + row + 1}, color);
        m_canvas.PopClip();
    }

    // "scrollbar-color: <thumb> <track>" colours the bar; otherwise the kit's greys.
    static void ScrollBarColours(const ComputedStyle& s, Rgba& thumb, Rgba& track)
    {
        thumb = Rgba::Opaque(0xC1, 0xC1, 0xC1);
        track = Rgba::Opaque(0xF0, 0xF0, 0xF0);
        auto value = s.extra.find("scrollbar-color");
        if (value == s.extra.end())
            return;
        // Tokens are rebuilt into text that ParseColor accepts: a Hash token gets its '#' back,
        // and a Function token gets its arguments. Exactly two parsed colours are required;
        // otherwise the default greys stay.
        std::vector<Color> colours;
        for (const CssToken& token : TokenizeValue(value->second)) {
            std::wstring text = token.text;
            if (token.type == CssToken::Hash)
                text = L"#" + token.text;
            else if (token.type == CssToken::Function)
                text = token.text + L"(" + token.args + L")";
            Color colour;
            if (ParseColor(text, colour))
                colours.push_back(colour);
        }
        if (colours.size() != 2)
            return;
        thumb = ToRgba(colours[0]);
        track = ToRgba(colours[1]);
    }

    // The track runs ScrollBarWidth wide down the right edge of the padding box. The thumb length
    // is proportional to track height over content extent, with a minimum of 16. For example, a
    // track of 200 with content of 800 gives a thumb of 50 and travel of 150, and scrollY 300 of
    // scrollMax 600 places the thumb 75 below the track top.
    void ScrollBar(const Box& b, int ox, int oy)
    {
        const RECT padding = b.PaddingBox(ox, oy);
        const RECT track{padding.right - ScrollBarWidth, padding.top, padding.right, padding.bottom};
        Rgba thumbColour, trackColour;
        ScrollBarColours(*b.style, thumbColour, trackColour);
        m_canvas.FillBox(track, trackColour);
        const int trackHeight = track.bottom - track.top;
        const int total = std::max(1, b.contentExtent);
        const int thumb = std::max(16, trackHeight * trackHeight / total);
        const int travel = std::max(0, trackHeight - thumb);
        const int at = b.scrollMax > 0 ? track.top + travel * b.scrollY / b.scrollMax : track.top;
        m_canvas.FillBox(RECT{track.left + 2, at + 2, track.right - 2, at + thumb - 2}, thumbColour, 3);
    }

    void Paint(const Box& b, int ox, int oy, int depth)
    {
        // The depth limit stops recursion on very deep trees; anything below that depth is not
        // painted.
        if (depth > MaxTreeDepth)
            return;
        const ComputedStyle& s = *b.style;
        const RECT border{ox, oy, ox + b.width, oy + b.height};
        const bool visible = s.visibility == Visibility::Visible;
        RECT view = {};
        // If GetClipBox fails, culling is off and outside always returns false.
        const bool culling = GetClipBox(m_canvas.Dc(), &view) != ERROR;
        auto outside = [&](int x, int y, int w, int h) {
            return culling && (x >= view.right || y >= view.bottom || x + w <= view.left || y + h <= view.top);
        };
        const bool shown = !outside(ox, oy, b.width, b.height);
        // Anonymous boxes have no decorations of their own. Visibility and culling gate only this
        // box's own drawing; its lines and children are still walked, and each checks its own
        // visibility.
        if (visible && shown && b.kind != BoxKind::Anonymous) {
            Background(b, border);
            Border(b, border);
            if (b.kind == BoxKind::Image && b.image)
                m_canvas.DrawImage(*b.image, b.PaddingBox(ox, oy), ox + b.ContentLeft(), oy + b.ContentTop(), ImageRepeat::None);
            if (b.kind == BoxKind::Select)
                SelectContent(b, ox, oy);
        }
        if (b.clips)
            m_canvas.PushClip(b.PaddingBox(ox, oy));
        // Content is offset by the scroll position, while this box's own decorations and scroll
        // bar use the unscrolled oy.
        const int cy = oy - b.scrollY;
        // What lies wholly outside the visible area is not drawn: long scrolled lists
        // cost only their visible rows. Inside a clipping box nothing can reach back in.
        if (b.clips && culling)
            GetClipBox(m_canvas.Dc(), &view);  // narrowed by this box
        for (const LineBox& line : b.lines) {
            // Whole lines are skipped only inside clipping boxes, and the test uses the box's full
            // width.
            if (outside(ox, cy + b.ContentTop() + line.y, b.width, line.height) && b.clips)
                continue;
            for (const LineItem& item : line.items) {
                // Atomic items are not culled here; the recursive call culls their own
                // decorations.
                if (item.atomic)
                    Paint(*item.atomic, ox + item.atomic->x, cy + item.atomic->y, depth + 1);
                else if (!outside(ox + item.x, cy + item.y, item.width, item.height)) {
                    // An inline element's own background lies under its text, line high.
                    if (item.element != b.element && item.style->visibility == Visibility::Visible &&
                        item.style->backgroundColor.a) {
                        const int top = cy + b.ContentTop() + line.y;
                        m_canvas.FillBox(RECT{ox + item.x, top, ox + item.x + item.width, top + line.height},
                                         ToRgba(item.style->backgroundColor));
                    }
                    Text(item, ox + item.x, cy + item.y);
                }
            }
        }
        for (const Box* c : b.flow) {
            if (b.clips && outside(ox + c->x, cy + c->y, c->width, c->height))
                continue;
            Paint(*c, ox + c->x, cy + c->y, depth + 1);
        }
        // The list is copied and stable-sorted, so the box's own list keeps its order and equal
        // z-index values keep document order. Lower z-index values paint first, and all positioned
        // children, including those with negative z-index, paint after the flow children.
        std::vector<const Box*> positioned(b.positioned.begin(), b.positioned.end());
        std::stable_sort(positioned.begin(), positioned.end(),
                         [](const Box* l, const Box* r) { return l->style->zIndex < r->style->zIndex; });
        for (const Box* p : positioned)
            Paint(*p, ox + p->x, cy + p->y, depth + 1);
        // The clip is popped before the scroll bar, so the bar is drawn last, over the content, at
        // the unscrolled position.
        if (b.clips)
            m_canvas.PopClip();
        if (b.scrollBar && visible)
            ScrollBar(b, ox, oy);
    }

private:
    Canvas& m_canvas;
    const LayoutTree::ImageLookup& m_images;
};

}  // namespace

// Each channel is copied straight across, so alpha keeps its straight (not premultiplied) meaning.
Rgba ToRgba(const Color& c)
{
    return Rgba{c.r, c.g, c.b, c.a};
}

// A tree with no root paints nothing. The root is painted at its own x and y at depth 0.
void PaintTree(Canvas& canvas, const LayoutTree& tree, const LayoutTree::ImageLookup& images)
{
    const Box* root = tree.Root();
    if (!root)
        return;
    Painter painter(canvas, images);
    painter.Paint(*root, root->x, root->y, 0);
}

}  // namespace HtmlKit
