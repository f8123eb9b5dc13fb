// The item-information and treasure-map windows fed by the game itself: the real launcher starts
// the test game with the library, the game draws an item list and moves its selection, or shows
// the treasure-map message, and this program reads the launcher's windows. The game speaks the
// test's language (English under en, Japanese Shift-JIS texts under ja), as does the launcher.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "common/hub.h"
#include "tests/companions/remote_windows.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"
#include "tests/ui/screenshot.h"

namespace {

using namespace companion_test;
using launcher_test::LauncherGame;
using launcher_test::WaitFor;

// Under the emulator a launcher start and the library's first frames take many seconds.
constexpr DWORD kGameWaitMs = 90000;

struct ListRow {
    const char* scenarioName; // as the game draws it (\xNN escapes for Shift-JIS)
    int bytes;                // its length in the game's code page: the highlight is sized by it
    const wchar_t* shown;     // as the item window shows it
};

struct GameTexts {
    bool japanese;
    const char* configLanguage; // config.txt: "0" Japanese, "1" English
    const char* listTitle;
    const char* listHeader;
    const char* mapMessage; // text commands on the message row
    ListRow rows[3];
};

const GameTexts kEnglish{
    false,
    "1",
    "Examine",
    "Name",
    "text 10 560 There \ntext 10 560 is \ntext 10 560 a \ntext 10 560 mark \ntext 10 560 on \n"
    "text 10 560 the \ntext 10 560 map... \n",
    {{"Long Sword", 10, L"Long Sword"}, {"Ruby Ring", 9, L"Ruby Ring"}, {"Apple", 5, L"Apple"}}};

const GameTexts kJapanese{
    true,
    "0",
    "\\x92\\xb2\\x82\\xd7\\x82\\xe9",                                             // 調べる
    "\\x83\\x41\\x83\\x43\\x83\\x65\\x83\\x80\\x82\\xcc\\x96\\xbc\\x8f\\xcc",     // アイテムの名称
    "text 10 560 \\x89\\xbd\\x82\\xa9\\x82\\xcc\\x8f\\xea\\x8f\\x8a\\x82\\xf0\\x8b\\x4c\\x82\\xb5\\x82\\xbd"
    "\\x92\\x6e\\x90\\x7d\\x82\\xcc\\x82\\xe6\\x82\\xa4\\x82\\xbe\\x81\\x63\n", // 何かの場所を記した地図のようだ…
    {{"\\x83\\x8d\\x83\\x93\\x83\\x4f\\x83\\x5c\\x81\\x5b\\x83\\x68", 12, L"ロングソード"},
     {"\\x83\\x8b\\x83\\x72\\x81\\x5b\\x82\\xcc\\x8e\\x77\\x97\\xd6", 12, L"ルビーの指輪"},
     {"\\x83\\x8a\\x83\\x93\\x83\\x53", 6, L"リンゴ"}}};

const GameTexts& Texts() { return qvt_test::TestLanguage() == "ja" ? kJapanese : kEnglish; }

// A loaded game in the test's language: its message row at y 560 and its list index (p -> item 10 + p).
std::string LoadedGame(const GameTexts& texts)
{
    std::string s = "window Ostrin ver 1.22\nplugins\n";
    s += std::string("writefile config.txt language.\\x09\"") + texts.configLanguage + "\"\\x0d\\x0a\n";
    s += "readfile config.txt\n"
         "pattern 6024 6024 4000\n"
         "names Aldreth\n"
         "savefiles save\\sav_A 7\n"
         "loadsave save\\sav_A\n"
         "text 10 560 Welcome to Fake Town. \n";
    for (int p = 0; p < 16; ++p)
        s += "listindex " + std::to_string(p) + " " + std::to_string(10 + p) + "\n";
    return s;
}

// Item `item`'s chip and item id, flag word and 15 enchantments (unlisted ones 0).
std::string ItemWords(int item, int chipId, int itemId, int flags, const std::vector<int>& enchantments)
{
    std::string s = "setword inv " + std::to_string(item * 70 + 2) + " " + std::to_string(chipId) + " " +
                    std::to_string(itemId) + "\n";
    s += "setword inv " + std::to_string(item * 70 + 35) + " " + std::to_string(flags) + " 0 0 0 0";
    for (int i = 0; i < 30; ++i)
        s += " " + std::to_string(i < static_cast<int>(enchantments.size()) ? enchantments[i] : 0);
    return s + "\n";
}

// One drawing of the list, the game's highlight sized for row `selected` right before its text.
std::string ListFrame(const GameTexts& texts, int selected)
{
    std::string s = std::string("color FFFFFF\ntext 300 41 ") + texts.listTitle + "\ntext 100 100 " + texts.listHeader +
                    "\ntext 100 480 Page.1\n";
    for (int r = 0; r < 3; ++r) {
        if (r == selected)
            s += "gfini 0 " + std::to_string(7 * texts.rows[r].bytes + 30) + " 0 0\n";
        s += "text 134 " + std::to_string(124 + 19 * r) + " " + texts.rows[r].scenarioName + "\n";
    }
    return s + "frame\n";
}

std::wstring ScreenshotPath(const std::wstring& name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

// The game waits at `waitfile <name>` until the test lays the file in the game folder.
void LetTheGameGoOn(const LauncherGame& game, const wchar_t* name)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(game.GameFolder() + L"\\" + name, "go"));
}

