// How long the launcher holds the game for one message-log line. The library sends each line with
// SendMessageW from the game's process, so the game's thread waits until the log window answers.
// This program plays both sides: it creates the log window (100 rules, most of them missing, so
// the whole table is walked) and, as the baseline, a window that answers WM_COPYDATA at once; then
// it starts itself again as the sender, a second process as the game is, once per measurement.
// Printed: microseconds held per line for sparse lines and for a burst of 10,000, against the
// baseline of the same run, and the ratio (goal <= 1.5); then the median, 99th percentile and
// longest wait of one line, which tell a line held now and then from every line held a little.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/logex/rule_table.h"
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
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// ---- the sender (the second process) ----

// Arguments: window (decimal), line count, pause in ms between lines, 1 for empty records, result file.
int RunSender(int argc, wchar_t** argv)
{
    if (argc < 7)
        return 2;
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[2], nullptr, 10)));
    int count = _wtoi(argv[3]);
    DWORD gapMs = static_cast<DWORD>(_wtoi(argv[4]));
    bool empty = _wtoi(argv[5]) != 0;
    double held = 0;
    int delivered = 0;
    std::vector<double> each;
    each.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string line = BenchLine(i);
        COPYDATASTRUCT data = MakeLogLineCopyData(line.c_str());
        if (empty) {
            data.cbData = 0;
            data.lpData = nullptr;
        }
        double before = Now();
        delivered += static_cast<int>(SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
        each.push_back(Now() - before);
        held += each.back();
        if (gapMs)
            Sleep(gapMs);
    }
    FILE* out = _wfopen(argv[6], L"w");
    if (!out)
        return 3;
    std::sort(each.begin(), each.end());
    auto at = [&](double share) { return each.empty() ? 0.0 : each[static_cast<size_t>(share * (each.size() - 1))]; };
    std::fprintf(out, "%.9f %d %.9f %.9f %.9f\n", held, delivered, at(0.5), at(0.99), at(1.0));
    std::fclose(out);
    return 0;
}

// ---- the receiving side ----

