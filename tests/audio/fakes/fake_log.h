/*
 * Helpers built into each fake, so that the code can tell from its own address which module it
 * belongs to. Log formats one line, gets the folder from OwnFolder and opens, appends to and
 * closes the file within the call, keeping no state between calls. Text that comes as wide
 * characters goes through Utf8 first, because Log takes a narrow format.
 */
#pragma once
// Call logs of the fake outside libraries and programs: one UTF-8 line per call, appended to a
// file in the fake's own folder, so a test reads what the program under test did.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace fake {

inline std::wstring OwnFolder()
{
    HMODULE self = nullptr;
    // The function's own address picks the module that contains it; a null module name would give
    // the running program even inside a DLL. The reference count stays as it was, so nothing has
    // to be freed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnFolder), &self);
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(self, path, MAX_PATH * 2);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\'));
}

inline std::string Utf8(const std::wstring& text)
{
    // The first call measures and the second fills. The length is passed without the terminator,
    // so none ends up in the result.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

inline void Log(const wchar_t* fileName, const char* format, ...)
{
    char line[4096];
    va_list args;
    va_start(args, format);
    // A longer line is cut at 4093 characters and still terminated.
    vsnprintf(line, sizeof(line) - 2, format, args);
    va_end(args);
    std::string text = std::string(line) + "\n";
    std::wstring path = OwnFolder() + L"\\" + fileName;
    // Append access puts each write at the end of the file, and sharing lets several fakes hold
    // the same log open.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

inline bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // On failure bytes keeps its old content.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bytes.clear();
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return true;
}

inline int EnvInt(const wchar_t* name, int fallback)
{
    wchar_t value[32];
    DWORD length = GetEnvironmentVariableW(name, value, 32);
    // 0 means unset or empty; 32 or more is the size a longer value would need. Text that is no
    // number gives 0, not the fallback.
    if (length == 0 || length >= 32)
        return fallback;
    return _wtoi(value);
}

} // namespace fake
