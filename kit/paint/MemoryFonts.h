#pragma once

#include <cstddef>
#include <string>

namespace HtmlKit {

// Fonts that pages bring along, added to the process from memory with
// AddFontMemResourceEx and known by the family name their CSS gives them.
namespace MemoryFonts {

// Adds the font file's bytes and maps cssFamily (may be empty) to the face name inside the
// file. Returns that face name, or empty when the bytes are not a font Windows accepts.
std::wstring Add(const std::wstring& cssFamily, const void* data, std::size_t size);

// The face name to ask CreateFont for: a page font's own face name, or the family itself.
std::wstring FaceFor(const std::wstring& family);

// True when family names a font that was added from memory.
bool Has(const std::wstring& family);

// Removes every added font (at kit shutdown).
void RemoveAll();

}  // namespace MemoryFonts
}  // namespace HtmlKit
