#pragma once
// The colour of a quick-search row at a moment of its 1800 ms pulse: colour 2, moving toward
// colour 3 and back, then toward colour 1 and back, along a sine.
#include <windows.h>

constexpr DWORD kPulsePeriodMs = 1800;

COLORREF PulsePreviewColor(DWORD timeMs, COLORREF color1, COLORREF color2, COLORREF color3);
