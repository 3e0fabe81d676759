/*
 * Builds a box tree from a styled document, lays it out for a viewport width, and answers geometry
 * questions about it: element rectangles, hit tests, document height and scrolling. Builder walks
 * the element nodes and makes one Box per block, atomic or positioned element. It gathers runs of
 * inline content into anonymous boxes and records in the shared element-to-box map which box shows
 * each element. Layouter then resolves widths top-down through LayoutBox, which hands each box's
 * content to Stack, Row or Lines and places positioned boxes once their containing block has its
 * size. Build must come before Layout; Layout is skipped while the width stays the same. Scroll
 * offsets and scroll-bar choices are kept by element handle, so they survive a rebuild of the
 * tree.
 */
#include "kit/layout/LayoutTree.h"

#include "kit/layout/SelectOptions.h"

#include "kit/dom/Document.h"
#include "kit/dom/Element.h"
#include "kit/paint/FontCache.h"
#include "kit/paint/Image.h"
#include "kit/paint/ThreadState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>

namespace HtmlKit {

namespace {

// Lengths from style sheets may be huge; layout works in a sane pixel range.
const int MaxPixels = 1000000;

// A NaN turns into 0, values outside ±MaxPixels saturate, and the rest round half away from zero:
// 1e9 gives 1000000, 2.5 gives 3 and -2.5 gives -3.
int Clamp(float v)
{
    // NaN is the only value that compares unequal to itself.
    if (!(v == v))
        return 0;
    if (v > MaxPixels)
        return MaxPixels;
    if (v < -MaxPixels)
        return -MaxPixels;
    return static_cast<int>(std::lround(v));
}

// A negative base means the reference size is unknown, as during intrinsic measuring, so
// percentages then give the fallback. Any unit other than px or percent (auto, flex) also gives
// the fallback. For example, 50% of 300 is 150, while 50% of -1 is the fallback.
int Px(const Length& l, int base, int fallback = 0)
{
    if (l.unit == Unit::Px)
        return Clamp(l.value);
    if (l.unit == Unit::Percent)
        return base < 0 ? fallback : Clamp(base * l.value / 100.0f);
    return fallback;
}

// True exactly when Px would compute a value instead of returning its fallback.
bool Definite(const Length& l, int base)
{
    return l.unit == Unit::Px || (l.unit == Unit::Percent && base >= 0);
}

// Children with these tags get no box, whatever their display; a select box gets its option text
// through Options and OptionText instead.
bool SkippedTag(const std::string& tag)
{
    return tag == "head" || tag == "title" || tag == "style" || tag == "script" || tag == "meta" || tag == "link" ||
           tag == "option" || tag == "base" || tag == "optgroup";
}

// The table displays count here as plain block-level boxes.
bool BlockLevel(const ComputedStyle& s)
{
    switch (s.display) {
    case Display::Block:
    case Display::ListItem:
    case Display::Table:
    case Display::TableRow:
    case Display::TableCell:
        return true;
    default:
        return false;
    }
}

// Fixed boxes are placed like absolute ones, against their containing box; only Extent treats them
// differently, by leaving them out of the document height.
bool Absolute(const ComputedStyle& s)
{
    return s.position == Position::Absolute || s.position == Position::Fixed;
}

// These tags are placed as single unbreakable items in a line, even when their display is inline.
bool AtomicTag(const std::string& tag)
{
    return tag == "button" || tag == "select" || tag == "img" || tag == "input" || tag == "textarea";
}

// A px value is used as is, a percent scales the font size (16px at 150% gives 24), and anything
// else uses the font's own height. Negative results become 0.
int LineHeightOf(const ComputedStyle& s, const LoadedFont& f)
{
    if (s.lineHeight.unit == Unit::Px)
        return std::max(0, Clamp(s.lineHeight.value));
    if (s.lineHeight.unit == Unit::Percent)
        return std::max(0, Clamp(s.fontSize * s.lineHeight.value / 100.0f));
    return f.height;
}

// Only these characters collapse as white space; a no-break space or any other character stays
// part of a word.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

std::vector<Element*> Options(Element* select)
{
    return SelectOptions(select);
}

// Only one Builder is used per Build. Every box it makes is registered in the caller's
// element-to-box map, which the LayoutTree keeps for the life of the tree.
class Builder {
public:
    Builder(const LayoutTree::ImageLookup& images, std::unordered_map<const Element*, Box*>& boxes)
        : m_images(images)
        , m_boxes(boxes)
    {
    }

    // The box is registered under e, replacing any earlier entry for e. Its row and column flags
    // come straight from the flow style, and absolute comes from position, though Build resets it
    // for the root.
    std::unique_ptr<Box> MakeBox(Element* e, BoxKind kind, Box* parent)
    {
        std::unique_ptr<Box> b(new Box);
        b->kind = kind;
        b->element = e;
        b->style = &e->style;
        b->parent = parent;
        b->absolute = Absolute(e->style);
        b->row = e->style.flow == Flow::Horizontal;
        b->column = e->style.flow == Flow::Vertical;
        m_boxes[e] = b.get();
        if (kind == BoxKind::Image) {
            // The image lookup may be empty, and a detached element has no document, so the box
            // can end up with no image; later image sizing then treats the natural size as 0x0.
            if (const std::wstring* src = e->GetAttribute("src"))
                if (m_images && e->Doc())
                    b->image = m_images(Document::ResolveUrl(e->Doc()->BaseUrl(), *src));
        } else if (kind == BoxKind::Select) {
            const std::vector<Element*> options = Options(e);
            // A negative index means no option is chosen, and selectText stays empty.
            const int chosen = ChosenOption(e);
            if (chosen >= 0)
                b->selectText = OptionText(options[static_cast<std::size_t>(chosen)]);
        }
        return b;
    }

    // img and select have kinds of their own. A block-level display, or any flow other than the
    // default, makes a Block. Everything else starts as InlineBlock, and Inline then decides
    // whether it is atomic or a plain inline whose content joins the line.
    static BoxKind KindOf(Element* e)
    {
        const std::string& tag = e->Tag();
        if (tag == "img")
            return BoxKind::Image;
        if (tag == "select")
            return BoxKind::Select;
        if (BlockLevel(e->style) || e->style.flow != Flow::Default)
            return BoxKind::Block;
        return BoxKind::InlineBlock;
    }

    // Builds the content of a block container from e's child nodes.
    void Content(Box* box, Element* e, Box* containing, int depth)
    {
        // Content deeper than MaxTreeDepth is dropped, so the recursion stays bounded on
        // pathologically deep documents.
        if (depth > MaxTreeDepth)
            return;
        // Inline pieces met since the last block-level child; flush turns them into an anonymous
        // box.
        std::vector<InlinePiece> run;
        // A run is kept only if it holds an atomic, a break, or a text character that is not white
        // space. White-space-only runs between blocks therefore make no box at all.
        auto flush = [&]() {
            bool significant = false;
            for (const InlinePiece& p : run) {
                if (p.kind != InlinePiece::Text)
                    significant = true;
                else
                    for (wchar_t c : p.text)
                        if (!IsSpace(c))
                            significant = true;
            }
            if (significant) {
                std::unique_ptr<Box> anon(new Box);
                anon->kind = BoxKind::Anonymous;
                anon->element = box->element;
                anon->style = box->style;
                anon->parent = box;
                anon->pieces = std::move(run);
                // Atomics take the anonymous box as parent, so that Origin adds its offset when it
                // walks up from them.
                for (InlinePiece& p : anon->pieces)
                    if (p.atomic)
                        p.atomic->parent = anon.get();
                // Atomic boxes move with their pieces: re-own them in the anonymous box.
                for (InlinePiece& p : anon->pieces) {
                    if (!p.atomic)
                        continue;
                    // Inline put each atomic into box->children; it moves here so the anonymous
                    // box owns it. The search is linear in the parent's child count.
                    for (auto it = box->children.begin(); it != box->children.end(); ++it)
                        if (it->get() == p.atomic) {
                            anon->children.push_back(std::move(*it));
                            box->children.erase(it);
                            break;
                        }
                }
                // Inline elements whose text now lives in the anonymous box are mapped to it, so
                // that BoxOf and ElementRect find their line items there. The block's own text and
                // atomics keep their entries.
                for (const InlinePiece& p : anon->pieces)
                    if (p.element && p.element != box->element && !p.atomic)
                        m_boxes[p.element] = anon.get();
                // The anonymous box takes its place in the flow between the block children flushed
                // before and after it.
                box->flow.push_back(anon.get());
                box->children.push_back(std::move(anon));
            }
            run.clear();
        };
        // Inline adds pieces to run and calls flush whenever a block-level child or a row or
        // column item interrupts the inline content.
        Inline(box, e, containing, run, flush, depth);
        // With no block child, and neither a row nor a column flow, the box keeps its inline
        // content as its own pieces. Otherwise any trailing run becomes one last anonymous box, so
        // in a row or column even loose text becomes an item of its own.
        if (box->flow.empty() && !box->row && !box->column) {
            box->pieces = std::move(run);
        } else {
            flush();
        }
    }

