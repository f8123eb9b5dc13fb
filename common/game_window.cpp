#include "common/game_window.h"

#include <cwchar>

BOOL CALLBACK FindGameWindowProc(HWND window, LPARAM lParam)
{
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t className[16] = {};
    if (GetClassNameW(window, className, 16) == 0 || std::wcscmp(className, L"hspwnd0") != 0)
        return TRUE;
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (std::wcsstr(title, L"Ostrin") == nullptr || std::wcsstr(title, L"Debug Log") != nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = window;
    return FALSE;
}

HWND FindGameWindowOfThread(DWORD threadId)
{
    HWND found = nullptr;
    EnumThreadWindows(threadId, FindGameWindowProc, reinterpret_cast<LPARAM>(&found));
    return found;
}
