/*
 * Computes each element's style from CSS. ParseColor and ApplyDeclaration read one property value
 * through TokenizeValue into ComputedStyle fields, and properties they do not handle are kept as
 * raw text in style.extra. RuleIndex files the rules of the default sheet and the given sheets,
 * leaving out those whose media query fails, and hands back a sorted, duplicate-free superset of
 * the rules an element may match. ComputeElementStyle tests those rules, adds inline style, orders
 * the declarations and applies them over the inherited fields. MatchedStyles lends it reusable
 * lists and caches that live across the elements of one pass.
 */
#include "kit/css/Cascade.h"

#include "kit/css/Tokenizer.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace HtmlKit {
namespace {

// Non-finite numbers become 0, and all others are held within ±MaxLength before they are narrowed
// to float.
float Clamp(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<float>(std::max<double>(-MaxLength, std::min<double>(MaxLength, v)));
}

// A length token; em is resolved against fontSize. Auto/None when allowed.
bool ToLength(const CssToken& token, float fontSize, Length& out, bool allowAuto, bool allowNone, bool allowPercent = true)
{
    // Bare numbers are accepted only as 0, so "0" gives 0px while "5" fails.
    switch (token.type) {
    case CssToken::Number:
        if (token.number != 0)
            return false;
        out = Length::Px(0);
        return true;
    case CssToken::Percentage:
        if (!allowPercent)
            return false;
        // Percentages are kept as percentages and are not converted to pixels here.
        out = Length::Percent(Clamp(token.number));
        return true;
    case CssToken::Dimension: {
        // Units convert to pixels at 96 per inch: 12pt is 16px, 1in is 96px and 1cm is about
        // 37.8px. em uses fontSize (2em at 16 is 32px), ex uses half of it, and rem is always 16
        // whatever the root's size. Unknown units fail.
        const std::wstring& u = token.text;
        double px;
        if (u == L"px") px = token.number;
        else if (u == L"em") px = token.number * fontSize;
        else if (u == L"rem") px = token.number * 16;
        else if (u == L"ex") px = token.number * fontSize / 2;
        else if (u == L"pt") px = token.number * 4 / 3;
        else if (u == L"pc") px = token.number * 16;
        else if (u == L"in") px = token.number * 96;
        else if (u == L"cm") px = token.number * 96 / 2.54;
        else if (u == L"mm") px = token.number * 96 / 25.4;
        else if (u == L"dip") px = token.number;
        else return false;
        out = Length::Px(Clamp(px));
        return true;
    }
    case CssToken::Ident:
        // auto and none are matched case-insensitively, and only when the caller allows them.
        if (allowAuto && EqualsNoCase(token.text, L"auto")) {
            out = Length::Auto();
            return true;
        }
        if (allowNone && EqualsNoCase(token.text, L"none")) {
            out = Length::None();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The whole value must be one token, so "10px 5px" fails rather than taking its first part.
bool SingleLength(const std::wstring& value, float fontSize, Length& out, bool allowAuto, bool allowNone, bool allowPercent = true)
{
    std::vector<CssToken> tokens = TokenizeValue(value);
    return tokens.size() == 1 && ToLength(tokens[0], fontSize, out, allowAuto, allowNone, allowPercent);
}

struct NamedColor {
    const wchar_t* name;
    unsigned rgb;
};
// ParseColor searches this table linearly and case-insensitively. rgb holds red in bits 16–23,
// green in 8–15 and blue in 0–7, as ParseColor's shifts read it.
const NamedColor NamedColors[] = {
    { L"black", 0x000000 }, { L"white", 0xffffff }, { L"red", 0xff0000 }, { L"green", 0x008000 },
    { L"blue", 0x0000ff }, { L"yellow", 0xffff00 }, { L"gray", 0x808080 }, { L"grey", 0x808080 },
    { L"silver", 0xc0c0c0 }, { L"maroon", 0x800000 }, { L"purple", 0x800080 }, { L"fuchsia", 0xff00ff },
    { L"lime", 0x00ff00 }, { L"olive", 0x808000 }, { L"navy", 0x000080 }, { L"teal", 0x008080 },
    { L"aqua", 0x00ffff }, { L"orange", 0xffa500 }, { L"lightgray", 0xd3d3d3 }, { L"lightgrey", 0xd3d3d3 },
    { L"darkgray", 0xa9a9a9 }, { L"darkgrey", 0xa9a9a9 }, { L"whitesmoke", 0xf5f5f5 }, { L"gainsboro", 0xdcdcdc },
};

// Returns -1 for anything that is not a hex digit, and ParseColor then rejects the whole color.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// One number or percentage token gives a channel. A percentage is scaled to 255, and the result is
// rounded and held within 0..255, so "50%" gives 128 and "300" gives 255. Any other token count
// gives 0.
std::uint8_t Channel(const std::wstring& part)
{
    std::vector<CssToken> tokens = TokenizeValue(part);
    if (tokens.size() != 1)
        return 0;
    double v = tokens[0].number;
    if (tokens[0].type == CssToken::Percentage)
        v = v * 255 / 100;
    return static_cast<std::uint8_t>(std::max(0.0, std::min(255.0, v + 0.5)));
}

enum class Group { Inherited, Own };

// flex and inline-flex map to Block and InlineBlock here, and ApplyDeclaration adds the horizontal
// flow. ok is false for an unknown keyword, and ApplyDeclaration then leaves display as it was.
Display ParseDisplay(const std::wstring& v, bool& ok)
{
    ok = true;
    if (EqualsNoCase(v, L"block")) return Display::Block;
    if (EqualsNoCase(v, L"inline")) return Display::Inline;
    if (EqualsNoCase(v, L"inline-block")) return Display::InlineBlock;
    if (EqualsNoCase(v, L"none")) return Display::None;
    if (EqualsNoCase(v, L"list-item")) return Display::ListItem;
    if (EqualsNoCase(v, L"table")) return Display::Table;
    if (EqualsNoCase(v, L"table-row")) return Display::TableRow;
    if (EqualsNoCase(v, L"table-cell")) return Display::TableCell;
    if (EqualsNoCase(v, L"flex")) return Display::Block;
    if (EqualsNoCase(v, L"inline-table") || EqualsNoCase(v, L"inline-flex")) return Display::InlineBlock;
    ok = false;
    return Display::Inline;
}

template <class T>
struct Keyword {
    const wchar_t* name;
    T value;
};

// The first case-insensitive match wins. With no match, out is untouched and the result is false.
template <class T, size_t N>
bool FromKeywords(const std::wstring& v, const Keyword<T> (&table)[N], T& out)
{
    for (const auto& k : table)
        if (EqualsNoCase(v, k.name)) {
            out = k.value;
            return true;
        }
    return false;
}

// Several tables map aliases to one value: groove, ridge, inset and outset all become Solid,
// "hand" becomes Pointer, and visibility "none" becomes Collapse.
const Keyword<Position> Positions[] = { { L"static", Position::Static }, { L"relative", Position::Relative }, { L"absolute", Position::Absolute }, { L"fixed", Position::Fixed } };
const Keyword<Float> Floats[] = { { L"none", Float::None }, { L"left", Float::Left }, { L"right", Float::Right } };
const Keyword<Flow> Flows[] = { { L"default", Flow::Default }, { L"vertical", Flow::Vertical }, { L"horizontal", Flow::Horizontal }, { L"row", Flow::Horizontal }, { L"horizontal-flow", Flow::Horizontal } };
const Keyword<BorderStyle> BorderStyles[] = { { L"none", BorderStyle::None }, { L"hidden", BorderStyle::Hidden }, { L"solid", BorderStyle::Solid }, { L"dashed", BorderStyle::Dashed }, { L"dotted", BorderStyle::Dotted }, { L"double", BorderStyle::Double }, { L"groove", BorderStyle::Solid }, { L"ridge", BorderStyle::Solid }, { L"inset", BorderStyle::Solid }, { L"outset", BorderStyle::Solid } };
const Keyword<BackgroundRepeat> Repeats[] = { { L"repeat", BackgroundRepeat::Repeat }, { L"repeat-x", BackgroundRepeat::RepeatX }, { L"repeat-y", BackgroundRepeat::RepeatY }, { L"no-repeat", BackgroundRepeat::NoRepeat } };
const Keyword<TextAlign> TextAligns[] = { { L"left", TextAlign::Left }, { L"right", TextAlign::Right }, { L"center", TextAlign::Center }, { L"justify", TextAlign::Justify }, { L"start", TextAlign::Left }, { L"end", TextAlign::Right } };
const Keyword<VerticalAlign> VerticalAligns[] = { { L"baseline", VerticalAlign::Baseline }, { L"top", VerticalAlign::Top }, { L"middle", VerticalAlign::Middle }, { L"bottom", VerticalAlign::Bottom }, { L"text-top", VerticalAlign::TextTop }, { L"text-bottom", VerticalAlign::TextBottom } };
const Keyword<WhiteSpace> WhiteSpaces[] = { { L"normal", WhiteSpace::Normal }, { L"nowrap", WhiteSpace::NoWrap }, { L"pre", WhiteSpace::Pre }, { L"pre-wrap", WhiteSpace::PreWrap }, { L"pre-line", WhiteSpace::PreLine } };
const Keyword<Overflow> Overflows[] = { { L"visible", Overflow::Visible }, { L"hidden", Overflow::Hidden }, { L"scroll", Overflow::Scroll }, { L"auto", Overflow::Auto }, { L"scroll-indicator", Overflow::Auto }, { L"hidden-scroll", Overflow::Hidden } };
const Keyword<TextOverflow> TextOverflows[] = { { L"clip", TextOverflow::Clip }, { L"ellipsis", TextOverflow::Ellipsis }, { L"path-ellipsis", TextOverflow::Ellipsis } };
const Keyword<Visibility> Visibilities[] = { { L"visible", Visibility::Visible }, { L"hidden", Visibility::Hidden }, { L"collapse", Visibility::Collapse }, { L"none", Visibility::Collapse } };
const Keyword<Cursor> Cursors[] = { { L"auto", Cursor::Auto }, { L"default", Cursor::Default }, { L"pointer", Cursor::Pointer }, { L"hand", Cursor::Pointer }, { L"text", Cursor::Text }, { L"move", Cursor::Move }, { L"wait", Cursor::Wait }, { L"not-allowed", Cursor::NotAllowed } };
const Keyword<FontStyle> FontStyles[] = { { L"normal", FontStyle::Normal }, { L"italic", FontStyle::Italic }, { L"oblique", FontStyle::Italic } };
const Keyword<TextDecoration> Decorations[] = { { L"none", TextDecoration::None }, { L"underline", TextDecoration::Underline }, { L"line-through", TextDecoration::LineThrough } };

// Returns 0..3 in the order top, right, bottom, left, which is the index order of the side arrays;
// for example, SideOf("padding-left", "padding-") is 3. An empty prefix matches the bare inset
// names, and anything else gives -1.
int SideOf(const std::string& property, const std::string& prefix)
{
    static const char* sides[4] = { "top", "right", "bottom", "left" };
    for (int i = 0; i < 4; ++i)
        if (property == prefix + sides[i])
            return i;
    return -1;
}

// Keywords give percentages: center is 50%, left and top are 0%, and right and bottom are 100%.
// left and right are accepted only on the horizontal axis, and top and bottom only on the vertical
// one. Anything else must be a length, with auto and none refused.
bool ParsePositionAxis(const CssToken& token, float fontSize, Length& out, bool horizontal)
{
    if (token.type == CssToken::Ident) {
        if (EqualsNoCase(token.text, L"center")) { out = Length::Percent(50); return true; }
        if (EqualsNoCase(token.text, horizontal ? L"left" : L"top")) { out = Length::Percent(0); return true; }
        if (EqualsNoCase(token.text, horizontal ? L"right" : L"bottom")) { out = Length::Percent(100); return true; }
        return false;
    }
    return ToLength(token, fontSize, out, false, false);
}

bool ApplyBackgroundPosition(ComputedStyle& style, const std::wstring& value)
{
    std::vector<CssToken> tokens = TokenizeValue(value);
    if (tokens.empty() || tokens.size() > 2)
        return false;
    // An axis that is not named stays centered, so "right" gives 100% 50% and "bottom" gives 50%
    // 100%.
    Length x = Length::Percent(50), y = Length::Percent(50);
    if (tokens.size() == 1) {
        const CssToken& t = tokens[0];
        if (t.type == CssToken::Ident && (EqualsNoCase(t.text, L"top") || EqualsNoCase(t.text, L"bottom"))) {
            if (!ParsePositionAxis(t, style.fontSize, y, false))
                return false;
        } else if (!ParsePositionAxis(t, style.fontSize, x, true)) {
            return false;
        }
    } else {
        const CssToken* first = &tokens[0];
        const CssToken* second = &tokens[1];
        // "top left" names the vertical side first.
        if (first->type == CssToken::Ident && (EqualsNoCase(first->text, L"top") || EqualsNoCase(first->text, L"bottom")))
            std::swap(first, second);
        // After the swap, "top left" reads left as x and top as y (0% 0%), and "top 10px" becomes
        // 10px across and 0% down. "left right" fails because right is not vertical.
        if (!ParsePositionAxis(*first, style.fontSize, x, true) || !ParsePositionAxis(*second, style.fontSize, y, false))
            return false;
    }
    // The style is written only after both axes parse, so a bad value keeps the old position.
    style.backgroundPosition[0] = x;
    style.backgroundPosition[1] = y;
    return true;
}

// Copies one named property from parent; ApplyDeclaration also passes a default ComputedStyle here
// to handle "initial". Properties not named here, such as borders, opacity, flow, z-index and
// anything in extra, are left as they are. The last branch, with an empty prefix, matches top,
// right, bottom and left.
void InheritProperty(ComputedStyle& style, const ComputedStyle& parent, const std::string& p)
{
    if (p == "color") style.color = parent.color;
    else if (p == "font-family") style.fontFamily = parent.fontFamily;
    else if (p == "font-size") style.fontSize = parent.fontSize;
    else if (p == "font-weight") style.fontWeight = parent.fontWeight;
    else if (p == "font-style") style.fontStyle = parent.fontStyle;
    else if (p == "line-height") style.lineHeight = parent.lineHeight;
    else if (p == "text-align") style.textAlign = parent.textAlign;
    else if (p == "white-space") style.whiteSpace = parent.whiteSpace;
    else if (p == "visibility") style.visibility = parent.visibility;
    else if (p == "cursor") style.cursor = parent.cursor;
    else if (p == "display") style.display = parent.display;
    else if (p == "position") style.position = parent.position;
    else if (p == "width") style.width = parent.width;
    else if (p == "height") style.height = parent.height;
    else if (p == "background-color") style.backgroundColor = parent.backgroundColor;
    else if (p == "background-image") style.backgroundImage = parent.backgroundImage;
    else if (p == "overflow-x") style.overflowX = parent.overflowX;
    else if (p == "overflow-y") style.overflowY = parent.overflowY;
    else if (p == "text-overflow") style.textOverflow = parent.textOverflow;
    else if (p == "vertical-align") style.verticalAlign = parent.verticalAlign;
    else if (p == "text-decoration") style.textDecoration = parent.textDecoration;
    else {
        int side;
        if ((side = SideOf(p, "margin-")) >= 0) style.margin[side] = parent.margin[side];
        else if ((side = SideOf(p, "padding-")) >= 0) style.padding[side] = parent.padding[side];
        else if ((side = SideOf(p, "")) >= 0) {
            Length* own[4] = { &style.top, &style.right, &style.bottom, &style.left };
            const Length* theirs[4] = { &parent.top, &parent.right, &parent.bottom, &parent.left };
            *own[side] = *theirs[side];
        }
    }
}

} // namespace

// After trimming, accepts #rgb, #rgba, #rrggbb, #rrggbbaa, rgb() and rgba() with three or four
// comma-separated parts, "transparent" and the named colors. Anything else returns false and
// leaves color unchanged.
bool ParseColor(const std::wstring& text, Color& color)
{
    std::wstring v = Trim(text);
    if (v.empty())
        return false;
    if (v[0] == L'#') {
        std::wstring hex = v.substr(1);
        for (wchar_t c : hex)
            if (HexDigit(c) < 0)
                return false;
        if (hex.size() == 3 || hex.size() == 4) {
            // A short digit is doubled by multiplying it by 17, so "#f80" gives 255, 136, 0 with
            // alpha 255.
            color = Color::Rgb(static_cast<std::uint8_t>(HexDigit(hex[0]) * 17), static_cast<std::uint8_t>(HexDigit(hex[1]) * 17),
                               static_cast<std::uint8_t>(HexDigit(hex[2]) * 17), hex.size() == 4 ? static_cast<std::uint8_t>(HexDigit(hex[3]) * 17) : 255);
            return true;
        }
        if (hex.size() == 6 || hex.size() == 8) {
            auto byte = [&](size_t i) { return static_cast<std::uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])); };
            color = Color::Rgb(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
            return true;
        }
        // Other digit counts, such as five, are refused.
        return false;
    }
    std::vector<CssToken> tokens = TokenizeValue(v);
    if (tokens.size() != 1)
        return false;
    const CssToken& t = tokens[0];
    // Either function name takes either part count, so rgb with four parts and rgba with three are
    // both accepted.
    if (t.type == CssToken::Function && (t.text == L"rgb" || t.text == L"rgba")) {
        std::vector<std::wstring> parts;
        std::wstring current;
        for (wchar_t c : t.args) {
            if (c == L',') {
                parts.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        parts.push_back(current);
        if (parts.size() != 3 && parts.size() != 4)
            return false;
        std::uint8_t alpha = 255;
        if (parts.size() == 4) {
            std::vector<CssToken> a = TokenizeValue(parts[3]);
            if (a.size() != 1)
                return false;
            // Alpha is a 0..1 number or a percentage, held within that range and then scaled: 0.5
            // gives 128 and 150% gives 255.
            double f = a[0].type == CssToken::Percentage ? a[0].number / 100 : a[0].number;
            alpha = static_cast<std::uint8_t>(std::max(0.0, std::min(1.0, f)) * 255 + 0.5);
        }
        color = Color::Rgb(Channel(parts[0]), Channel(parts[1]), Channel(parts[2]), alpha);
        return true;
    }
    if (t.type != CssToken::Ident)
        return false;
    if (EqualsNoCase(t.text, L"transparent")) {
        // transparent is the default-constructed Color.
        color = Color();
        return true;
    }
    for (const NamedColor& named : NamedColors)
        if (EqualsNoCase(t.text, named.name)) {
            color = Color::Rgb(static_cast<std::uint8_t>(named.rgb >> 16), static_cast<std::uint8_t>(named.rgb >> 8), static_cast<std::uint8_t>(named.rgb));
            return true;
        }
    return false;
}

// Applies one declaration to style. em is read against style.fontSize as it stands, and relative
// keywords read parent. A refused value returns false and leaves the style unchanged, while an
// unknown property is stored raw in extra and returns true.
bool ApplyDeclaration(ComputedStyle& style, const ComputedStyle& parent, const Declaration& declaration)
{
    const std::string& p = declaration.property;
    const std::wstring& v = declaration.value;
    if (EqualsNoCase(v, L"inherit")) {
        InheritProperty(style, parent, p);
        return true;
    }
    // initial resets only the properties that InheritProperty names, and all others keep their
    // current value.
    if (EqualsNoCase(v, L"initial")) {
        ComputedStyle initial;
        InheritProperty(style, initial, p);
        return true;
    }
    float fs = style.fontSize;
    int side;
    bool ok = true;

    if (p == "display") {
        Display d = ParseDisplay(v, ok);
        if (ok) {
            style.display = d;
            // display: flex gives Display::Block together with Flow::Horizontal.
            if (EqualsNoCase(v, L"flex") || EqualsNoCase(v, L"inline-flex"))
                style.flow = Flow::Horizontal;
        }
        return ok;
    }
    if (p == "position") return FromKeywords(v, Positions, style.position);
    if (p == "float") return FromKeywords(v, Floats, style.floating);
    if (p == "flow") return FromKeywords(v, Flows, style.flow);
    if (p == "flex-direction") {
        if (EqualsNoCase(v, L"row")) style.flow = Flow::Horizontal;
        else if (EqualsNoCase(v, L"column")) style.flow = Flow::Vertical;
        else return false;
        return true;
    }
    if (p == "top") return SingleLength(v, fs, style.top, true, false);
    if (p == "right") return SingleLength(v, fs, style.right, true, false);
    if (p == "bottom") return SingleLength(v, fs, style.bottom, true, false);
    if (p == "left") return SingleLength(v, fs, style.left, true, false);
    if (p == "width" || p == "height") {
        Length& length = p == "width" ? style.width : style.height;
        std::vector<CssToken> tokens = TokenizeValue(v);
        // A single Flex token gives a flex length, with negative values raised to 0. Everything
        // else follows the usual length rules with auto allowed.
        if (tokens.size() == 1 && tokens[0].type == CssToken::Flex) {
            length = Length{ Clamp(std::max(0.0, tokens[0].number)), Unit::Flex };
            return true;
        }
        return SingleLength(v, fs, length, true, false);
    }
    if (p == "min-width") return SingleLength(v, fs, style.minWidth, true, false);
    if (p == "min-height") return SingleLength(v, fs, style.minHeight, true, false);
    // Max sizes take none but not auto, and min sizes take auto but not none. Padding, two lines
    // below, takes neither.
    if (p == "max-width") return SingleLength(v, fs, style.maxWidth, false, true);
    if (p == "max-height") return SingleLength(v, fs, style.maxHeight, false, true);
    if ((side = SideOf(p, "margin-")) >= 0) return SingleLength(v, fs, style.margin[side], true, false);
    if ((side = SideOf(p, "padding-")) >= 0) return SingleLength(v, fs, style.padding[side], false, false);
    if (p.compare(0, 7, "border-") == 0) {
        // Each side's longhands are tried in turn. A border- property that matches none of them
        // and none of the corner names falls through to the later checks and, if unknown, ends up
        // in extra.
        for (side = 0; side < 4; ++side) {
            static const char* names[4] = { "top", "right", "bottom", "left" };
            std::string base = std::string("border-") + names[side];
            if (p == base + "-width") {
                // The keywords give 1, 3 and 5 px. Any other width must be a length without
                // percent, and a negative width becomes 0.
                if (EqualsNoCase(v, L"thin")) style.borderWidth[side] = 1;
                else if (EqualsNoCase(v, L"medium")) style.borderWidth[side] = 3;
                else if (EqualsNoCase(v, L"thick")) style.borderWidth[side] = 5;
                else {
                    Length l;
                    if (!SingleLength(v, fs, l, false, false, false))
                        return false;
                    style.borderWidth[side] = std::max(0.0f, l.value);
                }
                return true;
            }
            if (p == base + "-style")
                return FromKeywords(v, BorderStyles, style.borderStyle[side]);
            if (p == base + "-color") {
                // A mark in extra records that this side's color was set. currentcolor removes the
                // mark, so ComputeElementStyle later gives the side the text color.
                if (EqualsNoCase(v, L"currentcolor")) {
                    style.extra.erase("#border-color-set-" + std::to_string(side));
                    return true;
                }
                Color c;
                if (!ParseColor(v, c))
                    return false;
                style.borderColor[side] = c;
                style.extra["#border-color-set-" + std::to_string(side)] = L"1";
                return true;
            }
        }
        // Corner indexes run top-left, top-right, bottom-right, bottom-left.
        static const char* corners[4] = { "border-top-left-radius", "border-top-right-radius", "border-bottom-right-radius", "border-bottom-left-radius" };
        for (int c = 0; c < 4; ++c)
            if (p == corners[c]) {
                std::vector<CssToken> tokens = TokenizeValue(v);
                Length l;
                // Only the first token is read, so "4px 8px" gives a radius of 4. Percentages are
                // refused, and negative values become 0.
                if (tokens.empty() || !ToLength(tokens[0], fs, l, false, false, false))
                    return false;
                style.borderRadius[c] = std::max(0.0f, l.value);
                return true;
            }
    }
    if (p == "color") {
        Color c;
        if (!ParseColor(v, c))
            return false;
        style.color = c;
        return true;
    }
    if (p == "background-color") {
        Color c;
        if (!ParseColor(v, c))
            return false;
        style.backgroundColor = c;
        return true;
    }
    if (p == "background-image") {
        if (EqualsNoCase(v, L"none")) {
            style.backgroundImage.clear();
            return true;
        }
        std::vector<CssToken> tokens = TokenizeValue(v);
        // Only a single url token is accepted, and none clears the image.
        if (tokens.size() != 1 || tokens[0].type != CssToken::Url)
            return false;
        style.backgroundImage = tokens[0].text;
        return true;
    }
    if (p == "background-repeat") return FromKeywords(v, Repeats, style.backgroundRepeat);
    if (p == "background-position") return ApplyBackgroundPosition(style, v);
    if (p == "font-family") {
        std::vector<std::wstring> families;
        std::wstring current;
        // Strings and identifiers between commas are joined with single spaces, so Times New
        // Roman, serif gives two families. Other tokens are skipped and empty entries are dropped.
        for (const CssToken& token : TokenizeValue(v)) {
            if (token.type == CssToken::Comma) {
                if (!current.empty())
                    families.push_back(current);
                current.clear();
            } else if (token.type == CssToken::String || token.type == CssToken::Ident) {
                current += (current.empty() ? L"" : L" ") + token.text;
            }
        }
        if (!current.empty())
            families.push_back(current);
        if (families.empty())
            return false;
        style.fontFamily = families;
        return true;
    }
    if (p == "font-size") {
        // Keyword sizes are fixed pixels. smaller and larger divide or multiply the parent's size
        // by 1.2, so 16 becomes about 13.3 or 19.2.
        static const Keyword<float> sizes[] = { { L"xx-small", 9 }, { L"x-small", 10 }, { L"small", 13 }, { L"medium", 16 }, { L"large", 18 }, { L"x-large", 24 }, { L"xx-large", 32 } };
        float size;
        if (FromKeywords(v, sizes, size)) {
            style.fontSize = size;
            return true;
        }
        if (EqualsNoCase(v, L"smaller")) { style.fontSize = parent.fontSize / 1.2f; return true; }
        if (EqualsNoCase(v, L"larger")) { style.fontSize = parent.fontSize * 1.2f; return true; }
        Length l;
        // em and % refer to the parent's size here.
        if (!SingleLength(v, parent.fontSize, l, false, false))
            return false;
        // With a parent of 16px, 1.5em gives 24px, and the result is held within 0..10000.
        float px = l.Resolve(parent.fontSize);
        style.fontSize = std::max(0.0f, std::min(px, 10000.0f));
        return true;
    }
    if (p == "font-weight") {
        // bolder and lighter step 300 from the parent's weight within 100..900, so 400 gives 700
        // or 100. Numbers must lie in 1..1000 and are truncated to an int.
        if (EqualsNoCase(v, L"normal")) style.fontWeight = 400;
        else if (EqualsNoCase(v, L"bold")) style.fontWeight = 700;
        else if (EqualsNoCase(v, L"bolder")) style.fontWeight = std::min(900, parent.fontWeight + 300);
        else if (EqualsNoCase(v, L"lighter")) style.fontWeight = std::max(100, parent.fontWeight - 300);
        else {
            std::vector<CssToken> tokens = TokenizeValue(v);
            if (tokens.size() != 1 || tokens[0].type != CssToken::Number || tokens[0].number < 1 || tokens[0].number > 1000)
                return false;
            style.fontWeight = static_cast<int>(tokens[0].number);
        }
        return true;
    }
    if (p == "font-style") return FromKeywords(v, FontStyles, style.fontStyle);
    if (p == "line-height") {
        if (EqualsNoCase(v, L"normal")) {
            style.lineHeight = Length::Auto();
            return true;
        }
        std::vector<CssToken> tokens = TokenizeValue(v);
        if (tokens.size() != 1)
            return false;
        if (tokens[0].type == CssToken::Number) {
            // A bare number is multiplied by this element's font size now. So 1.5 at 16px stores
            // 24px, and children inherit 24px rather than the ratio.
            style.lineHeight = Length::Px(Clamp(tokens[0].number * fs));
            return true;
        }
        Length l;
        if (!ToLength(tokens[0], fs, l, false, false))
            return false;
        style.lineHeight = Length::Px(l.Resolve(fs));
        return true;
    }
    if (p == "text-align") return FromKeywords(v, TextAligns, style.textAlign);
    if (p == "vertical-align") return FromKeywords(v, VerticalAligns, style.verticalAlign);
    if (p == "white-space") return FromKeywords(v, WhiteSpaces, style.whiteSpace);
    if (p == "text-decoration") return FromKeywords(v, Decorations, style.textDecoration);
    if (p == "overflow-x") return FromKeywords(v, Overflows, style.overflowX);
    if (p == "overflow-y") return FromKeywords(v, Overflows, style.overflowY);
    if (p == "text-overflow") return FromKeywords(v, TextOverflows, style.textOverflow);
    if (p == "visibility") return FromKeywords(v, Visibilities, style.visibility);
    if (p == "cursor") return FromKeywords(v, Cursors, style.cursor);
    if (p == "z-index") {
        std::vector<CssToken> tokens = TokenizeValue(v);
        if (tokens.size() == 1 && tokens[0].type == CssToken::Number) {
            // The value is held within ±1000000. "auto" is accepted but leaves zIndex as it was.
            style.zIndex = static_cast<int>(std::max(-1e6, std::min(1e6, tokens[0].number)));
            return true;
        }
        return EqualsNoCase(v, L"auto");
    }
    if (p == "opacity") {
        std::vector<CssToken> tokens = TokenizeValue(v);
        if (tokens.size() != 1 || tokens[0].type != CssToken::Number)
            return false;
        // Only a plain number is accepted, held within 0..1; a percentage is refused.
        style.opacity = static_cast<float>(std::max(0.0, std::min(1.0, tokens[0].number)));
        return true;
    }
    // Every property not handled above lands here, with its value unchecked.
    style.extra[p] = v;
    return true;
}

// Layer 0 holds the default sheet and layer 1 every given sheet, and null sheets are skipped. A
// rule with a media query is dropped when there is no media map or the query fails.
RuleIndex::RuleIndex(const std::vector<std::shared_ptr<StyleSheet>>* sheets, const std::map<std::wstring, std::wstring>* media)
{
    size_t sheetIndex = 0;
    auto add = [&](const StyleSheet& sheet, int layer) {
        for (const StyleRule& rule : sheet.Rules()) {
            if (rule.media && (!media || !rule.media->Evaluate(*media)))
                continue;
            // order puts the sheet index above bit 20. The rule with order 1 in the first given
            // sheet gets (1 << 20) + 1 = 1048577, so it sorts after every default-sheet rule as
            // long as rule orders stay below 1 << 20.
            m_rules.push_back(Candidate{ &rule, layer, (sheetIndex << 20) + rule.order });
            File(m_rules.size() - 1);
        }
        ++sheetIndex;
    };
    add(*DefaultStyleSheet(), 0);
    if (sheets)
        for (const auto& sheet : *sheets)
            if (sheet)
                add(*sheet, 1);
}

// Each selector is filed once: under the first id of its last compound, else its first class, else
// its tag, else in m_any. Filing only narrows the search, and ComputeElementStyle still tests the
// full selector.
void RuleIndex::File(size_t index)
{
    for (const Selector& selector : m_rules[index].rule->selectors) {
        if (selector.compounds.empty())
            continue;
        const CompoundSelector& last = selector.compounds.back();
        std::vector<size_t>& list = !last.ids.empty()       ? m_byId[last.ids.front()]
                                    : !last.classes.empty() ? m_byClass[last.classes.front()]
                                    : !last.tag.empty()     ? m_byTag[last.tag]
                                                            : m_any;
        // Indexes are filed in rising order, so checking the back is enough to keep two selectors
        // of one rule from filing it twice in the same list.
        if (list.empty() || list.back() != index)
            list.push_back(index);
    }
}

// Gathers the m_any list plus the lists for the element's tag, id and each class, then sorts and
// removes duplicates. Every rule number then appears once and in filing order.
void RuleIndex::Candidates(const Element& element, std::vector<size_t>& found) const
{
    found.assign(m_any.begin(), m_any.end());
    auto take = [&found](const std::vector<size_t>* list) {
        if (list)
            found.insert(found.end(), list->begin(), list->end());
    };
    auto tag = m_byTag.find(element.Tag());
    take(tag == m_byTag.end() ? nullptr : &tag->second);
    if (const std::wstring* id = element.GetAttribute("id")) {
        auto filed = m_byId.find(*id);
        take(filed == m_byId.end() ? nullptr : &filed->second);
    }
    element.VisitClasses([&](const std::wstring& text, size_t at, size_t length) {
        auto filed = m_byClass.find(text.substr(at, length));
        take(filed == m_byClass.end() ? nullptr : &filed->second);
        return false;
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

// Caches selector.MatchesAbove(parent) by the addresses of the selector and the parent, so
// siblings reuse the answer. A cached answer reflects the tree as it was when first asked.
bool MatchedStyles::MatchesAbove(const Selector& selector, const Element* parent)
{
    const auto key = std::make_pair(&selector, parent);
    auto known = m_above.find(key);
    if (known != m_above.end())
        return known->second;
    const bool matches = selector.MatchesAbove(parent);
    m_above.emplace(key, matches);
    return matches;
}

// Mixes the parent pointer and each declaration pointer in order with the multiplier 1000003.
// Find's full comparison tells apart entries with equal hashes.
std::size_t MatchedStyles::Hash(const ComputedStyle* parent, const std::vector<const Declaration*>& applied)
{
    std::size_t h = std::hash<const void*>()(parent);
    for (const Declaration* d : applied)
        h = h * 1000003u ^ std::hash<const void*>()(d);
    return h;
}

// A hit needs the same parent style pointer and the same declarations in the same order.
const ComputedStyle* MatchedStyles::Find(const ComputedStyle* parent, const std::vector<const Declaration*>& applied) const
{
    auto bucket = m_styles.find(Hash(parent, applied));
    if (bucket != m_styles.end())
        for (const Entry& entry : bucket->second)
            if (entry.parent == parent && entry.applied == applied)
                return &entry.style;
    return nullptr;
}

void MatchedStyles::Add(const ComputedStyle* parent, const std::vector<const Declaration*>& applied, const ComputedStyle& style)
{
    m_styles[Hash(parent, applied)].push_back(Entry{ parent, applied, style });
}

void ComputeElementStyle(Element& element, const ComputedStyle* parent, const StyleContext& context)
{
    static const ComputedStyle* const initial = new ComputedStyle();   // never destroyed
    const ComputedStyle& inherit = parent ? *parent : *initial;
    // These ten properties are inherited before any declaration applies.
    auto inherited = [&inherit](ComputedStyle& style) {
        style.color = inherit.color;
        style.fontFamily = inherit.fontFamily;
        style.fontSize = inherit.fontSize;
        style.fontWeight = inherit.fontWeight;
        style.fontStyle = inherit.fontStyle;
        style.lineHeight = inherit.lineHeight;
        style.textAlign = inherit.textAlign;
        style.whiteSpace = inherit.whiteSpace;
        style.visibility = inherit.visibility;
        style.cursor = inherit.cursor;
    };

    // Text nodes match no rules; they get the initial style plus the inherited properties.
    if (element.IsText()) {
        element.style = *initial;
        inherited(element.style);
        element.styleDirty = false;
        return;
    }

    // Without a pass's lists, this element's own.
    MatchedStyles own;
    // The lists are reused across the calls of one pass, and each call assigns or clears them
    // before use.
    MatchedStyles& lists = context.matched ? *context.matched : own;
    std::vector<size_t>& candidates = lists.candidates;
    std::vector<MatchedStyles::Match>& matches = lists.matches;
    std::vector<const Declaration*>& applied = lists.applied;
    std::unique_ptr<RuleIndex> ownRules;
    // Without a prepared index, one is built from every sheet for this element alone.
    if (!context.rules)
        ownRules.reset(new RuleIndex(context.sheets, context.media));
    const RuleIndex& rules = context.rules ? *context.rules : *ownRules;
    rules.Candidates(element, candidates);
    matches.clear();
    for (size_t number : candidates) {
        const RuleIndex::Candidate& candidate = rules.Rule(number);
        unsigned best = 0;
        bool matched = false;
        // With a pass cache, a selector whose last step goes upward tests its last compound here
        // and the rest once per parent through MatchesAbove; otherwise the whole selector is
        // matched. A rule counts once, with its highest matching specificity.
        for (const Selector& selector : candidate.rule->selectors)
            if ((selector.LastStepUpward() && context.matched
                     ? selector.compounds.back().Matches(&element) && lists.MatchesAbove(selector, element.Parent())
                     : selector.Matches(&element)) &&
                (!matched || selector.specificity > best)) {
                best = selector.specificity;
                matched = true;
            }
        if (!matched)
            continue;
        // position is the running index, and it breaks ties last so declaration order within a
        // block holds.
        for (const Declaration& d : candidate.rule->block->declarations)
            matches.push_back({ &d, candidate.layer, best, candidate.order, matches.size() });
    }
    if (const DeclarationBlock* inlineStyle = element.InlineStyle())
        for (const Declaration& d : inlineStyle->declarations)
            matches.push_back({ &d, 2, 0x1000000u, 0, matches.size() });

    // Later entries are applied later and so win. All normal declarations come before all
    // !important ones, and within each group the order is layer, specificity, order, then
    // position. So an !important sheet rule beats a normal inline declaration.
    std::sort(matches.begin(), matches.end(), [](const MatchedStyles::Match& a, const MatchedStyles::Match& b) {
        if (a.declaration->important != b.declaration->important)
            return !a.declaration->important;
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.specificity != b.specificity)
            return a.specificity < b.specificity;
        if (a.order != b.order)
            return a.order < b.order;
        return a.position < b.position;
    });

    // The style is made of the parent's and these declarations alone.
    applied.clear();
    for (const MatchedStyles::Match& m : matches)
        applied.push_back(m.declaration);
    // Two elements with the same parent style and the same declaration list share one computed
    // result, and a hit is copied without applying anything.
    if (context.matched)
        if (const ComputedStyle* known = context.matched->Find(parent, applied)) {
            element.style = *known;
            element.styleDirty = false;
            return;
        }

    ComputedStyle style;
    inherited(style);
    // font-size first: em lengths of the other properties refer to it.
    for (const MatchedStyles::Match& m : matches)
        if (m.declaration->property == "font-size")
            ApplyDeclaration(style, inherit, *m.declaration);
    // The other declarations follow in sorted order. "inherit" and the relative keywords read the
    // parent's style, or the initial style at the root.
    for (const MatchedStyles::Match& m : matches)
        if (m.declaration->property != "font-size")
            ApplyDeclaration(style, inherit, *m.declaration);

    // A side whose color was never set takes the text color once all declarations are applied, and
    // the mark is removed so it never shows in the result. A none or hidden border gets width 0.
    for (int side = 0; side < 4; ++side) {
        auto set = style.extra.find("#border-color-set-" + std::to_string(side));
        if (set == style.extra.end())
            style.borderColor[side] = style.color;
        else
            style.extra.erase(set);
        if (style.borderStyle[side] == BorderStyle::None || style.borderStyle[side] == BorderStyle::Hidden)
            style.borderWidth[side] = 0;
    }
    // Absolutely positioned, fixed and floated elements become Block when they are inline or
    // inline-block, and other display values stay.
    if (style.position == Position::Absolute || style.position == Position::Fixed || style.floating != Float::None) {
        if (style.display == Display::Inline || style.display == Display::InlineBlock)
            style.display = Display::Block;
    }
    // The cache keeps its own copy, made before the style is moved into the element.
    if (context.matched)
        context.matched->Add(parent, applied, style);
    element.style = std::move(style);
    element.styleDirty = false;
}

} // namespace HtmlKit
