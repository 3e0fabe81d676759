#pragma once

// Where a window of a given size stands centred on the work area: only the work area's
// width and height count, its origin is not added (the place is measured from the
// screen's origin). Signed division, truncated towards zero.

#include <windows.h>

namespace GuiFramework {

POINT CentreInWorkArea(const RECT& workArea, int width, int height);

// The primary monitor's work area (SPI_GETWORKAREA).
RECT GetWorkArea();

} // namespace GuiFramework
