// Attaches a pass-through detour to one Wine export (argv[1]) in this process, then calls the
// export through its own address (must reach the detour) and through the true pointer (must not),
// comparing both results with a call made before the attach.
// Exit codes: 0 fine, 1 unknown name, 2 attach failed, 3 detour not reached, 4 true pointer reached
// the detour, 5 results differ.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>

#include "platform/detours.h"

namespace {

DWORD g_mainThread;
int g_hits;
// Counts calls from the main thread only. Other threads may use the same exports meanwhile, and
// g_hits is a plain int that they must not touch.
void Hit()
{
    if (GetCurrentThreadId() == g_mainThread)
        ++g_hits;
}

constexpr SIZE_T kMagicSize = 12345;  // the only allocation counted: the heap is busy on its own
HANDLE g_file = INVALID_HANDLE_VALUE;
wchar_t g_scratchW[MAX_PATH];
char g_scratchA[MAX_PATH];
HDC g_dc;

using RtlAllocateHeapFn = void*(WINAPI*)(HANDLE, ULONG, SIZE_T);

// Each of these first receives the export's address and, once the attach is committed, leads to
// the original code past the detour. The detours below must call through them, because calling the
// export by name would come back to the detour.
decltype(&TabbedTextOutA) True_TabbedTextOutA;
decltype(&BitBlt) True_BitBlt;
decltype(&HeapAlloc) True_HeapAlloc;
RtlAllocateHeapFn True_RtlAllocateHeap;
decltype(&CreateFileA) True_CreateFileA;
decltype(&CreateFileW) True_CreateFileW;
decltype(&SetFilePointer) True_SetFilePointer;
decltype(&ReadFile) True_ReadFile;
decltype(&WriteFile) True_WriteFile;
decltype(&CloseHandle) True_CloseHandle;
decltype(&GetLocalTime) True_GetLocalTime;
decltype(&mciSendStringA) True_mciSendStringA;
decltype(&VirtualProtect) True_VirtualProtect;
decltype(&FlushInstructionCache) True_FlushInstructionCache;

// Like the other detours, it counts the call and passes every argument on unchanged. Signature and
// WINAPI must match the export exactly, since callers arrive here with the arguments laid out for
// the original.
LONG WINAPI Hook_TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int tabs, const INT* stops, int origin)
{
    Hit();
    return True_TabbedTextOutA(dc, x, y, text, count, tabs, stops, origin);
}
BOOL WINAPI Hook_BitBlt(HDC dc, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    Hit();
    return True_BitBlt(dc, x, y, w, h, src, sx, sy, rop);
}
LPVOID WINAPI Hook_HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    if (bytes == kMagicSize)
        Hit();
    return True_HeapAlloc(heap, flags, bytes);
}
void* WINAPI Hook_RtlAllocateHeap(HANDLE heap, ULONG flags, SIZE_T bytes)
{
    if (bytes == kMagicSize)
        Hit();
    return True_RtlAllocateHeap(heap, flags, bytes);
}
HANDLE WINAPI Hook_CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                               DWORD flags, HANDLE templateFile)
{
    Hit();
    return True_CreateFileA(name, access, share, security, creation, flags, templateFile);
}
HANDLE WINAPI Hook_CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile)
{
    Hit();
    return True_CreateFileW(name, access, share, security, creation, flags, templateFile);
}
DWORD WINAPI Hook_SetFilePointer(HANDLE file, LONG distance, PLONG high, DWORD method)
{
    Hit();
    return True_SetFilePointer(file, distance, high, method);
}
BOOL WINAPI Hook_ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED overlapped)
{
    Hit();
    return True_ReadFile(file, buffer, size, got, overlapped);
}
BOOL WINAPI Hook_WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD put, LPOVERLAPPED overlapped)
{
    Hit();
    return True_WriteFile(file, buffer, size, put, overlapped);
}
BOOL WINAPI Hook_CloseHandle(HANDLE handle)
{
    Hit();
    return True_CloseHandle(handle);
}
void WINAPI Hook_GetLocalTime(LPSYSTEMTIME time)
{
    Hit();
    True_GetLocalTime(time);
}
MCIERROR WINAPI Hook_mciSendStringA(LPCSTR command, LPSTR reply, UINT replySize, HWND callback)
{
    Hit();
    return True_mciSendStringA(command, reply, replySize, callback);
}

// The kit's own patch routine calls these two right after writing a jump: their detours reach
// the true pointer at once, which must already hold the trampoline.
BOOL WINAPI Hook_VirtualProtect(LPVOID address, SIZE_T size, DWORD protection, PDWORD old)
{
    Hit();
    return True_VirtualProtect(address, size, protection, old);
}
BOOL WINAPI Hook_FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size)
{
    Hit();
    return True_FlushInstructionCache(process, address, size);
}

