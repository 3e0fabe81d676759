#include "app/ResultHtml.h"

#include <boost/format.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

const wchar_t ReplacementCharacter = L'\xFFFD';

std::wstring PathLine(const std::wstring& path)
{
    return (boost::wformat(L"<p class=\"path\">%1%</p>") % EscapeHtml(path)).str();
}

// A row must have its three texts: name, product code, version.
const std::wstring& Field(const RemovalTool::FoundProduct& row, std::size_t index)
{
    if (index >= row.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return row[index];
}

}  // namespace

std::wstring EscapeHtml(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            escaped += L"&amp;";
            break;
        case L'<':
            escaped += L"&lt;";
            break;
        case L'>':
            escaped += L"&gt;";
            break;
        case L'"':
            escaped += L"&quot;";
            break;
        case L'\'':
            escaped += L"&#39;";
            break;
        default:
            escaped += (c < 0x20 || c == 0xFFFE || c == 0xFFFF) ? ReplacementCharacter : c;
        }
    }
    return escaped;
}

std::wstring FoundItemsHtml(const std::vector<RemovalTool::FoundProduct>& products,
                            const std::vector<std::wstring>& files, const std::vector<std::wstring>& keys)
{
    std::wstring html;
    for (const RemovalTool::FoundProduct& row : products) {
        html += L"<p><span>";
        html += EscapeHtml(Field(row, 0));
        html += L" found:";
        html += L"</span>";
        html += L"<span>";
        html += L"product code:";
        html += L"</span>";
        html += EscapeHtml(Field(row, 1));
        html += L" ";
        html += L"<span>";
        html += L"version";
        html += L"</span> ";
        html += EscapeHtml(Field(row, 2));
        html += L"</p>";
    }
    if (!files.empty()) {
        html += L"<p>" + std::wstring(L"Files and folders found:") + L"</p>";
        for (const std::wstring& file : files)
            html += PathLine(file);
    }
    if (!keys.empty()) {
        html += L"<p>" + std::wstring(L"Registry keys found:") + L"</p>";
        for (const std::wstring& key : keys)
            html += PathLine(key);
    }
    return html;
}

std::wstring NotDeletedFilesHtml(const RemovalTool::FailureMap& failures)
{
    std::wstring html = L"<p>" + std::wstring(L"Files which have not been deleted:") + L"</p>";
    boost::wformat line(L"<p><span class=\"path\">%1%.</span> <span class=\"error-code\">" + std::wstring(L"Error code:") +
                        L" %2%.</span></p>");
    for (const auto& failure : failures)
        html += (line % EscapeHtml(failure.first) % failure.second).str();
    return html;
}

RemovalTool::FailureMap::const_iterator FindAccessDeniedEntry(RemovalTool::FailureMap::const_iterator first,
                                                              RemovalTool::FailureMap::const_iterator last)
{
    return std::find_if(first, last, [](const RemovalTool::FailureMap::value_type& entry) { return entry.second == 5; });
}
