#pragma once

#include <string>
#include <vector>

namespace KitTest {

// A TrueType font made in memory for tests: every printable ASCII character except the
// space is a solid box 0.5 em wide and 0.7 em high standing on the baseline; every
// character advances 0.6 em; ascent 0.8 em, descent 0.2 em. So text drawn with it at
// 10 px is a row of 5 x 7 pixel boxes, 6 pixels apart, known to the pixel.
std::vector<unsigned char> MakeBoxFont(const std::wstring& family);

}  // namespace KitTest
