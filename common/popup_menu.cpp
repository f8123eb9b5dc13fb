/*
 * Moves a menu's opening point sideways onto the nearest monitor when it lies on none, then shows
 * the menu there.
 */
#include "common/popup_menu.h"

POINT PopupMenuPoint(POINT point, bool onMonitor, const RECT& nearestWorkArea)
{
    if (onMonitor)
        return point;
    // With a work area from 0 to 1920, x = -50 becomes 0 and x = 2000 becomes 1920.
    if (point.x < nearestWorkArea.left)
        point.x = nearestWorkArea.left;
    else if (point.x > nearestWorkArea.right)
        point.x = nearestWorkArea.right;
    return point;
}

BOOL TrackPopupMenuOnMonitor(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude)
{
    POINT point{x, y};
    bool onMonitor = MonitorFromPoint(point, MONITOR_DEFAULTTONULL) != nullptr;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // Without monitor data rcWork is still all zero and would clamp x to 0, so the point is kept
    // as it is.
    if (!onMonitor && !GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info))
        onMonitor = true;
    point = PopupMenuPoint(point, onMonitor, info.rcWork);
    return TrackPopupMenu(menu, flags, point.x, point.y, 0, owner, exclude);
}
