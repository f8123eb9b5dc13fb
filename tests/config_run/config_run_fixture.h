#pragma once
// The shipped QvtConfig.exe as a process that a test drives from outside: its start, its main
// dialog found by caption, its exit code.
#include <windows.h>

#include <string>

namespace config_run_test {

// 0 for the en run, 1 for the ja run.
int TestLanguageIndex();
// The main dialog's caption in that language.
std::wstring ConfigTitle(int language);
// The main dialog, waiting up to timeoutMs; null when it did not come.
HWND WaitConfigWindow(int language, DWORD timeoutMs = 15000);
std::wstring TextOf(HWND window);
// Grows a file to `size` bytes with zeros at its end (a program stays runnable).
bool PadFile(const std::wstring& path, LONGLONG size);

// A running configuration program: the process and its main dialog.
class ConfigRun {
public:
    ConfigRun() = default;
    ConfigRun(const ConfigRun&) = delete;
    ConfigRun& operator=(const ConfigRun&) = delete;
    ~ConfigRun();
    bool Start(const std::wstring& exe);
    // A copy the launcher started: taken by its window.
    bool Adopt(HWND window);
    // The exit code, or -1 when it did not end within timeoutMs.
    int WaitExit(DWORD timeoutMs = 15000);
    DWORD ProcessId() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_{};
};

} // namespace config_run_test
