// The real launcher under Wine with the test game and the library: start-up, hand-over to the
// configuration program, the watch timer, tray and commands, exit codes.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "common/hub.h"
#include "common/text_convert.h"
#include "launcher/hub_commands.h"
#include "launcher/music_copy.h"
#include "tests/launcher/launcher_fixture.h"

using namespace launcher_test;

namespace {

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether another program can take the hotkey now: false while the launcher holds it. Tried on a
// thread of its own, whose end gives a taken hotkey back for sure.
bool HotKeyFree(UINT key)
{
    bool free = false;
    std::thread([&free, key] {
        free = RegisterHotKey(nullptr, 0xB000, MOD_CONTROL | MOD_ALT, key) != FALSE;
        if (free)
            UnregisterHotKey(nullptr, 0xB000);
    }).join();
    return free;
}

std::vector<DWORD> TrayMessagesOf(FakeTray& tray, HWND hub)
{
    std::vector<DWORD> messages;
    for (const FakeTray::Call& call : tray.Calls()) {
        if (hub == nullptr || call.window == hub)
            messages.push_back(call.message);
    }
    return messages;
}

std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0)
            return line;
    }
    return std::string(prefix.size(), ' ');
}

// A path in its long form, lower case, without a closing backslash: the same folder written two
// ways compares equal.
std::wstring ComparablePath(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 2] = {};
    DWORD length = GetLongPathNameW(path.c_str(), full, MAX_PATH * 2);
    std::wstring text = length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
    if (text.size() > 3 && text.back() == L'\\')
        text.pop_back();
    return ToLowerW(text);
}

const std::string kCannotFind = "Ostrin Dazurivo Error\tCannot find Ostrin Window";
const std::string kCannotFindJa = "Ostrin Dazurivo エラー\tOstrinのウィンドウが見つかりません";

std::string CannotFindBox() { return qvt_test::TestLanguage() == "ja" ? kCannotFindJa : kCannotFind; }

} // namespace

