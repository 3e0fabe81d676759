/*
 * Splits one property value, not a whole sheet, into a flat list of tokens in a single
 * left-to-right pass, alongside small ASCII helpers for case-insensitive comparison and trimming.
 * Whitespace only separates tokens and is never emitted. Nothing is rejected: a character that
 * starts no other kind of token becomes a one-character Delim. Function and url() arguments are
 * kept as raw text with balanced parentheses, so the caller parses them later.
 */
#include "kit/css/Tokenizer.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace HtmlKit {

// Only A–Z are folded; non-ASCII letters keep their case.
std::wstring LowerAscii(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

// b must be null-terminated. The length check comes first, so "url" never matches "urls". Both
// sides are folded the same ASCII-only way as LowerAscii.
bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    size_t n = std::wcslen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y)
            return false;
    }
    return true;
}

// All-whitespace input gives an empty string, because start catches up with end.
std::wstring Trim(const std::wstring& text)
{
    size_t start = 0, end = text.size();
    while (start < end && std::iswspace(text[start]))
        ++start;
    while (end > start && std::iswspace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

namespace {

// Any code point at or above 0x80 counts as a name character, so non-ASCII identifiers stay in one
// token whatever iswalpha says about them.
bool IsIdentStart(wchar_t c) { return std::iswalpha(c) || c == L'_' || c == L'-' || c >= 0x80; }
bool IsIdentChar(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'-' || c >= 0x80; }

} // namespace

std::vector<CssToken> TokenizeValue(const std::wstring& value)
{
    std::vector<CssToken> tokens;
    size_t i = 0, n = value.size();
    while (i < n) {
        wchar_t c = value[i];
        if (std::iswspace(c)) {
            ++i;
            continue;
        }
        CssToken token;
        // Comma and slash get their own types so callers can split value groups without inspecting
        // Delim text.
        if (c == L',' || c == L'/') {
            token.type = c == L',' ? CssToken::Comma : CssToken::Slash;
            token.text = c;
            ++i;
        } else if (c == L'"' || c == L'\'') {
            // There is no escape handling: the string ends at the next identical quote. An
            // unterminated string runs to the end, and i becomes n + 1, which still ends the loop.
            size_t end = value.find(c, i + 1);
            if (end == std::wstring::npos)
                end = n;
            token.type = CssToken::String;
            token.text = value.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == L'#') {
            // "#" alone gives a Hash token with empty text.
            size_t end = i + 1;
            while (end < n && IsIdentChar(value[end]))
                ++end;
            token.type = CssToken::Hash;
            token.text = value.substr(i + 1, end - i - 1);
            i = end;
        } else if (std::iswdigit(c) || ((c == L'.' || c == L'+' || c == L'-') && i + 1 < n
                   && (std::iswdigit(value[i + 1]) || (value[i + 1] == L'.' && i + 2 < n && std::iswdigit(value[i + 2]))))) {
            // A number starts with a digit, or with '.', '+' or '-' directly followed by a digit
            // or by ".digit". So "-.5em" qualifies, while "-x" goes to the identifier branch. The
            // scan accepts only digits and dots, so "1.2.3" reaches wcstod whole, and wcstod stops
            // at the second dot, giving 1.2.
            size_t end = i + 1;
            while (end < n && (std::iswdigit(value[end]) || value[end] == L'.'))
                ++end;
            // Only the first digits count; absurd lengths are cut by the caller's limits.
            std::wstring digits = value.substr(i, end - i);
            // There is no exponent scan, so the only way to get a non-finite value is an absurdly
            // long digit run that overflows; that becomes 0.
            token.number = std::wcstod(digits.c_str(), nullptr);
            if (!std::isfinite(token.number))
                token.number = 0;
            i = end;
            // "%%" is tested before "%", so "50%%" becomes Flex 50 rather than Percentage 50
            // followed by a Delim.
            if (i + 1 < n && value[i] == L'%' && value[i + 1] == L'%') {
                token.type = CssToken::Flex;
                i += 2;
            } else if (i < n && value[i] == L'%') {
                token.type = CssToken::Percentage;
                ++i;
            } else if (i < n && IsIdentStart(value[i])) {
                // The unit is lower-cased: "10PX" gives Dimension 10 "px". Because exponents are
                // not scanned, "1e3" gives Dimension 1 with unit "e3".
                size_t unitEnd = i;
                while (unitEnd < n && IsIdentChar(value[unitEnd]))
                    ++unitEnd;
                token.type = CssToken::Dimension;
                token.text = LowerAscii(value.substr(i, unitEnd - i));
                i = unitEnd;
            } else {
                token.type = CssToken::Number;
            }
        } else if (IsIdentStart(c)) {
            size_t end = i;
            while (end < n && IsIdentChar(value[end]))
                ++end;
            token.text = value.substr(i, end - i);
            i = end;
            // Only a '(' directly after the name makes a function; "calc (" yields an Ident
            // followed by a Delim '('.
            if (i < n && value[i] == L'(') {
                // This finds the matching ')' by tracking depth and ignoring parentheses inside
                // quotes. For "calc(1 + (2*3))", depth rises to 2 and returns to 0 at the last
                // ')'. If the parenthesis is never closed, the args run to the end of the value.
                int depth = 1;
                size_t close = i + 1;
                wchar_t quote = 0;
                for (; close < n; ++close) {
                    wchar_t d = value[close];
                    if (quote) {
                        if (d == quote)
                            quote = 0;
                    } else if (d == L'"' || d == L'\'') {
                        quote = d;
                    } else if (d == L'(') {
                        ++depth;
                    } else if (d == L')' && --depth == 0) {
                        break;
                    }
                }
                token.args = value.substr(i + 1, (close < n ? close : n) - i - 1);
                i = close < n ? close + 1 : n;
                // The name is matched case-insensitively. Url arguments are trimmed and lose one
                // pair of matching outer quotes: url( "a.png" ) gives a.png, while mismatched
                // quotes are kept. Url text keeps its case; other function names are lower-cased.
                if (EqualsNoCase(token.text, L"url")) {
                    token.type = CssToken::Url;
                    std::wstring inner = Trim(token.args);
                    if (inner.size() >= 2 && (inner[0] == L'"' || inner[0] == L'\'') && inner.back() == inner[0])
                        inner = inner.substr(1, inner.size() - 2);
                    token.text = inner;
                } else {
                    token.type = CssToken::Function;
                    token.text = LowerAscii(token.text);
                }
            } else {
                token.type = CssToken::Ident;
            }
        } else {
            // Any other character, such as '(', '!' or ';', becomes its own one-character token.
            token.type = CssToken::Delim;
            token.text = c;
            ++i;
        }
        tokens.push_back(token);
    }
    return tokens;
}

} // namespace HtmlKit
