#pragma once
// The scaler's arithmetic: how large the enlarged game may be, where its picture sits in the
// popup, and where a mouse position on the popup lies in the game. Pure functions.
#include <windows.h>

struct ScalerLayout {
    int scale = 0;       // percent
    int scaledWidth = 0;
    int scaledHeight = 0;
    int windowWidth = 0; // the popup
    int windowHeight = 0;
    RECT picture{};      // where the enlarged game is drawn inside the popup
    bool fullScreen = false;
};

// The smallest magnification offered: below it the setting means "at least this much".
constexpr int kMinimumScalerMagnification = 110;

// The scale of a game client of clientWidth x clientHeight in an area of areaWidth x areaHeight:
// the setting, but at least 110 and at most what fits (which may be below 110 on a small screen).
int ScalerScale(int areaWidth, int areaHeight, int clientWidth, int clientHeight, int magnification);

// The whole layout; false (no scaler) for a client without size.
bool ComputeScalerLayout(int areaWidth, int areaHeight, int clientWidth, int clientHeight, int magnification,
                         bool fullScreen, ScalerLayout& layout);

// A popup position in the game's client coordinates: the picture's offset removed, then divided
// by the scale (signed). Full screen: false for a position on the black border around the picture;
// windowed, every position is passed on (a captured mouse may be outside the popup).
bool PopupToGamePoint(const ScalerLayout& layout, int x, int y, POINT& game);
