// The game made ahead, while the launcher builds its windows: it runs only when taken for the
// program being launched, and never outlives a launcher that ends before letting it run.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "common/text_convert.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"

using namespace launcher_test;

namespace {

// Starts the maker from the game's tool folder; its process, or null.
HANDLE StartMaker(const LauncherGame& game, const wchar_t* mode)
{
    const std::wstring maker = game.ToolFolder() + L"\\held_game_maker.exe";
    if (!CopyFileW((LauncherTestDir() + L"\\held_game_maker.exe").c_str(), maker.c_str(), FALSE))
        return nullptr;
    std::wstring commandLine = L"\"" + maker + L"\" " + mode;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(maker.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        game.GameFolder().c_str(), &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The maker's exit code, or -1.
int MakerEnds(HANDLE maker)
{
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(maker, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(maker, &code);
    else
        TerminateProcess(maker, 1);
    CloseHandle(maker);
    return static_cast<int>(code);
}

bool StillRuns(DWORD processId)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process)
        return false;
    bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

} // namespace

TEST(HeldGame, RunsOnlyWhenTakenAndNeverOutlivesAnEarlyEnd)
{
    struct Case {
        const wchar_t* mode;
        bool runs;
    } cases[] = {{L"take", true}, {L"leave", false}, {L"other", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.mode));
        LauncherGame game(L"held-game");
        game.WriteIni({});
        game.WriteScenario("startup\nwindow Ostrin held test\npump 20000\n");
        HANDLE maker = StartMaker(game, c.mode);
        ASSERT_NE(maker, nullptr);
        std::vector<std::string> made;
        WaitFor(60000, [&] {
            made = qvt_test::ReadLines(game.ToolFolder() + L"\\held-game.txt");
            return !made.empty() || WaitForSingleObject(maker, 0) == WAIT_OBJECT_0;
        });
        if (made.empty()) {
            MakerEnds(maker);
            FAIL() << "the maker wrote no process id";
        }
        const DWORD processId = std::stoul(made[0]);
        ASSERT_NE(processId, 0u) << "no game was made";

        if (c.runs) {
            // Made and loading, but the game's own code waits until it is taken, as the launcher takes it
            // once its windows exist.
            Sleep(1500);
            EXPECT_TRUE(game.GameResult().empty()) << "the game's code ran before it was taken";
            EXPECT_TRUE(StillRuns(processId)) << "the made game ended before it was taken";
            qvt_test::WriteFileBytes(game.ToolFolder() + L"\\take-now.txt", "");
        }
        ASSERT_EQ(MakerEnds(maker), 0);

        if (c.runs) {
            // A loaded machine under the emulator can take long to show the game's window; a game ended
            // with its maker is told apart from a slow one.
            HWND window = game.WaitGameWindow(180000);
            ASSERT_NE(window, nullptr) << (StillRuns(processId) ? "the game runs but showed no window"
                                                                 : "the game ended without a window");
            std::vector<std::string> result = game.GameResult();
            EXPECT_NE(std::find(result.begin(), result.end(), "startup library 1 heapalloc-detoured 1"), result.end())
                << "the library was not attached before the game's code";
            EXPECT_TRUE(StillRuns(processId)) << "the game ended with the program that made it";
            PostMessageW(window, WM_CLOSE, 0, 0);
            EXPECT_TRUE(ProcessEnds(processId, 15000));
        } else {
            EXPECT_TRUE(ProcessEnds(processId, 15000)) << "a held game was left behind";
            EXPECT_TRUE(game.GameResult().empty()) << "the game ran without being taken";
        }
    }
}
