#pragma once
// Small 24-bit bitmaps for the pet tests: written as files the way a paint program saves them,
// and read back pixel by pixel from the bytes of a file.
#include <windows.h>

#include <functional>
#include <string>

namespace pet_test {

// A bottom-up 24-bit BMP of width × height whose pixel (x, y) is color(x, y).
std::string MakeBitmap(int width, int height, const std::function<COLORREF(int x, int y)>& color);
bool WriteBitmap(const std::wstring& path, int width, int height, const std::function<COLORREF(int x, int y)>& color);
bool WriteSolidBitmap(const std::wstring& path, int width, int height, COLORREF color);

// Pixel (x, y) of a bottom-up 24-bit BMP held in `bytes`; 0xFFFFFFFF when outside it.
COLORREF BitmapPixel(const std::string& bytes, int x, int y);

// The colour of the character sheet's tile n in the sheets the tests write.
COLORREF SheetTileColor(int tile);
// A character sheet of 33 × rows tiles, each tile filled with SheetTileColor.
bool WriteCharacterSheet(const std::wstring& path, int rows);

} // namespace pet_test