    // Text pieces carry the element that directly contains them and that element's style. Plain
    // inline elements recurse with the same run, so their text joins the surrounding line with its
    // own style.
    template <class Flush>
    void Inline(Box* box, Element* e, Box* containing, std::vector<InlinePiece>& run, Flush& flush, int depth)
    {
        if (depth > MaxTreeDepth)
            return;
        for (Element* node : e->Nodes()) {
            if (node->IsText()) {
                InlinePiece p;
                p.kind = InlinePiece::Text;
                p.text = node->Data();
                p.element = e;
                p.style = &e->style;
                run.push_back(std::move(p));
                continue;
            }
            const ComputedStyle& s = node->style;
            // Hidden, collapsed and skipped elements are dropped with their whole subtree.
            if (SkippedTag(node->Tag()) || s.display == Display::None || s.visibility == Visibility::Collapse)
                continue;
            // A br makes a forced line break and never gets a box.
            if (node->Tag() == "br") {
                InlinePiece p;
                p.kind = InlinePiece::Break;
                p.element = node;
                p.style = &s;
                run.push_back(p);
                continue;
            }
            const BoxKind kind = KindOf(node);
            // Images, selects and blocks are always atomic. An InlineBlock kind is atomic only for
            // the form-control tags or an explicit inline-block display; otherwise it is a plain
            // inline.
            const bool atomic = kind != BoxKind::InlineBlock || AtomicTag(node->Tag()) || s.display == Display::InlineBlock;
            // An out-of-flow box belongs to the containing block: it is that block's child and
            // sits in its positioned list, with the containing block as its parent, so Origin
            // measures it from there. Only block boxes get content, and they become the containing
            // block for their own descendants.
            if (Absolute(s)) {
                std::unique_ptr<Box> b = MakeBox(node, kind == BoxKind::InlineBlock ? BoxKind::Block : kind, containing);
                Box* raw = b.get();
                containing->positioned.push_back(raw);
                containing->children.push_back(std::move(b));
                if (raw->kind == BoxKind::Block)
                    Content(raw, node, raw, depth + 1);
                continue;
            }
            // In a row or column flow, every child, even an inline one, becomes an in-flow block
            // after the pending run is flushed. shrinks marks the inline-level ones, so that Stack
            // sizes them to their content. A non-static position makes the child the containing
            // block for its absolutely positioned descendants.
            if (box->row || box->column || kind == BoxKind::Block) {
                flush();
                std::unique_ptr<Box> b = MakeBox(node, kind == BoxKind::InlineBlock ? BoxKind::Block : kind, box);
                Box* raw = b.get();
                raw->shrinks = kind != BoxKind::Block;
                box->flow.push_back(raw);
                box->children.push_back(std::move(b));
                if (raw->kind == BoxKind::Block)
                    Content(raw, node, s.position != Position::Static ? raw : containing, depth + 1);
                continue;
            }
            // An inline atomic is owned by box for now; flush may later move it into an anonymous
            // box. atomicInLine keeps LayoutBox from spreading auto margins on it, because its
            // line places it.
            if (atomic) {
                std::unique_ptr<Box> b = MakeBox(node, kind, box);
                Box* raw = b.get();
                raw->atomicInLine = true;
                box->children.push_back(std::move(b));
                InlinePiece p;
                p.kind = InlinePiece::Atomic;
                p.atomic = raw;
                p.element = node;
                p.style = &s;
                run.push_back(p);
                if (raw->kind == BoxKind::InlineBlock)
                    Content(raw, node, s.position != Position::Static ? raw : containing, depth + 1);
                continue;
            }
            // A plain inline element: its content joins the run with its own style.
            m_boxes.emplace(node, box);
            Inline(box, node, containing, run, flush, depth + 1);
        }
    }

private:
    const LayoutTree::ImageLookup& m_images;
    std::unordered_map<const Element*, Box*>& m_boxes;
};

// ---- layout ----

void Tokenize(Box& b)
{
    // Tokens are made once per tree and reused by every later measure and layout; ResetMeasures
    // clears the widths but not the tokens.
    if (b.tokenized)
        return;
    b.tokenized = true;
    b.tokens.clear();
    // A pending space carries across pieces, so white space at the end of one piece separates it
    // from the first word of the next. Its width is that of a space in the font of the piece where
    // the white space occurred.
    bool pendingSpace = false;
    int pendingSpaceWidth = 0;
    for (InlinePiece& p : b.pieces) {
        // A forced break drops any pending space, so spaces just before a br never show.
        if (p.kind == InlinePiece::Break) {
            TextToken t;
            t.kind = TextToken::Break;
            t.element = p.element;
            t.style = p.style;
            b.tokens.push_back(t);
            pendingSpace = false;
            continue;
        }
        // An atomic takes the pending space as its own gap, just as a word does.
        if (p.kind == InlinePiece::Atomic) {
            TextToken t;
            t.kind = TextToken::Atomic;
            t.atomic = p.atomic;
            t.element = p.element;
            t.style = p.style;
            t.spaceBefore = pendingSpace;
            t.spaceWidth = pendingSpaceWidth;
            b.tokens.push_back(t);
            pendingSpace = false;
            continue;
        }
        const ComputedStyle& s = *p.style;
        const LoadedFont& font = LayoutTree::FontFor(s);
        const int space = TextMetrics::Width(font, L" ", 1);
        // In pre and pre-wrap, each white-space character becomes a space that starts a new token.
        // For "ab  cd" the tokens are "ab", " " and " cd", so pre-wrap can break before any of the
        // spaces.
        const bool pre = s.whiteSpace == WhiteSpace::Pre || s.whiteSpace == WhiteSpace::PreWrap;
        // Text that never wraps is one token per run, its white space collapsed to single
        // spaces: long unbreakable lists (paths) cost one measure per line, not per word.
        const bool joined = s.whiteSpace == WhiteSpace::NoWrap;
        // Inside a nowrap run, white space after some text is deferred. It becomes a single space
        // only if a non-space follows, so "a   b " gives the one token "a b" and a pending space.
        bool gapInWord = false;
        std::wstring word;
        word.reserve(joined ? p.text.size() : 0);
        // Each word is measured once, here, and takes over the pending space.
        auto emit = [&]() {
            if (word.empty())
                return;
            TextToken t;
            t.kind = TextToken::Word;
            t.text = std::move(word);
            t.element = p.element;
            t.style = &s;
            t.font = &font;
            t.width = TextMetrics::Width(font, t.text);
            t.spaceBefore = pendingSpace;
            t.spaceWidth = pendingSpaceWidth;
            b.tokens.push_back(std::move(t));
            word.clear();
            pendingSpace = false;
        };
        for (wchar_t c : p.text) {
            // A newline in preformatted text forces a break token; the word before it is emitted
            // first, so the order is kept.
            if (pre && c == L'\n') {
                emit();
                TextToken t;
                t.kind = TextToken::Break;
                t.element = p.element;
                t.style = &s;
                b.tokens.push_back(t);
                continue;
            }
            if (IsSpace(c)) {
                if (joined && !word.empty()) {
                    gapInWord = true;
                    continue;
                }
                emit();
                if (pre) {
                    word += L' ';
                    continue;
                }
                // In normal text, any run of white space collapses into one pending space.
                pendingSpace = true;
                pendingSpaceWidth = space;
                continue;
            }
            if (gapInWord) {
                word += L' ';
                gapInWord = false;
            }
            word += c;
        }
        emit();
        // White space at the end of a nowrap run becomes the gap before the next token.
        if (gapInWord) {
            pendingSpace = true;
            pendingSpaceWidth = space;
        }
    }
}

// Used for one layout pass or one measurement. m_bars records, per element handle, whether a
// scrolling box showed a bar last time; it is null when only measuring.
class Layouter {
public:
    explicit Layouter(std::map<HElement, bool>* bars = nullptr)
        : m_bars(bars)
    {
    }

