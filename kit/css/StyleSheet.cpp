/*
 * Parses style sheet text into rules, font faces, imports and a list of background images. Parse
 * strips comments once, then ParseBlockContent walks the text block by block. It recurses into
 * @media with the conditions combined, hands @font-face bodies to AddFontFace, records @import
 * URLs, and turns each style rule into selectors plus a DeclarationBlock. ParseDeclarations splits
 * the declarations, spots !important, resolves url() against the base URL and expands shorthands
 * into longhands through DeclarationBlock::Set. MediaCondition keeps an OR of AND-lists of tests
 * that Evaluate checks against a map of variables.
 */
#include "kit/css/StyleSheet.h"

#include "kit/css/Tokenizer.h"
#include "kit/dom/Document.h"

#include <algorithm>
#include <cwctype>

namespace HtmlKit {
namespace {

// Limits @media recursion: a block reached at depth 8 is skipped whole.
const int MaxBlockNesting = 8;

std::wstring StripComments(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    wchar_t quote = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
            ++i;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
            out += c;
            ++i;
        } else if (c == L'/' && i + 1 < text.size() && text[i + 1] == L'*') {
            size_t end = text.find(L"*/", i + 2);
            i = end == std::wstring::npos ? text.size() : end + 2;
            out += L' ';
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Index of the '}' closing the block whose '{' is at open, or text.size().
size_t MatchingBrace(const std::wstring& text, size_t open)
{
    // Braces inside quotes are ignored. Example: for "{a{b}c}" with open at 0, the result is the
    // index of the last '}'. An unbalanced block returns text.size(), and the body then runs to
    // the end.
    int depth = 0;
    wchar_t quote = 0;
    for (size_t i = open; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L'{') {
            ++depth;
        } else if (c == L'}' && --depth == 0) {
            return i;
        }
    }
    return text.size();
}

// Splits where isSeparator holds, outside strings and parentheses; empty parts are
// kept only when keepEmpty is set.
template <class IsSeparator>
std::vector<std::wstring> SplitOutsideGroups(const std::wstring& text, IsSeparator isSeparator, bool keepEmpty)
{
    // A separator is consumed and never appears in a part; quotes stay inside the parts.
    std::vector<std::wstring> parts;
    std::wstring current;
    int depth = 0;
    wchar_t quote = 0;
    for (wchar_t c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            // A stray ')' cannot push the depth below 0, so later separators still split.
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && isSeparator(c)) {
            if (keepEmpty || !current.empty())
                parts.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (keepEmpty || !current.empty())
        parts.push_back(current);
    return parts;
}

// Splits at top-level separators, outside strings and parentheses.
std::vector<std::wstring> SplitTopLevel(const std::wstring& text, wchar_t separator)
{
    // Keeps empty parts: "a;;b" gives "a", "" and "b", and callers skip the empty ones.
    return SplitOutsideGroups(text, [separator](wchar_t c) { return c == separator; }, true);
}

// Rewrites each url(x) as url("resolved x"), dropping one pair of matching quotes around x.
// Indexes found in lower are used on value, which needs both strings to have the same length. A
// url( with no ')' takes the rest of the value.
std::wstring ResolveUrls(const std::wstring& value, const std::wstring& baseUrl)
{
    size_t at = 0;
    std::wstring lower = LowerAscii(value);
    if (lower.find(L"url(") == std::wstring::npos)
        return value;
    std::wstring out;
    while (at < value.size()) {
        size_t found = lower.find(L"url(", at);
        if (found == std::wstring::npos) {
            out += value.substr(at);
            break;
        }
        out += value.substr(at, found - at);
        size_t close = value.find(L')', found + 4);
        if (close == std::wstring::npos)
            close = value.size();
        std::wstring inner = Trim(value.substr(found + 4, close - found - 4));
        if (inner.size() >= 2 && (inner[0] == L'"' || inner[0] == L'\'') && inner.back() == inner[0])
            inner = inner.substr(1, inner.size() - 2);
        out += L"url(\"" + Document::ResolveUrl(baseUrl, inner) + L"\")";
        at = close + 1;
    }
    return out;
}

// In the order of the Side enum, so an index here is a Side value.
const wchar_t* SideNames[4] = { L"top", L"right", L"bottom", L"left" };

// Goes through Set, so a normal declaration cannot replace an !important one for the same
// longhand.
void Add(DeclarationBlock& block, const std::string& property, const std::wstring& value, bool important)
{
    block.Set({ property, value, important });
}

// Unlike the selector version, this one does not lowercase; callers lowercase property names
// before narrowing.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

// Splits a value into space-separated parts, keeping functions and strings whole.
std::vector<std::wstring> SpaceParts(const std::wstring& value)
{
    // Runs of whitespace give no empty parts, so "1px   2px" has two parts.
    return SplitOutsideGroups(value, [](wchar_t c) { return std::iswspace(c) != 0; }, false);
}

// Follows the CSS rule for one to four values. Example: "1px 2px 3px" gives top 1px, right 2px,
// bottom 3px and left 2px. No value or more than four drops the declaration. The prefix and suffix
// build names such as "margin-top" or "border-top-width".
void ExpandBox(DeclarationBlock& block, const std::string& prefix, const std::string& suffix, const std::wstring& value, bool important)
{
    std::vector<std::wstring> parts = SpaceParts(value);
    if (parts.empty() || parts.size() > 4)
        return;
    std::wstring v[4];
    v[0] = parts[0];
    v[1] = parts.size() > 1 ? parts[1] : v[0];
    v[2] = parts.size() > 2 ? parts[2] : v[0];
    v[3] = parts.size() > 3 ? parts[3] : v[1];
    for (int side = 0; side < 4; ++side)
        Add(block, prefix + Narrow(SideNames[side]) + suffix, v[side], important);
}

// Accepts ten style keywords; which of them the computed style can show is decided elsewhere.
bool IsBorderStyle(const std::wstring& part)
{
    static const wchar_t* styles[] = { L"none", L"hidden", L"solid", L"dashed", L"dotted", L"double", L"groove", L"ridge", L"inset", L"outset" };
    for (const wchar_t* s : styles)
        if (EqualsNoCase(part, s))
            return true;
    return false;
}

// A keyword or text starting with a digit or '.'. A value with a leading sign is not a width, so
// ExpandBorderSide takes it as the color.
bool IsWidth(const std::wstring& part)
{
    if (EqualsNoCase(part, L"thin") || EqualsNoCase(part, L"medium") || EqualsNoCase(part, L"thick"))
        return true;
    return !part.empty() && (std::iswdigit(part[0]) || part[0] == L'.');
}

// All three longhands are always written, and the defaults reset any part left out. Each part goes
// to style, width or color, and the last part of a kind wins. Example: "1px solid red" gives width
// 1px, style solid and color red.
void ExpandBorderSide(DeclarationBlock& block, int side, const std::wstring& value, bool important)
{
    std::wstring width = L"medium", style = L"none", color = L"currentcolor";
    if (EqualsNoCase(Trim(value), L"inherit")) {
        width = style = color = L"inherit";
    } else {
        for (const std::wstring& part : SpaceParts(value)) {
            if (IsBorderStyle(part))
                style = part;
            else if (IsWidth(part))
                width = part;
            else
                color = part;
        }
    }
    std::string name = "border-" + Narrow(SideNames[side]);
    Add(block, name + "-width", width, important);
    Add(block, name + "-style", style, important);
    Add(block, name + "-color", color, important);
}

bool IsRepeat(const std::wstring& part)
{
    return EqualsNoCase(part, L"repeat") || EqualsNoCase(part, L"no-repeat") || EqualsNoCase(part, L"repeat-x") || EqualsNoCase(part, L"repeat-y");
}

bool IsPosition(const std::wstring& part)
{
    if (EqualsNoCase(part, L"left") || EqualsNoCase(part, L"right") || EqualsNoCase(part, L"top") || EqualsNoCase(part, L"bottom") || EqualsNoCase(part, L"center"))
        return true;
    return !part.empty() && (std::iswdigit(part[0]) || part[0] == L'-' || part[0] == L'.' || part[0] == L'+');
}

// URLs here are already resolved, since ParseDeclarations calls ResolveUrls before expanding.
// Example: "#fff url(x.png) no-repeat left top" gives color #fff, that image, no-repeat and
// position "left top". The attachment keywords scroll and fixed are dropped.
void ExpandBackground(DeclarationBlock& block, const std::wstring& value, bool important)
{
    std::wstring color = L"transparent", image = L"none", repeat = L"repeat", position;
    if (EqualsNoCase(Trim(value), L"inherit")) {
        color = image = repeat = position = L"inherit";
    } else {
        for (const std::wstring& part : SpaceParts(value)) {
            // Position parts are joined with single spaces in the order they appear; with none,
            // the position becomes "0 0".
            if (LowerAscii(part).compare(0, 4, L"url(") == 0 || EqualsNoCase(part, L"none"))
                image = part;
            else if (IsRepeat(part))
                repeat = part;
            else if (IsPosition(part))
                position += (position.empty() ? L"" : L" ") + part;
            else if (EqualsNoCase(part, L"scroll") || EqualsNoCase(part, L"fixed"))
                continue;
            else
                color = part;
        }
    }
    Add(block, "background-color", color, important);
    Add(block, "background-image", image, important);
    Add(block, "background-repeat", repeat, important);
    Add(block, "background-position", position.empty() ? L"0 0" : position, important);
}

// Leading style, weight and variant keywords come first; the next part is the size, with an
// optional line height after '/'. The rest, joined by single spaces, is the family. Example:
// "italic bold 12px/1.5 Arial, sans-serif" gives italic, bold, 12px, 1.5 and "Arial, sans-serif".
// Without a size or a family nothing is added.
void ExpandFont(DeclarationBlock& block, const std::wstring& value, bool important)
{
    std::vector<std::wstring> parts = SpaceParts(value);
    std::wstring style = L"normal", weight = L"normal", size, lineHeight = L"normal", family;
    size_t i = 0;
    // A weight given as a number must have three characters ending in "00", like "700".
    for (; i < parts.size(); ++i) {
        const std::wstring& part = parts[i];
        if (EqualsNoCase(part, L"italic") || EqualsNoCase(part, L"oblique"))
            style = part;
        else if (EqualsNoCase(part, L"bold") || EqualsNoCase(part, L"bolder") || EqualsNoCase(part, L"lighter")
                 || (part.size() == 3 && std::iswdigit(part[0]) && part[1] == L'0' && part[2] == L'0'))
            weight = part;
        else if (EqualsNoCase(part, L"normal") || EqualsNoCase(part, L"small-caps"))
            continue;
        else
            break;
    }
    if (i >= parts.size())
        return;
    // The size is simply the first part that is not a keyword; it is not checked.
    size = parts[i++];
    // Handles "12px/1.5" and "12px/ 1.5"; the else branch handles "12px /1.5" and "12px / 1.5",
    // taking the next part when the '/' stands alone.
    size_t slash = size.find(L'/');
    if (slash != std::wstring::npos) {
        lineHeight = size.substr(slash + 1);
        size = size.substr(0, slash);
        if (lineHeight.empty() && i < parts.size())
            lineHeight = parts[i++];
    } else if (i < parts.size() && parts[i][0] == L'/') {
        // Parts are never empty because SpaceParts drops empty ones, so parts[i][0] is always
        // readable.
        lineHeight = parts[i].substr(1);
        ++i;
        if (lineHeight.empty() && i < parts.size())
            lineHeight = parts[i++];
    }
    for (; i < parts.size(); ++i)
        family += (family.empty() ? L"" : L" ") + parts[i];
    if (family.empty())
        return;
    Add(block, "font-style", style, important);
    Add(block, "font-weight", weight, important);
    Add(block, "font-size", size, important);
    Add(block, "line-height", lineHeight, important);
    Add(block, "font-family", family, important);
}

// Every shorthand is replaced by its longhands; any other name is stored unchanged.
void AddExpanded(DeclarationBlock& block, const std::string& name, const std::wstring& value, bool important)
{
    if (name == "margin" || name == "padding") {
        ExpandBox(block, name + "-", "", value, important);
    } else if (name == "border-width" || name == "border-style" || name == "border-color") {
        // substr(6) turns "border-width" into "-width", so the names come out as
        // "border-top-width" and so on.
        ExpandBox(block, "border-", name.substr(6), value, important);
    } else if (name == "border") {
        for (int side = 0; side < 4; ++side)
            ExpandBorderSide(block, side, value, important);
    } else if (name == "border-top" || name == "border-right" || name == "border-bottom" || name == "border-left") {
        for (int side = 0; side < 4; ++side)
            if (name == "border-" + Narrow(SideNames[side]))
                ExpandBorderSide(block, side, value, important);
    } else if (name == "border-radius") {
        // Only the horizontal radii before any '/' are used, assigned top-left, top-right,
        // bottom-right, bottom-left by the same one-to-four rule as ExpandBox.
        std::wstring first = SplitTopLevel(value, L'/')[0];
        std::vector<std::wstring> parts = SpaceParts(first);
        if (parts.empty() || parts.size() > 4)
            return;
        std::wstring v[4];
        v[0] = parts[0];
        v[1] = parts.size() > 1 ? parts[1] : v[0];
        v[2] = parts.size() > 2 ? parts[2] : v[0];
        v[3] = parts.size() > 3 ? parts[3] : v[1];
        static const char* corners[4] = { "top-left", "top-right", "bottom-right", "bottom-left" };
        for (int c = 0; c < 4; ++c)
            Add(block, std::string("border-") + corners[c] + "-radius", v[c], important);
    } else if (name == "background") {
        ExpandBackground(block, value, important);
    } else if (name == "font") {
        ExpandFont(block, value, important);
    } else if (name == "overflow") {
        // One value sets both axes; two set x and then y; more than two drops the declaration.
        std::vector<std::wstring> parts = SpaceParts(value);
        if (parts.empty() || parts.size() > 2)
            return;
        Add(block, "overflow-x", parts[0], important);
        Add(block, "overflow-y", parts.size() > 1 ? parts[1] : parts[0], important);
    } else {
        Add(block, name, value, important);
    }
}

// substr stops at the end of a shorter text, and the shorter piece then fails the comparison.
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    return EqualsNoCase(text.substr(0, std::wcslen(prefix)), prefix);
}

} // namespace

// A later declaration replaces an earlier one with the same property and keeps its place in the
// list; an !important entry ignores later normal ones. Example: "color: red !important; color:
// blue" keeps red.
void DeclarationBlock::Set(const Declaration& declaration)
{
    for (Declaration& existing : declarations)
        if (existing.property == declaration.property) {
            if (existing.important && !declaration.important)
                return;
            existing = declaration;
            return;
        }
    declarations.push_back(declaration);
}

// Removes every entry with that property.
void DeclarationBlock::Remove(const std::string& property)
{
    declarations.erase(std::remove_if(declarations.begin(), declarations.end(),
                                      [&](const Declaration& d) { return d.property == property; }),
                       declarations.end());
}

// Returns the first entry; Set keeps one entry per property.
const Declaration* DeclarationBlock::Find(const std::string& property) const
{
    for (const Declaration& d : declarations)
        if (d.property == property)
            return &d;
    return nullptr;
}

DeclarationBlock ParseDeclarations(const std::wstring& text, const std::wstring& baseUrl)
{
    DeclarationBlock block;
    // Splits on ';' outside strings and parentheses, so a ';' inside url(...) or quotes does not
    // end a declaration.
    for (const std::wstring& item : SplitTopLevel(StripComments(text), L';')) {
        size_t colon = item.find(L':');
        if (colon == std::wstring::npos)
            continue;
        std::wstring name = LowerAscii(Trim(item.substr(0, colon)));
        std::wstring value = Trim(item.substr(colon + 1));
        if (name.empty() || value.empty())
            continue;
        bool important = false;
        // Only text after the last '!' is checked, so "!important" must end the value; spaces
        // before "important" are allowed.
        size_t bang = value.rfind(L'!');
        if (bang != std::wstring::npos && EqualsNoCase(Trim(value.substr(bang + 1)), L"important")) {
            important = true;
            value = Trim(value.substr(0, bang));
        }
        // Names with any other character, such as "*zoom", are skipped. A value that is empty once
        // "!important" is removed is skipped too.
        bool valid = true;
        for (wchar_t c : name)
            if (!(std::iswalnum(c) || c == L'-' || c == L'_'))
                valid = false;
        if (!valid || value.empty())
            continue;
        // URLs are resolved before shorthands are split, so every longhand holds url("resolved").
        AddExpanded(block, Narrow(name), ResolveUrls(value, baseUrl), important);
    }
    return block;
}

// Example: "screen and (theme == dark), print" gives two alternatives, [True, theme Equals dark]
// and [False].
MediaCondition MediaCondition::Parse(const std::wstring& text)
{
    MediaCondition condition;
    std::wstring normalized = text;
    // "or" and "," separate alternatives.
    std::vector<std::wstring> alternatives;
    for (const std::wstring& part : SplitTopLevel(normalized, L',')) {
        std::wstring rest = part;
        for (;;) {
            std::wstring lower = LowerAscii(rest);
            // " or " needs a space on each side and is found case-insensitively.
            size_t at = lower.find(L" or ");
            if (at == std::wstring::npos) {
                alternatives.push_back(rest);
                break;
            }
            alternatives.push_back(rest.substr(0, at));
            rest = rest.substr(at + 4);
        }
    }
    for (const std::wstring& alternative : alternatives) {
        std::vector<Test> tests;
        std::wstring rest = alternative;
        for (;;) {
            std::wstring lower = LowerAscii(rest);
            size_t at = lower.find(L" and ");
            std::wstring term = Trim(at == std::wstring::npos ? rest : rest.substr(0, at));
            // Removes outer parentheses repeatedly, so "((a == b))" becomes "a == b".
            while (!term.empty() && term.front() == L'(' && term.back() == L')')
                term = Trim(term.substr(1, term.size() - 2));
            Test test;
            size_t op = term.find(L"==");
            size_t notOp = term.find(L"!=");
            if (op != std::wstring::npos || notOp != std::wstring::npos) {
                // Whichever of "==" and "!=" comes first decides the test. Names and values are
                // trimmed but keep their case, and one pair of matching quotes is dropped from the
                // value.
                bool equals = op != std::wstring::npos && (notOp == std::wstring::npos || op < notOp);
                size_t position = equals ? op : notOp;
                test.kind = equals ? Test::Equals : Test::NotEquals;
                test.name = Trim(term.substr(0, position));
                test.value = Trim(term.substr(position + 2));
                if (test.value.size() >= 2 && (test.value[0] == L'"' || test.value[0] == L'\'') && test.value.back() == test.value[0])
                    test.value = test.value.substr(1, test.value.size() - 2);
            } else if (EqualsNoCase(term, L"screen") || EqualsNoCase(term, L"all") || EqualsNoCase(term, L"only screen")) {
                test.kind = Test::True;
            } else {
                test.kind = Test::False;   // unknown media types and features do not apply
            }
            tests.push_back(test);
            if (at == std::wstring::npos)
                break;
            rest = rest.substr(at + 5);
        }
        condition.alternatives.push_back(tests);
    }
    return condition;
}

// True when every test of any single alternative passes; an empty condition is false. A variable
// missing from the map fails Equals and passes NotEquals.
bool MediaCondition::Evaluate(const std::map<std::wstring, std::wstring>& variables) const
{
    for (const auto& tests : alternatives) {
        bool all = true;
        for (const Test& test : tests) {
            bool result = false;
            switch (test.kind) {
            case Test::True: result = true; break;
            case Test::False: result = false; break;
            case Test::Equals:
            case Test::NotEquals: {
                auto found = variables.find(test.name);
                bool equal = found != variables.end() && found->second == test.value;
                result = test.kind == Test::Equals ? equal : !equal;
                break;
            }
            }
            if (!result) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

// The base URL is stored before parsing so @import, @font-face and url() values resolve against
// it.
std::shared_ptr<StyleSheet> StyleSheet::Parse(const std::wstring& text, const std::wstring& baseUrl)
{
    auto sheet = std::make_shared<StyleSheet>();
    sheet->m_baseUrl = baseUrl;
    // Comments are removed once here, so nested blocks receive text that is already clean.
    sheet->ParseBlockContent(StripComments(text), nullptr, 0);
    return sheet;
}

// A face is kept only with a family and at least one URL; its media is the condition of the
// enclosing @media, or null at top level.
void StyleSheet::AddFontFace(const std::wstring& body, const std::shared_ptr<MediaCondition>& media)
{
    FontFaceRule face;
    face.media = media;
    for (const std::wstring& item : SplitTopLevel(body, L';')) {
        size_t colon = item.find(L':');
        if (colon == std::wstring::npos)
            continue;
        std::wstring name = LowerAscii(Trim(item.substr(0, colon)));
        std::wstring value = Trim(item.substr(colon + 1));
        // Identifiers are joined with spaces, and a string token is appended with no space. Other
        // tokens, commas included, are skipped, so "A, B" gives "A B".
        if (name == L"font-family") {
            std::vector<CssToken> tokens = TokenizeValue(value);
            for (const CssToken& token : tokens)
                if (token.type == CssToken::String || token.type == CssToken::Ident)
                    face.family += (face.family.empty() || token.type == CssToken::String ? L"" : L" ") + token.text;
        } else if (name == L"src") {
            for (const CssToken& token : TokenizeValue(value))
                if (token.type == CssToken::Url) {
                    std::wstring url = Document::ResolveUrl(m_baseUrl, token.text);
                    if (!url.empty())
                        face.urls.push_back(url);
                }
        } else if (name == L"font-weight") {
            // "bold" means 700 and a number is clamped to 1..1000; other values, such as "normal",
            // leave the weight unchanged.
            if (EqualsNoCase(value, L"bold"))
                face.weight = 700;
            else if (!value.empty() && std::iswdigit(value[0]))
                face.weight = std::max(1, std::min(1000, _wtoi(value.c_str())));
        } else if (name == L"font-style") {
            face.italic = EqualsNoCase(value, L"italic") || EqualsNoCase(value, L"oblique");
        }
    }
    // Without a family or a usable URL the face is dropped silently.
    if (!face.family.empty() && !face.urls.empty())
        m_fontFaces.push_back(face);
}

// Loops over top-level items. Each prelude runs up to '{', or for an at-rule also up to ';', and
// ignores braces and semicolons inside quotes. Its body runs to the matching '}'.
void StyleSheet::ParseBlockContent(const std::wstring& text, const std::shared_ptr<MediaCondition>& media, int nesting)
{
    size_t i = 0;
    while (i < text.size()) {
        // Stray ';' and '}' are skipped, so extra closing braces do not break later rules.
        while (i < text.size() && (std::iswspace(text[i]) || text[i] == L';' || text[i] == L'}'))
            ++i;
        if (i >= text.size())
            break;
        // Prelude up to '{' or, for statements, ';'.
        size_t brace = i;
        wchar_t quote = 0;
        for (; brace < text.size(); ++brace) {
            wchar_t c = text[brace];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == L'"' || c == L'\'') {
                quote = c;
            } else if (c == L'{' || (c == L';' && text[i] == L'@')) {
                break;
            }
        }
        std::wstring prelude = Trim(text.substr(i, brace - i));
        // Either text without a block, which is dropped, or an at-rule statement; only @import
        // does anything with it, using its first URL or string token.
        if (brace >= text.size() || text[brace] == L';') {
            if (StartsWithNoCase(prelude, L"@import")) {
                for (const CssToken& token : TokenizeValue(prelude.substr(7)))
                    if (token.type == CssToken::Url || token.type == CssToken::String) {
                        std::wstring url = Document::ResolveUrl(m_baseUrl, token.text);
                        if (!url.empty())
                            m_imports.push_back(url);
                        break;
                    }
            }
            i = brace + 1;
            continue;
        }
        // An unterminated block takes the rest of the text as its body, and the loop then ends.
        size_t close = MatchingBrace(text, brace);
        std::wstring body = text.substr(brace + 1, close - brace - 1);
        i = close + 1;
        if (!prelude.empty() && prelude[0] == L'@') {
            if (StartsWithNoCase(prelude, L"@media")) {
                // Too deep: the whole @media body is skipped, rules included.
                if (nesting >= MaxBlockNesting)
                    continue;
                auto condition = std::make_shared<MediaCondition>(MediaCondition::Parse(prelude.substr(6)));
                // Nested conditions must both hold. Each outer alternative is joined with each
                // inner one. Example: outer [[A],[B]] with inner [[C]] gives [[A,C],[B,C]].
                if (media) {
                    // Nested: both must hold; combine by keeping every alternative pair.
                    MediaCondition both;
                    for (const auto& outer : media->alternatives)
                        for (const auto& inner : condition->alternatives) {
                            auto tests = outer;
                            tests.insert(tests.end(), inner.begin(), inner.end());
                            both.alternatives.push_back(tests);
                        }
                    condition = std::make_shared<MediaCondition>(both);
                }
                ParseBlockContent(body, condition, nesting + 1);
            } else if (StartsWithNoCase(prelude, L"@font-face")) {
                AddFontFace(body, media);
            }
            continue;   // other at-rules are skipped whole
        }
        StyleRule rule;
        // One invalid selector anywhere in the list drops the whole rule with its declarations.
        if (!ParseSelectorList(prelude, rule.selectors))
            continue;   // an invalid selector drops the rule
        rule.block = std::make_shared<DeclarationBlock>(ParseDeclarations(body, m_baseUrl));
        rule.media = media;
        // order is the rule's index in m_rules, so source order holds across nested @media blocks
        // too.
        rule.order = m_rules.size();
        // Background image URLs, already resolved by ParseDeclarations, are collected here, each
        // one only once.
        for (const Declaration& d : rule.block->declarations)
            if (d.property == "background-image")
                for (const CssToken& token : TokenizeValue(d.value))
                    if (token.type == CssToken::Url && !token.text.empty()
                        && std::find(m_images.begin(), m_images.end(), token.text) == m_images.end())
                        m_images.push_back(token.text);
        m_rules.push_back(std::move(rule));
    }
}

} // namespace HtmlKit
