/*
 * Pure integer arithmetic with no state: it converts label places between stored and client form,
 * snaps drags and computes label sizes.
 */
#include "config/dialogs/info_layer/info_layer_geometry.h"

#include <algorithm>
#include <cstdlib>

POINT MirrorByAnchor(int anchor, int x, int y, int clientWidth, int clientHeight)
{
    POINT point{x, y};
    if (anchor == 2 || anchor == 4)
        point.x = clientWidth - x;
    if (anchor == 3 || anchor == 4)
        point.y = clientHeight - y;
    return point;
}

InfoLayerPlace DecodePositionCode(int code)
{
    // For example, 210300045 splits into anchor 2, x 1030 and y 45; each offset has four decimal
    // digits, so 9999 is its largest value.
    return InfoLayerPlace{code / 100000000, (code / 10000) % 10000, code % 10000};
}

POINT SnapDragPoint(POINT point, bool altDown)
{
    const LONG grid = altDown ? 1 : 4;
    return POINT{point.x - point.x % grid, point.y - point.y % grid};
}

SIZE InfoLayerLabelSize(int ansiBytes, int charWidth, int fontHeight, bool startsWithWideSpace)
{
    int bytes = std::clamp(ansiBytes, 0, 255);
    int height = std::abs(fontHeight);
    return SIZE{bytes * std::abs(charWidth), startsWithWideSpace ? height * 2 : height};
}
