// Answers the message boxes of one process (or of every process on its desktop when the process id
// is 0) and records their texts, so a test run never waits on a box nobody can click:
//   watchdog.exe <log file> <process id> [--answer ok|cancel|yes|no] [--ready-event name]
// Log lines: "box <caption>\t<text>" (UTF-8; line breaks in the text as "\n"), "end".
// It ends when the watched process ends, or on WM_QUIT / termination.
#include <windows.h>

#include <cwchar>
#include <set>
#include <string>

#include "tests/hostgame/probe_log.h"

namespace {

constexpr int kMessageBoxTextId = 0xFFFF; // the static that holds a message box's text
constexpr DWORD kPollMs = 25;

struct Watch {
    DWORD processId;
    int answer;
    LineLog* log;
    std::set<HWND> answered;
};

std::wstring WindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::string OneLine(const std::wstring& text)
{
    std::wstring flat;
    for (wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n')
            flat += L"\\n";
        else
            flat += c;
    }
    return ToUtf8(flat);
}

BOOL CALLBACK VisitWindow(HWND window, LPARAM context)
{
    Watch& watch = *reinterpret_cast<Watch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (watch.processId != 0 && processId != watch.processId)
        return TRUE;
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    HWND textControl = GetDlgItem(window, kMessageBoxTextId);
    if (wcscmp(className, L"#32770") != 0 || !textControl || !IsWindowVisible(window) || watch.answered.count(window))
        return TRUE;
    watch.answered.insert(window);
    watch.log->Line("box %s\t%s", OneLine(WindowText(window)).c_str(), OneLine(WindowText(textControl)).c_str());
    // The button of the answer when the box has it, else the box's own cancel path.
    int answer = GetDlgItem(window, watch.answer) ? watch.answer : IDCANCEL;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, answer)));
    return TRUE;
}

std::wstring Argument(int argc, wchar_t** argv, const wchar_t* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (wcscmp(argv[i], name) == 0)
            return argv[i + 1];
    return {};
}

int AnswerId(const std::wstring& name)
{
    if (name == L"cancel")
        return IDCANCEL;
    if (name == L"yes")
        return IDYES;
    if (name == L"no")
        return IDNO;
    return IDOK;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    LineLog log(argv[1]);
    Watch watch{static_cast<DWORD>(wcstoul(argv[2], nullptr, 0)), AnswerId(Argument(argc, argv, L"--answer")), &log, {}};
    HANDLE process = watch.processId ? OpenProcess(SYNCHRONIZE, FALSE, watch.processId) : nullptr;
    if (watch.processId && !process) {
        log.Line("end");
        return 1;
    }
    SignalReady(Argument(argc, argv, L"--ready-event"));
    for (;;) {
        EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&watch));
        if (process) {
            if (WaitForSingleObject(process, kPollMs) == WAIT_OBJECT_0)
                break;
        } else {
            Sleep(kPollMs);
        }
    }
    log.Line("end");
    if (process)
        CloseHandle(process);
    return 0;
}
