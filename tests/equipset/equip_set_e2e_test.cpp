// Equipment sets from end to end: the real launcher starts the test game with the library; the game
// shows its equipment screen, Right opens the launcher's menu, a store writes the set into the
// character's "Qvt_EquipSet.ini", and a restore puts the set on again by the game's own keys. Also
// pictures of the hint over the game (the game's own frame) and of the menu (from the screen) for a
// person to look at: build/screenshots/equipset_hint_<lang>.bmp and equipset_menu_<lang>.bmp.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/text_convert.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/hostgame/scenario.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"
#include "tests/ui/screenshot.h"

using namespace launcher_test;
using qvt_test::GameRunResult;

namespace {

const bool kJa = qvt_test::TestLanguage() == "ja";

// The screen's texts in the game's language: scenario escapes for the game, and what the set
// file holds (in the ANSI code page of the run) after a store.
struct EquipTexts {
    const char* slots[4];
    const char* worn[3]; // rows 0-2; row 3 starts empty
    const char* boots;   // carried
    const char* potion;  // carried; as the screen names it
    const char* stored[4];
    const char* missing; // stored in set 6, carried by no one
    const char* potionStored;
    const wchar_t* notFoundLine;
};

const EquipTexts kEnglish{
    {"Head", "Neck", "Body", "Feet"},
    {"Iron helm +2", "Silver amulet", "Leather armor"},
    "Fur boots",
    "Apple",
    // The profile reader drops the blank that the cut of "+2" leaves at the end.
    {"Head/Iron helm", "Neck/Silver amulet", "Body/Leather armor", "Feet/"},
    "Crown of kings",
    "Apple",
    L"Equip Set: Cannot find equipment [Crown of kings] in your inventory.",
};

// 頭 首 胴 足, 兜 +2, 首飾り, 革鎧, 毛皮の靴, 3個の回復薬; 王冠 is not carried; 回復薬.
const EquipTexts kJapanese{
    {"\\x93\\xaa", "\\x8e\\xf1", "\\x93\\xb7", "\\x91\\xab"},
    {"\\x8a\\x95 +2", "\\x8e\\xf1\\x8f\\xfc\\x82\\xe8", "\\x8a\\x76\\x8a\\x5a"},
    "\\x96\\xd1\\x94\\xe7\\x82\\xcc\\x8c\\x43",
    "3\\x8c\\xc2\\x82\\xcc\\x89\\xf1\\x95\\x9c\\x96\\xf2",
    {"\x93\xaa/\x8a\x95", "\x8e\xf1/\x8e\xf1\x8f\xfc\x82\xe8", "\x93\xb7/\x8a\x76\x8a\x5a", "\x91\xab/"},
    "\x89\xa4\x8a\xa5",
    "\x89\xf1\x95\x9c\x96\xf2",
    L"装備セットの呼び出し：王冠を持っていません。",
};

const EquipTexts& Texts() { return kJa ? kJapanese : kEnglish; }

// A scenario text as the game's result file shows it.
std::string AsReported(const char* scenarioText) { return EscapeBytes(DecodeEscapes(scenarioText)); }

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

std::string Ansi(const std::wstring& path) { return WideToAnsi(path); }

// The pixel (x, y) of a 24-bit bottom-up BMP as 0xRRGGBB, or -1.
long BmpPixel(const std::wstring& path, int x, int y)
{
    std::string bytes;
    if (!qvt_test::ReadFileBytes(path, bytes) || bytes.size() < 54)
        return -1;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    std::memcpy(&file, bytes.data(), sizeof file);
    std::memcpy(&info, bytes.data() + sizeof file, sizeof info);
    if (info.biBitCount != 24 || x < 0 || y < 0 || x >= info.biWidth || y >= info.biHeight)
        return -1;
    const size_t stride = (static_cast<size_t>(info.biWidth) * 3 + 3) & ~static_cast<size_t>(3);
    const size_t at = file.bfOffBits + stride * static_cast<size_t>(info.biHeight - 1 - y) + static_cast<size_t>(x) * 3;
    if (at + 3 > bytes.size())
        return -1;
    const auto byte = [&](size_t i) { return static_cast<long>(static_cast<unsigned char>(bytes[at + i])); };
    return (byte(2) << 16) | (byte(1) << 8) | byte(0);
}

std::string Scenario()
{
    const EquipTexts& t = Texts();
    std::string scenario = "window Ostrin equipment set test\n"
                           "plugins\n"
                           "readfile config.txt\n"
                           // The game's arrays as the library looks for them once a save is loaded.
                           "pattern 6024 6024 4000\n"
                           "names Hero\n"
                           "savefiles save\\\\sav_Hero 7\n"
                           "loadsave save\\\\sav_Hero\n";
    for (int row = 0; row < 4; ++row)
        scenario += std::string("equiprow ") + t.slots[row] + (row < 3 ? std::string(" ") + t.worn[row] : "") + "\n";
    scenario += std::string("carry ") + t.boots + "\n" + "carry " + t.potion + "\n";
    scenario += std::string("equipscreen 100 100 ") + (kJa ? "ja" : "en") + " 150000\n";
    return scenario;
}

void KeyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// Posted keys go through the launcher's message loop, as typed keys would.
void ListKey(HWND list, WPARAM key)
{
    PostMessageW(list, WM_KEYDOWN, key, 1);
    PostMessageW(list, WM_KEYUP, key, 0xC0000001);
}

void Settle(HWND hub)
{
    DWORD_PTR reply = 0;
    SendMessageTimeoutW(hub, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply);
}

std::string SetEntry(const std::wstring& file, int set, int slot)
{
    char key[32];
    std::snprintf(key, sizeof key, "EqSet_%02d_%02d", set, slot);
    char value[256] = "unset";
    GetPrivateProfileStringA("Ostrin Dazurivo", key, "unset", value, sizeof value, Ansi(file).c_str());
    return value;
}

std::wstring ViewText(HWND view)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(view, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &got);
    text.resize(got);
    return text;
}