    // A box never laid out before, and any measuring-only layouter, reports no bar.
    bool HadScrollBar(const Box& b) const
    {
        if (!m_bars)
            return false;
        auto it = m_bars->find(b.element->Handle());
        return it != m_bars->end() && it->second;
    }

    // Resolves margins, padding and borders against the available width. Percentages against a
    // negative width fall back to 0. Auto margins resolve to 0 here and are flagged, so that
    // LayoutBox, Stack or Row can fill them in later. Margins may be negative; padding and borders
    // may not.
    void Edges(Box& b, int avail)
    {
        const ComputedStyle& s = *b.style;
        for (int i = 0; i < 4; ++i) {
            b.autoMargin[i] = s.margin[i].IsAuto();
            b.margin[i] = Px(s.margin[i], avail);
            b.padding[i] = std::max(0, Px(s.padding[i], avail));
            b.border[i] = s.borderStyle[i] == BorderStyle::None || s.borderStyle[i] == BorderStyle::Hidden
                              ? 0
                              : std::max(0, Clamp(s.borderWidth[i]));
        }
    }

    // Horizontal padding plus borders: the difference between a content width and a border-box
    // width.
    int ExtrasH(const Box& b) const { return b.padding[1] + b.padding[3] + b.border[1] + b.border[3]; }
    int ExtrasV(const Box& b) const { return b.padding[0] + b.padding[2] + b.border[0] + b.border[2]; }

    // max-width applies only when it resolves, and min-width falls back to 0. min-width wins over
    // max-width: content 500 with max 300 and min 400 gives 400.
    int ClampWidth(const Box& b, int content, int avail) const
    {
        const ComputedStyle& s = *b.style;
        if (s.maxWidth.unit == Unit::Px || (s.maxWidth.unit == Unit::Percent && avail >= 0))
            content = std::min(content, Px(s.maxWidth, avail));
        content = std::max(content, Px(s.minWidth, avail));
        return std::max(0, content);
    }

    // Works like ClampWidth, but on heights and against the available height.
    int ClampHeight(const Box& b, int content, int availH) const
    {
        const ComputedStyle& s = *b.style;
        if (s.maxHeight.unit == Unit::Px || (s.maxHeight.unit == Unit::Percent && availH >= 0))
            content = std::min(content, Px(s.maxHeight, availH));
        content = std::max(content, Px(s.minHeight, availH));
        return std::max(0, content);
    }

    // ---- intrinsic widths (border boxes) ----
    void Intrinsic(Box& b, int depth = 0)
    {
        // Results are cached in the box until ResetMeasures. Both values are border-box widths
        // that include the box's own padding and borders.
        if (b.minContent >= 0)
            return;
        // Edges with width -1 counts percentage padding and margins as 0, since no reference width
        // exists while measuring.
        Edges(b, -1);
        const ComputedStyle& s = *b.style;
        const int extras = ExtrasH(b);
        int mn = 0, mx = 0;
        // A px width fixes both values; percentage widths are ignored here.
        if (s.width.unit == Unit::Px) {
            mn = mx = ClampWidth(b, Px(s.width, -1), -1);
        } else if (b.kind == BoxKind::Image) {
            mn = mx = ClampWidth(b, ImageWidth(b, -1), -1);
        } else if (b.kind == BoxKind::Select) {
            // The widest option text plus room for the drop-down arrow.
            const LoadedFont& f = LayoutTree::FontFor(s);
            int w = 0;
            for (Element* o : Options(b.element))
                w = std::max(w, TextMetrics::Width(f, OptionText(o)));
            mn = mx = ClampWidth(b, w + SelectArrowWidth, -1);
        } else if (depth > MaxTreeDepth) {
            mn = mx = 0;
        } else if (!b.flow.empty()) {
            // A row adds up its items side by side, while a stack takes the widest child. Each
            // child's horizontal margins, with auto counted as 0, are added in.
            for (Box* c : b.flow) {
                Intrinsic(*c, depth + 1);
                const int m = MarginsH(*c);
                if (b.row) {
                    mn += c->minContent + m;
                    mx += c->maxContent + m;
                } else {
                    mn = std::max(mn, c->minContent + m);
                    mx = std::max(mx, c->maxContent + m);
                }
            }
            mn = ClampWidth(b, mn, -1);
            mx = ClampWidth(b, mx, -1);
        } else {
            // Wrapping text has a min-content equal to its widest word or atomic; text that cannot
            // wrap has its longest line. Max-content is always the longest line between forced
            // breaks. For example, "ab" (10px) and "cde" (15px) with a 4px space give min 15 and
            // max 29.
            Tokenize(b);
            const bool wrap = s.whiteSpace != WhiteSpace::NoWrap && s.whiteSpace != WhiteSpace::Pre;
            int line = 0;
            int word = 0;
            for (TextToken& t : b.tokens) {
                if (t.kind == TextToken::Break) {
                    mx = std::max(mx, line);
                    line = 0;
                    word = 0;
                    continue;
                }
                int w = t.width;
                if (t.kind == TextToken::Atomic) {
                    Intrinsic(*t.atomic, depth + 1);
                    w = t.atomic->maxContent + MarginsH(*t.atomic);
                    // An atomic's own minimum counts even in wrapping text, since it cannot be
                    // broken.
                    mn = std::max(mn, t.atomic->minContent + MarginsH(*t.atomic));
                }
                // A space counts only between tokens, never at the start of a line.
                const int gap = (t.spaceBefore && line > 0) ? t.spaceWidth : 0;
                line += gap + w;
                if (wrap) {
                    word = w;
                    if (t.kind == TextToken::Word)
                        mn = std::max(mn, word);
                } else {
                    mn = std::max(mn, line);
                }
            }
            mx = std::max(mx, line);
            mn = ClampWidth(b, mn, -1);
            // Keeps max-content at least as large as min-content after both are clamped.
            mx = ClampWidth(b, std::max(mn, mx), -1);
        }
        b.minContent = mn + extras;
        b.maxContent = std::max(mn, mx) + extras;
    }

    // Auto margins count as 0 until layout gives them a value.
    int MarginsH(const Box& b) const
    {
        return (b.autoMargin[1] ? 0 : b.margin[1]) + (b.autoMargin[3] ? 0 : b.margin[3]);
    }

