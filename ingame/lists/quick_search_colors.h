#pragma once
// The colours of the quick-search mark, shared by the list tables (which load them from
// "QuickSearch.zcsv"), the frame dispatcher (which blends the pulsing colour once per frame) and
// the list extender (which draws a marked row in it). Game window thread only.
#include <windows.h>

// "BkColor1".."BkColor3" of QuickSearch.zcsv; -1 when absent or invalid.
extern COLORREF QuickSearchBkColors[3];
// The background a marked text is drawn in, recomputed on every full frame.
extern COLORREF QuickSearchMarkColor;
