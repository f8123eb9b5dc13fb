// The information-layer editor of the shipped QvtConfig.exe, opened from its page row while the
// launcher, the library and the test game run: the game draws its main view, the library has put
// the game window into the hub and the game's font into "Qvt.ini", and the editor is driven from
// outside as a user would (a drag, Esc, Yes).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/zcsv_table.h"
#include "config/main_dlg.h"
#include "tests/config_run/config_run_fixture.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"
#include "tests/ui/screenshot.h"

using namespace config_run_test;
using namespace launcher_test;

namespace {

constexpr int kFrame = 1005;
constexpr int kStamina = 1000;
constexpr int kKelvane = 1002;
constexpr int kQuestNpcDir = 1004;
constexpr int kFontHeight = 14; // the game's font: "font -14 <face>"

// The game's font face: a Japanese one for the Japanese game, as its players have.
const char* GameFace() { return TestLanguageIndex() ? "IPAGothic" : "Arial"; }

// The game: the title screen's text (whose font the library keeps), a loaded save, then its main
// view drawn again and again (one frame every 40 ms) until the test closes it.
std::string MainViewScenario()
{
    std::string scenario = "window Ostrin ver 1.22\nmove 0 0\nplugins\nfont -14 " + std::string(GameFace()) +
                           "\ncolor FFFFFF\n"
                           "text 20 20 Ostrin version 1.22\n"
                           "pattern 6024 6024 4000\nnames Aldreth\nsavefiles save\\sav_A 7\nloadsave save\\sav_A\n"
                           "setword cdata 22 1000\nsetword cdata 52 30 40\nsetword gdata 90 5\n";
    for (int i = 0; i < 3000; ++i) {
        scenario += "clear\ntext 10 560 Welcome to Ostrin!\ncolor FFD700\ntext 300 495 1234 gp\ncolor FFFFFF\n"
                    "text 117 16 Day 25\ntext 10 360 Sleepy\ntext 10 420 Hungry\nframe\npump 40\n";
    }
    return scenario;
}

// A control's place in its dialog's client area.
RECT PlaceIn(HWND dialog, HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The width of 'a' in the game's font, as the labels are measured.
int WidthOfA()
{
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, GameFace());
    HGDIOBJ old = SelectObject(dc, font);
    ABC abc{};
    GetCharABCWidthsW(dc, L'a', L'a', &abc);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
}

// What the display shows of a window's client area.
struct ClientPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    void Grab(HWND window)
    {
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        width = client.right;
        height = client.bottom;
        pixels.assign(static_cast<size_t>(width) * height, 0);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFOHEADER info{sizeof(info), width, -height, 1, 32, BI_RGB};
        GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
    // Pixels of the game's white text (smoothed edges count when every channel is 0xC0 or more).
    int Bright(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom && y < height; ++y)
            for (int x = left; x < right && x < width; ++x)
                count += (At(x, y) & 0xC0C0C0) == 0xC0C0C0;
        return count;
    }
    int Gold(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom && y < height; ++y)
            for (int x = left; x < right && x < width; ++x)
                count += (At(x, y) & 0xC0C000) == 0xC0C000 && (At(x, y) & 0xFF) < 0x80;
        return count;
    }
};

std::wstring PicturePath(const wchar_t* name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::string language = qvt_test::TestLanguage();
    return folder + L"\\" + name + L"_" + std::wstring(language.begin(), language.end()) + L".bmp";
}