// Which window has the foreground, for a failure message.
std::string ForegroundName()
{
    HWND window = GetForegroundWindow();
    wchar_t cls[64] = {};
    wchar_t caption[128] = {};
    GetClassNameW(window, cls, 64);
    GetWindowTextW(window, caption, 128);
    return "foreground " + std::to_string(reinterpret_cast<uintptr_t>(window)) + " [" + WideToUtf8(cls) + "] \"" +
           WideToUtf8(caption) + "\"";
}

BOOL CALLBACK AddVisibleWindow(HWND window, LPARAM out)
{
    if (IsWindowVisible(window)) {
        wchar_t cls[64] = {};
        wchar_t caption[128] = {};
        GetClassNameW(window, cls, 64);
        GetWindowTextW(window, caption, 128);
        *reinterpret_cast<std::string*>(out) += "[" + WideToUtf8(cls) + "] \"" + WideToUtf8(caption) + "\"\n";
    }
    return TRUE;
}

// The visible top-level windows, for a failure message.
std::string VisibleWindows()
{
    std::string all;
    EnumWindows(AddVisibleWindow, reinterpret_cast<LPARAM>(&all));
    return all;
}

std::wstring PicturePath(const wchar_t* name)
{
    const std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name + (kJa ? L"_ja.bmp" : L"_en.bmp");
}

class EquipSetEndToEnd : public ::testing::Test {
protected:
    LauncherGame game{L"equipset-e2e"};
    HWND hub = nullptr;
    HWND gameWindow = nullptr;
    HWND menu = nullptr;
    HWND list = nullptr;

