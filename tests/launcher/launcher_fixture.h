#pragma once
// A temporary game folder with the test game and the shipped programs, and a launcher run in it:
//   <temp>\Ostrin.exe, scenario.txt, plug-ins          the test game
//   <temp>\OstrinVadavuvu\QvtBoot.exe, QvtDLL.dll, QvtConfig.exe, Qvt.ini
// The launcher is started suspended, a watchdog that answers its message boxes is attached, then
// it runs. A fake notification area (a window of the shell's tray class, on its own thread)
// records the launcher's tray-icon calls.
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace launcher_test {

// Polls `test` every 20 ms until it holds, at most timeoutMs.
template <typename Test> bool WaitFor(DWORD timeoutMs, Test test)
{
    const DWORD start = GetTickCount();
    while (!test()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

// Build outputs the tests lay out.
std::wstring HostGameDir();     // build\tests\hostgame
std::wstring LauncherTestDir(); // build\tests\launcher

class FakeTray {
public:
    struct Call {
        DWORD message; // NIM_ADD, NIM_DELETE, ...
        HWND window;
        UINT id;
    };
    FakeTray();
    ~FakeTray();
    std::vector<Call> Calls();

private:
    void Run();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::thread thread_;
    HANDLE ready_ = nullptr;
    DWORD threadId_ = 0;
    std::mutex mutex_;
    std::vector<Call> calls_;
};

class LauncherGame {
public:
    explicit LauncherGame(const std::wstring& name);
    ~LauncherGame();

    const std::wstring& GameFolder() const { return dir_.Path(); }
    std::wstring ToolFolder() const { return dir_ / L"OstrinVadavuvu"; }
    std::wstring GameExe() const { return dir_ / L"Ostrin.exe"; }

    // "Qvt.ini" with wstrOstrin = the test game and the given extra lines ("enMusicVadavuvu=1"); in
    // the ANSI code page, or in UTF-16 with its byte-order mark (which the profile calls also read).
    void WriteIni(const std::vector<std::wstring>& lines, const std::wstring& gameExe = L"-", bool utf16 = false);
    void RemoveIni();
    void WriteScenario(const std::string& text);
    // QvtConfig.exe becomes a program that records its start in "config-started.txt".
    void UseConfigRecorder();
    bool ConfigStarted() const;

    // Starts the launcher with a watchdog giving `answer` ("ok", "yes", "no") to its boxes, from
    // `startFolder` (default: the game folder, as a user's shortcut might). The watchdog also
    // answers the boxes of the game the launcher starts; each of those fails the test with its text.
    bool Start(const wchar_t* answer = L"ok", const std::wstring& startFolder = L"");
    // Waits for the launcher's end: its exit code, or -1 (then it is terminated).
    int WaitExit(DWORD timeoutMs = 120000);
    bool Running() const;
    DWORD ProcessId() const { return process_.dwProcessId; }
    // QueryPerformanceCounter at the moment the launcher was let run.
    LONGLONG StartedAt() const { return startedAt_; }

    // The message boxes of the launcher the watchdog answered, as "caption\ttext".
    std::vector<std::string> Boxes() const;
    // The same for the boxes of the game the launcher started.
    std::vector<std::string> GameBoxes() const;
    // Closes the game once the launcher has seen its window (see LetTheLauncherSeeTheGame); false
    // when the hub or the game window did not come.
    bool CloseGameOnceSeen() const;
    // Waits until the watchdog answered `count` boxes.
    bool WaitBoxes(size_t count, DWORD timeoutMs = 60000) const;
    // The test game's result lines.
    std::vector<std::string> GameResult() const;
    // The visible window of this folder's test game (a game of an earlier test does not count),
    // waiting up to timeoutMs; null when none came.
    HWND WaitGameWindow(DWORD timeoutMs = 60000) const;

private:
    qvt_test::TempDir dir_;
    PROCESS_INFORMATION process_{};
    PROCESS_INFORMATION watchdog_{};
    LONGLONG startedAt_ = 0;
};

// The launcher's hub, waiting up to timeoutMs. It exists from the start of the launcher's start-up;
// wait for the game window to know that the start-up is done.
HWND WaitHubWindow(DWORD timeoutMs = 60000);
// The launcher's watch timer must have seen the game window before the game goes, or it reports
// that the game never came. Nothing outside shows when one of its ticks has run, so this sends the
// hub one watch tick itself (the frame has only that timer) and returns when it has run; call it
// once the game window is visible. False when the hub did not answer.
bool LetTheLauncherSeeTheGame(HWND hub, DWORD timeoutMs = 60000);
// Waits until `window` is gone.
bool WaitWindowGone(HWND window, DWORD timeoutMs = 60000);
bool ProcessEnds(DWORD processId, DWORD timeoutMs);

} // namespace launcher_test
