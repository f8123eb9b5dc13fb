// How much the launcher adds to the start of the game: the time from starting QvtBoot.exe until the
// test game's window is visible (launcher start-up, engine-marker scan, start with the library, the
// library's attach), against a stand-in launcher that only starts the game with the library (the
// fair baseline) and against starting the test game directly, in the same game folder. Every clock
// starts just before the CreateProcessW of the launcher, the stand-in or the game.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/medians.h"
#include "common/settings_store.h"
#include "launcher/engine_marker.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"

using namespace launcher_test;
using bench::Median;
using bench::MedianOfRoundRatios;

namespace {

constexpr int kRounds = 25;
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

// Starts `exe` in the game folder with the clock started right before; the milliseconds until the
// game window is visible, or -1. The started process's handle is given back for the caller to end.
double StartAndWait(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder,
                    HWND& window, HANDLE& process)
{
    std::wstring commandLine = L"\"" + exe + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    LONGLONG started = Now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
        return -1;
    CloseHandle(info.hThread);
    process = info.hProcess;
    LONGLONG seen = WaitVisibleGameWindow(window);
    return seen ? Milliseconds(started, seen) : -1;
}

double ThroughLauncher()
{
    LauncherGame game(L"bench-launcher");
    game.WriteIni({});
    HWND window = nullptr;
    HANDLE process = nullptr;
    double ms = StartAndWait(game.ToolFolder() + L"\\QvtBoot.exe", L"", game.GameFolder(), window, process);
    if (window) {
        // Let the watch timer see the game, so the launcher ends with it instead of giving up.
        Sleep(300);
        CloseGame(window);
    }
    if (process) {
        if (WaitForSingleObject(process, kTimeoutMs) != WAIT_OBJECT_0)
            TerminateProcess(process, 1);
        CloseHandle(process);
    }
    return ms;
}

double ThroughStandIn()
{
    LauncherGame game(L"bench-standin");
    game.WriteIni({});
    HWND window = nullptr;
    HANDLE process = nullptr;
    std::wstring arguments = L" \"" + game.GameExe() + L"\" \"" + game.ToolFolder() + L"\\QvtDLL.dll\"";
    const std::wstring standIn = qvt_test::BuildDir() + L"\\bench\\tools\\launcher_standin.exe";
    double ms = StartAndWait(standIn, arguments, game.GameFolder(), window, process);
    if (process)
        CloseHandle(process);
    if (window)
        CloseGame(window);
    return ms;
}

double Directly()
{
    LauncherGame game(L"bench-direct");
    HWND window = nullptr;
    HANDLE process = nullptr;
    double ms = StartAndWait(game.GameExe(), L"", game.GameFolder(), window, process);
    if (window)
        CloseGame(window);
    if (process) {
        WaitForSingleObject(process, kTimeoutMs);
        CloseHandle(process);
    }
    return ms;
}

void Report(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s min %7.1f ms   median %7.1f ms   max %7.1f ms   (%zu runs)\n", name, times.front(),
                times[times.size() / 2], times.back(), times.size());
}

// What the launcher's start-up steps cost on their own, each timed once in this process as the
// launcher does it once (the first call pays the library loads): where to look for cuts.
void ReportSteps()
{
    LauncherGame game(L"bench-steps");
    game.WriteIni({});
    auto time = [](const char* name, auto step) {
        LONGLONG start = Now();
        step();
        std::printf("  %-44s %8.2f ms\n", name, Milliseconds(start, Now()));
    };
    std::printf("launcher start-up steps, each timed once in this process:\n");
    time("COM and common controls (once game shows)", [] {
        CoInitialize(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
    });
    time("GDI+ start (now at the first screenshot)", [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        Gdiplus::GdiplusShutdown(token);
    });
    time("riched20.dll load (once game shows)", [] { LoadLibraryW(L"riched20.dll"); });
    HWND window = CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    time("tray icon added and removed", [&] {
        NOTIFYICONDATAW icon{};
        icon.cbSize = sizeof(icon);
        icon.hWnd = window;
        icon.uID = 1;
        icon.uFlags = NIF_ICON | NIF_TIP;
        icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        lstrcpynW(icon.szTip, L"bench", ARRAYSIZE(icon.szTip));
        Shell_NotifyIconW(NIM_ADD, &icon);
        Shell_NotifyIconW(NIM_DELETE, &icon);
    });
    DestroyWindow(window);
    time("settings read from Qvt.ini", [&] {
        CSettingsStore store;
        LoadProgramSettings(store, ProgramKind::Launcher, game.ToolFolder() + L"\\Qvt.ini");
    });
    time("engine-marker scan of the game program", [&] { FileHasEngineMarker(game.GameExe()); });
}

} // namespace

int main()
{
    std::vector<double> launcher, standIn, direct;
    // Rounds after one warm-up of each, so all see the same warm Wine.
    ThroughLauncher();
    ThroughStandIn();
    Directly();
    for (int round = 0; round < kRounds; ++round) {
        // Whichever runs first starts after the previous round's direct run; the order swaps every
        // round so that neither always gets that place.
        double a = 0;
        double b = 0;
        if (round % 2 == 0) {
            a = ThroughLauncher();
            b = ThroughStandIn();
        } else {
            b = ThroughStandIn();
            a = ThroughLauncher();
        }
        double c = Directly();
        if (a < 0 || b < 0 || c < 0) {
            std::printf("round %d failed (launcher %.1f, stand-in %.1f, direct %.1f)\n", round, a, b, c);
            return 1;
        }
        launcher.push_back(a);
        standIn.push_back(b);
        direct.push_back(c);
    }
    std::printf("Start to visible game window (Wine, test game; clocks start before each CreateProcessW):\n");
    Report("QvtBoot.exe -> game window", launcher);
    Report("stand-in launcher -> game window", standIn);
    Report("game program started directly", direct);
    std::printf("%-34s %7.3f (median against median; goal <= 1.10)\n", "QvtBoot.exe / stand-in",
                Median(launcher) / Median(standIn));
    std::printf("%-34s %7.3f (median of the rounds' ratios)\n", "QvtBoot.exe / stand-in",
                MedianOfRoundRatios(launcher, standIn));
    std::printf("%-34s %+7.1f ms (median against median)\n", "added by QvtBoot.exe's own work",
                Median(launcher) - Median(standIn));
    std::printf("%-34s %+7.1f ms (median against median)\n", "added by the library's start",
                Median(standIn) - Median(direct));
    ReportSteps();
    return 0;
}
