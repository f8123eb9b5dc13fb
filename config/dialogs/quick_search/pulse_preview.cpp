#include "config/dialogs/quick_search/pulse_preview.h"

#include <cmath>

namespace {

BYTE MoveChannel(BYTE from, BYTE to, double percent)
{
    // The cast drops the fraction: from 0 to 255 at 50 percent gives 127.
    return static_cast<BYTE>(from + (static_cast<double>(to) - from) * percent / 100.0);
}

COLORREF MoveColor(COLORREF from, COLORREF to, double percent)
{
    return RGB(MoveChannel(GetRValue(from), GetRValue(to), percent),
               MoveChannel(GetGValue(from), GetGValue(to), percent),
               MoveChannel(GetBValue(from), GetBValue(to), percent));
}

} // namespace

COLORREF PulsePreviewColor(DWORD timeMs, COLORREF color1, COLORREF color2, COLORREF color3)
{
    const double t = static_cast<double>(timeMs % kPulsePeriodMs);
    const double c = 100.0 * std::sin(t * 6.2831853 / kPulsePeriodMs);
    // The sign of c picks the target and its size the distance: at 450 ms c is 100 and gives
    // colour 3, at 1350 ms it is -100 and gives colour 1, at 0 it is 0 and gives colour 2.
    return c < 0 ? MoveColor(color2, color1, -c) : MoveColor(color2, color3, c);
}