    // A definite height scales the natural width by the aspect ratio: a 200x100 image at height 50
    // is 100 wide. Without a natural height, the natural width is used, or 0 when there is no
    // image.
    int ImageWidth(const Box& b, int availH) const
    {
        const ComputedStyle& s = *b.style;
        const int nw = b.image ? b.image->Width() : 0;
        const int nh = b.image ? b.image->Height() : 0;
        if (Definite(s.height, availH) && nh > 0)
            return Px(s.height, availH) * nw / nh;
        return nw;
    }

    // ---- block layout ----
    void LayoutBox(Box& b, int avail, bool shrink, int availH, int depth)
    {
        // avail is the content width offered by the parent; shrink asks for a fit-content width
        // instead of filling it. availH is the height that percentages resolve against, or -1 when
        // unknown.
        const ComputedStyle& s = *b.style;
        Edges(b, avail);
        const int extras = ExtrasH(b);
        const int marginsH = MarginsH(b);
        int content;
        // The content width comes from, in order: a definite width, the image's own width,
        // fit-content for shrinking boxes and selects, or otherwise the full width less margins
        // and extras. A stretched width can come out negative, and ClampWidth raises it to 0.
        if (Definite(s.width, avail)) {
            content = Px(s.width, avail);
        } else if (b.kind == BoxKind::Image) {
            content = ImageWidth(b, availH);
        } else if (shrink || b.kind == BoxKind::Select) {
            Intrinsic(b);
            const int room = std::max(0, avail - marginsH);
            // Fit-content: the room, kept between min-content and max-content. With min 80, max
            // 300 and room 200, the border box is 200 wide.
            content = std::min(std::max(b.minContent, room), b.maxContent) - extras;
        } else {
            content = avail - marginsH - extras;
        }
        content = ClampWidth(b, content, avail);
        b.width = content + extras;

        // Only stretched in-flow blocks spread their auto margins here; shrinking boxes are
        // handled by Stack or Row, line atomics by their line, and absolute boxes by
        // LayoutPositioned. With avail 500, width 300 and both margins auto, each margin is 100;
        // with a free 201, the left gets 100 and the right 101.
        if (!shrink && !b.atomicInLine && !b.absolute) {
            const int free = avail - b.width - b.margin[1] * !b.autoMargin[1] - b.margin[3] * !b.autoMargin[3];
            if (b.autoMargin[1] && b.autoMargin[3]) {
                b.margin[3] = std::max(0, free / 2);
                b.margin[1] = std::max(0, free - b.margin[3]);
            } else if (b.autoMargin[3]) {
                b.margin[3] = std::max(0, free);
            } else if (b.autoMargin[1]) {
                b.margin[1] = std::max(0, free);
            }
        }

        // Only a definite height gives an inner height; an auto height, or a percentage of an
        // unknown height, leaves it at -1.
        const int specifiedH = Definite(s.height, availH) ? Px(s.height, availH) : -1;
        const int innerH = specifiedH >= 0 ? ClampHeight(b, specifiedH, availH) : -1;
        // A box can scroll only if it has a definite height to overflow.
        b.scrollable = (s.overflowY == Overflow::Scroll || s.overflowY == Overflow::Auto) && innerH >= 0 &&
                       b.kind != BoxKind::Select && b.kind != BoxKind::Image;
        b.clips = s.overflowX != Overflow::Visible || s.overflowY != Overflow::Visible;

        // A scrolling box starts from what it needed last time, so that a long list is
        // usually laid out once; a wrong guess is laid out again.
        // Without a bar, the layout stops as soon as the content overflows: the bar is
        // needed then, and the whole content is laid out once, with it.
        bool bar = b.scrollable && (s.overflowY == Overflow::Scroll || HadScrollBar(b));
        // With no bar, the content is laid out at full width, and Stack may stop as soon as it
        // passes innerH. With a bar, the width loses ScrollBarWidth and all the content is laid
        // out.
        int contentH = Content(b, bar ? std::max(0, content - ScrollBarWidth) : content, innerH, depth,
                               b.scrollable && !bar ? innerH : -1);
        // For overflow auto, a wrong guess is laid out again with the opposite choice. An early
        // stop always leaves contentH above innerH, so it leads to the full layout with the bar.
        // overflow scroll keeps its bar whatever the content.
        if (b.scrollable && s.overflowY != Overflow::Scroll && bar != (contentH > innerH)) {
            bar = !bar;
            contentH = Content(b, bar ? std::max(0, content - ScrollBarWidth) : content, innerH, depth);
        }
        b.scrollBar = bar;
        if (b.scrollable && m_bars)
            (*m_bars)[b.element->Handle()] = bar;
        const int height = innerH >= 0 ? innerH : ClampHeight(b, contentH, availH);
        // Leftover height in a non-scrolling, non-row box is shared by flex-height children; when
        // there are none, GrowFlexHeights gives out nothing.
        if (!b.scrollable && !b.row && height > contentH)
            contentH += GrowFlexHeights(b, height - contentH, depth);
        b.height = height + ExtrasV(b);
        b.contentExtent = contentH + b.padding[0] + b.padding[2];
        if (b.scrollable) {
            // scrollMax is the content extent less the padding-box height. A 220px box with 10px
            // borders and a content extent of 500 has a padding box of 200 and can scroll by 300.
            b.scrollMax = std::max(0, b.contentExtent - (b.height - b.border[0] - b.border[2]));
            // With nothing to scroll, the bar is hidden, except that overflow scroll always shows
            // it.
            b.scrollBar = b.scrollBar && (b.scrollMax > 0 || s.overflowY == Overflow::Scroll);
        } else {
            b.scrollMax = 0;
        }

        // Positioned descendants are laid out last, since they resolve against this box's final
        // size.
        for (Box* p : b.positioned)
            LayoutPositioned(*p, b, depth + 1);
    }

    // Heights in flex units ("%%") share the free height of a vertical flow, at most all
    // of it; the boxes after a grown one move down. Answers the height given out.
    int GrowFlexHeights(Box& b, int free, int depth)
    {
        // Flex values are summed first; with no flex child, nothing is given out.
        float total = 0;
        for (const Box* c : b.flow)
            if (c->style->height.unit == Unit::Flex)
                total += c->style->height.value;
        if (total <= 0)
            return 0;
        // Dividing by at least 100 lets totals under 100 leave part of the height free. With 300
        // free and two children at 25 each, each grows by 75. Values of 150 and 50 divide by 200
        // and take 225 and 75.
        const float whole = std::max(100.0f, total);
        int given = 0;
        for (Box* c : b.flow) {
            // Each child moves down by the growth of the flex children before it, so the stack
            // stays contiguous.
            c->y += given;
            if (c->style->height.unit != Unit::Flex)
                continue;
            const int inner = c->height - ExtrasV(*c);
            // max-height can cap a share, and a share never shrinks a child. Percentage limits are
            // ignored here because the height base is passed as -1.
            const int share = std::max(0, ClampHeight(*c, inner + static_cast<int>(free * c->style->height.value / whole), -1) - inner);
            c->height += share;
            given += share;
            // The grown child's positioned boxes are placed again against its new height.
            for (Box* p : c->positioned)
                LayoutPositioned(*p, *c, depth + 1);
        }
        return given;
    }

    // Lays out b's content in a content box of the width; answers the content height.
    // A stack of blocks stops once its content is taller than stopAbove (when >= 0).
    int Content(Box& b, int width, int height, int depth, int stopAbove = -1)
    {
        // Content past MaxTreeDepth counts as 0 height.
        if (depth > MaxTreeDepth)
            return 0;
        if (b.kind == BoxKind::Image) {
            // A given height wins; otherwise the height follows the width by the natural aspect
            // ratio. A width of 150 on a 300x200 image gives 100.
            if (height >= 0)
                return height;
            const int nw = b.image ? b.image->Width() : 0;
            const int nh = b.image ? b.image->Height() : 0;
            return nw > 0 ? width * nh / nw : 0;
        }
        // A select shows one line of text.
        if (b.kind == BoxKind::Select)
            return LineHeightOf(*b.style, LayoutTree::FontFor(*b.style));
        if (b.row)
            return Row(b, width, height, depth);
        if (!b.flow.empty())
            return Stack(b, width, height, depth, stopAbove);
        return Lines(b, width, depth);
    }

