#pragma once
// Colours as stored in the tables ("#rrggbb") and the fixed palette of the colour menu.
#include <windows.h>

#include <string>

#include "common/texts.h"

// -1 (0xFFFFFFFF): no colour, where the caller allows "Show nothing".
constexpr COLORREF kNoColor = 0xFFFFFFFF;

// "#rrggbb" or "rrggbb" in either letter case → the colour; `defaultColor` for "Nothing" (any
// case), an empty text, a wrong length or a character that is not a hexadecimal digit.
COLORREF ParseColorText(const std::wstring& text, COLORREF defaultColor);
// "#rrggbb" in lower case.
std::wstring FormatColorText(COLORREF color);
// Per channel, truncated: factor < 0 moves `base` toward `towardA` by |factor| percent, factor ≥ 0
// toward `towardB` by factor percent. The factor runs from -100 to 100.
COLORREF BlendColor(int factor, COLORREF towardA, COLORREF base, COLORREF towardB);

struct PaletteColor {
    TextPair name;
    COLORREF color;
    bool inMenu;
};
// Palette entries 1-27 (array index = entry - 1).
constexpr int kPaletteSize = 27;
extern const PaletteColor kColorPalette[kPaletteSize];
bool IsPaletteColor(COLORREF color);
