#pragma once

#include <cstddef>
#include <string>

namespace HtmlKit {

// The family name stored in a TrueType/OpenType file's "name" table (name id 1,
// the Windows Unicode record preferred); empty when the bytes are not such a file.
std::wstring FontFileFamilyName(const void* data, std::size_t size);

}  // namespace HtmlKit