    // Shifts an already placed box by its offsets without moving its siblings. left wins over
    // right and top over bottom; a percentage top against an unknown height gives 0.
    void Relative(Box& c, int availW, int availH)
    {
        const ComputedStyle& s = *c.style;
        if (s.position != Position::Relative)
            return;
        if (!s.left.IsAuto())
            c.x += Px(s.left, availW);
        else if (!s.right.IsAuto())
            c.x -= Px(s.right, availW);
        if (!s.top.IsAuto())
            c.y += Px(s.top, availH);
        else if (!s.bottom.IsAuto())
            c.y -= Px(s.bottom, availH);
    }

    // Stacks children top to bottom and collapses the vertical margins between siblings to the
    // larger of the two: a bottom margin of 20 above a top margin of 30 leaves a gap of 30. The
    // first child's top margin and the last child's bottom margin stay inside this box.
    int Stack(Box& b, int width, int height, int depth, int stopAbove)
    {
        int end = 0;
        int pendingMargin = 0;
        bool first = true;
        for (Box* c : b.flow) {
            // An inline-level child with no definite width shrinks to its content.
            const bool shrink = c->shrinks && !Definite(c->style->width, width);
            LayoutBox(*c, width, shrink, height, depth + 1);
            // Shrinking children keep their width, and auto margins only align them within the
            // stack's width; both margins auto centers the child.
            if (c->shrinks) {
                // Inline-level boxes stacked as blocks keep their own width; auto margins place them.
                const int free = width - c->width - (c->autoMargin[1] ? 0 : c->margin[1]) - (c->autoMargin[3] ? 0 : c->margin[3]);
                if (c->autoMargin[1] && c->autoMargin[3]) {
                    c->margin[3] = std::max(0, free / 2);
                    c->margin[1] = std::max(0, free - c->margin[3]);
                } else if (c->autoMargin[3]) {
                    c->margin[3] = std::max(0, free);
                } else if (c->autoMargin[1]) {
                    c->margin[1] = std::max(0, free);
                }
            }
            const int top = first ? c->margin[0] : std::max(pendingMargin, c->margin[0]);
            c->x = b.ContentLeft() + c->margin[3];
            c->y = b.ContentTop() + end + top;
            end = end + top + c->height;
            pendingMargin = c->margin[2];
            first = false;
            Relative(*c, width, height);
            // When stopping early, the later children keep whatever positions they had; the caller
            // lays everything out again in that case.
            if (stopAbove >= 0 && end > stopAbove)
                break;
        }
        // The last bottom margin is included in the height.
        return end + pendingMargin;
    }

    // Each item is sized against the full row width, shrinking to its content unless it has a
    // definite width; items are not squeezed to fit the row.
    int Row(Box& b, int width, int height, int depth)
    {
        int used = 0;
        int autos = 0;
        for (Box* c : b.flow) {
            LayoutBox(*c, width, !Definite(c->style->width, width), height, depth + 1);
            used += c->width + MarginsH(*c);
            autos += c->autoMargin[1] + c->autoMargin[3];
        }
        const int free = width - used;
        // Free width is split evenly among all auto margins, and the remainder goes to the first
        // one met, left side before right. With 101 free and two auto margins, the first gets 51
        // and the second 50. When the row is full, auto margins are 0.
        if (free > 0 && autos > 0) {
            int share = free / autos;
            int rest = free - share * autos;
            for (Box* c : b.flow)
                for (int side : {3, 1})
                    if (c->autoMargin[side]) {
                        c->margin[side] = share + rest;
                        rest = 0;
                    }
        } else {
            for (Box* c : b.flow)
                for (int side : {3, 1})
                    if (c->autoMargin[side])
                        c->margin[side] = 0;
        }
        int x = 0;
        int rowHeight = 0;
        for (Box* c : b.flow)
            rowHeight = std::max(rowHeight, c->height + c->margin[0] + c->margin[2]);
        // Vertical auto margins align items within the given height, or else within the tallest
        // item. In a row 100 high, a 40px item with both auto margins gets a top of 30.
        const int inner = height >= 0 ? height : rowHeight;
        for (Box* c : b.flow) {
            x += c->margin[3];
            c->x = b.ContentLeft() + x;
            int top = c->margin[0];
            if (c->autoMargin[0] && c->autoMargin[2])
                top = std::max(0, (inner - c->height) / 2);
            else if (c->autoMargin[0])
                top = std::max(0, inner - c->height - c->margin[2]);
            c->y = b.ContentTop() + top;
            x += c->width + c->margin[1];
            Relative(*c, width, height);
        }
        // The answer is the tallest item with its margins, even when the row has a definite
        // height.
        return rowHeight;
    }

    struct Metrics {
        int above = 0;
        int below = 0;
    };

    Metrics Strut(const ComputedStyle& s) const { return Strut(s, LayoutTree::FontFor(s)); }
    // Half-leading: the extra line height is split evenly above and below the font. A 24px line on
    // an 18px font with a 14px ascent gives 6 of lead, so 17 above the baseline and 7 below.
    Metrics Strut(const ComputedStyle& s, const LoadedFont& f) const
    {
        const int lh = LineHeightOf(s, f);
        const int lead = lh - f.height;
        Metrics m;
        m.above = f.ascent + lead / 2;
        m.below = lh - m.above;
        return m;
    }

