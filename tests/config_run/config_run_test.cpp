// The real QvtConfig.exe under Wine, driven from outside as a user would (button clicks, the arrow
// key in the page list): exit codes, a second copy, a new user's first start through the launcher,
// the reload request reaching the running library, and a music rule added through the page's editor.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "config/dialogs/conf_bgmex_dlg.h"
#include "config/main_dlg.h"
#include "tests/config_run/config_run_fixture.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"

using namespace config_run_test;
using namespace launcher_test;

namespace {

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    qvt_test::ReadFileBytes(path, bytes);
    return bytes;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

size_t IniKeyCount(const std::wstring& path)
{
    std::vector<std::string> lines = qvt_test::ReadLines(path);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find('=') != std::string::npos;
    }));
}

// A game folder with one large program and the shipped configuration program.
class ConfigFolder {
public:
    explicit ConfigFolder(const std::wstring& name) : dir_(name)
    {
        CreateDirectoryW(ToolFolder().c_str(), nullptr);
        CopyFileW((qvt_test::DistDir() + L"\\QvtConfig.exe").c_str(), Exe().c_str(), FALSE);
        HANDLE file = CreateFileW((dir_ / L"Ostrin.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
        PadFile(dir_ / L"Ostrin.exe", 3145729);
    }
    std::wstring ToolFolder() const { return dir_ / L"OstrinVadavuvu"; }
    std::wstring Exe() const { return ToolFolder() + L"\\QvtConfig.exe"; }
    std::wstring Ini() const { return ToolFolder() + L"\\Qvt.ini"; }

private:
    qvt_test::TempDir dir_;
};

TEST(ConfigRun, CancelAndTheCloseBoxEndWithTwoAndWriteNothing)
{
    ConfigFolder folder(L"config-run-cancel");
    const int language = TestLanguageIndex(); // no file: the locale decides
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        ConfigRun run;
        ASSERT_TRUE(run.Start(folder.Exe()));
        HWND window = WaitConfigWindow(language);
        ASSERT_NE(window, nullptr);
        if (closeBox)
            PostMessageW(window, WM_CLOSE, 0, 0);
        else
            PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
        EXPECT_EQ(run.WaitExit(), 2);
        EXPECT_FALSE(FileExists(folder.Ini()));
    }
}

TEST(ConfigRun, OkAfterChoosingAPageAndARowSavesAndEndsWithOne)
{
    ConfigFolder folder(L"config-run-ok");
    const int language = TestLanguageIndex();
    qvt_test::WriteFileBytes(folder.Ini(), std::string("[OstrinVadavuvu_v5]\r\nwstrOstrin=OSTRIN.exe\r\niLanguage=") +
                                               (language ? "1" : "0") + "\r\n");
    ConfigRun run;
    ASSERT_TRUE(run.Start(folder.Exe()));
    HWND window = WaitConfigWindow(language);
    ASSERT_NE(window, nullptr);
    // The arrow key moves the page list from page 1 to page 2, whose first row is the label.
    PostMessageW(GetDlgItem(window, CMainDlg::kCategoryListId), WM_KEYDOWN, VK_DOWN, 0);
    const std::wstring labelRow = language ? L"ラベル機能を有効にする" : L"Enable 'Label'";
    ASSERT_TRUE(WaitFor(10000, [&] { return TextOf(GetDlgItem(window, CMainDlg::kFirstRowId)) == labelRow; }));
    SendMessageW(GetDlgItem(window, CMainDlg::kFirstRowId), BM_CLICK, 0, 0);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(run.WaitExit(), 1);
    EXPECT_EQ(IniValue(folder.Ini(), "enLabel"), "1");
    EXPECT_EQ(IniValue(folder.Ini(), "wstrOstrin"), "Ostrin.exe");
    EXPECT_EQ(IniKeyCount(folder.Ini()), static_cast<size_t>(kSettingsKeyCount));
}

TEST(ConfigRun, ASecondCopyEndsWithZeroAndChangesNothing)
{
    ConfigFolder folder(L"config-run-second");
    const int language = TestLanguageIndex();
    qvt_test::WriteFileBytes(folder.Ini(), "[OstrinVadavuvu_v5]\r\nenLabel=1\r\n");
    const std::string before = ReadAll(folder.Ini());
    ConfigRun first;
    ASSERT_TRUE(first.Start(folder.Exe()));
    HWND window = WaitConfigWindow(language);
    ASSERT_NE(window, nullptr);
    ConfigRun second;
    ASSERT_TRUE(second.Start(folder.Exe()));
    EXPECT_EQ(second.WaitExit(), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(ReadAll(folder.Ini()), before);
    PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(first.WaitExit(), 2);
    EXPECT_EQ(ReadAll(folder.Ini()), before);
}

// A new user: no settings; the launcher hands over to the configuration program, the user picks
// the game and presses OK, and the next start of the launcher starts the game with the library.
TEST(ConfigRun, ANewUserChoosesTheGameAndTheLauncherThenStartsIt)
{
    FakeTray tray;
    LauncherGame game(L"config-run-newuser");
    game.RemoveIni();
    ASSERT_TRUE(PadFile(game.GameExe(), 3200000));
    game.WriteScenario("startup\nwindow Ostrin launcher test\npump 20000\n");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.WaitExit(), 0);

    HWND window = WaitConfigWindow(TestLanguageIndex());
    ASSERT_NE(window, nullptr);
    ConfigRun config;
    ASSERT_TRUE(config.Adopt(window));
    HWND programs = GetDlgItem(window, CMainDlg::kProgramComboId);
    ASSERT_EQ(SendMessageW(programs, CB_GETCOUNT, 0, 0), 1) << "the game is the one large program";
    EXPECT_EQ(SendMessageW(programs, CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessageW(programs, CB_SETCURSEL, 0, 0);
    PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(config.WaitExit(), 1);
    EXPECT_EQ(IniValue(game.ToolFolder() + L"\\Qvt.ini", "wstrOstrin"), "Ostrin.exe");

    ASSERT_TRUE(game.Start());
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    std::vector<std::string> result = game.GameResult();
    EXPECT_NE(std::find(result.begin(), result.end(), "startup library 1 heapalloc-detoured 1"), result.end());
    // A game closed before the launcher saw its window is one that never started, to the launcher.
    ASSERT_TRUE(game.CloseGameOnceSeen());
    EXPECT_EQ(game.WaitExit(), 1);
}

// OK while the launcher, the library and the game run: the library takes its reload bit from the
// hub and leaves the bit of another reader.
TEST(ConfigRun, OkAsksTheRunningLibraryToReloadAndOtherBitsStay)
{
    FakeTray tray;
    LauncherGame game(L"config-run-reload");
    ASSERT_TRUE(PadFile(game.GameExe(), 3200000));
    const int language = TestLanguageIndex();
    game.WriteIni({language ? L"iLanguage=1" : L"iLanguage=0"}, L"Ostrin.exe");
    // The game keeps drawing (the library looks at the hub while texts are drawn) and pumping.
    std::string scenario = "window Ostrin launcher test\n";
    for (int i = 0; i < 600; ++i)
        scenario += "text 10 10 Welcome to the test\nframe\npump 50\n";
    game.WriteScenario(scenario);
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(game.WaitGameWindow(), nullptr);
    SetWindowLongW(hub, HUB_RELOAD_FLAGS, RELOAD_PETINFO);

    ConfigRun config;
    ASSERT_TRUE(config.Start(game.ToolFolder() + L"\\QvtConfig.exe"));
    HWND window = WaitConfigWindow(language);
    ASSERT_NE(window, nullptr);
    PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(config.WaitExit(), 1);
    // The library clears its bit within a poll interval of the next text it sees.
    EXPECT_TRUE(WaitFor(15000, [&] { return (GetWindowLongW(hub, HUB_RELOAD_FLAGS) & RELOAD_SETTINGS) == 0; }))
        << "slot 8 is " << GetWindowLongW(hub, HUB_RELOAD_FLAGS);
    EXPECT_EQ(GetWindowLongW(hub, HUB_RELOAD_FLAGS) & RELOAD_PETINFO, RELOAD_PETINFO);
    EXPECT_EQ(IniValue(game.ToolFolder() + L"\\Qvt.ini", "wstrOstrin"), "Ostrin.exe");
}

// A new user enables the music rules, opens their editor from the page's "Config" button, adds a
// condition and confirms both dialogs: the rule, the setting and the launcher's reload bit are there.
TEST(ConfigRun, ANewUserAddsAMusicConditionAndTheLauncherIsToldToReloadTheRules)
{
    FakeTray tray;
    LauncherGame game(L"config-run-music");
    ASSERT_TRUE(PadFile(game.GameExe(), 3200000));
    const int language = TestLanguageIndex();
    game.WriteIni({language ? L"iLanguage=1" : L"iLanguage=0"}, L"Ostrin.exe");
    // Music stays off in the launcher, so nothing there takes the rules' reload bit.
    game.WriteScenario("window Ostrin launcher test\npump 120000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    SetWindowLongW(hub, HUB_RELOAD_FLAGS, RELOAD_PETINFO);

    ConfigRun config;
    ASSERT_TRUE(config.Start(game.ToolFolder() + L"\\QvtConfig.exe"));
    HWND window = WaitConfigWindow(language);
    ASSERT_NE(window, nullptr);
    // Page 7, "Music": six steps down the page list.
    for (int i = 0; i < 6; ++i)
        PostMessageW(GetDlgItem(window, CMainDlg::kCategoryListId), WM_KEYDOWN, VK_DOWN, 0);
    const std::wstring musicRow = language ? L"BGM拡張を有効にする" : L"Enable 'BGM Dazurivo'";
    ASSERT_TRUE(WaitFor(10000, [&] { return TextOf(GetDlgItem(window, CMainDlg::kFirstRowId)) == musicRow; }))
        << "first row: " << testing::PrintToString(TextOf(GetDlgItem(window, CMainDlg::kFirstRowId)));
    SendMessageW(GetDlgItem(window, CMainDlg::kFirstRowId), BM_CLICK, 0, 0);
    HWND configButton = GetDlgItem(window, CMainDlg::kFirstRowId + 1);
    EXPECT_EQ(TextOf(configButton), texts::Config[language]);
    ASSERT_TRUE(IsWindowEnabled(configButton));
    PostMessageW(configButton, BM_CLICK, 0, 0);

    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor(15000, [&] {
        editor = FindWindowW(L"#32770", texts::ConfBGMExDlg[language].c_str());
        return editor != nullptr && IsWindowVisible(editor);
    }));
    HWND add = GetDlgItem(editor, CConfBGMExDlg::kAddCondition);
    EXPECT_EQ(TextOf(add), language ? L"演奏条件追加" : L"Add Conditon");
    HWND list = GetDlgItem(editor, CConfBGMExDlg::kList);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    PostMessageW(add, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor(10000, [&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));
    PostMessageW(GetDlgItem(editor, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitWindowGone(editor));

    const std::wstring rules = game.ToolFolder() + L"\\BGMEx.zcsv";
    EXPECT_NE(ReadAll(rules).find("\n*NewItem,*,*,*,\r\n"), std::string::npos) << ReadAll(rules);
    EXPECT_EQ(IniValue(game.ToolFolder() + L"\\Qvt.ini", "enMusicVadavuvu_NoReplace"), "0");
    EXPECT_EQ(GetWindowLongW(hub, HUB_RELOAD_FLAGS) & (RELOAD_BGMEX | RELOAD_PETINFO), RELOAD_BGMEX | RELOAD_PETINFO)
        << "slot 8 is " << GetWindowLongW(hub, HUB_RELOAD_FLAGS);

    PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(config.WaitExit(), 1);
    EXPECT_EQ(IniValue(game.ToolFolder() + L"\\Qvt.ini", "enMusicVadavuvu"), "1");
    EXPECT_EQ(IniValue(game.ToolFolder() + L"\\Qvt.ini", "enMusicVadavuvu_NoReplace"), "0");
    EXPECT_NE(ReadAll(rules).find("\n*NewItem,*,*,*,\r\n"), std::string::npos);
    EXPECT_EQ(GetWindowLongW(hub, HUB_RELOAD_FLAGS) & RELOAD_BGMEX, RELOAD_BGMEX);
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
}

} // namespace
