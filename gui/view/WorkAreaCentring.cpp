/*
 * Centres by halving the gap on each axis: a 1920 by 1040 work area and a 600 by 400 window give
 * (660, 320).
 */
#include "gui/view/WorkAreaCentring.h"

namespace GuiFramework {

POINT CentreInWorkArea(const RECT& workArea, int width, int height)
{
    const int areaWidth = workArea.right - workArea.left;
    const int areaHeight = workArea.bottom - workArea.top;
    return POINT{(areaWidth - width) / 2, (areaHeight - height) / 2};
}

RECT GetWorkArea()
{
    RECT area = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

} // namespace GuiFramework
