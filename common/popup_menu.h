#pragma once
// Popup menus that always open on a monitor.
#include <windows.h>

// Where the menu opens: a point on a monitor stays; a point on no monitor gets its x clamped into
// the nearest monitor's work area (left to right); y never changes.
POINT PopupMenuPoint(POINT point, bool onMonitor, const RECT& nearestWorkArea);

// TrackPopupMenu at PopupMenuPoint of (x, y); returns TrackPopupMenu's result.
BOOL TrackPopupMenuOnMonitor(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude);
