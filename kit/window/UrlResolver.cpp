/*
 * Turns references from pages and style sheets into page-root paths. It trims surrounding
 * whitespace and passes scheme references through unchanged. Otherwise it cuts any fragment or
 * query, turns backslashes into slashes and joins relative references onto the document's folder.
 * Finally it rebuilds the path segment by segment. HasScheme decides whether a reference takes
 * that pass-through.
 */
#include "kit/window/UrlResolver.h"

#include <cwctype>
#include <vector>

namespace HtmlKit {

bool HasScheme(const std::wstring& reference)
{
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const wchar_t c = reference[i];
        // A scheme needs at least one character before the colon, so ":x" is false and "C:" is
        // true; an empty string is false.
        if (c == L':')
            return i > 0;
        if (!(std::iswalnum(c) || c == L'+' || c == L'-' || c == L'.'))
            return false;
    }
    return false;
}

std::wstring ResolveUrl(const std::wstring& documentLocation, const std::wstring& reference)
{
    std::wstring ref = reference;
    // Whitespace around url() values is not part of the reference.
    while (!ref.empty() && std::iswspace(ref.back()))
        ref.pop_back();
    std::size_t lead = 0;
    while (lead < ref.size() && std::iswspace(ref[lead]))
        ++lead;
    ref.erase(0, lead);
    if (HasScheme(ref))
        return ref;
    const std::size_t cut = ref.find_first_of(L"#?");
    if (cut != std::wstring::npos)
        ref.erase(cut);
    for (wchar_t& c : ref)
        if (c == L'\\')
            c = L'/';

    std::wstring joined;
    // A leading "/" ignores the document location; the empty first segment it makes is dropped
    // below, so "/a/b" gives "a/b".
    if (!ref.empty() && ref[0] == L'/') {
        joined = ref;
    } else {
        std::wstring base = documentLocation;
        for (wchar_t& c : base)
            if (c == L'\\')
                c = L'/';
        const std::size_t slash = base.rfind(L'/');
        // Everything after the last slash of the location is dropped: "styles/popup.css" with
        // "img/a.png" gives "styles/img/a.png", and a location with no slash joins at the root.
        joined = (slash == std::wstring::npos ? std::wstring() : base.substr(0, slash + 1)) + ref;
    }

    std::vector<std::wstring> parts;
    std::size_t start = 0;
    // The loop runs past the last slash so the final segment is kept.
    while (start <= joined.size()) {
        std::size_t end = joined.find(L'/', start);
        if (end == std::wstring::npos)
            end = joined.size();
        const std::wstring part = joined.substr(start, end - start);
        if (part == L"..") {
            // A ".." at the root is ignored: "styles/../../x" gives "x".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += L'/';
        out += parts[i];
    }
    return out;
}

}  // namespace HtmlKit
