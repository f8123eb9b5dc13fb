#pragma once
// The running launcher's log views, read from a test program: the lines by WM_GETTEXT (which is
// carried across processes) and a line's colour through a buffer in the launcher's memory (the
// rich edit's format messages take a pointer that is not carried over).
#include <windows.h>

#include <string>
#include <vector>

namespace logex_test {

using Lines = std::vector<std::wstring>;

// The view's text split into its lines.
Lines ViewLines(HWND view);
// The log window answers a line at once and files it a moment later: waits until the view holds
// at least `count` lines (bounded), then gives them.
Lines WaitViewLines(HWND view, size_t count, DWORD timeoutMs = 10000);
// The full (0) or extracted (1) view. The hub shows before its log windows exist: asks until the
// launcher has made them.
HWND LogView(HWND hub, WPARAM which, DWORD timeoutMs = 15000);
// The text colour of the first character of line `line`; false when it could not be read.
bool LineColor(HWND view, size_t line, COLORREF* color);

} // namespace logex_test
