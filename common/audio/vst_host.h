#pragma once
// The channel to the outside VST-instrument host program: its command line, its start, and the
// WM_COPYDATA commands it understands.
#include <windows.h>

#include <string>

enum VstCommand : DWORD {
    VST_CMD_OPEN = 1,
    VST_CMD_PLAY = 2,
    VST_CMD_STOP = 3,
    VST_CMD_CLOSE = 4,
    VST_CMD_LOAD_PLUGIN = 5,
    VST_CMD_SHOW_EDITOR = 6,
    VST_CMD_QUIT = 7,
};

constexpr int kVstProtocolVersion = 3;
constexpr size_t kVstTextChars = 1024; // the text buffer, NUL included
// How long a started host gets to show its window before the start counts as failed.
constexpr DWORD kVstHostStartTimeoutMs = 5000;

// The record's text: a zeroed buffer with at most 1023 characters of `text`, and cbData.
struct VstCommandText {
    wchar_t text[kVstTextChars];
    DWORD bytes; // (length + 1) * 2
};
VstCommandText MakeVstCommandText(const std::wstring& text);

// "<folder>\vst32" for bitness 32.
std::wstring VstHostFolder(const std::wstring& programFolder, int bits);
// "<host folder>\QvtVstHost32.exe" for bitness 32.
std::wstring VstHostProgram(const std::wstring& hostFolder, int bits);
// The host's command line; the program path is quoted so that folders with spaces stay one part.
std::wstring VstHostCommandLine(const std::wstring& hostFolder, int bits, DWORD processId, HWND hwndpf, HWND hwndee);

// The running host's window: class "QvtVstHost32", else "QvtVstHost64"; 0 when none runs.
HWND FindVstHostWindow();
// The host window of one process (either class), 0 when it has none.
HWND FindVstHostWindowOfProcess(DWORD processId);

// Sends a command with its text to `host`; the SendMessageW result, or 0 without a window.
LRESULT SendVstCommandTo(HWND host, VstCommand command, const std::wstring& text);
// The same to the running host, found by class.
LRESULT SendVstCommand(VstCommand command, const std::wstring& text);
LRESULT SendVstCommandBare(VstCommand command);
LRESULT SendVstCommandNumber(VstCommand command, int number);

// Starts the host of that bitness from the program folder, hidden, and waits until its window
// appears (serving sent messages meanwhile, never blocking blindly). Returns the new host's
// window, or 0 when it could not start or showed no window in time.
HWND StartVstHost(int bits, HWND hwndpf, HWND hwndee, DWORD timeoutMs = kVstHostStartTimeoutMs);
