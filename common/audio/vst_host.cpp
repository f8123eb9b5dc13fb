/*
 * Starts the outside VST host program and talks to its window. StartVstHost derives the program
 * path and command line from the bitness, launches the process hidden and waits until a window of
 * that process appears. Commands then travel as WM_COPYDATA messages, with the command in dwData
 * and a text as the data. Senders without a window handle look the host up by window class for
 * each command.
 */
#include "common/audio/vst_host.h"

#include <algorithm>

#include "common/audio/audio_folder.h"
#include "common/format.h"

VstCommandText MakeVstCommandText(const std::wstring& text)
{
    VstCommandText record{};
    // One place is kept for the terminator, so longer text is cut. The byte count includes it:
    // "abc" gives (3 + 1) * 2 = 8 bytes.
    size_t length = std::min(text.size(), kVstTextChars - 1);
    std::copy_n(text.data(), length, record.text);
    record.bytes = static_cast<DWORD>((length + 1) * sizeof(wchar_t));
    return record;
}

std::wstring VstHostFolder(const std::wstring& programFolder, int bits)
{
    return FormatW(MAX_PATH * 2, L"%ls\\vst%d", programFolder.c_str(), bits);
}

std::wstring VstHostProgram(const std::wstring& hostFolder, int bits)
{
    return FormatW(MAX_PATH * 2, L"%ls\\QvtVstHost%d.exe", hostFolder.c_str(), bits);
}

// The program path is quoted because it may contain spaces. Window handles fit in 32 bits even on
// 64-bit Windows, so unsigned long loses nothing and hosts of both bitnesses can read them.
std::wstring VstHostCommandLine(const std::wstring& hostFolder, int bits, DWORD processId, HWND hwndpf, HWND hwndee)
{
    return FormatW(MAX_PATH * 3, L"\"%ls\" v=%d pid=%d hwndpf=%lu hwndee=%lu",
                   VstHostProgram(hostFolder, bits).c_str(), kVstProtocolVersion, static_cast<int>(processId),
                   static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwndpf)),
                   static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwndee)));
}

namespace {
const wchar_t* const kHostClasses[] = {L"QvtVstHost32", L"QvtVstHost64"};
}

HWND FindVstHostWindow()
{
    for (const wchar_t* className : kHostClasses) {
        if (HWND window = FindWindowW(className, nullptr))
            return window;
    }
    return nullptr;
}

HWND FindVstHostWindowOfProcess(DWORD processId)
{
    for (const wchar_t* className : kHostClasses) {
        HWND window = nullptr;
        // Passing the last window found continues the search behind it, so hosts that belong to
        // other processes are stepped over.
        while ((window = FindWindowExW(nullptr, window, className, nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == processId)
                return window;
        }
    }
    return nullptr;
}

LRESULT SendVstCommandTo(HWND host, VstCommand command, const std::wstring& text)
{
    if (!host)
        return 0;
    VstCommandText record = MakeVstCommandText(text);
    COPYDATASTRUCT data{};
    data.dwData = command;
    data.cbData = record.bytes;
    data.lpData = record.text;
    // SendMessageW returns only when the host has handled the message, so the record may live on
    // the stack; the caller is blocked until then.
    return SendMessageW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(host), reinterpret_cast<LPARAM>(&data));
}

LRESULT SendVstCommand(VstCommand command, const std::wstring& text)
{
    return SendVstCommandTo(FindVstHostWindow(), command, text);
}

LRESULT SendVstCommandBare(VstCommand command) { return SendVstCommand(command, std::wstring()); }

LRESULT SendVstCommandNumber(VstCommand command, int number)
{
    return SendVstCommand(command, FormatW(32, L"%d", number));
}

// Returns null if the process cannot be started, ends without a window or shows none within
// timeoutMs.
HWND StartVstHost(int bits, HWND hwndpf, HWND hwndee, DWORD timeoutMs)
{
    // From the program folder: the current folder may be wherever a file dialog left it.
    std::wstring folder = VstHostFolder(AudioProgramFolder(), bits);
    std::wstring program = VstHostProgram(folder, bits);
    std::wstring commandLine = VstHostCommandLine(folder, bits, GetCurrentProcessId(), hwndpf, hwndee);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, hence the modifiable buffer.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);

    // Wait for the host's window without blocking the caller's thread blindly: messages sent to
    // this thread (other programs writing to our windows) are served while we wait, but nothing
    // posted is dispatched, so no timer or input re-enters the player halfway.
    HWND host = nullptr;
    DWORD started = GetTickCount();
    for (;;) {
        host = FindVstHostWindowOfProcess(process.dwProcessId);
        if (host)
            break;
        // Unsigned subtraction stays right when the tick counter wraps around.
        DWORD elapsed = GetTickCount() - started;
        if (elapsed >= timeoutMs)
            break;
        // A new window does not wake this wait, so it runs in slices of at most 20 ms; with 5000
        // ms allowed and 4990 gone, the last slice is 10 ms.
        DWORD wait = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, std::min<DWORD>(20, timeoutMs - elapsed),
                                               QS_SENDMESSAGE);
        if (wait == WAIT_OBJECT_0) {
            host = FindVstHostWindowOfProcess(process.dwProcessId);
            break; // the host ended (normally without ever showing its window)
        }
        MSG msg;
        // The call itself delivers the waiting sent messages; msg is not used, and posted messages
        // stay in the queue.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(process.hProcess);
    return host;
}
