#pragma once

// The box tree that layout builds from a styled document. Boxes point at their
// elements but hold no references: the tree is rebuilt whenever the document changes,
// before any element could die under it.

#include "kit/Kit.h"
#include "kit/css/ComputedStyle.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace HtmlKit {

class Element;
class Image;
struct LoadedFont;

enum class BoxKind : std::uint8_t {
    Block,        // block container (its content: block boxes or lines)
    Anonymous,    // block wrapping an inline run between blocks; element is the parent's
    InlineBlock,  // atomic box inside a line
    Image,        // <img>
    Select,       // drop-down <select>
};

struct Box;

// One piece of a line: a run of text with one style, or an atomic box.
struct LineItem {
    Box* atomic = nullptr;
    Element* element = nullptr;         // element whose text this is (inline owner or the block)
    const ComputedStyle* style = nullptr;
    const LoadedFont* font = nullptr;
    std::wstring text;
    int x = 0;                          // from the box's border-box origin
    int y = 0;                          // top of the text's font box / the atomic margin box
    int width = 0;
    int height = 0;
};

struct LineBox {
    int y = 0;
    int height = 0;
    int baseline = 0;
    std::vector<LineItem> items;
};

// Inline content before line breaking.
struct InlinePiece {
    enum Kind { Text, Atomic, Break } kind = Text;
    std::wstring text;
    Element* element = nullptr;
    const ComputedStyle* style = nullptr;
    Box* atomic = nullptr;
};

// A word or an atomic box, ready for line breaking.
struct TextToken {
    enum Kind { Word, Atomic, Break } kind = Word;
    std::wstring text;
    Element* element = nullptr;
    const ComputedStyle* style = nullptr;
    const LoadedFont* font = nullptr;
    Box* atomic = nullptr;
    int width = 0;
    bool spaceBefore = false;  // collapsible white space separates it from the token before
    int spaceWidth = 0;        // width of that space
};

struct Box {
    BoxKind kind = BoxKind::Block;
    Element* element = nullptr;
    const ComputedStyle* style = nullptr;
    Box* parent = nullptr;

    std::vector<std::unique_ptr<Box>> children;  // in-flow blocks, row items and atomics (owned)
    std::vector<Box*> flow;                      // in-flow block or row children, in order
    std::vector<Box*> positioned;                // absolutely positioned boxes this box contains
    std::vector<InlinePiece> pieces;             // inline content (when flow is empty)
    std::vector<LineBox> lines;
    std::vector<TextToken> tokens;               // pieces split into words, made once per tree
    bool tokenized = false;

    bool atomicInLine = false;  // owned here but placed by a line
    bool row = false;           // children laid left to right
    bool column = false;        // every child a block of its own, top to bottom ("flow: vertical")
    bool shrinks = false;       // an inline-level element made a block by its parent's flow
    bool absolute = false;

    // Geometry: border box from the parent's border-box origin (positioned boxes: from the
    // containing block's); sizes in pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int margin[4] = {0, 0, 0, 0};
    int border[4] = {0, 0, 0, 0};
    int padding[4] = {0, 0, 0, 0};
    bool autoMargin[4] = {false, false, false, false};

    // Vertical scrolling of overflowing content.
    bool clips = false;
    bool scrollable = false;   // overflow-y scroll/auto
    bool scrollBar = false;    // content taller than the box: bar shown
    int contentExtent = 0;     // height of the content (from the padding-box top)
    int scrollY = 0;
    int scrollMax = 0;

    // Replaced and control content.
    std::shared_ptr<Image> image;
    std::wstring selectText;

    // Intrinsic widths (border box), -1 until measured.
    int minContent = -1;
    int maxContent = -1;

    int ContentLeft() const { return border[3] + padding[3]; }
    int ContentTop() const { return border[0] + padding[0]; }
    int ContentWidth() const { return width - border[1] - border[3] - padding[1] - padding[3]; }
    int ContentHeight() const { return height - border[0] - border[2] - padding[0] - padding[2]; }
    RECT PaddingBox(int originX, int originY) const
    {
        return RECT{originX + border[3], originY + border[0], originX + width - border[1], originY + height - border[2]};
    }
};

// Width of the scroll bar that a scrolling box shows inside its padding box.
const int ScrollBarWidth = 10;

}  // namespace HtmlKit