    void SetUp() override
    {
        // language."0" is a Japanese game.
        qvt_test::WriteFileBytes(game.GameFolder() + L"\\config.txt",
                                 std::string("language.\t\"") + (kJa ? "0" : "1") + "\"\r\n");
        CreateDirectoryW((game.GameFolder() + L"\\sound").c_str(), nullptr);
        for (const wchar_t* sound : {L"equip_set_done.wav", L"equip_set_store.wav"})
            CopyFileW((HostGameDir() + L"\\sound\\" + sound).c_str(),
                      (game.GameFolder() + L"\\sound\\" + sound).c_str(), FALSE);
        game.WriteIni({L"iLanguage=-1", L"enEquipSet=1", L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1"});
        game.WriteScenario(Scenario());
    }

    void TearDown() override { KeyInput(VK_RIGHT, true); } // never leave Right held for the next test

    std::wstring SetFile() const { return game.GameFolder() + L"\\save\\sav_Hero\\Qvt_EquipSet.ini"; }

    bool ResultHas(const std::string& line) const
    {
        for (const std::string& result : game.GameResult())
            if (result == line)
                return true;
        return false;
    }

    // The frames the game had drawn each time it took `key`.
    std::vector<int> FramesAtKey(UINT key) const
    {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "equip key 0x%02X frame ", key);
        std::vector<int> frames;
        for (const std::string& result : game.GameResult())
            if (result.rfind(prefix, 0) == 0)
                frames.push_back(std::atoi(result.c_str() + std::strlen(prefix)));
        return frames;
    }

    // What the game last reported worn in `row` (escaped as in its result file; "" for nothing).
    std::string Worn(int row) const
    {
        std::string prefix = "equip worn ";
        prefix += std::to_string(row);
        std::string worn = "?";
        for (const std::string& result : game.GameResult())
            if (result.rfind(prefix, 0) == 0 && (result.size() == prefix.size() || result[prefix.size()] == ' '))
                worn = result.size() > prefix.size() ? result.substr(prefix.size() + 1) : std::string();
        return worn;
    }

    void WriteSetEntry(int set, int slot, const std::string& value)
    {
        char key[32];
        std::snprintf(key, sizeof key, "EqSet_%02d_%02d", set, slot);
        WritePrivateProfileStringA("Ostrin Dazurivo", key, value.c_str(), Ansi(SetFile()).c_str());
    }

    // Under Wine the X focus events of a window shown or hidden just before can hand the foreground
    // back to it after the switch, so the request is repeated until the game holds it.
    bool GameInFront()
    {
        return WaitFor(10000, [this] {
            if (GetForegroundWindow() == gameWindow)
                return true;
            SetForegroundWindow(gameWindow);
            return GetForegroundWindow() == gameWindow;
        });
    }

    // A restore presses the game's keys only while the game is in front. The launcher hands it the
    // foreground as it writes the command, but under Wine the hidden menu's focus events may hand
    // it to another launcher window a moment later; the test then brings the game forward again,
    // as the player's click would, while it waits for `done`.
    template <typename Done> bool RestoreSet(int set, Done done)
    {
        Choose(0, set);
        EXPECT_TRUE(WaitFor(10000, [this] { return !IsWindowVisible(menu); }));
        return WaitFor(15000, [&] {
            if (GetForegroundWindow() != gameWindow)
                SetForegroundWindow(gameWindow);
            return done();
        });
    }

    // Right on the equipment screen, held until the launcher shows its menu.
    bool OpenMenuWithRight()
    {
        if (!GameInFront()) {
            ADD_FAILURE() << "the game is not in front: " << ForegroundName();
            return false;
        }
        // Right must be seen up for a frame before the machine is ready for it (after the screen
        // opened with it held, and after a restore's last frame); pressed at once it would still
        // count as held. The hint shows when the machine is ready.
        if (!WaitForHint()) {
            ADD_FAILURE() << "no hint: the machine is not waiting for Right";
            return false;
        }
        KeyInput(VK_RIGHT, false);
        const bool shown = WaitFor(10000, [this] { return IsWindowVisible(menu) != FALSE; });
        KeyInput(VK_RIGHT, true);
        Settle(hub);
        if (!shown)
            ADD_FAILURE() << "no menu after Right held; " << ForegroundName() << "\n" << VisibleWindows() << "\n"
                          << Joined(game.GameResult());
        return shown;
    }

    // A key the player presses in the game; false when the game could not be brought to the front.
    bool GameKey(WORD key)
    {
        if (!GameInFront())
            return false;
        KeyInput(key, false);
        KeyInput(key, true);
        return true;
    }

    std::wstring HintFrame() const { return game.GameFolder() + L"\\equipscreen.bmp"; }

    // Until a frame shows the hint, that is until the machine waits for Right: F12 saves frames,
    // and the hint's box at (420 - 4, 68 - 4) is filled with 0xD0F0FF (red FF, green F0, blue D0).
    bool WaitForHint()
    {
        return WaitFor(10000, [&] {
            const int dumps = GameRunResult::Count(game.GameResult(), "dumpbmp 1");
            return GameKey(VK_F12) &&
                   WaitFor(3000, [&] { return GameRunResult::Count(game.GameResult(), "dumpbmp 1") > dumps; }) &&
                   BmpPixel(HintFrame(), 418, 66) == 0xFFF0D0L;
        });
    }

    // In the menu: row `row` of the menu, then set `set` of its list.
    void Choose(int row, int set)
    {
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        ListKey(list, VK_RIGHT);
        // A sent message is answered before the posted key is handled, so a settle is not enough:
        // wait for the set list (ten rows in place of the menu's three) before choosing in it.
        EXPECT_TRUE(WaitFor(5000, [this] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 10; }));
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(set), 0);
        ListKey(list, VK_RETURN);
        Settle(hub);
    }
};

} // namespace

