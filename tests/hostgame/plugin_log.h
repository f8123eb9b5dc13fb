#pragma once
// Each fake engine plug-in appends one line per call to "plugins.log" beside itself, so tests see
// that the game's call reached the plug-in once and with which arguments.
#include <windows.h>

#include <cstdarg>
#include <cstdio>

// A prologue that the interception kit decodes like a system function's, and room for its jump.
#define PLUGIN_EXPORT extern "C" __attribute__((ms_hook_prologue, noinline)) int __stdcall

inline void PluginLog(HMODULE self, const char* format, ...)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\')
        --length;
    snprintf(path + length, MAX_PATH - length, "plugins.log");
    char line[1024];
    va_list args;
    va_start(args, format);
    int size = vsnprintf(line, sizeof(line) - 2, format, args);
    va_end(args);
    if (size < 0)
        return;
    if (size > static_cast<int>(sizeof(line)) - 3)
        size = sizeof(line) - 3;
    line[size++] = '\r';
    line[size++] = '\n';
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, size, &written, nullptr);
    CloseHandle(file);
}

// The module handle of the plug-in itself.
inline HMODULE PluginModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(&PluginModule), &module);
    return module;
}
