#include <windows.h>
#include <mmsystem.h>

extern "C" {

// The game's music calls reach the library through this export (ordinal 1).
MCIERROR WINAPI QvtBridge_mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback)
{
    return mciSendStringA(command, returnString, returnLength, callback);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
}
