#include <windows.h>
#include <mmsystem.h>

#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/lists/list_watch.h"
#include "ingame/log_sender.h"
#include "ingame/pet/pet_strip_worker.h"
#include "platform/detours.h"

extern "C" {

// The library's only export (ordinal 1): the launcher's start of the game imports it, and it
// hands the game's MCI calls to the music bridge.
MCIERROR WINAPI QvtBridge_mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback)
{
    return Hook_mciSendStringA(command, returnString, returnLength, callback);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    // The library's own log sender, strip worker and list watcher are not threads of the game.
    if ((reason == DLL_THREAD_ATTACH || reason == DLL_THREAD_DETACH) &&
        (IsLogSenderThread() || IsPetStripWorkerThread() || IsListWatchThread()))
        return TRUE;
    OnEveryEntryCall();
    if (DetourIsHelperProcess())
        return TRUE;
    if (reason == DLL_PROCESS_ATTACH)
        OnProcessAttach(module);
    else if (reason == DLL_PROCESS_DETACH)
        OnProcessDetach(reserved != nullptr);
    return TRUE;
}
}