TEST_F(EquipSetEndToEnd, StoreAndRestoreThroughTheMenuAndTheGamesKeys)
{
    const EquipTexts& t = Texts();
    ASSERT_TRUE(game.Start());
    hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    // Right held while the screen opens: the machine stays idle.
    KeyInput(VK_RIGHT, false);
    gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    ASSERT_TRUE(LetTheLauncherSeeTheGame(hub));
    menu = SlotToWindow(GetWindowLongW(hub, HUB_EQUIPSET_HWND));
    ASSERT_NE(menu, nullptr);
    list = GetDlgItem(menu, 1000);
    ASSERT_TRUE(WaitFor(20000, [this] { return ResultHas("equipscreen start"); })) << Joined(game.GameResult());
    ASSERT_TRUE(GameInFront()) << ForegroundName();
    // Frames with Right held, then the menu must still be hidden. The game counts its frames in the
    // line of each key it takes; F1 means nothing on its screen.
    size_t posted = 0;
    ASSERT_TRUE(WaitFor(20000, [&] {
        const std::vector<int> frames = FramesAtKey(VK_F1);
        if (frames.size() < posted) // the last one not taken yet
            return false;
        if (!frames.empty() && frames.back() >= frames.front() + 5)
            return true;
        PostMessageW(gameWindow, WM_KEYDOWN, VK_F1, 1);
        ++posted;
        return false;
    })) << Joined(game.GameResult());
    EXPECT_FALSE(IsWindowVisible(menu));
    KeyInput(VK_RIGHT, true);

    // The library put the character's save folder into the launcher's box; Right opens the menu.
    ASSERT_TRUE(OpenMenuWithRight());
    EXPECT_TRUE(WaitFor(5000, [this] { return GetWindowLongW(hub, HUB_GAME_HWND) != 0; }));
    // A picture once the menu has painted itself (more than one colour on the screen there).
    size_t colours = 0;
    EXPECT_TRUE(WaitFor(5000, [&] {
        return SaveScreenPicture(menu, PicturePath(L"equipset_menu"), &colours) && colours > 1;
    })) << colours;

    // Store set 5: the worn items with their cuts; rows the screen does not draw as "/".
    Choose(1, 5);
    ASSERT_TRUE(WaitFor(10000, [this] { return SetEntry(SetFile(), 5, 15) == "/"; }))
        << Ansi(SetFile()) << " command " << GetWindowLongW(hub, HUB_EQUIPSET_COMMAND) << " menu shown "
        << IsWindowVisible(menu) << "\n" << Joined(game.GameResult());
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(SetEntry(SetFile(), 5, slot), t.stored[slot]) << slot;
    EXPECT_EQ(SetEntry(SetFile(), 5, 4), "/");
    EXPECT_TRUE(WaitFor(5000, [this] { return !IsWindowVisible(menu); }));
    EXPECT_EQ(GetWindowLongW(hub, HUB_EQUIPSET_COMMAND), 0);

    // The hint beside the header while the machine waits for Right: its box at (420 - 4, 68 - 4)
    // is filled with 0xD0F0FF (red FF, green F0, blue D0). The machine is ready again from the first
    // frame after the store on; F12 saves frames until one shows the hint.
    const std::wstring frame = HintFrame();
    EXPECT_TRUE(WaitForHint()) << std::hex << BmpPixel(frame, 418, 66);
    EXPECT_EQ(BmpPixel(frame, 100, 300), 0x000000L);
    CopyFileW(frame.c_str(), PicturePath(L"equipset_hint").c_str(), FALSE);

    // The player changes the worn items: the helm off, the boots on.
    ASSERT_TRUE(GameKey('A'));
    ASSERT_TRUE(WaitFor(5000, [this] { return Worn(0).empty(); }));
    ASSERT_TRUE(GameKey('D'));
    ASSERT_TRUE(WaitFor(5000, [this] { return ResultHas("equip list 3"); }));
    ASSERT_TRUE(GameKey('A'));
    ASSERT_TRUE(WaitFor(5000, [&] { return Worn(3) == AsReported(t.boots); })) << Worn(3);

    // Restore set 5: the boots come off, the helm goes on again, key by key.
    ASSERT_TRUE(OpenMenuWithRight());
    EXPECT_TRUE(RestoreSet(5, [&] { return Worn(0) == AsReported(t.worn[0]) && Worn(3).empty(); }))
        << Joined(game.GameResult());
    EXPECT_FALSE(IsWindowVisible(menu));
    EXPECT_EQ(Worn(1), AsReported(t.worn[1]));

    // A set whose head is carried by no one: the "!" line in the full log, and the next slot is
    // still done (the potion found by its name after a count in a Japanese game).
    const std::string head = t.stored[0];
    WriteSetEntry(6, 0, head.substr(0, head.find('/') + 1) + t.missing);
    WriteSetEntry(6, 1, t.stored[1]);
    WriteSetEntry(6, 2, t.stored[2]);
    WriteSetEntry(6, 3, std::string(t.stored[3]) + t.potionStored);
    ASSERT_TRUE(OpenMenuWithRight());
    EXPECT_TRUE(RestoreSet(6, [&] { return Worn(3) == AsReported(t.potion); }))
        << Joined(game.GameResult());
    EXPECT_TRUE(Worn(0).empty());
    DWORD_PTR view = 0;
    SendMessageTimeoutW(hub, UWM_GETLOGWINDOW, 0, 0, SMTO_ABORTIFHUNG, 5000, &view);
    ASSERT_NE(view, 0u);
    EXPECT_TRUE(WaitFor(5000, [&] {
        return ViewText(reinterpret_cast<HWND>(view)).find(t.notFoundLine) != std::wstring::npos;
    })) << WideToUtf8(ViewText(reinterpret_cast<HWND>(view)));

    // Values outside the two command ranges are cleared and do nothing.
    ASSERT_TRUE(OpenMenuWithRight());
    const std::string before = SetEntry(SetFile(), 5, 0);
    for (LONG value : {13000L, 10999L}) {
        SetWindowLongW(hub, HUB_EQUIPSET_COMMAND, value);
        EXPECT_TRUE(WaitFor(5000, [this] { return GetWindowLongW(hub, HUB_EQUIPSET_COMMAND) == 0; })) << value;
        EXPECT_TRUE(IsWindowVisible(menu)) << value;
    }
    EXPECT_EQ(SetEntry(SetFile(), 5, 0), before);
    ListKey(list, VK_ESCAPE);
    EXPECT_TRUE(WaitFor(5000, [this] { return !IsWindowVisible(menu); }));

    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
}