// Each call gives a result that does not depend on which path reached the function.
long long CallTabbedTextOutA(void* f)
{
    // The count 15 is the length of the text: six letters, the tab and eight letters.
    return reinterpret_cast<decltype(&TabbedTextOutA)>(f)(g_dc, 0, 0, "Ostrin\tDazurivo", 15, 0, nullptr, 0);
}
long long CallBitBlt(void* f)
{
    // Copies one 16 by 16 square onto another inside the 64 by 64 bitmap that Prepare selects.
    return reinterpret_cast<decltype(&BitBlt)>(f)(g_dc, 0, 0, 16, 16, g_dc, 16, 16, SRCCOPY);
}
// Serves HeapAlloc and RtlAllocateHeap alike, as their parameters match. It returns whether the
// block was zeroed, because the address itself can differ from call to call.
long long CallHeapAlloc(void* f)
{
    void* block = reinterpret_cast<decltype(&HeapAlloc)>(f)(GetProcessHeap(), HEAP_ZERO_MEMORY, kMagicSize);
    // Looking at the last byte tests that both the flag and the size arrived intact.
    bool zeroed = block && static_cast<unsigned char*>(block)[kMagicSize - 1] == 0;
    HeapFree(GetProcessHeap(), 0, block);
    return zeroed;
}
long long CallCreateFileA(void* f)
{
    HANDLE file = reinterpret_cast<decltype(&CreateFileA)>(f)(g_scratchA, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                             nullptr, OPEN_EXISTING, 0, nullptr);
    // The size stands for the result, since handle values can differ between calls. It also proves
    // that the right file was opened.
    DWORD size = GetFileSize(file, nullptr);
    CloseHandle(file);
    return size;
}
long long CallCreateFileW(void* f)
{
    HANDLE file = reinterpret_cast<decltype(&CreateFileW)>(f)(g_scratchW, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                             nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD size = GetFileSize(file, nullptr);
    CloseHandle(file);
    return size;
}
long long CallSetFilePointer(void* f)
{
    // Moves from the start of the file, so the answer is 3 wherever earlier calls left the
    // position.
    return reinterpret_cast<decltype(&SetFilePointer)>(f)(g_file, 3, nullptr, FILE_BEGIN);
}
long long CallReadFile(void* f)
{
    // Put back before each call, so each one reads the same "cde".
    SetFilePointer(g_file, 2, nullptr, FILE_BEGIN);
    char buffer[4] = {};
    DWORD got = 0;
    BOOL ok = reinterpret_cast<decltype(&ReadFile)>(f)(g_file, buffer, 3, &got, nullptr);
    // Packs success, byte count and first character into one number: 1000000 + 3 * 1000 + 99 for
    // 'c' is 1003099.
    return ok * 1000000LL + got * 1000 + buffer[0];
}
long long CallWriteFile(void* f)
{
    // Each call makes the file three bytes longer, but the result, 1000 + 3 = 1003, does not
    // depend on the length.
    SetFilePointer(g_file, 0, nullptr, FILE_END);
    DWORD put = 0;
    BOOL ok = reinterpret_cast<decltype(&WriteFile)>(f)(g_file, "xyz", 3, &put, nullptr);
    return ok * 1000 + put;
}
long long CallCloseHandle(void* f)
{
    // Every call closes its handle, so each needs a new event.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return reinterpret_cast<decltype(&CloseHandle)>(f)(event);
}
long long CallGetLocalTime(void* f)
{
    SYSTEMTIME time{};
    reinterpret_cast<decltype(&GetLocalTime)>(f)(&time);
    // Only the year is compared, because the finer parts of the time move on between calls.
    return time.wYear;
}
long long CallMciSendStringA(void* f)
{
    char reply[64] = {};
    // Compares the MCI error code and not the reply, so the check also works where the command
    // fails the same way each time.
    return reinterpret_cast<decltype(&mciSendStringA)>(f)("sysinfo all quantity", reply, sizeof(reply), nullptr);
}

long long CallVirtualProtect(void* f)
{
    static char page[16];
    DWORD old = 0;
    BOOL ok = reinterpret_cast<decltype(&VirtualProtect)>(f)(page, sizeof(page), PAGE_READWRITE, &old);
    // Including the previous protection checks the output pointer as well as the return value.
    return ok * 1000 + old;
}
long long CallFlushInstructionCache(void* f)
{
    return reinterpret_cast<decltype(&FlushInstructionCache)>(f)(GetCurrentProcess(), nullptr, 0);
}

struct Case {
    const char* module;
    const char* name;
    // Address of the typed True_ variable, seen as void** so that one table can serve all
    // signatures. The attach writes through it.
    void** truePointer;
    void* detour;
    // Receives the address to call, so the same code can go through the export or through the true
    // pointer.
    long long (*call)(void* function);
};

// Builds the name string and both identifiers from one word: BitBlt gives "BitBlt", True_BitBlt
// and Hook_BitBlt. A new case therefore needs a variable and a function named that way.
#define KIT_CASE(module, name, call) \
    {module, #name, reinterpret_cast<void**>(&True_##name), reinterpret_cast<void*>(Hook_##name), call}

const Case kCases[] = {
    KIT_CASE("user32.dll", TabbedTextOutA, CallTabbedTextOutA),
    KIT_CASE("gdi32.dll", BitBlt, CallBitBlt),
    KIT_CASE("kernel32.dll", HeapAlloc, CallHeapAlloc),
    KIT_CASE("ntdll.dll", RtlAllocateHeap, CallHeapAlloc),
    KIT_CASE("kernel32.dll", CreateFileA, CallCreateFileA),
    KIT_CASE("kernel32.dll", CreateFileW, CallCreateFileW),
    KIT_CASE("kernel32.dll", SetFilePointer, CallSetFilePointer),
    KIT_CASE("kernel32.dll", ReadFile, CallReadFile),
    KIT_CASE("kernel32.dll", WriteFile, CallWriteFile),
    KIT_CASE("kernel32.dll", CloseHandle, CallCloseHandle),
    KIT_CASE("kernel32.dll", GetLocalTime, CallGetLocalTime),
    KIT_CASE("winmm.dll", mciSendStringA, CallMciSendStringA),
    KIT_CASE("kernel32.dll", VirtualProtect, CallVirtualProtect),
    KIT_CASE("kernel32.dll", FlushInstructionCache, CallFlushInstructionCache),
};

// Runs before the attach, so its own file and thread calls go to the undetoured exports.
void Prepare()
{
    g_mainThread = GetCurrentThreadId();
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The process id keeps runs that overlap from sharing a scratch file. GetTempPathW ends the
    // folder with a backslash, so none is added.
    wsprintfW(g_scratchW, L"%lskit_attach_%lu.tmp", folder, GetCurrentProcessId());
    WideCharToMultiByte(CP_ACP, 0, g_scratchW, -1, g_scratchA, MAX_PATH, nullptr, nullptr);
    // Opened with read and write sharing because the CreateFile cases open the same file again
    // while this handle is in use.
    g_file = CreateFileW(g_scratchW, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(g_file, "abcdef", 6, &put, nullptr);
    g_dc = CreateCompatibleDC(nullptr);
    // A new memory context holds only a one-pixel monochrome bitmap, so a larger one is selected
    // for the drawing cases.
    SelectObject(g_dc, CreateCompatibleBitmap(GetDC(nullptr), 64, 64));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const Case* found = nullptr;
    for (const Case& c : kCases) {
        if (std::strcmp(c.name, argv[1]) == 0)
            found = &c;
    }
    if (!found)
        return 1;
    Prepare();
    void* target = reinterpret_cast<void*>(GetProcAddress(LoadLibraryA(found->module), found->name));
    // The reference result has to be taken before the attach, while the export is still unpatched.
    long long before = found->call(target);

    *found->truePointer = target;
    // The true pointer must already hold the target at this point, because DetourAttach finds the
    // function through it and the commit replaces its value.
    DetourTransactionBegin();
    DetourUpdateThread(GetCurrentThread());
    DetourAttach(found->truePointer, found->detour);
    // The patch is applied here, and this status alone decides whether the attach counts as done.
    LONG status = DetourTransactionCommit();
    std::printf("%s!%s at %p: commit %s\n", found->module, found->name, target, DetourStatusName(status));
    if (status != NO_ERROR)
        return 2;

    // Reset after the printf, because its output may itself pass through a detoured export such as
    // WriteFile.
    g_hits = 0;
    long long viaTarget = found->call(target);
    // Copied at once, before the reset and the second call change the counter.
    int targetHits = g_hits;
    g_hits = 0;
    // The pointer is read again here because the commit has changed it since it was set to target.
    long long viaTrue = found->call(*found->truePointer);
    int trueHits = g_hits;
    std::printf("before %lld, through the detour %lld (%d hits), through the true pointer %lld (%d hits)\n", before,
                viaTarget, targetHits, viaTrue, trueHits);

    // The detour is still attached, so this may count another hit; both counts were copied before.
    // The handle is closed first so that the file can be deleted.
    CloseHandle(g_file);
    DeleteFileW(g_scratchW);
    if (targetHits == 0)
        return 3;
    if (trueHits != 0)
        return 4;
    // Checked last, so a wrong route is reported as 3 or 4 even when the results differ too.
    if (viaTarget != before || viaTrue != before)
        return 5;
    return 0;
}
