// The in-game library's notice that it has found the game window, on the real launcher with the
// library in the test game: with the restore setting on, the launcher moves the game window to
// the saved place; off, it leaves it. The game's thread waits in that notice and must go on.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "tests/launcher/launcher_fixture.h"

using namespace launcher_test;

namespace {

RECT Outer(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// The game opens, moves to (100, 50) and draws its first text: the library finds the window and
// sends its first notice, maybe before the launcher's watch timer has found the window. Once the
// test has let the launcher see the game ("seen.txt"), the title-screen text gives the library
// the game's font, and the text after it sends the second notice. "gamewindow" shows the game's
// thread came back from it.
const char kScenario[] = "window Ostrin placement notice\n"
                         "move 100 50\n"
                         "font -12 Arial\n"
                         "text 10 10 first\n"
                         "waitfile seen.txt 60000\n"
                         "text 10 30 Ostrin version 1.22\n"
                         "text 10 50 after the font\n"
                         "gamewindow\n"
                         "pump 60000\n";

// A layout whose "Ostrin" row puts the game at (230, 140), with a size other than the window's.
const char kLayout[] = "#format,zcsv\r\n"
                       "#option,LogEx_Docked:0,LogEx_TabPage:0\r\n"
                       "#column,WindowID,rcNormalPosition.left,rcNormalPosition.top,rcNormalPosition.right,"
                       "rcNormalPosition.bottom,showCmd\r\n"
                       "Ostrin,230,140,330,190,1\r\n";

} // namespace

TEST(WindowPlacementRun, TheLibrarysNoticeMovesTheGameWindowOnlyWithRestoreOn)
{
    const struct {
        bool restoreOn;
        POINT expected;
    } cases[] = {{true, {230, 140}}, {false, {100, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restoreOn ? "enRestoreWindowPlacement=1" : "enRestoreWindowPlacement=0");
        LauncherGame game(c.restoreOn ? L"placement-notice-on" : L"placement-notice-off");
        game.WriteIni({L"iLanguage=-1", c.restoreOn ? L"enRestoreWindowPlacement=1" : L"enRestoreWindowPlacement=0"});
        game.WriteScenario(kScenario);
        ASSERT_TRUE(qvt_test::WriteFileBytes(game.ToolFolder() + L"\\WindowPlacement.zcsv", kLayout));
        ASSERT_TRUE(game.Start());
        HWND hub = WaitHubWindow();
        HWND gameWindow = game.WaitGameWindow();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(gameWindow, nullptr);
        // The first notice has come back once the game waits for "seen.txt".
        ASSERT_TRUE(WaitFor(30000, [&] { return HasLine(game.GameResult(), "text "); }));
        const RECT opened = Outer(gameWindow);
        ASSERT_TRUE(LetTheLauncherSeeTheGame(hub));
        // Whatever the first notice did, the game stands where it opened again; only the second
        // notice, after the launcher has found the window, can move it now.
        SetWindowPos(gameWindow, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(WaitFor(10000, [&] { return Outer(gameWindow).left == 100 && Outer(gameWindow).top == 50; }))
            << Describe(Outer(gameWindow));
        ASSERT_TRUE(qvt_test::WriteFileBytes(game.GameFolder() + L"\\seen.txt", "1"));

        // The game's thread went on past the second notice.
        ASSERT_TRUE(WaitFor(30000, [&] { return HasLine(game.GameResult(), "gamewindow "); }))
            << "the game's thread did not come back from the notice";
        EXPECT_TRUE(HasLine(game.GameResult(), "waitfile 1"));
        // A move the launcher asked for reaches the game's thread as a message; one more message
        // sent to the window now is handled after it.
        DWORD_PTR reply = 0;
        ASSERT_TRUE(SendMessageTimeoutW(gameWindow, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &reply));
        const RECT now = Outer(gameWindow);
        EXPECT_EQ(now.left, c.expected.x) << Describe(now);
        EXPECT_EQ(now.top, c.expected.y) << Describe(now);
        EXPECT_EQ(now.right - now.left, opened.right - opened.left) << "size kept";
        EXPECT_EQ(now.bottom - now.top, opened.bottom - opened.top) << "size kept";

        // The game still draws and ends normally; so does the launcher after it.
        PostMessageW(gameWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitExit(), 1);
        EXPECT_TRUE(HasLine(game.GameResult(), "end 1"));
        EXPECT_TRUE(game.Boxes().empty());
    }
}
