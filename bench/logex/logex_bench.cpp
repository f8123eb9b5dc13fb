// How long the launcher holds the game for one message-log line: the library sends each line
// with SendMessageW, so the game's thread waits until the log window has filed it. 100 rules, most
// of them missing, so the whole table is walked; then a burst of 10,000 lines.
#include <windows.h>
#include <richedit.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/folders.h"
#include "common/records.h"
#include "launcher/log_rules.h"
#include "launcher/log_window.h"

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// 100 rules: 70 plain keywords, 30 regular expressions (10 of them whole-line), the last one
// catching the lines that end in "!" so a few lines reach the extracted log.
std::string RuleTable()
{
    std::string table = "#format,zcsv\r\n#column,keyword,regex,exact,color\r\n";
    for (int i = 0; i < 70; ++i)
        table += "keyword" + std::to_string(i) + ",,,#ff8000\r\n";
    for (int i = 0; i < 20; ++i)
        table += "^You (hit|miss) the monster" + std::to_string(i) + "\\b,ON,,#ff0000\r\n";
    for (int i = 0; i < 9; ++i)
        table += "The .+ of level " + std::to_string(i) + " opens\\.,ON,ON,#00ff00\r\n";
    table += "!$,ON,,#0080ff\r\n";
    return table;
}

// The sender runs on its own thread, as the game's thread does: its SendMessageW waits until the
// window's thread, pumping its loop, has filed the line.
struct Burst {
    HWND window = nullptr;
    int count = 0;
    DWORD gapMs = 0; // pause between two lines (0: a burst)
    double held = 0; // time spent inside SendMessageW
    int delivered = 0;
    HANDLE done = nullptr;
};

DWORD WINAPI SendBurst(void* param)
{
    auto* burst = static_cast<Burst*>(param);
    for (int i = 0; i < burst->count; ++i) {
        std::string line = "You hit the goblin for " + std::to_string(i) + " points of damage" + (i % 50 ? "." : "!");
        COPYDATASTRUCT data = MakeLogLineCopyData(line.c_str());
        double before = Now();
        burst->delivered +=
            static_cast<int>(SendMessageW(burst->window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
        burst->held += Now() - before;
        if (burst->gapMs)
            Sleep(burst->gapMs);
    }
    SetEvent(burst->done);
    return 0;
}

// Runs the window's loop until the sender is done and everything it left behind is drawn.
Burst Run(HWND window, int count, DWORD gapMs, double& wall)
{
    Burst burst;
    burst.window = window;
    burst.count = count;
    burst.gapMs = gapMs;
    burst.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    double start = Now();
    HANDLE thread = CreateThread(nullptr, 0, SendBurst, &burst, 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &burst.done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        Pump();
    Pump();
    wall = Now() - start;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(burst.done);
    return burst;
}

int LineCount(HWND view) { return static_cast<int>(SendMessageW(view, EM_GETLINECOUNT, 0, 0)) - 1; }

} // namespace

int main()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"logex_bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    SetCurrentDirectoryW(folder.c_str());
    Folders.toolFolder = folder;
    std::string table = RuleTable();
    HANDLE file = CreateFileW(L"LogEx.zcsv", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, table.data(), static_cast<DWORD>(table.size()), &written, nullptr);
    CloseHandle(file);

    CLogVadavuvuDlg dlg;
    if (!dlg.CreateLogWindows(true)) {
        std::printf("the log window could not be created\n");
        return 1;
    }
    Pump();
    std::printf("rules: %zu\n", dlg.Rules().Rules().size());

    // The rule walk alone, as the window does it (patterns compiled once per load), and as it
    // would be with every pattern compiled for every line.
    std::wstring line = L"You hit the goblin for 12 points of damage.";
    const int walks = 2000;
    double start = Now();
    int found = 0;
    for (int i = 0; i < walks; ++i)
        found += dlg.Rules().FindMatch(line) >= 0;
    double cached = (Now() - start) / walks;
    start = Now();
    const int slowWalks = 50;
    for (int i = 0; i < slowWalks; ++i) {
        for (const LogKeywordRule& rule : dlg.Rules().Rules()) {
            if (TestLogRule(rule, line))
                break;
        }
    }
    double compiled = (Now() - start) / slowWalks;
    std::printf("rule walk, 100 rules, no match:        %8.1f us per line (patterns compiled at load)\n",
                cached * 1e6);
    std::printf("rule walk, 100 rules, no match:        %8.1f us per line (patterns compiled per line)\n",
                compiled * 1e6);

    // One line through the window: record check, conversion, full log, rule walk, extracted log.
    auto clear = [&] {
        SendMessageW(dlg.View(0), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        SendMessageW(dlg.View(1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        Pump();
    };
    double wall = 0;
    Run(dlg.Hwnd(), 100, 0, wall);
    clear();
    Burst sparse = Run(dlg.Hwnd(), 300, 10, wall);
    std::printf("one line, sentences 10 ms apart:       %8.1f us held in SendMessageW (the game's thread waits)\n",
                sparse.held / sparse.count * 1e6);
    clear();
    Burst burst = Run(dlg.Hwnd(), 10000, 0, wall);
    std::printf("burst of 10,000 lines:                 %8.0f lines per second (%.2f s until drawn; %.1f us held per line)\n",
                burst.count / wall, wall, burst.held / burst.count * 1e6);
    std::printf("lines filed: %d; full log holds %d lines, extracted log %d\n", burst.delivered,
                LineCount(dlg.View(0)), LineCount(dlg.View(1)));

    dlg.DestroyLogWindows();
    DeleteFileW(L"LogEx.zcsv");
    return found == walks ? 2 : 0;
}