TEST(LauncherRun, StartsTheGameWithTheLibraryAndEndsWithIt)
{
    FakeTray tray;
    LauncherGame game(L"launch-normal");
    game.WriteIni({L"iLanguage=-1", L"enNumlockOff=0"});
    game.WriteScenario("startup\nstartinfo\nwindow Ostrin launcher test\npump 20000\n");
    // Started from a folder that is neither the game's nor the launcher's own.
    const std::wstring elsewhere = game.GameFolder() + L"\\elsewhere";
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
    ASSERT_TRUE(game.Start(L"ok", elsewhere));

    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    EXPECT_TRUE(HasLine(game.GameResult(), "startup library 1 heapalloc-detoured 1"))
        << "the library was not attached before the game's code";

    // The mailboxes: two static children of the hub, in slots 12 and 32.
    HWND saveNameBox = SlotToWindow(GetWindowLongW(hub, HUB_SAVE_NAME_BOX));
    HWND vstiStateBox = SlotToWindow(GetWindowLongW(hub, HUB_VSTI_STATE_BOX));
    EXPECT_EQ(ClassOf(saveNameBox), L"Static");
    EXPECT_EQ(ClassOf(vstiStateBox), L"Static");
    EXPECT_EQ(GetParent(saveNameBox), hub);
    EXPECT_EQ(GetParent(vstiStateBox), hub);
    EXPECT_NE(saveNameBox, vstiStateBox);
    EXPECT_FALSE(IsWindowVisible(hub));
    EXPECT_EQ(ClassOf(hub), L"OstrinVadavuvuUI");
    EXPECT_EQ(GetClassLongW(hub, GCL_CBWNDEXTRA), 40u);
    const LONG style = GetWindowLongW(hub, GWL_STYLE);
    EXPECT_EQ(style & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
              LONG(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    EXPECT_EQ(GetWindowLongW(hub, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_WINDOWEDGE),
              LONG(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE));
    // With its features off the launcher holds no hotkey.
    EXPECT_TRUE(HotKeyFree(VK_SNAPSHOT));
    EXPECT_TRUE(HotKeyFree('M'));
    EXPECT_TRUE(HotKeyFree('F'));

    // The game started in the game folder, without arguments.
    std::vector<std::string> result = game.GameResult();
    std::string startInfo = LineStartingWith(result, "startinfo ");
    const std::string expectedStart = "startinfo argc 1 cwd ";
    ASSERT_EQ(startInfo.rfind(expectedStart, 0), 0u) << startInfo;
    EXPECT_EQ(ComparablePath(Utf8ToWide(startInfo.substr(expectedStart.size()))), ComparablePath(game.GameFolder()));
    // The command line holds the program's name alone.
    std::wstring commandLine = Utf8ToWide(LineStartingWith(result, "commandline ").substr(12));
    if (commandLine.size() >= 2 && commandLine.front() == L'"' && commandLine.back() == L'"')
        commandLine = commandLine.substr(1, commandLine.size() - 2);
    EXPECT_EQ(ComparablePath(commandLine), ComparablePath(game.GameExe()));

    ASSERT_TRUE(LetTheLauncherSeeTheGame(hub));
    // The user closes the game: the launcher follows with exit code 1 and takes its tray icon away.
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_EQ(game.Boxes(), std::vector<std::string>{});
    EXPECT_EQ(TrayMessagesOf(tray, hub), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
    for (const FakeTray::Call& call : tray.Calls())
        EXPECT_EQ(call.id, kTrayIconId);
}

TEST(LauncherRun, AGameLeftWithOnlyItsScalerWindowIsEnded)
{
    // The game's window closes but its process stays. With a window in slot 36 (the library's
    // scaler) the launcher ends the game's process; without one it leaves it. It ends either way.
    for (bool scaler : {true, false}) {
        SCOPED_TRACE(scaler ? "scaler window" : "no scaler window");
        LauncherGame game(L"launch-lingering");
        const std::wstring exe = game.GameFolder() + L"\\Lingering.exe";
        ASSERT_TRUE(CopyFileW((LauncherTestDir() + L"\\lingering_game.exe").c_str(), exe.c_str(), FALSE));
        game.WriteIni({}, exe);
        ASSERT_TRUE(game.Start());
        HWND hub = WaitHubWindow();
        ASSERT_NE(hub, nullptr);
        HWND gameWindow = nullptr;
        for (int i = 0; i < 3000 && !(gameWindow = FindWindowW(L"hspwnd0", L"Ostrin lingering test")); ++i)
            Sleep(20);
        ASSERT_NE(gameWindow, nullptr);
        DWORD gameProcessId = 0;
        GetWindowThreadProcessId(gameWindow, &gameProcessId);
        // Whatever the outcome, the game does not outlive the test.
        std::unique_ptr<void, void (*)(HANDLE)> gameProcess(
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, gameProcessId),
            [](HANDLE process) {
                if (process) {
                    TerminateProcess(process, 99);
                    WaitForSingleObject(process, 5000);
                    CloseHandle(process);
                }
            });
        ASSERT_NE(gameProcess.get(), nullptr);

        HWND scalerWindow = nullptr;
        if (scaler) {
            scalerWindow = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"scaler stand-in", WS_POPUP, 0, 0, 16, 16,
                                           nullptr, nullptr, nullptr, nullptr);
            SetWindowLongW(hub, HUB_SCALER_HWND, WindowToSlot(scalerWindow));
            EXPECT_EQ(SlotToWindow(GetWindowLongW(hub, HUB_SCALER_HWND)), scalerWindow);
        }
        ASSERT_TRUE(LetTheLauncherSeeTheGame(hub));
        PostMessageW(gameWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitExit(), 1);
        EXPECT_EQ(game.Boxes(), std::vector<std::string>{});
        if (scaler) {
            EXPECT_EQ(WaitForSingleObject(gameProcess.get(), 5000), DWORD(WAIT_OBJECT_0));
            DWORD code = 99;
            GetExitCodeProcess(gameProcess.get(), &code);
            EXPECT_EQ(code, 0u) << "not ended by the launcher";
            DestroyWindow(scalerWindow);
        } else {
            EXPECT_EQ(WaitForSingleObject(gameProcess.get(), 0), DWORD(WAIT_TIMEOUT));
        }
    }
}

TEST(LauncherRun, GameFolderThatTheCodePageCannotSpellStillGetsTheLibrary)
{
    // U+0100 is in neither code page 1252 nor 932: the library's ANSI path takes the short names.
    LauncherGame game(L"launch-\x0100\x0101-folder");
    game.WriteIni({}, L"-", true);
    game.WriteScenario("startup\nwindow Ostrin launcher test\npump 20000\n");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.CloseGameOnceSeen());
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(HasLine(game.GameResult(), "startup library 1 heapalloc-detoured 1"));
    EXPECT_EQ(game.Boxes(), std::vector<std::string>{});
}

