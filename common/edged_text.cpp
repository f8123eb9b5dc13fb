#include "common/edged_text.h"

#include <cstring>

BOOL DrawEdgedTextA(HDC dc, int x, int y, const char* text, COLORREF textColor, COLORREF edgeColor)
{
    if (!text)
        text = "";
    int length = static_cast<int>(std::strlen(text));
    COLORREF previous = SetTextColor(dc, edgeColor);
    TextOutA(dc, x, y - 1, text, length);
    TextOutA(dc, x - 1, y, text, length);
    TextOutA(dc, x + 1, y, text, length);
    TextOutA(dc, x, y + 1, text, length);
    SetTextColor(dc, textColor);
    BOOL result = TextOutA(dc, x, y, text, length);
    SetTextColor(dc, previous);
    return result;
}
