#include "launcher/windows/treasure_map_dlg.h"

#include "common/hub.h"
#include "launcher/main_frame.h"
#include "launcher/windows/treasure_map_geometry.h"

namespace {

constexpr DWORD kTreasureMapStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;

const DialogItem kTreasureMapItems[] = {
    {kStaticClass, CTreasureMapDlg::kPictureId, 7, 7, 20, 20, SS_BITMAP, 0, {}},
};

HWND SlotWindow(HWND hub, int slot)
{
    HWND window = SlotToWindow(ReadHubSlot(hub, slot));
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

} // namespace

CTreasureMapDlg::~CTreasureMapDlg()
{
    DestroyTreasureMap();
}

HWND CTreasureMapDlg::CreateTreasureMap(HWND hub)
{
    hub_ = hub;
    return Create(nullptr);
}

void CTreasureMapDlg::DestroyTreasureMap()
{
    if (Hwnd() && IsWindow(Hwnd()))
        DestroyWindow(Hwnd());
}

void CTreasureMapDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    std::wstring caption = CompanionCaption(CompanionWindowTitles::TreasureMap);
    tmpl.Build({caption.c_str(), 276, 222, kTreasureMapStyle}, kTreasureMapItems);
}

bool CTreasureMapDlg::OnInitDialog()
{
    picture_ = Item(kPictureId);
    // No owner: centred on the work area of its monitor.
    CenterWindowOnParent(Hwnd());
    // No control takes the focus: that would make the hidden map its thread's active window, and
    // showing it later would then take the focus from the game (under Wine it does).
    return false;
}

void CTreasureMapDlg::OnHotKey(WPARAM id)
{
    if (id != static_cast<WPARAM>(HOTKEY_TREASURE_MAP))
        return;
    // A notice while one is pending leaves its wait as it is: notices closer together than the
    // wait would otherwise put the copy off for as long as they come.
    if (pending_)
        return;
    pending_ = SetTimer(Hwnd(), kCaptureTimerId, kCaptureDelayMs, nullptr) != 0;
}

HWND CTreasureMapDlg::RenderWindow() const
{
    if (HWND scaler = SlotWindow(hub_, HUB_SCALER_HWND))
        return scaler;
    return SlotWindow(hub_, HUB_GAME_HWND);
}

void CTreasureMapDlg::CaptureMap()
{
    HWND game = GameWindow;
    HWND render = RenderWindow();
    if (game == nullptr || !IsWindow(game) || render == nullptr)
        return;
    RECT gameClient{};
    RECT renderClient{};
    if (!GetClientRect(game, &gameClient) || !GetClientRect(render, &renderClient))
        return;
    const MapCapturePlan plan = PlanMapCapture(gameClient.right, gameClient.bottom, renderClient.bottom);
    if (!plan.capture)
        return;

    HDC gameDc = GetDC(game);
    if (!gameDc)
        return;
    HBITMAP bitmap = CreateCompatibleBitmap(gameDc, plan.width, plan.height);
    HDC memory = CreateCompatibleDC(gameDc);
    if (bitmap && memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        SetStretchBltMode(memory, HALFTONE);
        SetBrushOrgEx(memory, 0, 0, nullptr);
        StretchBlt(memory, 0, 0, plan.width, plan.height, gameDc, plan.sourceLeft, plan.sourceTop, kMapAreaWidth,
                   kMapAreaHeight, SRCCOPY);
        SelectObject(memory, old);
    }
    if (memory)
        DeleteDC(memory);
    ReleaseDC(game, gameDc);
    if (!bitmap)
        return;

    // Placed and sized before it is shown: shown first, it would flash at its old size, and under
    // Wine the first showing can bring that old size back over the new one.
    FitToRenderWindow(bitmap, plan.width, plan.height, render);
    ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
}

void CTreasureMapDlg::FitToRenderWindow(HBITMAP bitmap, int width, int height, HWND renderWindow)
{
    // The new picture goes in before the old one is deleted, so the control never holds a deleted
    // bitmap; the control may hand back a copy of its own, which is ours to delete as well.
    auto previous = reinterpret_cast<HBITMAP>(
        SendMessageW(picture_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous && previous != bitmap)
        DeleteObject(previous);
    if (bitmap_ && bitmap_ != previous && bitmap_ != bitmap)
        DeleteObject(bitmap_);
    bitmap_ = bitmap;

    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(Hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Hwnd(), GWL_EXSTYLE)));
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    RECT render{};
    if (renderWindow)
        GetWindowRect(renderWindow, &render);
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int left = MapWindowLeft(render.right, outerWidth, desktop.right);
    SetWindowPos(Hwnd(), nullptr, left, render.top, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(picture_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CTreasureMapDlg::OnCommand(int id, int, HWND)
{
    // Enter, Esc and the close box hide the window.
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    }
    return false;
}

bool CTreasureMapDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    switch (message) {
    case WM_HOTKEY:
        OnHotKey(wParam);
        result = 0;
        return true;
    case WM_TIMER:
        if (wParam != kCaptureTimerId)
            return false;
        KillTimer(Hwnd(), kCaptureTimerId);
        pending_ = false;
        CaptureMap();
        result = 0;
        return true;
    }
    return false;
}

void CTreasureMapDlg::OnDestroy()
{
    pending_ = false;
    auto shown = reinterpret_cast<HBITMAP>(SendMessageW(picture_, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (shown && shown != bitmap_)
        DeleteObject(shown);
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    picture_ = nullptr;
}
