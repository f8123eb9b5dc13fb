#pragma once
// The window scaler: shows the game's frames scaled in a window of its own. Driven by the frame
// dispatcher after each of the game's blits, on the game's window thread.
#include <windows.h>

// Called with the arguments of each of the game's blits, after the true blit, while
// enOstrinScaler is on.
void UpdateScaler(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                  DWORD rop);
