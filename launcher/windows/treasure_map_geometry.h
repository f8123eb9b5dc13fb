#pragma once
// Where the treasure map lies in the game's picture, how large it is shown, and where its window
// goes beside the game: pure arithmetic in pixels.

// The map area of the game window's client area.
constexpr int kMapAreaWidth = 408;
constexpr int kMapAreaHeight = 312;

struct MapCapturePlan {
    bool capture = false; // false: no scale can be worked out (a game or render window without height)
    int sourceLeft = 0;
    int sourceTop = 0;
    int percent = 0; // render client height in percent of the game's
    int width = 0;   // the picture's size
    int height = 0;
};

// From the client sizes of the game window and of the window the game is shown in (the scaler's
// window, or the game window itself).
MapCapturePlan PlanMapCapture(int gameClientWidth, int gameClientHeight, int renderClientHeight);

// The left edge of the map window: at the render window's outer right edge, moved left as far as
// needed to keep its right edge on the desktop.
int MapWindowLeft(int renderWindowRight, int mapWindowWidth, int desktopRight);