LRESULT CALLBACK BaselineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA)
        return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateBaselineWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = BaselineProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QvtBenchBaseline";
    RegisterClassW(&wc);
    return CreateWindowW(wc.lpszClassName, L"baseline", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

struct SendResult {
    bool ok = false;
    double heldPerLine = 0; // seconds
    int delivered = 0;
    double wall = 0; // seconds from the sender's start to its end
    double median = 0, p99 = 0, longest = 0; // seconds held, over the lines
};

// Starts the sender against `window` and runs this thread's loop until it has ended.
SendResult RunSenderProcess(HWND window, int count, DWORD gapMs, bool empty)
{
    SendResult result;
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring resultFile = std::wstring(temp) + L"logex_bench_sender.txt";
    DeleteFileW(resultFile.c_str());
    std::wstring commandLine = L"\"" + std::wstring(exe) + L"\" send " +
                               std::to_wstring(reinterpret_cast<uintptr_t>(window)) + L" " + std::to_wstring(count) +
                               L" " + std::to_wstring(gapMs) + L" " + (empty ? L"1" : L"0") + L" \"" + resultFile +
                               L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    double start = Now();
    if (!CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return result;
    CloseHandle(process.hThread);
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        Pump();
    result.wall = Now() - start;
    CloseHandle(process.hProcess);
    Pump();
    FILE* in = _wfopen(resultFile.c_str(), L"r");
    if (!in)
        return result;
    double held = 0;
    if (std::fscanf(in, "%lf %d %lf %lf %lf", &held, &result.delivered, &result.median, &result.p99,
                    &result.longest) == 5 &&
        count > 0) {
        result.heldPerLine = held / count;
        result.ok = true;
    }
    std::fclose(in);
    DeleteFileW(resultFile.c_str());
    return result;
}

int LineCount(HWND view) { return static_cast<int>(SendMessageW(view, EM_GETLINECOUNT, 0, 0)) - 1; }

// Runs the loop until the view holds `lines` lines or 120 s have passed; the seconds it took.
double WaitFiled(HWND view, int lines)
{
    double start = Now();
    while (LineCount(view) < lines && Now() - start < 120) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    return Now() - start;
}

void ClearViews(CLogVadavuvuDlg& dlg)
{
    SendMessageW(dlg.View(0), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    SendMessageW(dlg.View(1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Pump();
}

} // namespace

// A hostile rule ahead of the table: what one line costs the walk when the engine gives up on it.
// The first walk of a text pays the engine's whole step budget; the rule set remembers the texts it
// gave up on, so the same line again costs a lookup.
void HostileRuleCost()
{
    const wchar_t* patterns[] = {L"(a|a)*\\1b", L"(.*)*\\1x", L"(.|.)*\\1#"};
    const size_t lengths[] = {28, kLogLineMaxChars};
    std::printf("hostile rule, no match (engine gives up), ms per line: first walk of a text / same text again\n");
    for (const wchar_t* pattern : patterns) {
        for (size_t length : lengths) {
            LogKeywordRule rule;
            rule.keyword = pattern;
            rule.regex = 1;
            CLogRuleSet set;
            set.Assign({rule});
            const int kTexts = 5;
            double first = 0;
            double again = 0;
            for (int i = 0; i < kTexts; ++i) {
                std::wstring line(length, L'a');
                line[0] = static_cast<wchar_t>(L'a' + i % 2); // distinct texts, each given up on
                line += std::to_wstring(i);
                double start = Now();
                int found = set.FindMatch(line);
                first += Now() - start;
                start = Now();
                found += set.FindMatch(line);
                again += Now() - start;
                if (found != -2)
                    std::printf("  unexpected match\n");
            }
            std::printf("  %-14ls %4zu characters:  %8.2f / %8.3f\n", pattern, length, first / kTexts * 1e3,
                        again / kTexts * 1e3);
        }
    }
}

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wcscmp(argv[1], L"send") == 0)
        return RunSender(argc, argv);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"logex_bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    SetCurrentDirectoryW(folder.c_str());
    Folders.toolFolder = folder;
    std::string table = BenchRuleTable();
    HANDLE file = CreateFileW(L"LogEx.zcsv", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, table.data(), static_cast<DWORD>(table.size()), &written, nullptr);
    CloseHandle(file);

    CLogVadavuvuDlg dlg;
    HWND baseline = CreateBaselineWindow();
    if (!dlg.CreateLogWindows(true) || !baseline) {
        std::printf("the windows could not be created\n");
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
    std::printf("rule walk, 100 rules, no match:   %8.1f us per line (patterns compiled at load; goal <= 77.6, "
                "20 x less than 1,552)\n", cached * 1e6);
    std::printf("rule walk, 100 rules, no match:   %8.1f us per line (patterns compiled per line)\n", compiled * 1e6);

    HostileRuleCost();

    const int kSparse = 300;
    const int kBurst = 10000;
    // Warm-up of both paths.
    RunSenderProcess(baseline, 100, 0, true);
    RunSenderProcess(dlg.Hwnd(), 100, 0, false);
    WaitFiled(dlg.View(0), 100);
    ClearViews(dlg);

    SendResult baseSparse = RunSenderProcess(baseline, kSparse, 10, true);
    SendResult logSparse = RunSenderProcess(dlg.Hwnd(), kSparse, 10, false);
    WaitFiled(dlg.View(0), kSparse);
    ClearViews(dlg);
    SendResult baseBurst = RunSenderProcess(baseline, kBurst, 0, true);
    SendResult logBurst = RunSenderProcess(dlg.Hwnd(), kBurst, 0, false);
    double filing = WaitFiled(dlg.View(0), kBurst);
    if (!baseSparse.ok || !logSparse.ok || !baseBurst.ok || !logBurst.ok) {
        std::printf("a sender process failed\n");
        return 1;
    }

    std::printf("held in SendMessageW per line, sender in a second process (us):\n");
    std::printf("                                  baseline   log window   ratio (goal <= 1.5)\n");
    std::printf("  lines 10 ms apart (%5d)      %8.1f     %8.1f      %6.2f\n", kSparse, baseSparse.heldPerLine * 1e6,
                logSparse.heldPerLine * 1e6, logSparse.heldPerLine / baseSparse.heldPerLine);
    std::printf("  burst (%5d)                  %8.1f     %8.1f      %6.2f\n", kBurst, baseBurst.heldPerLine * 1e6,
                logBurst.heldPerLine * 1e6, logBurst.heldPerLine / baseBurst.heldPerLine);
    std::printf("held per line, median / 99th percentile / longest (us):\n");
    const struct {
        const char* name;
        const SendResult& result;
    } spreads[] = {{"baseline, 10 ms apart", baseSparse}, {"log window, 10 ms apart", logSparse},
                   {"baseline, burst", baseBurst},        {"log window, burst", logBurst}};
    for (const auto& spread : spreads)
        std::printf("  %-26s %8.1f / %8.1f / %8.1f\n", spread.name, spread.result.median * 1e6, spread.result.p99 * 1e6,
                    spread.result.longest * 1e6);
    std::printf("burst: sender done after %.2f s, every line filed %.2f s later (%.0f lines per second overall)\n",
                logBurst.wall, filing, kBurst / (logBurst.wall + filing));
    std::printf("  filed after the sender / the sender's own time: %.2f (goal <= 1.00)\n",
                logBurst.wall > 0 ? filing / logBurst.wall : 0.0);
    std::printf("lines answered 1: %d of %d; full log holds %d lines, extracted log %d\n", logBurst.delivered, kBurst,
                LineCount(dlg.View(0)), LineCount(dlg.View(1)));

    dlg.DestroyLogWindows();
    DestroyWindow(baseline);
    DeleteFileW(L"LogEx.zcsv");
    return found == walks ? 2 : 0;
}
