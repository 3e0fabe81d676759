#pragma once

// The computed style of one element: what layout and painting read.
// Lengths in em are resolved to px by the cascade; % and auto stay for layout.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace HtmlKit {

// Flex ("100%%"): a height that takes its share of the free height of a vertical flow;
// otherwise it acts as auto.
enum class Unit : std::uint8_t { Px, Percent, Em, Auto, None, Flex };

struct Length {
    float value = 0;
    Unit unit = Unit::Px;

    static Length Px(float v) { return { v, Unit::Px }; }
    static Length Percent(float v) { return { v, Unit::Percent }; }
    static Length Auto() { return { 0, Unit::Auto }; }
    static Length None() { return { 0, Unit::None }; }
    bool IsAuto() const { return unit == Unit::Auto; }
    bool IsNone() const { return unit == Unit::None; }
    // px for Px, the share of base for Percent, fallback otherwise.
    float Resolve(float base, float fallback = 0) const
    {
        if (unit == Unit::Px) return value;
        if (unit == Unit::Percent) return base * value / 100.0f;
        return fallback;
    }
    bool operator==(const Length& o) const { return value == o.value && unit == o.unit; }
    bool operator!=(const Length& o) const { return !(*this == o); }
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // a == 0: transparent
    static Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) { return { r, g, b, a }; }
    bool Transparent() const { return a == 0; }
    unsigned long ColorRef() const { return r | (g << 8) | (unsigned long)(b << 16); }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

enum class Display : std::uint8_t { Inline, Block, InlineBlock, None, ListItem, Table, TableRow, TableCell };
enum class Position : std::uint8_t { Static, Relative, Absolute, Fixed };
enum class Float : std::uint8_t { None, Left, Right };
enum class Flow : std::uint8_t { Default, Vertical, Horizontal }; // kit extension: "flow: horizontal" lays children in a row
enum class BorderStyle : std::uint8_t { None, Solid, Dashed, Dotted, Double, Hidden };
enum class BackgroundRepeat : std::uint8_t { Repeat, RepeatX, RepeatY, NoRepeat };
enum class TextAlign : std::uint8_t { Left, Right, Center, Justify };
enum class VerticalAlign : std::uint8_t { Baseline, Top, Middle, Bottom, TextTop, TextBottom };
enum class WhiteSpace : std::uint8_t { Normal, NoWrap, Pre, PreWrap, PreLine };
enum class Overflow : std::uint8_t { Visible, Hidden, Scroll, Auto };
enum class TextOverflow : std::uint8_t { Clip, Ellipsis };
enum class Visibility : std::uint8_t { Visible, Hidden, Collapse };
enum class Cursor : std::uint8_t { Auto, Default, Pointer, Text, Move, Wait, NotAllowed };
enum class FontStyle : std::uint8_t { Normal, Italic };
enum class TextDecoration : std::uint8_t { None, Underline, LineThrough };

// Sides in CSS order.
enum Side { Top = 0, Right = 1, Bottom = 2, Left = 3 };
// Corners in CSS order.
enum Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

struct ComputedStyle {
    Display display = Display::Inline;
    Position position = Position::Static;
    Float floating = Float::None;
    Flow flow = Flow::Default;
    Length top = Length::Auto(), right = Length::Auto(), bottom = Length::Auto(), left = Length::Auto();

    Length width = Length::Auto(), height = Length::Auto();
    Length minWidth = Length::Px(0), minHeight = Length::Px(0);
    Length maxWidth = Length::None(), maxHeight = Length::None();

    Length margin[4] = { Length::Px(0), Length::Px(0), Length::Px(0), Length::Px(0) };   // Auto allowed
    Length padding[4] = { Length::Px(0), Length::Px(0), Length::Px(0), Length::Px(0) };
    float borderWidth[4] = { 0, 0, 0, 0 };   // px; 0 when the style is None/Hidden
    BorderStyle borderStyle[4] = { BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None };
    Color borderColor[4];                    // defaults to the element's color
    float borderRadius[4] = { 0, 0, 0, 0 };  // px, per corner

    Color color = Color::Rgb(0, 0, 0);
    Color backgroundColor;                   // transparent
    std::wstring backgroundImage;            // resolved URL (absolute within the page root), empty: none
    Length backgroundPosition[2] = { Length::Px(0), Length::Px(0) };  // x, y
    BackgroundRepeat backgroundRepeat = BackgroundRepeat::Repeat;

    std::vector<std::wstring> fontFamily = { L"Arial" };   // in order of preference
    float fontSize = 16;                     // px
    int fontWeight = 400;
    FontStyle fontStyle = FontStyle::Normal;
    Length lineHeight = Length::Auto();      // Auto: normal; Px computed; Percent of font size kept as Px
    TextAlign textAlign = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Baseline;
    WhiteSpace whiteSpace = WhiteSpace::Normal;
    TextDecoration textDecoration = TextDecoration::None;
    Overflow overflowX = Overflow::Visible, overflowY = Overflow::Visible;
    TextOverflow textOverflow = TextOverflow::Clip;
    Visibility visibility = Visibility::Visible;
    Cursor cursor = Cursor::Auto;
    int zIndex = 0;
    float opacity = 1;

    // Properties the kit does not interpret (e.g. "behavior", "style-set"), by name.
    std::map<std::string, std::wstring> extra;
};

} // namespace HtmlKit
