#pragma once

#include "Measure.h"

namespace Bench {

// Find + Remove of a product that has traces but no installed module, against
// "cmd /c rmdir /s /q" of each of its folders plus "reg delete /f" of each of
// its keys, run as child processes. The traces are folderFiles files spread over
// the product's folders and keySubkeys subkeys below its "Software\" keys. Its floor
// deletes the same traces by their known paths with one call each.
Comparison ProductRemoval(unsigned folderFiles, unsigned keySubkeys, double target);

// Deletes what the comparison leaves behind in this prefix.
void CleanProductRemoval();

}  // namespace Bench
