/*
 * Builds the HTML fragments for the result lists. Every text goes through AppendEscaped, which
 * writes entities for markup characters and replaces characters that XML forbids. The found-items
 * and failure builders add fixed markup around the escaped values.
 */
#include "app/ResultHtml.h"

#include <algorithm>
#include <stdexcept>

namespace {

const wchar_t ReplacementCharacter = L'\xFFFD';

// Works one character at a time with no lookahead, so existing entities are escaped again: "&amp;"
// becomes "&amp;amp;".
void AppendEscaped(std::wstring& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        case L'\'':
            out += L"&#39;";
            break;
        default:
            // For example, "a<b" becomes "a&lt;b", and a tab or newline, both below 0x20, becomes
            // U+FFFD.
            out += (c < 0x20 || c == 0xFFFE || c == 0xFFFF) ? ReplacementCharacter : c;
        }
    }
}

// "<p class=\"path\">%1%</p>" with the escaped path.
void AppendPathLine(std::wstring& out, const std::wstring& path)
{
    out += L"<p class=\"path\">";
    AppendEscaped(out, path);
    out += L"</p>";
}

// A row must have its three texts: name, product code, version.
const std::wstring& Field(const RemovalTool::FoundProduct& row, std::size_t index)
{
    // A row with fewer than three texts throws out_of_range, which abandons the whole fragment.
    if (index >= row.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return row[index];
}

}  // namespace

std::wstring EscapeHtml(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    AppendEscaped(escaped, text);
    return escaped;
}

std::wstring FoundItemsHtml(const std::vector<RemovalTool::FoundProduct>& products,
                            const std::vector<std::wstring>& files, const std::vector<std::wstring>& keys)
{
    // This is only a capacity guess: 64, plus 24 beyond its text for each path line, plus 160 for
    // each product row. One file "C:\a" reserves 64 + 28 = 92; the output does not depend on it.
    std::size_t size = 64;
    for (const std::wstring& path : files)
        size += path.size() + 24;
    for (const std::wstring& key : keys)
        size += key.size() + 24;
    std::wstring html;
    html.reserve(size + products.size() * 160);
    for (const RemovalTool::FoundProduct& row : products) {
        html += L"<p><span>";
        AppendEscaped(html, Field(row, 0));
        html += L" found:";
        html += L"</span>";
        html += L"<span>";
        html += L"product code:";
        html += L"</span>";
        AppendEscaped(html, Field(row, 1));
        html += L" ";
        html += L"<span>";
        html += L"version";
        html += L"</span> ";
        AppendEscaped(html, Field(row, 2));
        html += L"</p>";
    }
    // A heading appears only when its list has entries, so three empty inputs give "".
    if (!files.empty()) {
        html += L"<p>Files and folders found:</p>";
        for (const std::wstring& file : files)
            AppendPathLine(html, file);
    }
    if (!keys.empty()) {
        html += L"<p>Registry keys found:</p>";
        for (const std::wstring& key : keys)
            AppendPathLine(html, key);
    }
    return html;
}

std::wstring NotDeletedFilesHtml(const RemovalTool::FailureMap& failures)
{
    // The heading is written even for an empty failure list, and each code is printed as its
    // decimal number.
    std::wstring html = L"<p>Files which have not been deleted:</p>";
    for (const auto& failure : failures) {
        // "<p><span class=\"path\">%1%.</span> <span class=\"error-code\">Error code: %2%.</span></p>"
        html += L"<p><span class=\"path\">";
        AppendEscaped(html, failure.first);
        html += L".</span> <span class=\"error-code\">Error code: ";
        html += std::to_wstring(failure.second);
        html += L".</span></p>";
    }
    return html;
}

RemovalTool::FailureMap::const_iterator FindAccessDeniedEntry(RemovalTool::FailureMap::const_iterator first,
                                                              RemovalTool::FailureMap::const_iterator last)
{
    // The search covers only the given range and stops at the first entry whose code is 5.
    return std::find_if(first, last, [](const RemovalTool::FailureMap::value_type& entry) { return entry.second == 5; });
}
