#include "ingame/scaler/window_scaler.h"

#include <windowsx.h>

#include <new>

#include "common/hub.h"
#include "common/settings_store.h"
#include "ingame/attach.h"
#include "ingame/ostrin_state.h"
#include "ingame/scaler/scaler_geometry.h"
#include "ingame/scaler/upscaler.h"

namespace {

constexpr wchar_t kScalerClass[] = L"OstrinScaler";
constexpr UINT_PTR kFollowTimerId = 1;
constexpr UINT kFollowIntervalMs = 100;

// Reached from the frame dispatcher and the popup's window procedure; trivially destructible, so a
// call after the library's statics are gone still finds it whole. The upscaler is made once and
// kept for the life of the process.
struct ScalerState {
    ScalerLayout layout;
    HWND window;
    bool created;
    WNDPROC gameProcedure;
    CUpscaler* upscaler;
    POINT lastOrigin;
};
ScalerState Scaler{};

bool GameWindowExists() { return GameWindow != nullptr && IsWindow(GameWindow); }

// Full screen: the desktop; windowed: the work area less one caption.
void ScreenArea(bool fullScreen, int& width, int& height)
{
    RECT area{};
    if (fullScreen) {
        GetWindowRect(GetDesktopWindow(), &area);
        width = area.right - area.left;
        height = area.bottom - area.top;
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        width = area.right - area.left;
        height = area.bottom - area.top - GetSystemMetrics(SM_CYCAPTION);
    }
}

bool CreateScalerWindow()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ScalerWndProc;
    wc.hInstance = LibraryModule;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kScalerClass;
    RegisterClassExW(&wc);

    Scaler.gameProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(GameWindow, GWLP_WNDPROC));
    Scaler.window = CreateWindowExW(0, kScalerClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, Scaler.layout.windowWidth,
                                    Scaler.layout.windowHeight, nullptr, nullptr, LibraryModule, nullptr);
    if (Scaler.window == nullptr)
        return false;
    WriteHubSlot(CachedHubWindow(), HUB_SCALER_HWND, WindowToSlot(Scaler.window));

    if (Settings.iOstrinScaler_Nearest)
        Scaler.upscaler = new (std::nothrow) CGdiUpscaler;
    else
        Scaler.upscaler = new (std::nothrow) CDwmUpscaler;
    if (Scaler.upscaler != nullptr) {
        const RECT source{0, 0, OstrinState.clientWidth, OstrinState.clientHeight};
        Scaler.upscaler->Init(GameWindow, Scaler.window, source, Scaler.layout.picture);
    }
    return true;
}

// Windowed: the popup stands on the game's client area and follows it.
void FollowGameWindow()
{
    if (Scaler.layout.fullScreen)
        return;
    POINT origin{0, 0};
    ClientToScreen(GameWindow, &origin);
    if (origin.x == Scaler.lastOrigin.x && origin.y == Scaler.lastOrigin.y)
        return;
    SetWindowPos(Scaler.window, HWND_NOTOPMOST, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Scaler.lastOrigin = origin;
}

} // namespace

HWND ScalerWindow() { return Scaler.window; }

void UpdateScaler(HDC destination, int x, int y, int width, int height, HDC, int sourceX, int sourceY, DWORD)
{
    const int clientWidth = OstrinState.clientWidth;
    const int clientHeight = OstrinState.clientHeight;
    // Full-frame blits only.
    if (x != 0 || y != 0 || sourceX != 0 || sourceY != 0 || width != clientWidth || height != clientHeight)
        return;
    if (!Scaler.created) {
        const bool fullScreen = Settings.iOstrinScaler_Fullscreen != 0;
        int areaWidth = 0;
        int areaHeight = 0;
        ScreenArea(fullScreen, areaWidth, areaHeight);
        ScalerLayout layout;
        if (!ComputeScalerLayout(areaWidth, areaHeight, clientWidth, clientHeight,
                                 Settings.iOstrinScaler_Magnification, fullScreen, layout))
            return;
        if (GameWindow == nullptr || WindowFromDC(destination) != GameWindow)
            return;
        Scaler.layout = layout;
        Scaler.created = true; // never remade, even when the popup could not be made
        if (!CreateScalerWindow())
            return;
    } else if (GameWindow == nullptr || WindowFromDC(destination) != GameWindow) {
        return;
    }
    if (Scaler.window != nullptr && Scaler.upscaler != nullptr)
        Scaler.upscaler->Draw(destination);
}

LRESULT CALLBACK ScalerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The game keeps the keyboard focus: a click on the popup gives it straight back.
    if (GetForegroundWindow() == window && GameWindowExists())
        SetForegroundWindow(GameWindow);
    if (Scaler.gameProcedure == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);

    switch (message) {
    case WM_CREATE:
        SetTimer(window, kFollowTimerId, kFollowIntervalMs, nullptr);
        return 0;
    case WM_DESTROY:
        KillTimer(window, kFollowTimerId);
        if (Scaler.window == window) {
            Scaler.window = nullptr;
            if (Scaler.upscaler != nullptr)
                Scaler.upscaler->Reset();
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (!GameWindowExists()) {
            DestroyWindow(window);
            return 0;
        }
        return CallWindowProcW(Scaler.gameProcedure, GameWindow, message, wParam, lParam);
    case WM_TIMER:
        if (!GameWindowExists()) {
            DestroyWindow(window);
            return 0;
        }
        FollowGameWindow();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        if (!GameWindowExists()) {
            DestroyWindow(window);
            return 0;
        }
        POINT game{};
        if (!PopupToGamePoint(Scaler.layout, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), game))
            return 0;
        return CallWindowProcW(Scaler.gameProcedure, GameWindow, message, wParam, MAKELPARAM(game.x, game.y));
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