struct Cells {
    std::wstring id, effect, value;
    bool operator==(const Cells& other) const
    {
        return id == other.id && effect == other.effect && value == other.value;
    }
};

void PrintTo(const Cells& cells, std::ostream* out)
{
    *out << testing::PrintToString(cells.id) << " " << testing::PrintToString(cells.effect) << " "
         << testing::PrintToString(cells.value);
}

std::vector<Cells> ListRows(const LauncherGame& game, HWND list)
{
    std::vector<Cells> rows;
    const int count = static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        rows.push_back({RemoteListCell(game.ProcessId(), list, row, 1), RemoteListCell(game.ProcessId(), list, row, 2),
                        RemoteListCell(game.ProcessId(), list, row, 3)});
    return rows;
}

class GameFedCompanions : public testing::Test {
protected:
    LauncherGame game{L"companions-game"};
    const GameTexts& texts = Texts();

    void SetUp() override
    {
        // Captions are looked up in the launcher's language, which follows the locale here.
        LanguageIndex = texts.japanese ? 1 : 0;
    }
    // The launcher started with the game playing `scenario`: its hub and the game's window.
    void Start(const std::string& scenario, HWND& hub, HWND& gameWindow)
    {
        game.WriteScenario(scenario);
        ASSERT_TRUE(game.Start());
        hub = launcher_test::WaitHubWindow();
        ASSERT_NE(hub, nullptr);
        gameWindow = game.WaitGameWindow(kGameWaitMs);
        ASSERT_NE(gameWindow, nullptr);
    }
    std::wstring Pick(const wchar_t* english, const wchar_t* japanese) const
    {
        return texts.japanese ? japanese : english;
    }
};

TEST_F(GameFedCompanions, MovingTheSelectedRowShowsTheNewItemInTheItemWindow)
{
    game.WriteIni({L"enItemInfo=1"});
    // The user's table overrides the built-in texts the rows use.
    ASSERT_TRUE(qvt_test::WriteFileBytes(game.ToolFolder() + L"\\EnchantTable.zcsv",
                                         "#format,zcsv\r\n#column,type,id,text_en,text_jp\r\n"
                                         "category,10000,Stat,能力\r\nstatus,3,Strength,筋力\r\n"
                                         "status,5,Speed,速度\r\nflag,2,Blessed,祝福\r\nflag,10,Cursed,呪い\r\n"
                                         "other,7,Glowing,発光\r\n"));
    std::string scenario = LoadedGame(texts);
    scenario += ItemWords(10, 412, 57, (1 << 2) | (1 << 10), {10003, 15, 40005, 2});
    scenario += ItemWords(11, 7, 99, 1 << 3, {0, 0, 7, 1});
    // The list comes once the launcher's item window is there, then the selection moves down a row.
    scenario += "waitfile show-list.txt 300000\n" + ListFrame(texts, 0) + ListFrame(texts, 0);
    scenario += "waitfile next-row.txt 300000\n" + ListFrame(texts, 1) + "pump 300000\n";
    HWND hub = nullptr;
    HWND gameWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(scenario, hub, gameWindow));
    ASSERT_TRUE(WaitFor(kGameWaitMs, [hub] { return IsWindow(SlotWindow(hub, HUB_ITEMINFO_HWND)) != FALSE; }));
    HWND window = SlotWindow(hub, HUB_ITEMINFO_HWND);
    HWND name = GetDlgItem(window, 1003);
    HWND list = GetDlgItem(window, 1006);
    EXPECT_EQ(RemoteText(name), L"");
    LetTheGameGoOn(game, L"show-list.txt");

    const std::wstring first = texts.rows[0].shown;
    EXPECT_TRUE(WaitFor(kGameWaitMs, [&] { return RemoteText(name) == first; })) << RemoteText(name).size();
    EXPECT_EQ(RemoteText(GetDlgItem(window, 1004)), L"412");
    EXPECT_EQ(RemoteText(GetDlgItem(window, 1005)), L"57");
    const std::vector<Cells> firstRows{{L"1", Pick(L"Blessed", L"祝福"), L""},
                                       {L"1", Pick(L"Cursed", L"呪い"), L""},
                                       {L"10003", Pick(L"Stat[Strength]", L"能力[筋力]"), L"(15)"},
                                       {L"40005", Pick(L"[Speed]", L"[速度]"), L"(2)"}};
    EXPECT_EQ(ListRows(game, list), firstRows);

    LetTheGameGoOn(game, L"next-row.txt");
    const std::wstring second = texts.rows[1].shown;
    EXPECT_TRUE(WaitFor(kGameWaitMs, [&] { return RemoteText(name) == second; }));
    EXPECT_EQ(RemoteText(GetDlgItem(window, 1004)), L"7");
    EXPECT_EQ(RemoteText(GetDlgItem(window, 1005)), L"99");
    // Flag bit 3 has no row; the enchantment in the second slot has one of its own.
    EXPECT_EQ(ListRows(game, list), (std::vector<Cells>{{L"7", Pick(L"Glowing", L"発光"), L"(1)"}}));

    // For a person to look at: the window as the launcher shows it, put over the game for the
    // picture (the screen is all that can be copied of another process's window).
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const RECT listRect = WindowRect(list);
    EXPECT_TRUE(WaitFor(10000, [&] {
        return ScreenPixels((listRect.left + listRect.right) / 2, listRect.bottom - 20, 1, 1)[0] == 0xFFFFFFu;
    })) << "the list's white ground is on the screen";
    size_t colours = 0;
    EXPECT_TRUE(SaveScreenPicture(window, ScreenshotPath(L"item_info_game"), &colours));
    EXPECT_GE(colours, 3u);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    CloseGame(game, gameWindow);
}

