// Stands in for the configuration program in launcher tests: records that it was started, from
// which folder and with which command line, in "config-started.txt" beside itself, and ends with 2
// (the configuration program's Cancel).
#include <windows.h>

#include <string>

int wmain()
{
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (length > 0 && path[length - 1] != L'\\')
        --length;
    std::wstring marker = std::wstring(path, length) + L"config-started.txt";
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring text = std::wstring(L"folder ") + current + L"\r\ncommand " + GetCommandLineW() + L"\r\n";
    HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }
    return 2;
}
