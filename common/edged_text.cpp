/*
 * Gives text an outline by drawing it four times in the edge colour, each shifted by one pixel,
 * and once on top in its own colour; the narrow and the wide version take the same steps.
 */
#include "common/edged_text.h"

#include <cstring>
#include <cwchar>

BOOL DrawEdgedTextA(HDC dc, int x, int y, const char* text, COLORREF textColor, COLORREF edgeColor)
{
    if (!text)
        text = "";
    int length = static_cast<int>(std::strlen(text));
    // The background mode stays the caller's: in OPAQUE mode the last pass would paint its
    // background box over most of the edge.
    COLORREF previous = SetTextColor(dc, edgeColor);
    TextOutA(dc, x, y - 1, text, length);
    TextOutA(dc, x - 1, y, text, length);
    TextOutA(dc, x + 1, y, text, length);
    TextOutA(dc, x, y + 1, text, length);
    // The text colour goes last because the shifted copies overlap the inside of the letters.
    SetTextColor(dc, textColor);
    BOOL result = TextOutA(dc, x, y, text, length);
    SetTextColor(dc, previous);
    return result;
}

BOOL DrawEdgedTextW(HDC dc, int x, int y, const wchar_t* text, COLORREF textColor, COLORREF edgeColor)
{
    // A null text is drawn as an empty one, as wcslen must not get null.
    if (!text)
        text = L"";
    int length = static_cast<int>(std::wcslen(text));
    COLORREF previous = SetTextColor(dc, edgeColor);
    TextOutW(dc, x, y - 1, text, length);
    TextOutW(dc, x - 1, y, text, length);
    TextOutW(dc, x + 1, y, text, length);
    TextOutW(dc, x, y + 1, text, length);
    SetTextColor(dc, textColor);
    BOOL result = TextOutW(dc, x, y, text, length);
    SetTextColor(dc, previous);
    return result;
}

BOOL DrawBlackEdgedTextW(HDC dc, int x, int y, const wchar_t* text, COLORREF textColor)
{
    return DrawEdgedTextW(dc, x, y, text, textColor, RGB(0, 0, 0));
}
