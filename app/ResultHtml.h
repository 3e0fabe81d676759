#pragma once

#include "engine/IProductFinder.h"
#include "system/FailureMap.h"

#include <string>
#include <vector>

// The HTML fragments the main window writes into its ".remove-list". Every value
// (names, codes, versions, paths, keys) is escaped, so it shows as it reads.

// &, <, >, " and ' as entities; characters XML does not allow (C0 controls, U+FFFE,
// U+FFFF) as U+FFFD.
std::wstring EscapeHtml(const std::wstring& text);

// One row per found module, then "Files and folders found:" with a line per path and
// "Registry keys found:" with a line per key; a part with nothing to list is left out.
std::wstring FoundItemsHtml(const std::vector<RemovalTool::FoundProduct>& products,
                            const std::vector<std::wstring>& files, const std::vector<std::wstring>& keys);

// "Files which have not been deleted:" and one line per failure, in map order.
std::wstring NotDeletedFilesHtml(const RemovalTool::FailureMap& failures);

// The first failure whose code is 5 (access denied), or the end.
RemovalTool::FailureMap::const_iterator FindAccessDeniedEntry(RemovalTool::FailureMap::const_iterator first,
                                                              RemovalTool::FailureMap::const_iterator last);
