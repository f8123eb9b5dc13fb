#pragma once
// Reading the real launcher's windows from the test program, another process: what Windows (and
// Wine) carry across processes, the screen's pixels, and closing the test game the way the
// launcher expects.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/launcher/launcher_fixture.h"

namespace companion_test {

// A sent message with a bounded wait (0 when the launcher did not answer).
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_GETTEXT is carried across processes.
std::wstring RemoteText(HWND window);
// A list view's cell text in the process `processId`. The list view's own messages are not carried
// across processes, so the item record and its text buffer are placed in that process's memory.
std::wstring RemoteListCell(DWORD processId, HWND list, int row, int column);
// The window a hub slot names (null for 0).
HWND SlotWindow(HWND hub, int slot);
RECT WindowRect(HWND window);
SIZE ClientSize(HWND window);
// The screen's pixels of a rectangle (as 0x00RRGGBB words, row by row).
std::vector<DWORD> ScreenPixels(int x, int y, int width, int height);
// Waits (at most timeoutMs) until the screen at `at` shows the pixels `expected` of a width x height
// area, as ScreenPixels gives them, but for the rounding a halftone stretch at 100 % may bring;
// the number of pixels that still differ (0 when they came).
size_t WaitForScreenPixels(POINT at, int width, int height, const std::vector<DWORD>& expected, DWORD timeoutMs);
// Closes the game once the launcher's watch timer has seen it; the launcher then ends, with no box.
void CloseGame(launcher_test::LauncherGame& game, HWND gameWindow);

} // namespace companion_test
