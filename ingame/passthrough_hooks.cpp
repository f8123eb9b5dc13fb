// Detours whose work is not built yet: each goes straight to its true function. A feature that
// fills one in moves it to the feature's own file.
//
// Thread: HeapAlloc and the file functions run on any thread of the game; the drawing, plug-in
// and MCI functions on the game's window thread.
#include "ingame/detour_table.h"

HANDLE WINAPI Hook_CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile)
{
    return True_CreateFileA(name, access, share, security, creation, flags, templateFile);
}

HANDLE WINAPI Hook_CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile)
{
    return True_CreateFileW(name, access, share, security, creation, flags, templateFile);
}

DWORD WINAPI Hook_SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    return True_SetFilePointer(file, distance, distanceHigh, method);
}

BOOL WINAPI Hook_ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped)
{
    return True_ReadFile(file, buffer, toRead, read, overlapped);
}

BOOL WINAPI Hook_WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped)
{
    return True_WriteFile(file, buffer, toWrite, written, overlapped);
}

BOOL WINAPI Hook_CloseHandle(HANDLE object) { return True_CloseHandle(object); }