TEST(LauncherRun, MissingIniStartsTheConfigurationProgramWithoutTrayIcon)
{
    FakeTray tray;
    LauncherGame game(L"launch-noini");
    game.UseConfigRecorder();
    game.RemoveIni();
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.WaitExit(), 0);
    EXPECT_TRUE(game.ConfigStarted());
    EXPECT_TRUE(TrayMessagesOf(tray, nullptr).empty());
    EXPECT_EQ(FindWindowW(L"hspwnd0", nullptr), nullptr);
}

TEST(LauncherRun, EmptyGameProgramStartsTheConfigurationProgramAfterTheTrayIcon)
{
    FakeTray tray;
    LauncherGame game(L"launch-noexe");
    game.UseConfigRecorder();
    game.WriteIni({}, L"");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.WaitExit(), 0);
    EXPECT_TRUE(game.ConfigStarted());
    // Added and left behind: the launcher ends at once.
    EXPECT_EQ(TrayMessagesOf(tray, nullptr), (std::vector<DWORD>{NIM_ADD}));
    EXPECT_EQ(game.Boxes(), std::vector<std::string>{});
}

TEST(LauncherRun, NoGameWindowEndsWithTheFatalMessage)
{
    struct Case {
        const char* name;
        int kind; // 0: no engine marker, 1: missing program, 2: window never shown
    } cases[] = {{"no marker", 0}, {"missing", 1}, {"no window", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherGame game(L"launch-nowindow");
        if (c.kind == 0)
            game.WriteIni({}, game.ToolFolder() + L"\\QvtConfig.exe");
        else if (c.kind == 1)
            game.WriteIni({}, game.GameFolder() + L"\\Missing.exe");
        else {
            game.WriteIni({});
            game.WriteScenario("pump 4500\n");
        }
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.WaitExit(), 0);
        EXPECT_EQ(game.Boxes(), (std::vector<std::string>{CannotFindBox()}));
    }
}

TEST(LauncherRun, AGameWindowThatComesLateWithinTheWatchLimitIsAccepted)
{
    // Several of the 30 allowed ticks pass before the window shows (the game's own start-up comes on
    // top, seconds where Wine runs under an emulator); then the launcher's own timer must find it,
    // and the window stays for many ticks.
    LauncherGame game(L"launch-late");
    game.WriteIni({});
    game.WriteScenario("pump 500\nwindow Ostrin late\npump 6000\n");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_EQ(game.Boxes(), std::vector<std::string>{});
}

TEST(LauncherRun, MusicFilesAreCopiedOnlyWhenMissing)
{
    LauncherGame game(L"launch-music");
    const std::wstring root = game.GameFolder();
    CreateDirectoryW((root + L"\\sound").c_str(), nullptr);
    CreateDirectoryW((root + L"\\user").c_str(), nullptr);
    CreateDirectoryW((root + L"\\user\\music").c_str(), nullptr);
    for (const MusicFileCopy& copy : kMusicFileCopies)
        ASSERT_TRUE(qvt_test::WriteFileBytes(root + L"\\" + copy.source, "MThd game"));
    ASSERT_TRUE(qvt_test::WriteFileBytes(root + L"\\" + kMusicFileCopies[0].target, "MThd user"));
    game.WriteIni({L"enMusicVadavuvu=1"});
    game.WriteScenario("window Ostrin launcher test\npump 20000\n");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.CloseGameOnceSeen());
    EXPECT_EQ(game.WaitExit(), 1);

    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(root + L"\\" + kMusicFileCopies[0].target, bytes));
    EXPECT_EQ(bytes, "MThd user");
    for (int i : {1, 2}) {
        ASSERT_TRUE(qvt_test::ReadFileBytes(root + L"\\" + kMusicFileCopies[i].target, bytes));
        EXPECT_EQ(bytes, "MThd game");
    }
}

