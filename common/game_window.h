#pragma once
// Finding the game's main window among a thread's top-level windows.
#include <windows.h>

// EnumThreadWindows callback; lParam points to the HWND that receives the window. Takes the first
// visible window of class exactly "hspwnd0" whose title (first 255 characters) contains "Ostrin"
// and not "Debug Log" (both case-sensitive).
BOOL CALLBACK FindGameWindowProc(HWND window, LPARAM lParam);
// The game's main window among the windows of `threadId`, or 0.
HWND FindGameWindowOfThread(DWORD threadId);
