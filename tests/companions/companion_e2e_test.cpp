// The companion windows in the real launcher, driven from this test program as the in-game library
// drives them: ItemInfoRecords sent to the window in slot 28, the quick-search combo read through
// slot 16, and the treasure-map notice posted to the window found by its caption, with the test
// game (and the library) running.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/records.h"
#include "common/texts.h"
#include "tests/companions/remote_windows.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"

namespace {

using companion_test::ClientSize;
using companion_test::CloseGame;
using companion_test::RemoteText;
using companion_test::ScreenPixels;
using companion_test::Send;
using companion_test::SlotWindow;
using companion_test::WindowRect;
using launcher_test::LauncherGame;
using launcher_test::WaitFor;
using Words = std::vector<std::wstring>;

LRESULT SendRecord(HWND window, ULONG_PTR kind, const void* bytes, DWORD size)
{
    COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
    return Send(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

Words ComboList(HWND combo)
{
    Words words;
    int count = static_cast<int>(Send(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        Send(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        words.push_back(text);
    }
    return words;
}

class CompanionEndToEnd : public testing::Test {
protected:
    LauncherGame game{L"companions-e2e"};
    bool japanese = qvt_test::TestLanguage() == "ja";

    void SetUp() override
    {
        // Captions are looked up in the launcher's language, which follows the locale here.
        LanguageIndex = japanese ? 1 : 0;
    }
    void WriteTable(const wchar_t* name, const std::string& body)
    {
        ASSERT_TRUE(qvt_test::WriteFileBytes(game.ToolFolder() + L"\\" + name, "#format,zcsv\r\n" + body));
    }
    std::wstring Pick(const wchar_t* english, const wchar_t* japaneseText) const
    {
        return japanese ? japaneseText : english;
    }
};

TEST_F(CompanionEndToEnd, ItemWindowShowsTheRecordsSentToSlot28)
{
    game.WriteIni({L"enItemInfo=1"});
    WriteTable(L"EnchantTable.zcsv", "#column,type,id,text_en,text_jp\r\n"
                                     "status,3,Strength test,\xE7\xAD\x8B\xE5\x8A\x9B\xE8\xA9\xA6\xE9\xA8\x93\r\n");
    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    // The start-up steps create the window a little after the hub; slot 28 names it then.
    ASSERT_TRUE(WaitFor(30000, [hub] { return IsWindow(SlotWindow(hub, HUB_ITEMINFO_HWND)) != FALSE; }));
    HWND window = SlotWindow(hub, HUB_ITEMINFO_HWND);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(RemoteText(window), CompanionCaption(CompanionWindowTitles::ItemInfo));
    HWND name = GetDlgItem(window, 1003);
    HWND chip = GetDlgItem(window, 1004);
    HWND item = GetDlgItem(window, 1005);
    HWND list = GetDlgItem(window, 1006);
    auto rows = [list] { return Send(list, LVM_GETITEMCOUNT, 0, 0); };

    ItemInfoRecord record{};
    SetItemInfoName(record, L"ロングソード");
    record.chipId = 412;
    record.itemId = 57;
    record.flagBits = (1 << 2) | (1 << 10);
    record.enchant[0] = {10003, 15};
    record.enchant[3] = {40005, 2};
    EXPECT_EQ(SendRecord(window, kItemInfoData, &record, sizeof(record)), 1);
    EXPECT_EQ(RemoteText(name), L"ロングソード");
    EXPECT_EQ(RemoteText(chip), L"412");
    EXPECT_EQ(RemoteText(item), L"57");
    EXPECT_EQ(rows(), 4);

    // Hostile records change nothing.
    std::vector<char> longer(300, 'x');
    EXPECT_EQ(SendRecord(window, kItemInfoData, &record, 259), 0);
    EXPECT_EQ(SendRecord(window, kItemInfoData, longer.data(), 300), 0);
    EXPECT_EQ(SendRecord(window, 0xFFFFFF, &record, sizeof(record)), 0);
    EXPECT_EQ(RemoteText(name), L"ロングソード");
    EXPECT_EQ(rows(), 4);

    // A name without its terminator is cut at 63 characters.
    ItemInfoRecord unterminated{};
    for (wchar_t& c : unterminated.name)
        c = L'剣';
    EXPECT_EQ(SendRecord(window, kItemInfoData, &unterminated, sizeof(unterminated)), 1);
    EXPECT_EQ(RemoteText(name), std::wstring(63, L'剣'));

    // No item chosen.
    ItemInfoRecord zeros{};
    EXPECT_EQ(SendRecord(window, kItemInfoData, &zeros, sizeof(zeros)), 1);
    EXPECT_EQ(RemoteText(name), L"");
    EXPECT_EQ(RemoteText(chip), L"0");
    EXPECT_EQ(RemoteText(item), L"0");
    EXPECT_EQ(rows(), 0);

    // Esc hides it; the tray brings it back where it was.
    RECT before = WindowRect(window);
    Send(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    PostMessageW(hub, WM_COMMAND, 34106, 0);
    EXPECT_TRUE(WaitFor(5000, [window] { return IsWindowVisible(window) != FALSE; }));
    RECT after = WindowRect(window);
    EXPECT_TRUE(EqualRect(&before, &after));

    CloseGame(game, gameWindow);
}

TEST_F(CompanionEndToEnd, QuickSearchComboInSlot16ReloadsAfterTheBitAndAnActivation)
{
    game.WriteIni({L"enQuickSearch=1"});
    WriteTable(L"QuickSearch.zcsv", "#column,keyword\r\nzombie\r\n\xE5\x89\xA3\r\napple\r\n"); // 剣
    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    HWND combo = SlotWindow(hub, HUB_QUICKSEARCH_EDIT);
    ASSERT_TRUE(IsWindow(combo));
    wchar_t cls[32] = {};
    GetClassNameW(combo, cls, 32);
    EXPECT_EQ(_wcsicmp(cls, L"ComboBox"), 0);
    HWND bar = GetParent(combo);
    EXPECT_EQ(bar, FindCompanionWindow(CompanionWindowTitles::QuickSearch));
    EXPECT_TRUE(IsWindowVisible(combo));
    EXPECT_EQ(ComboList(combo), (Words{L"apple", L"zombie", L"剣"}));

    // What the library does with it: reads the word while the combo is visible.
    Send(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"剣"));
    EXPECT_EQ(RemoteText(combo), L"剣");

    // The game takes the activation; then the configuration program saves new keywords.
    SetForegroundWindow(gameWindow);
    ASSERT_TRUE(WaitFor(5000, [gameWindow] { return GetForegroundWindow() == gameWindow; }));
    WriteTable(L"QuickSearch.zcsv", "#column,keyword\r\nbeta\r\nalpha\r\n");
    SetWindowLongW(hub, HUB_RELOAD_FLAGS, RELOAD_QUICKSEARCH_UI | RELOAD_QUICKSEARCH_DLL | RELOAD_SETTINGS);
    EXPECT_EQ(ComboList(combo).size(), 3u);
    EXPECT_EQ(GetWindowLongW(hub, HUB_RELOAD_FLAGS), RELOAD_QUICKSEARCH_UI | RELOAD_QUICKSEARCH_DLL | RELOAD_SETTINGS);

    SetForegroundWindow(bar);
    EXPECT_TRUE(WaitFor(5000, [hub] {
        return GetWindowLongW(hub, HUB_RELOAD_FLAGS) == (RELOAD_QUICKSEARCH_DLL | RELOAD_SETTINGS);
    }));
    EXPECT_EQ(ComboList(combo), (Words{L"alpha", L"beta"}));
    EXPECT_EQ(RemoteText(combo), L"剣");

    // Close hides the bar and keeps the word; the hotkey brings it back.
    Send(bar, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindowVisible(combo));
    EXPECT_EQ(RemoteText(combo), L"剣");
    PostMessageW(hub, WM_HOTKEY, 34102, 0);
    EXPECT_TRUE(WaitFor(5000, [combo] { return IsWindowVisible(combo) != FALSE; }));

    CloseGame(game, gameWindow);
}

class TreasureMapEndToEnd : public CompanionEndToEnd {
protected:
    // Posts the notice until the map window shows a capture that satisfies `done` (the launcher's
    // watch timer may not have found the game at the first one).
    bool NoticeUntil(HWND map, const std::function<bool()>& done)
    {
        // Each notice restarts the capture's timer: under the emulator the launcher needs seconds
        // for one capture, so the notices are spaced well apart.
        for (int attempt = 0; attempt < 6; ++attempt) {
            PostMessageW(map, WM_HOTKEY, HOTKEY_TREASURE_MAP, 0);
            if (WaitFor(6000, done))
                return true;
        }
        return false;
    }
};

TEST_F(TreasureMapEndToEnd, MapOfTheGamesPictureBesideItAtItsScale)
{
    game.WriteIni({L"enTreasureMap=1"});
    game.WriteScenario("window Ostrin treasure map test\nplugins\nclear\nfont -64 Arial\ncolor FFD700\n"
                       "text 230 170 MAP OF\ncolor 40C0FF\ntext 230 300 GOLD X\nframe\npump 60000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    // The library names the game window at its first drawn text, seconds after start under the emulator.
    ASSERT_TRUE(WaitFor(30000, [hub, gameWindow] { return SlotWindow(hub, HUB_GAME_HWND) == gameWindow; }));
    HWND map = FindCompanionWindow(CompanionWindowTitles::TreasureMap);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(IsWindowVisible(map));
    HWND picture = GetDlgItem(map, 1000);

    SetForegroundWindow(gameWindow);
    // From this process the steps of a capture can be seen one by one: wait for the last of them,
    // the picture control at the map's size.
    ASSERT_TRUE(NoticeUntil(map, [&] {
        RECT shown = WindowRect(picture);
        return IsWindowVisible(map) != FALSE && shown.right - shown.left == 408 && ClientSize(map).cx == 408;
    }));
    EXPECT_NE(GetForegroundWindow(), map);
    EXPECT_EQ(ClientSize(map).cx, 408);
    EXPECT_EQ(ClientSize(map).cy, 312);
    RECT pictureRect = WindowRect(picture);
    EXPECT_EQ(pictureRect.right - pictureRect.left, 408);
    EXPECT_EQ(pictureRect.bottom - pictureRect.top, 312);
    RECT gameRect = WindowRect(gameWindow);
    RECT mapRect = WindowRect(map);
    EXPECT_EQ(mapRect.left, gameRect.right);
    EXPECT_EQ(mapRect.top, gameRect.top);
    // The picture is the game's map area, pixel for pixel.
    POINT source{196, 140};
    ClientToScreen(gameWindow, &source);
    std::vector<DWORD> expected = ScreenPixels(source.x, source.y, 408, 312);
    EXPECT_GT(std::count(expected.begin(), expected.end(), 0u), 1000); // black ground
    EXPECT_LT(std::count(expected.begin(), expected.end(), 0u), 408 * 312 - 1000); // and the texts
    // The launcher paints the shown window in its own time.
    EXPECT_EQ(companion_test::WaitForScreenPixels({pictureRect.left, pictureRect.top}, 408, 312, expected, 5000), 0u)
        << "pixels differ";

    // A window of ours in slot 36 as the scaler's: client height 1200 over the game's 600.
    HWND scaler = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 1200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_EQ(ClientSize(scaler).cy, 1200);
    SetWindowLongW(hub, HUB_SCALER_HWND, WindowToSlot(scaler));
    EXPECT_TRUE(NoticeUntil(map, [&] {
        return WindowRect(picture).right - WindowRect(picture).left == 816 && ClientSize(map).cx == 816;
    }));
    EXPECT_EQ(ClientSize(map).cy, 624);
    EXPECT_EQ(WindowRect(picture).right - WindowRect(picture).left, 816);
    EXPECT_EQ(WindowRect(map).left, WindowRect(scaler).right);
    EXPECT_EQ(WindowRect(map).top, WindowRect(scaler).top);
    SetWindowLongW(hub, HUB_SCALER_HWND, 0);
    DestroyWindow(scaler);

    // A game at the right edge of the screen: the map stays on the desktop, over the game.
    const RECT desktop = WindowRect(GetDesktopWindow());
    SetWindowPos(gameWindow, nullptr, desktop.right - 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor(5000, [&] { return WindowRect(gameWindow).left == desktop.right - 700; }));
    EXPECT_TRUE(NoticeUntil(map, [&] { return WindowRect(map).right == desktop.right; }));
    EXPECT_EQ(ClientSize(map).cx, 408);
    EXPECT_LT(WindowRect(map).left, WindowRect(gameWindow).right);

    CloseGame(game, gameWindow);
}

} // namespace
