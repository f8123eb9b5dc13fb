// Detours whose work is not built yet: each goes straight to its true function. A feature that
// fills one in moves it to the feature's own file.
//
// Thread: HeapAlloc and the file functions run on any thread of the game; the drawing, plug-in
// and MCI functions on the game's window thread.
#include "ingame/detour_table.h"

BOOL WINAPI Hook_BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                        DWORD rop)
{
    return True_BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop);
}


MCIERROR WINAPI Hook_mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback)
{
    return True_mciSendStringA(command, returnString, returnLength, callback);
}

int WINAPI Hook_DMLOADFNAME(int a, int name, int c, int d) { return True_DMLOADFNAME(a, name, c, d); }
int WINAPI Hook_DMPLAY(int loop, int b, int c, int d) { return True_DMPLAY(loop, b, c, d); }
int WINAPI Hook_DMSTOP(int a, int b, int c, int d) { return True_DMSTOP(a, b, c, d); }
