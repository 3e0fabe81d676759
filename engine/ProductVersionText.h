#pragma once

#include <string>

namespace RemovalTool {

// The product's "VersionString" as four numbers joined by "."; 0.0.0.0 when the
// property is empty, missing or not of that form.
std::wstring GetProductVersionText(const std::wstring& productCode);

}  // namespace RemovalTool
