#pragma once

// The two localization files of the tests, as UTF-16LE bytes with a byte-order mark.

#include <string>

namespace LocalizationFiles {

// Locales 1 "en" (default, 2 forms, std locale "C"), 2 "fr" (2 forms), 3 "ja" (disabled,
// 1 form), 4 "xx" (no forms given, a std locale name nobody knows).
std::string Locales();
// The same locales with none marked default.
std::string LocalesWithoutDefault();
// Translations of "T" (plural forms), "Hello", "Markup", "Empty"; a string without a token;
// a later "Hello" for fr only.
std::string Strings();
std::string Utf16(const std::wstring& text);

} // namespace LocalizationFiles
