// Answers the message boxes of one process (or of every process on its desktop when the process id
// is 0) and records their texts, so a test run never waits on a box nobody can click:
//   watchdog.exe <log file> <process id> [--answer ok|cancel|yes|no] [--ready-event name] [--children]
// With --children the boxes of the processes it started (the game a launcher starts) are answered
// too, always with their cancel path, and logged apart.
// Log lines: "box <caption>\t<text>" (UTF-8; line breaks in the text as "\n"), "childbox <caption>\t<text>",
// "end". It ends when the watched process ends, or on WM_QUIT / termination.
#include <windows.h>
#include <tlhelp32.h>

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
    bool children = false;
    std::set<DWORD> childIds; // kept once seen, so a child is still known after its parent's end
};

void NoteChildren(Watch& watch)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == watch.processId && entry.th32ProcessID != watch.processId)
            watch.childIds.insert(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
}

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
    bool child = watch.childIds.count(processId) != 0;
    if (watch.processId != 0 && processId != watch.processId && !child)
        return TRUE;
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    HWND textControl = GetDlgItem(window, kMessageBoxTextId);
    if (wcscmp(className, L"#32770") != 0 || !textControl || !IsWindowVisible(window) || watch.answered.count(window))
        return TRUE;
    watch.answered.insert(window);
    watch.log->Line("%s %s\t%s", child ? "childbox" : "box", OneLine(WindowText(window)).c_str(),
                    OneLine(WindowText(textControl)).c_str());
    // The button of the answer when the box has it, else the box's own cancel path.
    int answer = !child && GetDlgItem(window, watch.answer) ? watch.answer : IDCANCEL;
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
    for (int i = 3; i < argc; ++i)
        watch.children = watch.children || wcscmp(argv[i], L"--children") == 0;
    SignalReady(Argument(argc, argv, L"--ready-event"));
    for (;;) {
        if (watch.children && watch.processId)
            NoteChildren(watch);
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