TEST(LauncherRun, MusicFilesStayUncopiedWithTheMusicExtenderOff)
{
    LauncherGame game(L"launch-nomusic");
    const std::wstring root = game.GameFolder();
    CreateDirectoryW((root + L"\\sound").c_str(), nullptr);
    CreateDirectoryW((root + L"\\user").c_str(), nullptr);
    CreateDirectoryW((root + L"\\user\\music").c_str(), nullptr);
    for (const MusicFileCopy& copy : kMusicFileCopies)
        ASSERT_TRUE(qvt_test::WriteFileBytes(root + L"\\" + copy.source, "MThd game"));
    game.WriteIni({L"enMusicVadavuvu=0"});
    game.WriteScenario("window Ostrin launcher test\npump 20000\n");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.CloseGameOnceSeen());
    EXPECT_EQ(game.WaitExit(), 1);
    for (const MusicFileCopy& copy : kMusicFileCopies)
        EXPECT_EQ(GetFileAttributesW((root + L"\\" + copy.target).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(LauncherRun, ExitWhileTheGameRunsAsksFirst)
{
    for (const wchar_t* answer : {L"no", L"yes"}) {
        SCOPED_TRACE(std::string(answer, answer + wcslen(answer)));
        LauncherGame game(L"launch-close");
        game.WriteIni({});
        ASSERT_TRUE(game.Start(answer));
        HWND hub = WaitHubWindow();
        HWND gameWindow = game.WaitGameWindow();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(gameWindow, nullptr);
        ASSERT_TRUE(LetTheLauncherSeeTheGame(hub));
        PostMessageW(hub, WM_COMMAND, TRAY_EXIT, 0);
        ASSERT_TRUE(game.WaitBoxes(1));
        std::string expected = qvt_test::TestLanguage() == "ja"
                                   ? "Ostrin Dazurivo\tOstrinはまだ動作中です。一緒に終了しますか？\\n（※セーブはしません。）"
                                   : "Ostrin Dazurivo\tOstrin is still running. Exit together?\\n(*Game progress will "
                                     "NOT be saved.)";
        EXPECT_EQ(game.Boxes()[0], expected);
        if (answer[0] == L'n') {
            // Both stay; the standard exit command asks again.
            EXPECT_TRUE(IsWindow(gameWindow));
            EXPECT_TRUE(game.Running());
            PostMessageW(hub, WM_COMMAND, kStandardExitCommand, 0);
            ASSERT_TRUE(game.WaitBoxes(2));
            EXPECT_TRUE(game.Running());
            PostMessageW(gameWindow, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(game.WaitExit(), 1);
        EXPECT_FALSE(IsWindow(gameWindow));
    }
}

TEST(LauncherRun, ExitBeforeTheGameWindowEndsAtOnce)
{
    LauncherGame game(L"launch-early-exit");
    game.WriteIni({});
    // The window comes long after the exit command, however slowly the launcher starts.
    game.WriteScenario("pump 8000\nwindow Ostrin late\npump 500\n");
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    PostMessageW(hub, WM_COMMAND, TRAY_EXIT, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_EQ(game.Boxes(), std::vector<std::string>{});
}

TEST(LauncherRun, TrayHotkeysAndHubMessagesByPostedMessages)
{
    LauncherGame game(L"launch-tray");
    game.UseConfigRecorder();
    game.WriteIni({L"enScreenshot=1", L"enMusicVadavuvu=1", L"enQuickSearch=1", L"enLogVadavuvu=1"});
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(gameWindow, nullptr);

    // The hotkeys of the features that are on are the launcher's.
    EXPECT_FALSE(HotKeyFree(VK_SNAPSHOT));
    EXPECT_FALSE(HotKeyFree('M'));
    EXPECT_FALSE(HotKeyFree('F'));

    // The configuration program from the tray, started in the launcher folder.
    PostMessageW(hub, WM_COMMAND, TRAY_CONFIG, 0);
    EXPECT_TRUE(game.ConfigStarted());

    // Hotkeys and commands of features that are not there do nothing; the hub answers on.
    for (WPARAM hotKey : {33000, 34100, 34102, 1})
        PostMessageW(hub, WM_HOTKEY, hotKey, 0);
    for (WORD command : {34100, 34101, 34102, 34103, 34104, 34105, 34106, 33005, 34000, 34001, 34004})
        PostMessageW(hub, WM_COMMAND, command, 0);
    DWORD_PTR reply = 1;
    // The log extractor is on: its two views, and 0 for any other index.
    for (WPARAM view : {0, 1, 2}) {
        ASSERT_TRUE(SendMessageTimeoutW(hub, UWM_GETLOGWINDOW, view, 0, SMTO_ABORTIFHUNG, 60000, &reply));
        EXPECT_EQ(reply != 0, view < 2) << view;
    }
    ASSERT_TRUE(SendMessageTimeoutW(hub, UWM_CLEARLOG, 1, 0, SMTO_ABORTIFHUNG, 60000, &reply));

    // The tray menu opens on a button press of the icon, and only then.
    PostMessageW(hub, UWM_TRAYNOTIFY, kTrayIconId, WM_MOUSEMOVE);
    PostMessageW(hub, UWM_TRAYNOTIFY, kTrayIconId + 1, WM_RBUTTONDOWN);
    ASSERT_TRUE(SendMessageTimeoutW(hub, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 60000, &reply));
    EXPECT_EQ(FindWindowW(L"#32768", nullptr), nullptr);
    PostMessageW(hub, UWM_TRAYNOTIFY, kTrayIconId, WM_RBUTTONDOWN);
    // Shown, not only made: the menu's window is found before it is shown, and the wait below for it
    // to be hidden would then end at once.
    HWND menu = nullptr;
    for (int i = 0; i < 3000 && !((menu = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(menu)); ++i)
        Sleep(20);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(IsWindowVisible(menu));
    PostMessageW(hub, WM_CANCELMODE, 0, 0);
    for (int i = 0; i < 3000 && IsWindowVisible(menu); ++i)
        Sleep(20);
    EXPECT_FALSE(IsWindowVisible(menu));

    // The about box, and a second about command brings the open box forward instead of another.
    const std::wstring aboutCaption = qvt_test::TestLanguage() == "ja" ? L"Ostrin Vadavuvuのバージョン情報"
                                                                       : L"About Ostrin Dazurivo";
    PostMessageW(hub, WM_COMMAND, TRAY_ABOUT, 0);
    HWND about = nullptr;
    for (int i = 0; i < 3000 && !(about = FindWindowW(L"#32770", aboutCaption.c_str())); ++i)
        Sleep(20);
    ASSERT_NE(about, nullptr);
    PostMessageW(hub, WM_COMMAND, kStandardAboutCommand, 0);
    ASSERT_TRUE(SendMessageTimeoutW(hub, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 60000, &reply));
    int aboutBoxes = 0;
    for (HWND w = FindWindowW(L"#32770", aboutCaption.c_str()); w; w = FindWindowExW(nullptr, w, L"#32770", aboutCaption.c_str()))
        ++aboutBoxes;
    EXPECT_EQ(aboutBoxes, 1);
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitWindowGone(about));

    EXPECT_TRUE(game.Running());
    ASSERT_TRUE(LetTheLauncherSeeTheGame(hub));
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_EQ(game.Boxes(), std::vector<std::string>{});
}
