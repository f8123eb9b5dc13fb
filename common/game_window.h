#pragma once
// Finding the game's window: by thread (the in-game library), by process and thread (the
// launcher's watch timer), and through the hub window's slots.
#include <windows.h>

#include <string>

// The game's main window among a thread's top-level windows: visible, class exactly "hspwnd0", a
// title (first 255 characters) that contains "Ostrin" and not "Debug Log"; both tests on the
// title are case-sensitive.
bool IsGameWindowCandidate(bool visible, const std::wstring& title, const std::wstring& className);

// EnumThreadWindows callback: lParam points at an HWND that receives the first match.
BOOL CALLBACK FindGameWindowProc(HWND window, LPARAM lParam);
HWND FindGameWindowOfThread(DWORD threadId);

// EnumWindows callback: lParam points at a VisibleWindowQuery.
struct VisibleWindowQuery {
    DWORD processId;
    DWORD threadId;
    HWND found;
};
BOOL CALLBACK FindVisibleWindowProc(HWND window, LPARAM lParam);
// The first visible top-level window of that process created by that thread, or 0.
HWND FindVisibleWindowOf(DWORD processId, DWORD threadId);

// The window the game is shown in: the scaler window of hub slot 36 while it exists, else the game
// window of slot 0. A null hub gives 0.
HWND GetGameWindow(HWND hub);
// The same through this program's cached hub handle.
HWND GetGameWindow();
// The hub handle GetGameWindow() reads through.
HWND GameWindowHub();
