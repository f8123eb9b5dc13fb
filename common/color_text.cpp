/*
 * Converts colours between "#rrggbb" text and COLORREF, blends them and holds the palette. The
 * text has red first, while a COLORREF number has red in its lowest byte, so the conversions go
 * through RGB and the Get*Value macros and never use the hexadecimal number as it stands. The
 * functions share no changing state.
 */
#include "common/color_text.h"

#include <algorithm>

#include "common/format.h"
#include "common/text_convert.h"

namespace {
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The sign of the factor picks the target, and its size is the target's share. With factor -25, a
// = 200 and base = 100 the first branch gives 100 * 75 / 100 + 200 * 25 / 100 = 125.
int BlendChannel(int factor, int a, int base, int b)
{
    double value = factor < 0 ? base * (factor + 100) / 100.0 - a * factor / 100.0
                              : base * (100 - factor) / 100.0 + b * factor / 100.0;
    // A factor outside -100..100 (read from a file) must not wrap into another channel.
    return std::clamp(static_cast<int>(value), 0, 255);
}
} // namespace

// Values are 0xBBGGRR, so 0xFF0000 is blue. The position is the entry number less one, which the
// menu uses as command id; inserting or moving a row changes what the ids mean.
const PaletteColor kColorPalette[kPaletteSize] = {
    {{L"Black", L"黒色"}, 0x000000, true},
    {{L"White", L"白色"}, 0xFFFFFF, true},
    {{L"Blue", L"青色"}, 0xFF0000, true},
    {{L"Red", L"赤色"}, 0x0000FF, true},
    {{L"Purple", L"紫色"}, 0xFF00FF, true},
    {{L"Green", L"緑色"}, 0x00FF00, true},
    {{L"Light blue", L"水色"}, 0xFFFF00, true},
    {{L"Yellow", L"黄色"}, 0x00FFFF, true},
    {{L"Orange", L"橙色"}, 0x007FFF, false},
    {{L"Gray", L"灰色"}, 0x7F7F7F, true},
    {{L"Light Gray", L"薄い灰色"}, 0xDFDFDF, true},
    {{L"Dark Blue", L"暗い青色"}, 0xBF0000, true},
    {{L"Dark Red", L"暗い赤色"}, 0x0000BF, true},
    {{L"Dark Purple", L"暗い紫色"}, 0xBF00BF, true},
    {{L"Dark Green", L"暗い緑色"}, 0x00BF00, true},
    {{L"Dark Light blue", L"暗い水色"}, 0xBFBF00, true},
    {{L"Dark Yellow", L"暗い黄色"}, 0x00BFBF, true},
    {{L"Dark Orange", L"暗い橙色"}, 0x007FBF, false},
    {{L"Ostrin Red", L"Ostrin 赤"}, 0x9B9BFF, true},
    {{L"Ostrin Pink", L"Ostrin 桃"}, 0xB9C3FF, true},
    {{L"Ostrin Orange", L"Ostrin 橙"}, 0xAFD7FF, true},
    {{L"Ostrin Green", L"Ostrin 緑"}, 0xAFFFAF, true},
    {{L"Ostrin L.Blue", L"Ostrin 水色"}, 0xCDCD9B, true},
    {{L"Ostrin Purple 1", L"Ostrin 紫1"}, 0xFFAFAF, true},
    {{L"Ostrin Purple 2", L"Ostrin 紫2"}, 0xD79BB9, true},
    {{L"Ostrin Yellow", L"Ostrin 黄"}, 0xAFFFFF, true},
    {{L"Ostrin Black", L"Ostrin 黒"}, 0x252A31, false},
};

// Entries with inMenu false count as well.
bool IsPaletteColor(COLORREF color)
{
    return std::any_of(std::begin(kColorPalette), std::end(kColorPalette),
                       [color](const PaletteColor& entry) { return entry.color == color; });
}

COLORREF ParseColorText(const std::wstring& text, COLORREF defaultColor)
{
    if (text.empty() || ToLowerW(text) == L"nothing")
        return defaultColor;
    // The empty text has to be gone by now, since front() needs a character. A lone "#" leaves no
    // digits and fails the length check.
    std::wstring_view digits = text;
    if (digits.front() == L'#')
        digits.remove_prefix(1);
    if (digits.size() != 6)
        return defaultColor;
    int value[6];
    for (size_t i = 0; i < 6; ++i) {
        value[i] = HexDigit(digits[i]);
        if (value[i] < 0)
            return defaultColor;
    }
    // "#ff7f00" gives RGB(255, 127, 0), which is 0x007FFF as a COLORREF.
    return RGB(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]);
}

// Only the low three bytes are read, so kNoColor comes out as "#ffffff", the same as white; a
// caller that must tell them apart has to check first.
std::wstring FormatColorText(COLORREF color)
{
    return FormatW(16, L"#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
}

// RGB leaves the top byte 0, so the result can never equal kNoColor.
COLORREF BlendColor(int factor, COLORREF towardA, COLORREF base, COLORREF towardB)
{
    return RGB(BlendChannel(factor, GetRValue(towardA), GetRValue(base), GetRValue(towardB)),
               BlendChannel(factor, GetGValue(towardA), GetGValue(base), GetGValue(towardB)),
               BlendChannel(factor, GetBValue(towardA), GetBValue(base), GetBValue(towardB)));
}
