// The treasure-map window in this process, against a game window of the test's own that paints a
// known map: the capture after the notice, its scale by the render window of slot 36, the place
// beside the render window on the desktop, the bitmaps it replaces, and notices that must do
// nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "common/hub.h"
#include "launcher/main_frame.h"
#include "launcher/windows/treasure_map_dlg.h"
#include "tests/companions/companion_fixture.h"
#include "tests/ui/screenshot.h"

namespace {

using companion_test::CompanionTest;
using companion_test::PumpDialogs;
using companion_test::PumpUntil;

constexpr COLORREF kOutside = RGB(40, 40, 40);
constexpr COLORREF kMapLeft = RGB(200, 30, 30);     // left half of the map area
constexpr COLORREF kMapRight = RGB(30, 160, 60);    // right half
constexpr COLORREF kMapRedrawn = RGB(230, 200, 20); // the left half drawn anew
COLORREF paintedMapLeft = kMapLeft;

// The test's game: an 800 x 600 client area, dark, with the map area (196, 140, 408 x 312) in
// two colours.
LRESULT CALLBACK PaintedGameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        auto fill = [dc](RECT rect, COLORREF color) {
            HBRUSH brush = CreateSolidBrush(color);
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        };
        fill(client, kOutside);
        fill(RECT{196, 140, 400, 452}, paintedMapLeft);
        fill(RECT{400, 140, 604, 452}, kMapRight);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreatePaintedGame(int x, int y)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PaintedGameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CompanionTestGame";
    RegisterClassW(&wc);
    RECT frame{0, 0, 800, 600};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExW(0, L"CompanionTestGame", L"Ostrin test map", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(window);
    return window;
}

// The colour of one pixel of a bitmap of this process.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

class TreasureMapWindow : public CompanionTest {
protected:
    TreasureMapWindow() { savedGame_ = GameWindow; }
    ~TreasureMapWindow() override
    {
        paintedMapLeft = kMapLeft;
        dlg.DestroyTreasureMap();
        for (HWND window : windows_)
            DestroyWindow(window);
        GameWindow = savedGame_;
    }
    void Open() { ASSERT_NE(dlg.CreateTreasureMap(hub.Handle()), nullptr); }
    // A game window found by the watch timer and written into slot 0 by the library.
    HWND StartGame(int x = 0, int y = 0)
    {
        HWND game = CreatePaintedGame(x, y);
        windows_.push_back(game);
        GameWindow = game;
        hub.SetSlot(HUB_GAME_HWND, WindowToSlot(game));
        PumpDialogs();
        return game;
    }
    // Posts the notice and waits for the capture that follows it.
    bool Notice()
    {
        PostMessageW(dlg.Hwnd(), WM_HOTKEY, HOTKEY_TREASURE_MAP, 0);
        PumpDialogs();
        EXPECT_TRUE(dlg.CapturePending());
        return PumpUntil(5000, [this] { return !dlg.CapturePending(); });
    }
    HWND Picture() const { return dlg.Item(CTreasureMapDlg::kPictureId); }
    SIZE ClientSize(HWND window) const
    {
        RECT client{};
        GetClientRect(window, &client);
        return SIZE{client.right, client.bottom};
    }

    CTreasureMapDlg dlg;
    std::vector<HWND> windows_;

private:
    HWND savedGame_ = nullptr;
};

TEST_F(TreasureMapWindow, CreatedHiddenAndCentred)
{
    Open();
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_EQ(companion_test::Text(dlg.Hwnd()), CompanionCaption(CompanionWindowTitles::TreasureMap));
    EXPECT_EQ(FindCompanionWindow(CompanionWindowTitles::TreasureMap), dlg.Hwnd()); // as the library finds it
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT rect = WindowRect(dlg.Hwnd());
    EXPECT_LE(std::abs((rect.left + rect.right) - (work.left + work.right)), 2);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (work.top + work.bottom)), 2);
}

