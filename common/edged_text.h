#pragma once
// Text with a one-pixel edge around it, for overlays drawn over the game.
#include <windows.h>

// Draws the text in the edge colour at (x, y-1), (x-1, y), (x+1, y) and (x, y+1), then in the text
// colour at (x, y), and gives the device context its previous text colour back. Returns the last
// TextOutA's result. Uses TextOutA, never TabbedTextOutA, which the in-game library intercepts.
BOOL DrawEdgedTextA(HDC dc, int x, int y, const char* text, COLORREF textColor, COLORREF edgeColor);

// The same with a wide text (TextOutW).
BOOL DrawEdgedTextW(HDC dc, int x, int y, const wchar_t* text, COLORREF textColor, COLORREF edgeColor);
// A wide text with a black edge: the overlays' own texts, drawn whatever the game's code page.
BOOL DrawBlackEdgedTextW(HDC dc, int x, int y, const wchar_t* text, COLORREF textColor);
