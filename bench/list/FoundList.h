#pragma once

#include "engine/IProductFinder.h"

#include <string>
#include <vector>

namespace ListBench {

// What a search of one product could report on a crowded machine: module rows, long
// Windows paths of files and folders (about 80 to 150 characters, in the product's own
// places) and registry keys below its "Software\" keys. The same input on every call.
struct FoundList {
    std::vector<RemovalTool::FoundProduct> products;
    std::vector<std::wstring> files;
    std::vector<std::wstring> keys;
};

FoundList MakeFoundList(int files, int keys);

}  // namespace ListBench
