// How much the launcher adds to the start of the game: the time from starting QvtBoot.exe until the
// test game's window is visible (launcher start-up, engine-marker scan, start with the library, the
// library's attach), against starting the test game directly, in the same game folder.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/launcher/launcher_fixture.h"

using namespace launcher_test;

namespace {

constexpr int kRounds = 7;
constexpr DWORD kTimeoutMs = 20000;

LONGLONG Now()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Milliseconds(LONGLONG from, LONGLONG to)
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Polls for the visible game window; the time it was first seen, or 0.
LONGLONG WaitVisibleGameWindow(HWND& window)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kTimeoutMs) {
        window = FindWindowW(L"hspwnd0", nullptr);
        if (window && IsWindowVisible(window))
            return Now();
        Sleep(1);
    }
    window = nullptr;
    return 0;
}

void CloseGame(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ProcessEnds(processId, kTimeoutMs);
}

double ThroughLauncher()
{
    LauncherGame game(L"bench-launcher");
    game.WriteIni({});
    if (!game.Start())
        return -1;
    HWND window = nullptr;
    LONGLONG seen = WaitVisibleGameWindow(window);
    if (!seen)
        return -1;
    double ms = Milliseconds(game.StartedAt(), seen);
    // Let the watch timer see the game, so the launcher ends with it instead of giving up.
    Sleep(300);
    CloseGame(window);
    game.WaitExit(kTimeoutMs);
    return ms;
}

double Directly()
{
    LauncherGame game(L"bench-direct");
    std::wstring exe = game.GameExe();
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    LONGLONG started = Now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        game.GameFolder().c_str(), &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    HWND window = nullptr;
    LONGLONG seen = WaitVisibleGameWindow(window);
    double ms = seen ? Milliseconds(started, seen) : -1;
    if (window)
        CloseGame(window);
    WaitForSingleObject(process.hProcess, kTimeoutMs);
    CloseHandle(process.hProcess);
    return ms;
}

void Report(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s min %7.1f ms   median %7.1f ms   max %7.1f ms   (%zu runs)\n", name, times.front(),
                times[times.size() / 2], times.back(), times.size());
}

} // namespace

int main()
{
    std::vector<double> launcher;
    std::vector<double> direct;
    // Alternating rounds, after one warm-up of each, so both see the same warm Wine.
    ThroughLauncher();
    Directly();
    for (int round = 0; round < kRounds; ++round) {
        double a = ThroughLauncher();
        double b = Directly();
        if (a < 0 || b < 0) {
            std::printf("round %d failed (launcher %.1f, direct %.1f)\n", round, a, b);
            return 1;
        }
        launcher.push_back(a);
        direct.push_back(b);
    }
    std::printf("Start to visible game window (Wine, test game with 18 detours attached via the launcher):\n");
    Report("QvtBoot.exe -> game window", launcher);
    Report("game program started directly", direct);
    std::vector<double> sortedLauncher = launcher, sortedDirect = direct;
    std::sort(sortedLauncher.begin(), sortedLauncher.end());
    std::sort(sortedDirect.begin(), sortedDirect.end());
    std::printf("%-34s %+7.1f ms (median against median)\n", "added by the launcher",
                sortedLauncher[kRounds / 2] - sortedDirect[kRounds / 2]);
    return 0;
}
