/*
 * Finds windows in two ways: by enumerating them with a callback that stops at the first match, or
 * by reading handles from the hub's slots. The enumerating functions pass a pointer to a local
 * result through lParam, and it stays null when nothing matches.
 */
#include "common/game_window.h"

#include "common/hub.h"
#include "common/texts.h"

namespace {

constexpr int kTitleChars = 255;

std::wstring WindowTitle(HWND window)
{
    // When the window has no title the buffer stays empty, and the candidate test then refuses it.
    wchar_t title[kTitleChars + 1] = {};
    GetWindowTextW(window, title, kTitleChars + 1);
    return title;
}

std::wstring WindowClass(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

} // namespace

bool IsGameWindowCandidate(bool visible, const std::wstring& title, const std::wstring& className)
{
    return visible && title.find(L"Ostrin") != std::wstring::npos && className == L"hspwnd0" &&
           title.find(L"Debug Log") == std::wstring::npos;
}

BOOL CALLBACK FindGameWindowProc(HWND window, LPARAM lParam)
{
    if (!IsGameWindowCandidate(IsWindowVisible(window) != FALSE, WindowTitle(window), WindowClass(window)))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = window;
    // FALSE ends the enumeration, so a later match cannot replace this one.
    return FALSE;
}

HWND FindGameWindowOfThread(DWORD threadId)
{
    HWND found = nullptr;
    EnumThreadWindows(threadId, FindGameWindowProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK FindVisibleWindowProc(HWND window, LPARAM lParam)
{
    auto* query = reinterpret_cast<VisibleWindowQuery*>(lParam);
    DWORD processId = 0;
    DWORD threadId = GetWindowThreadProcessId(window, &processId);
    // Both ids must match, so windows of the same process made by other threads are passed over.
    if (processId != query->processId || threadId != query->threadId || !IsWindowVisible(window))
        return TRUE;
    query->found = window;
    return FALSE;
}

HWND FindVisibleWindowOf(DWORD processId, DWORD threadId)
{
    VisibleWindowQuery query{processId, threadId, nullptr};
    EnumWindows(FindVisibleWindowProc, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

HWND GetGameWindow(HWND hub)
{
    if (!hub)
        return nullptr;
    HWND scaler = SlotToWindow(ReadHubSlot(hub, HUB_SCALER_HWND));
    // A slot keeps its number after the window is destroyed, hence the IsWindow test before the
    // scaler is preferred to the game window.
    if (scaler && IsWindow(scaler))
        return scaler;
    return SlotToWindow(ReadHubSlot(hub, HUB_GAME_HWND));
}

HWND GameWindowHub()
{
    // The program's cached hub: searched here the first time, renewed by every later FindHubWindow.
    static bool searched = false;
    // The search happens once even when it finds nothing. A null result then stays until some
    // other call of FindHubWindow finds the hub.
    if (!searched) {
        FindHubWindow();
        searched = true;
    }
    return CachedHubWindow();
}

HWND GetGameWindow() { return GetGameWindow(GameWindowHub()); }
