#pragma once

#include <string>

namespace Common {

// The text in the ANSI code page; characters it lacks become the default character.
std::string ToNarrow(const std::wstring& text);

}  // namespace Common