TEST_F(TreasureMapWindow, MapBesideTheGameAtItsScaleWithoutTakingTheFocus)
{
    Open();
    HWND game = StartGame();
    SetForegroundWindow(game);
    SetActiveWindow(game);
    ASSERT_TRUE(Notice());

    EXPECT_TRUE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_NE(GetActiveWindow(), dlg.Hwnd());
    EXPECT_NE(GetForegroundWindow(), dlg.Hwnd());
    SIZE client = ClientSize(dlg.Hwnd());
    EXPECT_EQ(client.cx, 408);
    EXPECT_EQ(client.cy, 312);
    RECT picture = WindowRect(Picture());
    MapWindowPoints(nullptr, dlg.Hwnd(), reinterpret_cast<POINT*>(&picture), 2);
    EXPECT_EQ(picture.left, 0);
    EXPECT_EQ(picture.top, 0);
    EXPECT_EQ(picture.right, 408);
    EXPECT_EQ(picture.bottom, 312);
    RECT gameRect = WindowRect(game);
    RECT mapRect = WindowRect(dlg.Hwnd());
    EXPECT_EQ(mapRect.left, gameRect.right);
    EXPECT_EQ(mapRect.top, gameRect.top);

    // The map area copied at 100 %: the two halves near all four corners (a few pixels in, as
    // halftone stretching may blend the pixels at an edge).
    HBITMAP bitmap = dlg.Picture();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(Picture(), STM_GETIMAGE, IMAGE_BITMAP, 0)), bitmap);
    SIZE size = BitmapSize(bitmap);
    EXPECT_EQ(size.cx, 408);
    EXPECT_EQ(size.cy, 312);
    EXPECT_EQ(BitmapPixel(bitmap, 2, 2), kMapLeft);
    EXPECT_EQ(BitmapPixel(bitmap, 201, 309), kMapLeft);
    EXPECT_EQ(BitmapPixel(bitmap, 206, 2), kMapRight);
    EXPECT_EQ(BitmapPixel(bitmap, 405, 309), kMapRight);
    EXPECT_TRUE(SaveWindowPicture(dlg.Hwnd(), companion_test::PicturePath(L"treasure_map")));
}

TEST_F(TreasureMapWindow, ScalerWindowInSlot36SetsTheScaleAndThePlace)
{
    Open();
    StartGame();
    // A plain window of ours in place of the scaler: client 300 x 1200 over the game's 600.
    HWND scaler = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 1200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    windows_.push_back(scaler);
    ASSERT_EQ(ClientSize(scaler).cy, 1200);
    hub.SetSlot(HUB_SCALER_HWND, WindowToSlot(scaler));
    ASSERT_TRUE(Notice());
    SIZE client = ClientSize(dlg.Hwnd());
    EXPECT_EQ(client.cx, 816);
    EXPECT_EQ(client.cy, 624);
    SIZE size = BitmapSize(dlg.Picture());
    EXPECT_EQ(size.cx, 816);
    EXPECT_EQ(size.cy, 624);
    EXPECT_EQ(BitmapPixel(dlg.Picture(), 200, 300), kMapLeft);
    EXPECT_EQ(BitmapPixel(dlg.Picture(), 600, 300), kMapRight);
    RECT mapRect = WindowRect(dlg.Hwnd());
    EXPECT_EQ(mapRect.left, WindowRect(scaler).right);
    EXPECT_EQ(mapRect.top, WindowRect(scaler).top);

    // A slot 36 that holds no window any more: the game window is the render window again.
    DestroyWindow(scaler);
    windows_.pop_back();
    ASSERT_TRUE(Notice());
    EXPECT_EQ(ClientSize(dlg.Hwnd()).cy, 312);
}

TEST_F(TreasureMapWindow, GameAtTheRightEdgeKeepsTheMapOnTheDesktop)
{
    Open();
    RECT desktop = WindowRect(GetDesktopWindow());
    HWND game = StartGame(desktop.right - 900, 0);
    ASSERT_TRUE(Notice());
    RECT mapRect = WindowRect(dlg.Hwnd());
    EXPECT_EQ(mapRect.right, desktop.right);
    EXPECT_LT(mapRect.left, WindowRect(game).right); // overlapping the game
    EXPECT_EQ(mapRect.top, WindowRect(game).top);
}