// The test game's screen alone: the rows it was given, sixteen at most, reported at the start and
// at the end, frames drawn while it runs.
TEST(EquipSetTestGame, ScreenRowsAndFrames)
{
    qvt_test::TempDir folder(L"equipset-screen");
    qvt_test::GameRunOptions options;
    options.withLibrary = false;
    options.withProbe = false;
    options.scenario = "window Ostrin equipment screen\n";
    for (int row = 0; row < 17; ++row)
        options.scenario += "equiprow Slot" + std::to_string(row) + (row == 1 ? "" : " Thing +1") + "\n";
    options.scenario += "carry Apple\nequipscreen 100 100 en 300\nexit 0\n";
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "equiprow 0"), 1) << run.Dump(); // the 17th
    EXPECT_EQ(GameRunResult::Find(run.result, "carry "), "carry 1");
    EXPECT_EQ(GameRunResult::Count(run.result, "equip worn 0 Thing +1"), 2);
    EXPECT_EQ(GameRunResult::Count(run.result, "equip worn 1 "), 2); // the empty slot
    EXPECT_EQ(GameRunResult::Count(run.result, "equip worn 16"), 0);
    const std::string end = GameRunResult::Find(run.result, "equipscreen end ");
    ASSERT_FALSE(end.empty()) << run.Dump();
    EXPECT_GE(std::atoi(end.c_str() + 16), 3);
}
