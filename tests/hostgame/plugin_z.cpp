// Fake z.hpi: the engine's save-file streams. Files are opened with kernel32 CreateFileA, so the
// library's file detours see the save traffic as they see the real plug-in's.
#include "tests/hostgame/plugin_log.h"

namespace {
constexpr int kMaxStreams = 16;
HANDLE g_streams[kMaxStreams];
constexpr int kModeRead = 0;

HANDLE Stream(int handle)
{
    return (handle >= 1 && handle <= kMaxStreams) ? g_streams[handle - 1] : nullptr;
}
} // namespace

// mode 0 reads, 1 writes; compress is only logged.
PLUGIN_EXPORT zOpen(int* pHandle, const char* name, int mode, int compress)
{
    PluginLog(PluginModule(), "zOpen %s %d %d", name ? name : "(null)", mode, compress);
    if (!pHandle || !name)
        return -1;
    for (int i = 0; i < kMaxStreams; ++i) {
        if (g_streams[i])
            continue;
        HANDLE file = mode == kModeRead
                          ? CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                          : CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return -1;
        g_streams[i] = file;
        *pHandle = i + 1;
        return 0;
    }
    return -1;
}

PLUGIN_EXPORT zRead(void* dest, int handle, int size, int d)
{
    PluginLog(PluginModule(), "zRead %d %d %d", handle, size, d);
    HANDLE file = Stream(handle);
    DWORD got = 0;
    if (!file || !dest || size < 0 || !ReadFile(file, dest, size, &got, nullptr))
        return -1;
    return static_cast<int>(got);
}

// Not intercepted by the library; there to let scenarios write save files.
PLUGIN_EXPORT zWrite(const void* source, int handle, int size, int d)
{
    PluginLog(PluginModule(), "zWrite %d %d %d", handle, size, d);
    HANDLE file = Stream(handle);
    DWORD written = 0;
    if (!file || !source || size < 0 || !WriteFile(file, source, size, &written, nullptr))
        return -1;
    return static_cast<int>(written);
}

// Not intercepted by the library either: moves a save stream's file pointer (SetFilePointer) and
// returns the new position.
PLUGIN_EXPORT zSeek(int handle, int offset, int method, int d)
{
    PluginLog(PluginModule(), "zSeek %d %d %d %d", handle, offset, method, d);
    HANDLE file = Stream(handle);
    if (!file)
        return -1;
    return static_cast<int>(SetFilePointer(file, offset, nullptr, static_cast<DWORD>(method)));
}

PLUGIN_EXPORT zClose(int handle, int b, int c, int d)
{
    PluginLog(PluginModule(), "zClose %d %d %d %d", handle, b, c, d);
    HANDLE file = Stream(handle);
    if (!file)
        return -1;
    CloseHandle(file);
    g_streams[handle - 1] = nullptr;
    return 0;
}