TEST(InfoLayerRun, TheEditorOverTheRunningGameShowsItsTextsAndSavesADraggedLabel)
{
    const int language = TestLanguageIndex();
    const std::wstring editorCaption = language ? L"情報レイヤーの設定" : L"Config InfoLayer";
    FakeTray tray;
    LauncherGame game(L"info-layer-run");
    ASSERT_TRUE(PadFile(game.GameExe(), 3200000));
    game.WriteIni({language ? L"iLanguage=1" : L"iLanguage=0", L"enSetInfoPos=1", L"enShowSatiety=1",
                   L"enShowSleepiness=1", L"enShowStamina=1", L"iInfoLayerKelvane=201000020"},
                  L"Ostrin.exe");
    const std::wstring ini = game.ToolFolder() + L"\\Qvt.ini";
    const std::wstring table = game.ToolFolder() + L"\\InfoLayer.zcsv";
    game.WriteScenario(MainViewScenario());
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow(30000);
    ASSERT_NE(gameWindow, nullptr);

    // What the library leaves for the editor: the game window in slot 0 and the game's font.
    EXPECT_TRUE(WaitFor(30000, [&] { return GetWindowLongW(hub, HUB_GAME_HWND) == WindowToSlot(gameWindow); }))
        << "slot 0 is " << GetWindowLongW(hub, HUB_GAME_HWND);
    EXPECT_TRUE(WaitFor(30000, [&] { return IniValue(ini, "lfHeight") == "-14"; }))
        << "lfHeight " << IniValue(ini, "lfHeight");
    EXPECT_EQ(IniValue(ini, "lfFaceName"), GameFace());
    EXPECT_EQ(GetFileAttributesW(table.c_str()), INVALID_FILE_ATTRIBUTES);

    ConfigRun config;
    ASSERT_TRUE(config.Start(game.ToolFolder() + L"\\QvtConfig.exe"));
    HWND main = WaitConfigWindow(language, 30000);
    ASSERT_NE(main, nullptr);
    // Beside the game, as a user would put it, so the game's window is not covered.
    SetWindowPos(main, nullptr, 820, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND button = ShowRowButton(main,
                                language ? L"Vadavuvuによる追加情報の表示位置を変更する"
                                         : L"Config display position of additional information",
                                3);
    ASSERT_NE(button, nullptr) << "the row is on the fourth page";
    ASSERT_TRUE(IsWindowEnabled(button));
    PostMessageW(button, BM_CLICK, 0, 0);

    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor(30000, [&] { return (editor = FindDialogOf(config.ProcessId(), editorCaption, main)); }));
    // The first tick places the labels: the Kelvane label from its legacy code at (800 - 100, 20).
    EXPECT_TRUE(WaitFor(15000, [&] {
        RECT kelvane = PlaceIn(editor, GetDlgItem(editor, kKelvane));
        return kelvane.left == 700 && kelvane.top == 20;
    }));
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    // Each sample label is as wide as its text's bytes in the ANSI code page (Shift-JIS under ja)
    // times the width of 'a' in the game's font, and as high as that font (twice for the arrow).
    struct Label {
        int id;
        const wchar_t* text[2];
        int bytes[2];
    };
    const Label labels[] = {
        {kFrame, {L" 12.3 fps", L" 12.3 fps"}, {9, 9}},
        {kStamina, {L"ST:123/123", L"ST:123/123"}, {10, 10}},
        {kKelvane, {L"Kelvane Alert", L"Kelvane 注意報"}, {13, 14}},
        {1003, {L"Quest:0(0)", L"依頼残り:0(0)"}, {10, 13}},
        {kQuestNpcDir, {L"\x3000←\x3000Quest NPC Direction", L"\x3000←\x3000クエストNPC方向"}, {22, 21}},
    };
    const int widthOfA = WidthOfA();
    ASSERT_GT(widthOfA, 0);
    for (const Label& label : labels) {
        SCOPED_TRACE(label.id);
        HWND control = GetDlgItem(editor, label.id);
        EXPECT_EQ(ControlText(control), label.text[language]);
        RECT place = PlaceIn(editor, control);
        EXPECT_EQ(place.right - place.left, label.bytes[language] * widthOfA);
        EXPECT_EQ(place.bottom - place.top, label.id == kQuestNpcDir ? 2 * kFontHeight : kFontHeight);
    }

    // The editor's background is the game's picture: its texts where the game draws them.
    SetWindowPos(editor, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    ClientPixels shown;
    EXPECT_TRUE(WaitFor(15000, [&] {
        shown.Grab(editor);
        // A window still going away can cover the editor for a moment: wait for the game's picture.
        return shown.width == 800 && shown.Bright(10, 560, 140, 576) > 30 && shown.Bright(300, 250, 600, 330) == 0 &&
               shown.Gold(300, 495, 360, 511) > 10;
    })) << "\"Welcome to Ostrin!\" at (10, 560)";
    EXPECT_TRUE(SaveScreenPicture(editor, PicturePath(L"conf_info_layer_game")));
    ASSERT_EQ(shown.width, 800);
    EXPECT_GT(shown.Bright(10, 360, 60, 376), 10) << "Sleepy";
    EXPECT_GT(shown.Bright(10, 420, 60, 436), 10) << "Hungry";
    EXPECT_GT(shown.Gold(300, 495, 360, 511), 10) << "1234 gp";
    EXPECT_EQ(shown.Bright(300, 250, 600, 330), 0) << "nothing where the game draws nothing";
    EXPECT_EQ(shown.At(500, 300), 0u) << "the game's black";

    // A drag of the stamina label: its corner pressed, moved to (102, 203), released.
    HWND stamina = GetDlgItem(editor, kStamina);
    POINT target{102, 203};
    ClientToScreen(editor, &target);
    ScreenToClient(stamina, &target);
    DWORD_PTR reply = 0;
    SendMessageTimeoutW(stamina, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0), SMTO_ABORTIFHUNG, 5000, &reply);
    SendMessageTimeoutW(stamina, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y), SMTO_ABORTIFHUNG, 5000,
                        &reply);
    SendMessageTimeoutW(stamina, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y), SMTO_ABORTIFHUNG, 5000, &reply);
    RECT dragged = PlaceIn(editor, stamina);
    EXPECT_EQ(dragged.left, 100) << "snapped to 4 pixels";
    EXPECT_EQ(dragged.top, 200);

    // Esc asks whether to save; Yes writes the table and closes the editor.
    PostMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor(15000, [&] { return (box = FindDialogOf(config.ProcessId(), editorCaption, editor)); }));
    EXPECT_EQ(ControlText(GetDlgItem(box, 0xFFFF)),
              language ? L"位置と色を保存しますか？" : L"Do you want to save the position and color?");
    PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitWindowGone(editor));
    EXPECT_TRUE(IsWindow(main));

    CZcsvTable saved;
    ASSERT_EQ(saved.Load(table), 1);
    auto option = [&](const wchar_t* key) { return saved.GetOptionValue(saved.OptionIndex(key)); };
    EXPECT_EQ(saved.OptionCount(), 30);
    EXPECT_EQ(option(L"Kelvane_anchor"), L"2");
    EXPECT_EQ(option(L"Kelvane_x"), L"100");
    EXPECT_EQ(option(L"Kelvane_y"), L"20");
    EXPECT_EQ(option(L"Stamina_anchor"), L"0");
    EXPECT_EQ(option(L"Stamina_x"), L"100");
    EXPECT_EQ(option(L"Stamina_y"), L"200");
    EXPECT_EQ(option(L"Stamina_colFore"), L"#ffffff");
    EXPECT_EQ(option(L"Stamina_colBack"), L"#000000");
    EXPECT_EQ(option(L"Frame_x"), L"0");
    EXPECT_EQ(option(L"QuestNpcDir_y"), L"0");

    PostMessageW(GetDlgItem(main, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(config.WaitExit(30000), 2);
    EXPECT_EQ(IniValue(ini, "lfHeight"), "-14");
}

} // namespace