TEST_F(TreasureMapWindow, EachCaptureReplacesTheBitmap)
{
    Open();
    StartGame();
    ASSERT_TRUE(Notice());
    HBITMAP first = dlg.Picture();
    ASSERT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));
    ASSERT_TRUE(Notice());
    HBITMAP second = dlg.Picture();
    EXPECT_NE(second, first);
    EXPECT_EQ(GetObjectType(first), 0u); // deleted
    EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_BITMAP));
    dlg.DestroyTreasureMap();
    EXPECT_EQ(GetObjectType(second), 0u); // deleted with the window
}

// The game may still be drawing its map when the notice comes: the copy is taken later, from what
// the game drew after the notice. The notice is handled here with no message pumped, so no copy can
// be taken before the game draws anew.
TEST_F(TreasureMapWindow, TheCopyHoldsWhatTheGameDrewAfterTheNotice)
{
    Open();
    HWND game = StartGame();
    SendMessageW(dlg.Hwnd(), WM_HOTKEY, HOTKEY_TREASURE_MAP, 0);
    EXPECT_EQ(dlg.Picture(), nullptr) << "copied at the notice";
    paintedMapLeft = kMapRedrawn;
    RedrawWindow(game, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(PumpUntil(5000, [this] { return dlg.Picture() != nullptr; }));
    EXPECT_EQ(BitmapPixel(dlg.Picture(), 2, 2), kMapRedrawn);
    EXPECT_EQ(BitmapPixel(dlg.Picture(), 405, 309), kMapRight);
}

// The library posts a notice on every frame that shows a map: a stream of notices takes the picture
// once, the wait counted from the first; a notice after the copy starts a new wait.
TEST_F(TreasureMapWindow, NoticesKeepComingAndTheCopyIsNotPutOff)
{
    Open();
    StartGame();
    int notices = 0;
    auto noticeUntilCopied = [&] {
        if (dlg.Picture() != nullptr)
            return true;
        PostMessageW(dlg.Hwnd(), WM_HOTKEY, HOTKEY_TREASURE_MAP, 0);
        ++notices;
        return false;
    };
    ASSERT_TRUE(PumpUntil(30000, noticeUntilCopied)) << notices << " notices, no copy";
    EXPECT_TRUE(IsWindowVisible(dlg.Hwnd()));
    HBITMAP first = dlg.Picture();
    ASSERT_TRUE(Notice());
    EXPECT_NE(dlg.Picture(), first);
}

TEST_F(TreasureMapWindow, NoticesThatMustDoNothing)
{
    Open();
    // Before the watch timer has found the game window.
    ASSERT_TRUE(Notice());
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_EQ(dlg.Picture(), nullptr);

    // Another id.
    HWND game = StartGame();
    PostMessageW(dlg.Hwnd(), WM_HOTKEY, 1201, 0);
    PumpDialogs();
    EXPECT_FALSE(dlg.CapturePending());

    // A minimised game has no height to scale by.
    ShowWindow(game, SW_MINIMIZE);
    PumpDialogs();
    ASSERT_TRUE(Notice());
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));

    // Slot 0 holding no window: there is nothing to place the map beside.
    ShowWindow(game, SW_RESTORE);
    hub.SetSlot(HUB_GAME_HWND, 0x1234);
    ASSERT_TRUE(Notice());
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
}

TEST_F(TreasureMapWindow, HiddenByEnterEscAndTheCloseBox)
{
    Open();
    StartGame();
    for (WPARAM id : {IDOK, IDCANCEL}) {
        ASSERT_TRUE(Notice());
        ASSERT_TRUE(IsWindowVisible(dlg.Hwnd()));
        SendMessageW(dlg.Hwnd(), WM_COMMAND, id, 0);
        EXPECT_FALSE(IsWindowVisible(dlg.Hwnd())) << id;
    }
    ASSERT_TRUE(Notice());
    // The dialog manager answers the close box by posting IDCANCEL, so it takes a pass of the loop.
    SendMessageW(dlg.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(PumpUntil(5000, [this] { return !IsWindowVisible(dlg.Hwnd()); }));
    EXPECT_TRUE(IsWindow(dlg.Hwnd()));
}

} // namespace
