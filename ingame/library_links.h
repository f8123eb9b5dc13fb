#pragma once
// What the text dispatcher takes from the library's attach: the log window found then.
#include <windows.h>

HWND LibraryLogWindow();
