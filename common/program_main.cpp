#include "common/program_main.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <vector>

namespace {

BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

} // namespace

int RunWindowProgram(int (*run)())
{
    HRESULT com = CoInitialize(nullptr);
    // Loads the window library before any window exists.
    DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES |
                                      ICC_USEREX_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    int result = run();

    // Windows the program left open are destroyed before COM goes.
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectThreadWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        if (IsWindow(window))
            DestroyWindow(window);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}
