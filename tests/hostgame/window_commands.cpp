#include "tests/hostgame/window_commands.h"

#include "tests/hostgame/game_data.h"

namespace {

bool g_logInput = false;

HWND Hub() { return FindWindowW(L"OstrinVadavuvuUI", nullptr); }

HWND ScalerWindow()
{
    HWND hub = Hub();
    return hub ? reinterpret_cast<HWND>(static_cast<ULONG_PTR>(static_cast<ULONG>(GetWindowLongW(hub, 36)))) : nullptr;
}

// The popup stands on the game's client area (windowed), or the game window is gone and the popup
// with it.
bool ScalerSettled(bool gone)
{
    HWND scaler = ScalerWindow();
    if (gone)
        return scaler == nullptr || !IsWindow(scaler);
    if (scaler == nullptr || !IsWindow(scaler) || !IsWindowVisible(scaler) || HostgameWindow() == nullptr)
        return false;
    RECT rect{};
    GetWindowRect(scaler, &rect);
    POINT origin{0, 0};
    ClientToScreen(HostgameWindow(), &origin);
    return rect.left == origin.x && rect.top == origin.y;
}

} // namespace

void LogGameInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_logInput)
        return;
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        HostgameResult("input %04x %lu %d %d", message, static_cast<unsigned long>(wParam),
                       static_cast<int>(static_cast<short>(LOWORD(lParam))),
                       static_cast<int>(static_cast<short>(HIWORD(lParam))));
        break;
    default:
        break;
    }
}

// inputlog <0|1>: whether the window's key and mouse messages are written ("input <msg> <wParam> <x> <y>").
void CmdInputLog(const ScenarioLine& line)
{
    g_logInput = WordInt(line, 0, 0) != 0;
    HostgameResult("inputlog %d", g_logInput ? 1 : 0);
}

// scalerinfo: the window in hub slot 36 and the game's client origin on the screen.
// "scalerinfo none" or "scalerinfo <class> <visible> <left> <top> <width> <height> origin <x> <y>".
void CmdScalerInfo(const ScenarioLine&)
{
    HWND scaler = ScalerWindow();
    if (scaler == nullptr || !IsWindow(scaler)) {
        HostgameResult("scalerinfo none");
        return;
    }
    char name[64] = {};
    GetClassNameA(scaler, name, sizeof name);
    RECT rect{};
    GetWindowRect(scaler, &rect);
    POINT origin{0, 0};
    ClientToScreen(HostgameWindow(), &origin);
    HostgameResult("scalerinfo %s %d %ld %ld %ld %ld origin %ld %ld", name, IsWindowVisible(scaler) ? 1 : 0, rect.left,
                   rect.top, rect.right - rect.left, rect.bottom - rect.top, origin.x, origin.y);
}

// scalerpost <message> <wParam> <x> <y>: a message sent to the scaler popup (as the user's input
// would arrive there), with the position in lParam. "scalerpost <result>" or "scalerpost none".
void CmdScalerPost(const ScenarioLine& line)
{
    HWND scaler = ScalerWindow();
    if (scaler == nullptr || !IsWindow(scaler)) {
        HostgameResult("scalerpost none");
        return;
    }
    const UINT message = static_cast<UINT>(WordInt(line, 0, 0));
    const WPARAM wParam = static_cast<WPARAM>(WordInt(line, 1, 0));
    const LPARAM lParam = MAKELPARAM(static_cast<WORD>(WordInt(line, 2, 0)), static_cast<WORD>(WordInt(line, 3, 0)));
    const LRESULT result = SendMessageW(scaler, message, wParam, lParam);
    HostgameResult("scalerpost %ld", static_cast<long>(result));
}

// windowshot <file>: the window's client area as it shows on the screen (the window's surface, which
// Wine hands to the X server), as a BMP file. Copied with StretchBlt at 1:1, so the library's
// BitBlt detour never takes the copy for a frame of the game.
void CmdWindowShot(const ScenarioLine& line)
{
    std::string path = line.words.empty() ? "windowshot.bmp" : DecodeEscapes(line.words[0]);
    HWND window = HostgameWindow();
    HDC windowDc = GetDC(window);
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, HostgameWidth(), HostgameHeight());
    HGDIOBJ previous = SelectObject(memory, bitmap);
    GdiFlush();
    bool ok = StretchBlt(memory, 0, 0, HostgameWidth(), HostgameHeight(), windowDc, 0, 0, HostgameWidth(),
                         HostgameHeight(), SRCCOPY) &&
              WriteDcBmp(memory, path);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
    HostgameResult("windowshot %d", ok ? 1 : 0);
}

// scalerwait <ms> [gone]: pumps messages until the scaler popup (hub slot 36) is shown at the game's
// client origin, or with "gone" until it is no window any more; at most ms. "scalerwait 1", or
// "scalerwait 0" after the time.
void CmdScalerWait(const ScenarioLine& line)
{
    const DWORD limit = static_cast<DWORD>(WordInt(line, 0, 10000));
    const bool gone = line.words.size() > 1 && line.words[1] == "gone";
    const DWORD start = GetTickCount();
    bool settled = false;
    while (!(settled = ScalerSettled(gone)) && GetTickCount() - start < limit) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    HostgameResult("scalerwait %d", settled ? 1 : 0);
}

// scalerpixel <x> <y>: the scaler popup's pixel as it shows (its surface), in its client
// coordinates. "scalerpixel x y RRGGBB", or "scalerpixel none" without a popup.
void CmdScalerPixel(const ScenarioLine& line)
{
    HWND scaler = ScalerWindow();
    if (scaler == nullptr || !IsWindow(scaler)) {
        HostgameResult("scalerpixel none");
        return;
    }
    const int x = WordInt(line, 0, 0);
    const int y = WordInt(line, 1, 0);
    HDC windowDc = GetDC(scaler);
    GdiFlush();
    const COLORREF colour = GetPixel(windowDc, x, y);
    ReleaseDC(scaler, windowDc);
    HostgameResult("scalerpixel %d %d %02X%02X%02X", x, y, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
