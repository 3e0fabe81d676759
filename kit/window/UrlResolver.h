#pragma once

#include <string>

namespace HtmlKit {

// Resolves a reference found in a page or style sheet against the location of that
// document. Locations are paths relative to the page root without a leading "/"
// ("" is the root folder, "styles/popup.css" a sheet). "." segments are dropped, ".."
// removes the segment before it but never climbs above the root, backslashes count as
// "/", and a "#fragment" or "?query" is cut off. References with a scheme ("data:",
// "http:", "res:", a drive "C:") are returned unchanged.
std::wstring ResolveUrl(const std::wstring& documentLocation, const std::wstring& reference);

// True when reference carries a scheme or a drive and so is not a page-root path.
bool HasScheme(const std::wstring& reference);

}  // namespace HtmlKit