    // Breaks the box's tokens into line boxes and returns the total line height. Atomics are laid
    // out first, with the full width and an unknown height, so that their widths are known for
    // breaking.
    int Lines(Box& b, int width, int depth)
    {
        b.lines.clear();
        Tokenize(b);
        if (b.tokens.empty())
            return 0;
        const ComputedStyle& bs = *b.style;
        const bool wrap = bs.whiteSpace != WhiteSpace::NoWrap && bs.whiteSpace != WhiteSpace::Pre;
        for (TextToken& t : b.tokens)
            if (t.kind == TextToken::Atomic) {
                LayoutBox(*t.atomic, width, !Definite(t.atomic->style->width, width), -1, depth + 1);
                t.width = t.atomic->width + t.atomic->margin[1] + t.atomic->margin[3];
            }

        // Break into lines: row r holds the placed tokens from m_rowStart[r] to the next
        // row's start. Nothing below lays out another box, so the lists are the layouter's.
        std::vector<Placed>& placed = m_placed;
        std::vector<std::size_t>& rowStart = m_rowStart;
        // rowStart begins with 0 for the first row; each break or wrap appends the index where the
        // next row begins.
        placed.clear();
        rowStart.assign(1, 0);
        int x = 0;
        for (const TextToken& t : b.tokens) {
            // A forced break starts a new row and is not placed itself.
            if (t.kind == TextToken::Break) {
                rowStart.push_back(placed.size());
                x = 0;
                continue;
            }
            // A token wraps only when the row already holds something. A token wider than the line
            // therefore stays alone on its own row, and the gap before a wrapped token is dropped.
            int gap = (t.spaceBefore && x > 0) ? t.spaceWidth : 0;
            if (wrap && x > 0 && x + gap + t.width > width) {
                rowStart.push_back(placed.size());
                x = 0;
                gap = 0;
            }
            placed.push_back(Placed{&t, gap > 0});
            x += gap + t.width;
        }
        // Rows are counted before the end marker is pushed, so rowStart[r + 1] is valid for every
        // row.
        const std::size_t rowCount = rowStart.size();
        rowStart.push_back(placed.size());

        const Metrics strut = Strut(bs);
        int y = 0;
        for (std::size_t r = 0; r < rowCount; ++r) {
            const std::size_t first = rowStart[r], end = rowStart[r + 1];
            // An empty last row, left by a trailing break, makes no line: "a<br>" lays out as one
            // line. Empty rows in the middle keep a line of strut height.
            if (first == end && rowCount > 1 && r + 1 == rowCount)
                break;
            LineBox line;
            // Every line is at least as tall as the block's strut.
            int above = strut.above;
            int below = strut.below;
            int lx = 0;
            for (std::size_t i = first; i < end; ++i) {
                const TextToken& t = *placed[i].token;
                const int gap = placed[i].gap ? t.spaceWidth : 0;
                // Neighbouring words with the same style and element merge into one item. The
                // merged width runs from the item's start to the end of the last word, spaces
                // included.
                if (t.kind == TextToken::Word && !line.items.empty() && !line.items.back().atomic &&
                    line.items.back().style == t.style && line.items.back().element == t.element) {
                    LineItem& last = line.items.back();
                    if (gap)
                        last.text += L' ';
                    last.text += t.text;
                    last.width = lx + gap + t.width - last.x;
                    lx += gap + t.width;
                    continue;
                }
                LineItem item;
                item.x = lx + gap;
                item.width = t.width;
                item.element = t.element;
                item.style = t.style;
                if (t.kind == TextToken::Atomic) {
                    item.atomic = t.atomic;
                    const int h = t.atomic->height + t.atomic->margin[0] + t.atomic->margin[2];
                    item.height = h;
                    // Top and bottom alignment hang the atomic from the strut's edges, middle
                    // centers it, and the baseline default puts its whole margin box above the
                    // baseline.
                    switch (t.style->verticalAlign) {
                    case VerticalAlign::Top:
                    case VerticalAlign::TextTop:
                        above = std::max(above, strut.above);
                        below = std::max(below, h - strut.above);
                        break;
                    case VerticalAlign::Middle:
                        above = std::max(above, (h + strut.above - strut.below) / 2);
                        below = std::max(below, h - (h + strut.above - strut.below) / 2);
                        break;
                    case VerticalAlign::Bottom:
                    case VerticalAlign::TextBottom:
                        above = std::max(above, h - strut.below);
                        below = std::max(below, strut.below);
                        break;
                    default:
                        above = std::max(above, h);
                        break;
                    }
                } else {
                    item.text = t.text;
                    item.font = t.font;
                    // A text item is as tall as its font box. Its own strut, not the font height,
                    // is what raises the line.
                    item.height = t.font->height;
                    // The block's own text has the block's strut.
                    const Metrics m = t.style == &bs ? strut : Strut(*t.style, *t.font);
                    above = std::max(above, m.above);
                    below = std::max(below, m.below);
                }
                line.items.push_back(std::move(item));
                lx += gap + t.width;
            }
            // The baseline sits at the tallest extent above it, and the line height adds the
            // tallest extent below.
            line.baseline = above;
            line.height = above + below;
            line.y = y;

            // Single-line ellipsis.
            if (bs.textOverflow == TextOverflow::Ellipsis && lx > width) {
                // The items that fit stay; the first that does not is cut (text) or goes.
                std::size_t kept = 0;
                // Keeps the items whose right edge fits the width; these positions are still
                // relative to the content box and not yet aligned.
                while (kept < line.items.size() && line.items[kept].x + line.items[kept].width <= width)
                    ++kept;
                if (kept < line.items.size()) {
                    LineItem& item = line.items[kept];
                    // The first text item that overflows is shortened to fit with an ellipsis, and
                    // FitWithEllipsis writes the new width. An atomic that overflows is dropped
                    // along with everything after it.
                    if (!item.atomic && item.font) {
                        item.text = TextMetrics::FitWithEllipsis(*item.font, item.text, std::max(0, width - item.x), &item.width);
                        ++kept;
                    }
                    line.items.erase(line.items.begin() + static_cast<std::ptrdiff_t>(kept), line.items.end());
                }
                lx = line.items.empty() ? 0 : line.items.back().x + line.items.back().width;
            }

            // Center and right alignment shift the whole line. A negative shift is raised to 0, so
            // overflowing lines stay at the left: a 150px line in 200 centered moves by 25.
            int shift = 0;
            if (bs.textAlign == TextAlign::Center)
                shift = (width - lx) / 2;
            else if (bs.textAlign == TextAlign::Right)
                shift = width - lx;
            shift = std::max(0, shift);
            for (LineItem& item : line.items) {
                item.x += shift + b.ContentLeft();
                if (item.atomic) {
                    int top;
                    switch (item.style->verticalAlign) {
                    case VerticalAlign::Top:
                    case VerticalAlign::TextTop:
                        top = 0;
                        break;
                    case VerticalAlign::Bottom:
                    case VerticalAlign::TextBottom:
                        top = line.height - item.height;
                        break;
                    case VerticalAlign::Middle:
                        // Middle centers the atomic on the point half the strut's
                        // ascent-minus-descent above the baseline, as when the line height was
                        // grown.
                        top = line.baseline - (item.height + strut.above - strut.below) / 2;
                        break;
                    default:
                        top = line.baseline - item.height;
                        break;
                    }
                    item.y = b.ContentTop() + y + top;
                    // The item spans the atomic's margin box, so the atomic's border box starts
                    // one margin further in.
                    item.atomic->x = item.x + item.atomic->margin[3];
                    item.atomic->y = item.y + item.atomic->margin[0];
                    Relative(*item.atomic, width, -1);
                } else {
                    // Text tops sit one ascent above the shared baseline, so mixed fonts line up
                    // on their baselines.
                    item.y = b.ContentTop() + y + line.baseline - item.font->ascent;
                }
            }
            y += line.height;
            b.lines.push_back(std::move(line));
        }
        return y;
    }

    // The containing block is cb's padding box, and offsets are measured from its padding edges.
    // Both left and right with an auto width stretch the box between them; otherwise it shrinks to
    // its content unless it has a definite width.
    void LayoutPositioned(Box& p, Box& cb, int depth)
    {
        const ComputedStyle& s = *p.style;
        const int cbW = cb.width - cb.border[1] - cb.border[3];
        const int cbH = cb.height - cb.border[0] - cb.border[2];
        const bool hasL = !s.left.IsAuto(), hasR = !s.right.IsAuto();
        const bool hasT = !s.top.IsAuto(), hasB = !s.bottom.IsAuto();
        const int l = Px(s.left, cbW), r = Px(s.right, cbW), t = Px(s.top, cbH), bt = Px(s.bottom, cbH);
        const bool stretch = hasL && hasR && s.width.IsAuto();
        LayoutBox(p, stretch ? std::max(0, cbW - l - r) : cbW, !stretch && !Definite(s.width, cbW), cbH, depth);
        // Both top and bottom with an auto height can only make the box taller, never shorter than
        // its content.
        if (hasT && hasB && s.height.IsAuto()) {
            const int h = std::max(0, cbH - t - bt - p.margin[0] - p.margin[2]);
            if (h > p.height)
                p.height = h;
        }
        // right places the box from the padding edge on the right. In a 400px-wide block with no
        // borders, right 10 and width 100 give x = 290. With no offsets, the box goes to the
        // content edge.
        if (hasL)
            p.x = cb.border[3] + l + p.margin[3];
        else if (hasR)
            p.x = cb.width - cb.border[1] - r - p.margin[1] - p.width;
        else
            p.x = cb.ContentLeft() + p.margin[3];
        if (hasT)
            p.y = cb.border[0] + t + p.margin[0];
        else if (hasB)
            p.y = cb.height - cb.border[2] - bt - p.margin[2] - p.height;
        else
            p.y = cb.ContentTop() + p.margin[0];
    }

