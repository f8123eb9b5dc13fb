/*
 * Scales the game client by a whole percentage and maps points back. ComputeScalerLayout takes the
 * scale from ScalerScale and fills the layout; PopupToGamePoint then undoes that layout's offset
 * and scale, so it needs a layout that was computed successfully.
 */
#include "ingame/scaler/scaler_geometry.h"

#include <algorithm>

int ScalerScale(int areaWidth, int areaHeight, int clientWidth, int clientHeight, int magnification)
{
    // The tighter side decides: 640x480 in 1920x1080 gives 300 and 225, so 225.
    const int fit = std::min(areaWidth * 100 / clientWidth, areaHeight * 100 / clientHeight);
    if (magnification < kMinimumScalerMagnification)
        return kMinimumScalerMagnification;
    return std::min(magnification, fit);
}

bool ComputeScalerLayout(int areaWidth, int areaHeight, int clientWidth, int clientHeight, int magnification,
                         bool fullScreen, ScalerLayout& layout)
{
    // A minimised or not yet laid out game has no size to scale (and would divide by zero).
    if (clientWidth <= 0 || clientHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return false;
    layout.scale = ScalerScale(areaWidth, areaHeight, clientWidth, clientHeight, magnification);
    // Rounding down reaches 0 when the client is over a hundred times the area.
    if (layout.scale <= 0)
        return false;
    layout.scaledWidth = clientWidth * layout.scale / 100;
    layout.scaledHeight = clientHeight * layout.scale / 100;
    layout.fullScreen = fullScreen;
    if (fullScreen) {
        layout.windowWidth = areaWidth;
        layout.windowHeight = areaHeight;
        // At 225 percent a width of 640 becomes 1440, leaving 480 of 1920, so the picture starts
        // at 240.
        const int left = (areaWidth - layout.scaledWidth) / 2;
        const int top = (areaHeight - layout.scaledHeight) / 2;
        layout.picture = RECT{left, top, left + layout.scaledWidth, top + layout.scaledHeight};
    } else {
        layout.windowWidth = layout.scaledWidth;
        layout.windowHeight = layout.scaledHeight;
        layout.picture = RECT{0, 0, layout.scaledWidth, layout.scaledHeight};
    }
    return true;
}

bool PopupToGamePoint(const ScalerLayout& layout, int x, int y, POINT& game)
{
    if (layout.scale <= 0)
        return false;
    if (layout.fullScreen && (x < layout.picture.left || y < layout.picture.top || x >= layout.picture.right ||
                              y >= layout.picture.bottom))
        return false;
    // Multiplied before dividing to keep precision: x 690 is 450 into that picture, and 450 * 100
    // / 225 is 200.
    game.x = (x - layout.picture.left) * 100 / layout.scale;
    game.y = (y - layout.picture.top) * 100 / layout.scale;
    return true;
}
