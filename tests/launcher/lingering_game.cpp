// Stands in for a game whose process outlives its main window, as the real game does while the
// library's scaler window is still open: a visible window of class "hspwnd0" (so the launcher's
// engine check passes) that WM_CLOSE destroys, after which the process goes on pumping. It ends by
// itself with exit code 7 after 30 seconds, so a launcher that ended it is told apart by code 0.
// An ANSI window throughout: the narrow class name is the engine marker.
#include <windows.h>

namespace {

constexpr DWORD kLifetimeMs = 30000;
constexpr int kOwnEndCode = 7;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        DestroyWindow(window); // and nothing else: no quit message
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = "hspwnd0";
    RegisterClassA(&windowClass);
    CreateWindowA("hspwnd0", "Ostrin lingering test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                  nullptr, GetModuleHandleW(nullptr), nullptr);
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= kLifetimeMs)
            return kOwnEndCode;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kLifetimeMs - elapsed, QS_ALLINPUT);
    }
}
