#pragma once

#include "kit/layout/LayoutTree.h"
#include "kit/paint/Rgba.h"

namespace HtmlKit {

class Canvas;

// Paints a laid-out box tree: backgrounds (colour, then image), borders, lines of text
// and atomic boxes, block children, positioned children, scroll bars. Boxes whose
// visibility is hidden paint nothing of their own; overflow other than visible clips.
void PaintTree(Canvas& canvas, const LayoutTree& tree, const LayoutTree::ImageLookup& images);

// Converts a style colour for the canvas.
Rgba ToRgba(const Color& c);

}  // namespace HtmlKit
