#pragma once
// Stand-ins for shared pieces that other branches are building (finders, NumLock, popup
// tracking). Each goes when the real one lands.
#include <windows.h>

#include <string>

// ---- finders, NumLock, popup ----
HWND FindVisibleWindowOf(DWORD processId, DWORD threadId);
int NumLockOffAtStart();
void RestoreNumLock(int numLockAtStart);
BOOL TrackPopupMenuOnMonitor(HMENU menu, UINT flags, int x, int y, HWND owner);

