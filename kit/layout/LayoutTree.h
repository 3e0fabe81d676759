#pragma once

#include "kit/layout/Box.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace HtmlKit {

class Document;
struct LoadedFont;

// Builds the box tree of a styled document and lays it out for a viewport width.
// Scroll positions survive rebuilding (they are kept by element handle).
class LayoutTree {
public:
    LayoutTree() = default;
    ~LayoutTree() { Clear(); }
    LayoutTree(const LayoutTree&) = delete;
    LayoutTree& operator=(const LayoutTree&) = delete;

    using ImageLookup = std::function<std::shared_ptr<Image>(const std::wstring& url)>;

    // Styles must be computed. Drops the previous tree.
    void Build(Document& document, const ImageLookup& images);
    void Clear();
    bool Built() const { return m_root != nullptr; }

    // Lays out for the width; a second call with the same width does nothing unless the
    // tree was rebuilt.
    void Layout(int viewportWidth);
    int LaidOutWidth() const { return m_width; }

    // The narrowest width the page can take without overflowing (its min-content width).
    int MinContentWidth();
    // Height of the laid-out page (the root's margin box, positioned boxes included).
    int DocumentHeight() const;

    Box* Root() const { return m_root.get(); }

    // Deepest element at a point of the page (document coordinates), null when none.
    Element* HitTest(POINT point, Box** box = nullptr) const;
    // Border box of an element's box in document coordinates (scrolling applied).
    bool ElementRect(const Element* element, RECT* rect) const;
    Box* BoxOf(const Element* element) const;
    // Everything an element may paint: its box and every box below it (document coordinates).
    bool InkRect(const Element* element, RECT* rect) const;
    // A digest of every box's place and size; equal digests mean nothing moved.
    std::size_t GeometryDigest() const;

    // Scrolls the nearest scrolling box at or above element; false when none can move.
    bool ScrollBy(Element* element, int delta);
    // The scrolling box, if any, that owns element (itself or an ancestor).
    Box* ScrollingBoxFor(Element* element) const;
    void SetScroll(Box* box, int y);

    static const LoadedFont& FontFor(const ComputedStyle& style);

private:
    std::unique_ptr<Box> m_root;
    int m_width = -1;
    std::unordered_map<const Element*, Box*> m_boxes;
    std::map<HElement, int> m_scroll;   // kept across rebuilds
    std::map<HElement, bool> m_bars;    // whether each scrolling box showed its bar
    // A reference on every element the boxes point at, so that none dies under the tree.
    std::vector<Element*> m_held;
    void Hold();
};

}  // namespace HtmlKit
