#pragma once
// The window scaler: an enlarged copy of the game in a borderless popup of the library's own, over
// the game window or over the whole screen, with the keyboard and mouse passed on to the game.
// Game window thread only (the popup is created there, so its messages arrive there too).
#include <windows.h>

// After every true BitBlt of the frame dispatcher, with the blit's arguments.
void UpdateScaler(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                  DWORD rop);

LRESULT CALLBACK ScalerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The popup, null before it was made or after it went.
HWND ScalerWindow();