    // Width kept beside the option text for a select's arrow.
    static const int SelectArrowWidth = 20;

private:
    std::map<HElement, bool>* m_bars;
    // A token placed on a row, and whether the space before it is shown.
    struct Placed {
        const TextToken* token;
        bool gap;   // the token's space before it is kept
    };
    // Scratch lists reused by every Lines call, so breaking allocates only when a block is larger
    // than any before it. They point into the tokens of the block being laid out and mean nothing
    // after the call.
    std::vector<Placed> m_placed;
    std::vector<std::size_t> m_rowStart;
};

// Clears the cached intrinsic widths of the whole subtree; tokens and geometry stay.
void ResetMeasures(Box& b)
{
    b.minContent = b.maxContent = -1;
    for (auto& c : b.children)
        ResetMeasures(*c);
}

// Absolute origin of a box's border box (document coordinates, scrolling applied).
// Every box is placed from its parent's border box; positioned boxes have their
// containing block as parent.
POINT Origin(const Box* target)
{
    // Sums the offsets of every ancestor, less each ancestor's scroll, since scrolling moves a
    // box's children. The target's own scroll does not apply to its own position.
    POINT o{target->x, target->y};
    for (const Box* b = target->parent; b; b = b->parent) {
        o.x += b->x;
        o.y += b->y - b->scrollY;
    }
    return o;
}

}  // namespace

namespace {

// Fonts by style for the tree being laid out; cleared with every rebuild (styles die
// with their elements) and whenever the font cache starts afresh. The last fonts asked
// for are kept by what they are made of too, since long lists of alike elements each
// have a style of their own that asks for the same font.
struct StyleFonts {
    // Keyed by style address; only valid while the styles of the current tree live.
    std::unordered_map<const ComputedStyle*, const LoadedFont*> fonts;
    struct Recent {
        FontRequest request;
        const LoadedFont* font;
    };
    // Up to 8 recent requests with their fonts, checked in order and dropped oldest first.
    std::vector<Recent> recent;
    // The font-cache generation these entries were made in; a different one empties both lists.
    unsigned generation = 0;
};


// Each thread has its own table, so the lookups share no state between threads.
StyleFonts& FontsOfThisThread()
{
    return ThreadState<StyleFonts>::Get();
}

}  // namespace

// A style already seen answers directly. Otherwise the request is matched against the recent list
// by size, weight, italic and families, and only after that goes to FontCache. A recent hit is not
// filed under the new style, so an alike style is found by scanning again the next time.
const LoadedFont& LayoutTree::FontFor(const ComputedStyle& style)
{
    StyleFonts& known = FontsOfThisThread();
    if (known.generation != FontCache::Generation()) {
        known.fonts.clear();
        known.recent.clear();
        known.generation = FontCache::Generation();
    }
    auto it = known.fonts.find(&style);
    if (it != known.fonts.end())
        return *it->second;
    // The pixel size is kept between 1 and 2000, whatever the style says.
    const int pixelSize = std::max(1, std::min(Clamp(style.fontSize), 2000));
    const bool italic = style.fontStyle == FontStyle::Italic;
    for (const StyleFonts::Recent& recent : known.recent)
        if (recent.request.pixelSize == pixelSize && recent.request.weight == style.fontWeight &&
            recent.request.italic == italic && recent.request.families == style.fontFamily)
            return *recent.font;   // cheaper to find again than to file each alike style
    FontRequest r;
    r.families = style.fontFamily;
    r.pixelSize = pixelSize;
    r.weight = style.fontWeight;
    r.italic = italic;
    const LoadedFont& font = FontCache::Get(r);
    known.fonts[&style] = &font;
    if (known.recent.size() == 8)
        known.recent.erase(known.recent.begin());
    known.recent.push_back(StyleFonts::Recent{r, &font});
    return font;
}

// Forgets the tree and gives back every reference Hold took. The held list is swapped out first,
// so m_held is already empty while the releases run. m_width -1 makes the next Layout run whatever
// width it gets.
void LayoutTree::Clear()
{
    m_boxes.clear();
    m_root.reset();
    m_width = -1;
    std::vector<Element*> held;
    held.swap(m_held);
    for (Element* e : held)
        e->Release();
}

namespace {

// Every element a box points at, as often as it does.
void Referenced(const Box& b, std::vector<Element*>& out, int depth)
{
    // An element is listed once for each mention, by a box or by a piece. Past the depth limit a
    // box still counts its own mentions but not its children's.
    if (b.element)
        out.push_back(b.element);
    for (const InlinePiece& p : b.pieces)
        if (p.element)
            out.push_back(p.element);
    if (depth > MaxTreeDepth)
        return;
    for (const auto& c : b.children)
        Referenced(*c, out, depth + 1);
}

}  // namespace

// Takes one reference for each map key and one for each mention in the tree, duplicates included,
// so that Clear can release exactly as many.
void LayoutTree::Hold()
{
    // One reference per mention; Clear gives each back.
    m_held.clear();
    // Only a starting size; the vector grows if the tree mentions more elements.
    m_held.reserve(m_boxes.size() * 2);
    for (const auto& entry : m_boxes)
        m_held.push_back(const_cast<Element*>(entry.first));
    if (m_root)
        Referenced(*m_root, m_held, 0);
    for (Element* e : m_held)
        e->AddRef();
}

// Saves the scroll offsets of boxes that belong to their own element, since inline elements mapped
// to an anonymous box share that box's scroll.
void LayoutTree::Build(Document& document, const ImageLookup& images)
{
    // Keep the scroll positions of the old tree.
    for (auto& entry : m_boxes)
        if (entry.second->element == entry.first && entry.second->scrollable)
            m_scroll[entry.first->Handle()] = entry.second->scrollY;
    // Clear releases the old tree. The style-keyed fonts are dropped, since their styles may not
    // outlive the old tree, while the recent list is matched by value and kept.
    Clear();
    FontsOfThisThread().fonts.clear();
    Element* html = document.Root();
    if (!html)
        return;
    Builder builder(images, m_boxes);
    // The root is always an in-flow block and is its own containing block for positioned
    // descendants.
    m_root = builder.MakeBox(html, BoxKind::Block, nullptr);
    m_root->absolute = false;
    builder.Content(m_root.get(), html, m_root.get(), 0);
    Hold();
}

void LayoutTree::Layout(int viewportWidth)
{
    // Nothing is done without a tree or when the width is unchanged; after Build, m_width is -1,
    // so the first call always lays out.
    if (!m_root || viewportWidth == m_width)
        return;
    m_width = viewportWidth;
    Layouter layouter(&m_bars);
    // A negative viewport width is laid out as 0, while m_width keeps the width as given.
    layouter.LayoutBox(*m_root, std::max(0, viewportWidth), false, -1, 0);
    m_root->x = m_root->margin[3];
    m_root->y = m_root->margin[0];
    // Scroll positions of the rebuilt boxes.
    for (auto& entry : m_boxes) {
        Box* b = entry.second;
        if (b->element != entry.first || !b->scrollable)
            continue;
        auto it = m_scroll.find(entry.first->Handle());
        // Saved offsets are clamped to the new scroll range; a box without a saved offset starts
        // at the top.
        b->scrollY = std::max(0, std::min(it == m_scroll.end() ? 0 : it->second, b->scrollMax));
    }
}

// Measures without a bar map, so no scroll-bar choices are recorded. The caches are cleared before
// measuring, so old values do not count, and again afterwards, so the next layout measures afresh.
int LayoutTree::MinContentWidth()
{
    if (!m_root)
        return 0;
    ResetMeasures(*m_root);
    Layouter layouter;
    layouter.Intrinsic(*m_root);
    const int width = m_root->minContent + layouter.MarginsH(*m_root);
    ResetMeasures(*m_root);
    return std::max(0, width);
}

namespace {

void Extent(const Box& b, int originY, int& bottom, int depth)
{
    // Includes the bottom margin when it is positive. Clipping boxes stop the walk, since their
    // overflow cannot show, and scroll offsets are not applied.
    bottom = std::max(bottom, originY + b.height + std::max(0, b.margin[2]));
    if (b.clips || depth > MaxTreeDepth)
        return;
    for (const auto& c : b.children)
        if (!c->style || c->style->position != Position::Fixed)
            Extent(*c, originY + c->y, bottom, depth + 1);
}

}  // namespace

int LayoutTree::DocumentHeight() const
{
    if (!m_root)
        return 0;
    int bottom = 0;
    Extent(*m_root, m_root->y, bottom, 0);
    return bottom;
}

namespace {

struct Hit {
    Element* element = nullptr;
    Box* box = nullptr;
};

bool Inside(const RECT& r, POINT p)
{
    // Half-open: the right and bottom edges are outside.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Tests the topmost content first, in reverse order: positioned boxes, then flow children, then
// line items, and finally the box itself. Children are searched only when the point is inside a
// clipping box's padding box, and their coordinates are shifted by this box's scroll.
bool HitBox(Box& b, int ox, int oy, POINT p, Hit& hit, int depth)
{
    if (depth > MaxTreeDepth)
        return false;
    const RECT border{ox, oy, ox + b.width, oy + b.height};
    const RECT padding = b.PaddingBox(ox, oy);
    const bool insideClip = !b.clips || Inside(padding, p);
    if (insideClip) {
        const int cy = oy - b.scrollY;
        // Positioned boxes paint last, so they are hit first (topmost last).
        for (auto it = b.positioned.rbegin(); it != b.positioned.rend(); ++it)
            if (HitBox(**it, ox + (*it)->x, cy + (*it)->y, p, hit, depth + 1))
                return true;
        for (auto it = b.flow.rbegin(); it != b.flow.rend(); ++it)
            if (HitBox(**it, ox + (*it)->x, cy + (*it)->y, p, hit, depth + 1))
                return true;
        for (auto line = b.lines.rbegin(); line != b.lines.rend(); ++line)
            for (auto item = line->items.rbegin(); item != line->items.rend(); ++item) {
                if (item->atomic) {
                    if (HitBox(*item->atomic, ox + item->atomic->x, cy + item->atomic->y, p, hit, depth + 1))
                        return true;
                    continue;
                }
                // A text item is hit across the full height of its line and the width of its item.
                const RECT r{ox + item->x, cy + line->y + b.ContentTop(), ox + item->x + item->width,
                             cy + line->y + b.ContentTop() + line->height};
                if (Inside(r, p) && item->element) {
                    hit.element = item->element;
                    hit.box = &b;
                    return true;
                }
            }
    }
    // An anonymous box does not claim the hit itself, so a point in it but off its text falls
    // through to the parent block.
    if (Inside(border, p) && b.kind != BoxKind::Anonymous) {
        hit.element = b.element;
        hit.box = &b;
        return true;
    }
    return false;
}

}  // namespace

// A point that hits nothing answers the root element, even when it lies outside the root box.
Element* LayoutTree::HitTest(POINT point, Box** box) const
{
    Hit hit;
    if (m_root)
        HitBox(*m_root, m_root->x, m_root->y, point, hit, 0);
    if (!hit.element && m_root) {
        hit.element = m_root->element;
        hit.box = m_root.get();
    }
    if (box)
        *box = hit.box;
    return hit.element;
}

Box* LayoutTree::BoxOf(const Element* element) const
{
    auto it = m_boxes.find(element);
    return it == m_boxes.end() ? nullptr : it->second;
}

// An element mapped to a box of another element (an inline) gets the union of the line items it
// owns, directly or through descendants, found by walking each item's element up through Parent.
// Each item spans the full height of its line, and the rectangle includes the box's scroll. It
// answers false when no item belongs to the element.
bool LayoutTree::ElementRect(const Element* element, RECT* rect) const
{
    Box* b = BoxOf(element);
    if (!b)
        return false;
    const POINT o = Origin(b);
    if (b->element != element) {
        // An inline element: the union of its line items.
        RECT u{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (const LineBox& line : b->lines)
            for (const LineItem& item : line.items) {
                const Element* owner = item.element;
                while (owner && owner != element)
                    owner = owner->Parent();
                if (!owner)
                    continue;
                u.left = std::min<LONG>(u.left, o.x + item.x);
                u.right = std::max<LONG>(u.right, o.x + item.x + item.width);
                u.top = std::min<LONG>(u.top, o.y - b->scrollY + b->ContentTop() + line.y);
                u.bottom = std::max<LONG>(u.bottom, o.y - b->scrollY + b->ContentTop() + line.y + line.height);
            }
        if (u.left > u.right)
            return false;
        *rect = u;
        return true;
    }
    *rect = RECT{o.x, o.y, o.x + b->width, o.y + b->height};
    return true;
}

namespace {

// Unions the border boxes of the whole subtree, each child shifted by its parent's scroll. Text
// items also widen it horizontally, since text can overflow its box.
void InkOf(const Box& b, POINT origin, RECT& ink, int depth)
{
    ink.left = std::min<LONG>(ink.left, origin.x);
    ink.top = std::min<LONG>(ink.top, origin.y);
    ink.right = std::max<LONG>(ink.right, origin.x + b.width);
    ink.bottom = std::max<LONG>(ink.bottom, origin.y + b.height);
    if (depth > MaxTreeDepth)
        return;
    for (const auto& c : b.children)
        InkOf(*c, POINT{origin.x + c->x, origin.y + c->y - b.scrollY}, ink, depth + 1);
    for (const LineBox& line : b.lines)
        for (const LineItem& item : line.items)
            if (!item.atomic) {
                ink.left = std::min<LONG>(ink.left, origin.x + item.x);
                ink.right = std::max<LONG>(ink.right, origin.x + item.x + item.width);
            }
}

// Mixes position, size, scroll and line count of every box into one hash, so a change in geometry
// usually changes the digest.
void Digest(const Box& b, std::size_t& h, int depth)
{
    for (int v : {b.x, b.y, b.width, b.height, b.scrollY, static_cast<int>(b.lines.size())})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    if (depth > MaxTreeDepth)
        return;
    for (const auto& c : b.children)
        Digest(*c, h, depth + 1);
}

}  // namespace

bool LayoutTree::InkRect(const Element* element, RECT* rect) const
{
    Box* b = BoxOf(element);
    if (!b)
        return false;
    // Inline elements and anonymous boxes fall back to the rectangle of their line items.
    if (b->element != element || b->kind == BoxKind::Anonymous)
        return ElementRect(element, rect);
    RECT ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    InkOf(*b, Origin(b), ink, 0);
    *rect = ink;
    // False only when nothing widened the rectangle.
    return ink.left <= ink.right;
}

std::size_t LayoutTree::GeometryDigest() const
{
    std::size_t h = 17;
    if (m_root)
        Digest(*m_root, h, 0);
    return h;
}

// The nearest element, itself or an ancestor, with its own scrolling box that has room to scroll;
// elements mapped to another element's box are passed over.
Box* LayoutTree::ScrollingBoxFor(Element* element) const
{
    for (Element* e = element; e; e = e->Parent()) {
        Box* b = BoxOf(e);
        if (b && b->element == e && b->scrollable && b->scrollMax > 0)
            return b;
    }
    return nullptr;
}

void LayoutTree::SetScroll(Box* box, int y)
{
    // Clamps to the range 0 to scrollMax and records the offset, so that the next Build keeps it.
    box->scrollY = std::max(0, std::min(y, box->scrollMax));
    m_scroll[box->element->Handle()] = box->scrollY;
}

bool LayoutTree::ScrollBy(Element* element, int delta)
{
    Box* b = ScrollingBoxFor(element);
    if (!b)
        return false;
    const int before = b->scrollY;
    SetScroll(b, before + delta);
    // False when the box was already at the end in that direction.
    return b->scrollY != before;
}

}  // namespace HtmlKit
