#pragma once
// The 18 functions of the game that the library intercepts: one true pointer and one detour each.
// The library itself calls these functions only through their True_* pointers, so its own calls
// never run its detours (except where a feature wants exactly that).
#include <windows.h>
#include <mmsystem.h>

// ---- true pointers ----
// The Win32 ones hold the imported function from static initialisation on; the plug-in ones are
// null until BindPluginFunctions. After a committed attach each holds the kit's trampoline.

extern decltype(&HeapAlloc) True_HeapAlloc;
extern decltype(&CreateFileA) True_CreateFileA;
extern decltype(&CreateFileW) True_CreateFileW;
extern decltype(&SetFilePointer) True_SetFilePointer;
extern decltype(&ReadFile) True_ReadFile;
extern decltype(&WriteFile) True_WriteFile;
extern decltype(&CloseHandle) True_CloseHandle;
extern decltype(&TabbedTextOutA) True_TabbedTextOutA;
extern decltype(&BitBlt) True_BitBlt;
extern decltype(&mciSendStringA) True_mciSendStringA;
extern decltype(&GetLocalTime) True_GetLocalTime;

// The engine plug-ins' functions: four 32-bit arguments, standard call, a 32-bit result.
using PluginFunction = int(WINAPI*)(int, int, int, int);
extern PluginFunction True_gfini;
extern PluginFunction True_zOpen;
extern PluginFunction True_zRead;
extern PluginFunction True_zClose;
extern PluginFunction True_DMLOADFNAME;
extern PluginFunction True_DMPLAY;
extern PluginFunction True_DMSTOP;

// ---- detours ----
// Each has its function's exact prototype and calling convention.

LPVOID WINAPI Hook_HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
HANDLE WINAPI Hook_CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile);
HANDLE WINAPI Hook_CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile);
DWORD WINAPI Hook_SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL WINAPI Hook_ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WINAPI Hook_WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
BOOL WINAPI Hook_CloseHandle(HANDLE object);
LONG WINAPI Hook_TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabStops,
                                int tabOrigin);
BOOL WINAPI Hook_BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                        DWORD rop);
int WINAPI Hook_gfini(int a, int width, int c, int d);
int WINAPI Hook_zOpen(int pHandle, int name, int c, int compress);
int WINAPI Hook_zRead(int destination, int handle, int size, int d);
int WINAPI Hook_zClose(int handle, int b, int c, int d);
MCIERROR WINAPI Hook_mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback);
int WINAPI Hook_DMLOADFNAME(int a, int name, int c, int d);
int WINAPI Hook_DMPLAY(int loop, int b, int c, int d);
int WINAPI Hook_DMSTOP(int a, int b, int c, int d);
void WINAPI Hook_GetLocalTime(LPSYSTEMTIME time);

// ---- the table ----

struct DetourRow {
    const wchar_t* module; // where the function is exported (TabbedTextOutA: user32)
    const char* function;  // its exported name
    void** truePointer;
    void* detour;
};
constexpr int kDetourCount = 18;
// In attach order.
extern const DetourRow kDetourTable[kDetourCount];

// Loads the three engine plug-ins by name and binds their seven functions. A module or export
// that is missing leaves its pointer null (the attach then redirects nothing).
void BindPluginFunctions();

// One transaction over the whole table. The result is the kit's status, for logging and tests:
// the attach itself goes on whatever it is.
LONG AttachDetours();
