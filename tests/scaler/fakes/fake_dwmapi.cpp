// A stand-in for dwmapi.dll's thumbnail calls: each call appends a line to "dwmapi.log" beside this
// file; "dwmapi-fail-register" or "dwmapi-fail-update" beside it makes that call fail.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The caller's layout: byte-packed, so the two flags after the opacity byte are unaligned.
#pragma pack(push, 1)
struct Properties {
    // Read straight from the caller's memory by FakeDwmUpdateThumbnailProperties, so the order and
    // width of the fields must match what callers pass.
    DWORD flags;
    RECT destination;
    RECT source;
    BYTE opacity;
    BOOL visible;
    BOOL sourceClientAreaOnly;
};
#pragma pack(pop)
// 4 + 16 + 16 + 1 + 4 + 4 = 45. With default packing the first BOOL would move from offset 37 to
// 40 and the size would be 48.
static_assert(sizeof(Properties) == 45, "the thumbnail properties as callers pass them");

// Set on process attach. A null module would make Beside name the folder of the process's exe
// instead of the DLL's.
HMODULE g_module = nullptr;
// Counts from 1, so a handle is non-null and the first successful registration in a process logs
// as 1.
int g_nextThumbnail = 1;

// Cuts the DLL's own path after its last backslash and appends the name. If the path can't be had,
// the length is 0 and the bare name is left, relative to the current directory.
std::wstring Beside(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    while (length > 0 && path[length - 1] != L'\\')
        --length;
    return std::wstring(path, length) + name;
}

// Existence alone decides, so an empty file is enough. It is looked up on each call.
bool Failing(const wchar_t* name) { return GetFileAttributesW(Beside(name).c_str()) != INVALID_FILE_ATTRIBUTES; }

void Log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 511 characters and still terminated.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Opened and closed for each line, so what was logged survives a later crash of the game.
    // Binary mode keeps "\n" from becoming "\r\n".
    FILE* file = _wfopen(Beside(L"dwmapi.log").c_str(), L"ab");
    if (file) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

extern "C" HRESULT WINAPI FakeDwmRegisterThumbnail(HWND destination, HWND source, void** thumbnail)
{
    const bool fail = Failing(L"dwmapi-fail-register");
    Log("register %lu %lu %s", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(destination)),
        static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(source)), fail ? "fail" : "ok");
    // The call is logged before it fails; the caller's handle and the counter stay untouched.
    if (fail)
        return E_FAIL;
    *thumbnail = reinterpret_cast<void*>(static_cast<ULONG_PTR>(g_nextThumbnail++));
    return S_OK;
}

extern "C" HRESULT WINAPI FakeDwmUpdateThumbnailProperties(void* thumbnail, const Properties* properties)
{
    const bool fail = Failing(L"dwmapi-fail-update");
    const Properties& p = *properties;
    Log("update %lu flags %#lx destination %ld %ld %ld %ld source %ld %ld %ld %ld opacity %u visible %d client %d %s",
        static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(thumbnail)), p.flags, p.destination.left,
        p.destination.top, p.destination.right, p.destination.bottom, p.source.left, p.source.top, p.source.right,
        p.source.bottom, p.opacity, p.visible, p.sourceClientAreaOnly, fail ? "fail" : "ok");
    return fail ? E_FAIL : S_OK;
}

extern "C" HRESULT WINAPI FakeDwmUnregisterThumbnail(void* thumbnail)
{
    Log("unregister %lu", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(thumbnail)));
    return S_OK;
}

extern "C" HRESULT WINAPI FakeDwmIsCompositionEnabled(BOOL* enabled)
{
    *enabled = TRUE;
    // Not logged, so "register" can still be the first line of the log.
    return S_OK;
}