TEST_F(GameFedCompanions, TheGamesMapMessageShowsItsMapBesideIt)
{
    game.WriteIni({L"enTreasureMap=1"});
    std::string scenario = LoadedGame(texts);
    // The map: two big texts on black in the area the launcher copies (from 196, 140, 408 x 312).
    scenario += "clear\nfont -64 Arial\ncolor FFD700\ntext 230 170 MAP OF\ncolor 40C0FF\ntext 230 300 GOLD X\n"
                "frame\nwaitfile show-map.txt 300000\nfont -14 Arial\ncolor FFFFFF\n";
    scenario += std::string(texts.mapMessage) + "frame\npump 300000\n";
    HWND hub = nullptr;
    HWND gameWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(scenario, hub, gameWindow));
    // The library names the game window at its first drawn text; the launcher's watch timer must
    // know it too before a capture can read it.
    ASSERT_TRUE(WaitFor(kGameWaitMs, [hub, gameWindow] { return SlotWindow(hub, HUB_GAME_HWND) == gameWindow; }));
    ASSERT_TRUE(launcher_test::LetTheLauncherSeeTheGame(hub));
    HWND map = FindCompanionWindow(CompanionWindowTitles::TreasureMap);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(IsWindowVisible(map));
    HWND picture = GetDlgItem(map, 1000);
    SetForegroundWindow(gameWindow);
    ASSERT_TRUE(WaitFor(5000, [gameWindow] { return GetForegroundWindow() == gameWindow; }));
    POINT source{196, 140};
    ClientToScreen(gameWindow, &source);
    // The game draws its map a little after its first text.
    std::vector<DWORD> expected;
    long gold = 0;
    ASSERT_TRUE(WaitFor(kGameWaitMs, [&] {
        expected = ScreenPixels(source.x, source.y, 408, 312);
        gold = static_cast<long>(std::count(expected.begin(), expected.end(), 0xFFD700u));
        return gold > 100;
    })) << "the game's map is on the screen";

    LetTheGameGoOn(game, L"show-map.txt");
    ASSERT_TRUE(WaitFor(kGameWaitMs, [&] {
        return IsWindowVisible(map) != FALSE && ClientSize(map).cx == 408 && ClientSize(picture).cx == 408;
    }));
    // Shown without being activated, even as its own thread's active window: shown that way it would
    // take the focus from the game.
    EXPECT_NE(GetForegroundWindow(), map);
    EXPECT_EQ(GetForegroundWindow(), gameWindow);
    GUITHREADINFO launcherThread{};
    launcherThread.cbSize = sizeof(launcherThread);
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(map, nullptr), &launcherThread));
    EXPECT_NE(launcherThread.hwndActive, map) << "the map was activated";
    EXPECT_EQ(ClientSize(map).cy, 312);
    EXPECT_EQ(ClientSize(picture).cy, 312);
    const RECT gameRect = WindowRect(gameWindow);
    const RECT mapRect = WindowRect(map);
    EXPECT_EQ(mapRect.left, gameRect.right);
    EXPECT_EQ(mapRect.top, gameRect.top);

    // The picture is the game's map area: its gold and blue letters where the game drew them.
    const RECT pictureRect = WindowRect(picture);
    EXPECT_EQ(WaitForScreenPixels({pictureRect.left, pictureRect.top}, 408, 312, expected, 10000), 0u)
        << "pixels differ";
    const std::vector<DWORD> shown = ScreenPixels(pictureRect.left, pictureRect.top, 408, 312);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0xFFD700u), gold);
    EXPECT_GT(std::count(shown.begin(), shown.end(), 0x40C0FFu), 100);
    EXPECT_EQ(shown[0], 0u) << "black ground at the area's corner";

    size_t colours = 0;
    EXPECT_TRUE(SaveScreenPicture(map, ScreenshotPath(L"treasure_map_game"), &colours));
    EXPECT_GE(colours, 3u);

    CloseGame(game, gameWindow);
}

} // namespace
