#pragma once

// Splits a CSS property value into its parts.

#include <string>
#include <vector>

namespace HtmlKit {

struct CssToken {
    enum Type { Ident, Number, Dimension, Percentage, String, Hash, Function, Url, Comma, Slash, Delim, Flex };
    Type type = Delim;
    std::wstring text;     // ident, string content, hash without '#', function name, url, unit of a dimension
    double number = 0;     // Number, Dimension, Percentage, Flex ("50%%": a share of the free space)
    std::wstring args;     // Function: the text between the parentheses
};

std::vector<CssToken> TokenizeValue(const std::wstring& value);

// Case-insensitive ASCII comparison and lower-casing.
std::wstring LowerAscii(std::wstring text);
bool EqualsNoCase(const std::wstring& a, const wchar_t* b);
std::wstring Trim(const std::wstring& text);

} // namespace HtmlKit
