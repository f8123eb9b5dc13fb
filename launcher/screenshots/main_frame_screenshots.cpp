// The launcher's screenshots of the game window: by the hotkey, with the mode iScreenshotRange, and
// by the tray's screenshot popup. On the launcher's user-interface thread.
#include "launcher/main_frame.h"

#include <mmsystem.h>

#include "common/folders.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "launcher/hub_commands.h"
#include "launcher/screenshots/screenshot_area.h"
#include "common/image_encoder.h"

namespace {

// One of the game's own sound effects, relative to the launcher folder inside the game folder.
constexpr wchar_t kScreenshotSound[] = L"..\\sound\\shutter.wav";
constexpr int kBackupPictureQuality = 20;

enum ScreenshotFormat { kFormatPng = 0, kFormatPngToo = 1, kFormatJpeg = 2, kFormatBackupPicture = 3 };

} // namespace

void CMainFrame::TakeScreenshot(int mode)
{
    // The hotkey exists from start-up on; nothing can be taken before the watch timer found the game.
    if (GameWindow == nullptr || !IsWindow(GameWindow))
        return;
    const long screenKind = mode == kScreenshotAutoMode ? ReadHubSlot(Hwnd(), HUB_SCREEN_KIND) : 0;
    const int resolved = ResolveScreenshotMode(mode, screenKind, Settings.enScreenshotIncludeFrame != 0);
    if (resolved != 0)
        CaptureArea(resolved);
}

void CMainFrame::CaptureArea(int mode)
{
    if (mode == kScreenshotFrameMode) {
        CaptureWindowWithFrame();
        return;
    }
    CentredArea centred{};
    if (mode != kScreenshotClientMode) {
        if (CentredAreaOf(mode, centred))
            CaptureCentredArea(centred.dx, centred.dy, centred.width, centred.height);
        return;
    }
    RECT client{};
    GetClientRect(GameWindow, &client);
    SaveClientArea(RECT{0, 0, client.right, client.bottom});
}

void CMainFrame::CaptureCentredArea(int dx, int dy, int width, int height)
{
    RECT client{};
    GetClientRect(GameWindow, &client);
    SaveClientArea(CentredCaptureRect(CentredArea{dx, dy, width, height}, client.right, client.bottom));
}

void CMainFrame::SaveClientArea(const RECT& area)
{
    HDC dc = GetDC(GameWindow);
    if (dc == nullptr)
        return;
    SaveCapture(dc, area);
    ReleaseDC(GameWindow, dc);
}

void CMainFrame::CaptureWindowWithFrame()
{
    // The window's own device context starts at its outer top-left corner, wherever it stands.
    RECT outer{};
    GetWindowRect(GameWindow, &outer);
    HDC dc = GetWindowDC(GameWindow);
    if (dc == nullptr)
        return;
    SaveCapture(dc, RECT{0, 0, outer.right - outer.left, outer.bottom - outer.top});
    ReleaseDC(GameWindow, dc);
}

void CMainFrame::SaveCapture(HDC source, const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HDC memory = CreateCompatibleDC(source);
    if (bitmap == nullptr || memory == nullptr) {
        if (memory != nullptr)
            DeleteDC(memory);
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
    // The encoders read the bitmap; it must not stay selected into a device context meanwhile.
    SelectObject(memory, previous);

    SYSTEMTIME now{};
    GetLocalTime(&now);
    const int format = Settings.iScreenshotFormat;
    if (format > kFormatBackupPicture || format < kFormatPng) {
        ShowWarning(L"Error: Unknown screenshot format.");
    } else if (format == kFormatJpeg) {
        SaveBitmapAsJpeg(ScreenshotFileName(Folders.screenshotFolder, now, L"jpg").c_str(), bitmap,
                         Settings.iJpegQuality);
    } else if (format == kFormatBackupPicture) {
        SaveBitmapAsJpeg((Folders.saveBakFolder + L"\\OstrinBackupSS.jpg").c_str(), bitmap, kBackupPictureQuality);
    } else {
        SaveBitmapAsPng(ScreenshotFileName(Folders.screenshotFolder, now, L"png").c_str(), bitmap);
    }
    PlaySoundW(kScreenshotSound, nullptr, SND_ASYNC | SND_FILENAME);

    DeleteDC(memory);
    DeleteObject(bitmap);
}

void CMainFrame::BuildScreenshotMenu(HMENU menu)
{
    for (int mode = kScreenshotFrameMode; mode < kScreenshotModeCount; ++mode) {
        if (mode == 3)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, TRAY_SCREENSHOT + mode, kScreenshotRangeMenu[mode].Current().c_str());
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const std::wstring autoDetect = AutoDetectMenuText(ReadHubSlot(Hwnd(), HUB_SCREEN_KIND));
    AppendMenuW(menu, MF_STRING, TRAY_SCREENSHOT, autoDetect.c_str());
}
