/*
 * Finds the visible top-level window of a given thread and switches NumLock off for the length of
 * a run. NumLockOffAtStart returns the state it found, and RestoreNumLock needs that value back.
 */
#include "launcher/pending.h"


namespace {
struct VisibleSearch {
    DWORD processId;
    DWORD threadId;
    HWND found;
};
BOOL CALLBACK FindVisibleProc(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<VisibleSearch*>(param);
    DWORD processId = 0;
    DWORD threadId = GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && threadId == search->threadId && IsWindowVisible(window)) {
        search->found = window;
        // Returning FALSE ends the enumeration, so the first match wins; without one, found stays
        // null.
        return FALSE;
    }
    return TRUE;
}
void PressNumLock()
{
    keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}
} // namespace

HWND FindVisibleWindowOf(DWORD processId, DWORD threadId)
{
    VisibleSearch search{processId, threadId, nullptr};
    EnumWindows(FindVisibleProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int NumLockOffAtStart()
{
    // Bit 0 is the toggle state, so the result is 0 or 1 and RestoreNumLock can compare it
    // directly.
    int on = GetKeyState(VK_NUMLOCK) & 1;
    if (on)
        PressNumLock();
    return on;
}

void RestoreNumLock(int numLockAtStart)
{
    if ((GetKeyState(VK_NUMLOCK) & 1) != numLockAtStart)
        PressNumLock();
}

BOOL TrackPopupMenuOnMonitor(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

