#pragma once
// The shipped QvtConfig.exe as a process of its own, found by its main dialog's caption and driven
// from outside.
#include <windows.h>

#include <string>

namespace config_run_test {

// 1 under the Japanese locale run, else 0.
int TestLanguageIndex();
// The main dialog's caption in that language, with this build's label.
std::wstring ConfigTitle(int language);
// The main dialog of a running configuration program, waiting up to timeoutMs; null when none came.
HWND WaitConfigWindow(int language, DWORD timeoutMs = 15000);
std::wstring TextOf(HWND window);
// A control's text across processes (WM_GETTEXT is carried over); never waits on a hung program.
std::wstring ControlText(HWND control);
// A visible top-level dialog of one process, found by caption; `except` is left out.
HWND FindDialogOf(DWORD processId, const std::wstring& caption, HWND except = nullptr);
// Presses the page list's arrow key `pageDowns` times, then waits until the row with `text` is
// shown: its Config button, or null.
HWND ShowRowButton(HWND main, const std::wstring& text, int pageDowns);
// Grows a file to `size` bytes with zeros at its end (a program stays runnable).
bool PadFile(const std::wstring& path, LONGLONG size);
// The value of a key of the settings section, read from the file's bytes ("<missing>" when absent).
std::string IniValue(const std::wstring& path, const std::string& key);

// A running configuration program: the process, ended at the end if it is still running.
class ConfigRun {
public:
    ConfigRun() = default;
    ConfigRun(const ConfigRun&) = delete;
    ConfigRun& operator=(const ConfigRun&) = delete;
    ~ConfigRun();
    bool Start(const std::wstring& exe);
    // A copy the launcher started: taken by its window.
    bool Adopt(HWND window);
    // The exit code, or -1 when the program did not end within timeoutMs.
    int WaitExit(DWORD timeoutMs = 15000);
    DWORD ProcessId() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_{};
};

} // namespace config_run_test
