#include "ingame/attach.h"

#include <objbase.h>

#include "common/hub.h"
#include "common/image_encoder.h"
#include "common/program_start.h"
#include "common/settings_store.h"
#include "ingame/detour_table.h"
#include "ingame/log_sender.h"
#include "ingame/lists/list_vadavuvu.h"
#include "ingame/lists/list_watch.h"
#include "ingame/ostrin_state.h"
#include "ingame/pet/pet_strip_worker.h"
#include "ingame/small_hooks.h"
#include "platform/detours.h"

CompanionHandles Companions;
HMODULE LibraryModule = nullptr;
volatile bool LibraryAlive = true;


// These three never stay on past the next start or end of a thread of the game.
void OnEveryEntryCall()
{
    Settings.enDangerCheat = 0;
    Settings.enWeightAdjust = 0;
    Settings.enSkillBoost = 0;
}

// The launcher lets the game load while it builds its windows, and sets the event once they exist.
// No event: the game was started otherwise, and whatever exists now is all there is. The wait has no
// limit: until the launcher sets the event, the game's process ends with the launcher's.
namespace {

using ExitProcessFunction = void(WINAPI*)(UINT);
ExitProcessFunction True_ExitProcess = nullptr;

// Runs on the thread that ends the process, while the process's other threads still live: queued
// log lines go out now, from the sender thread, rather than from the detach after it was ended,
// and a strip being built is finished.
void WINAPI Hook_ExitProcess(UINT exitCode)
{
    if (LibraryAlive) {
        DrainLogSender();
        FinishPetStrip();
    }
    True_ExitProcess(exitCode);
}

// In a transaction of its own: without it the detach still sends what is left.
void AttachExitDetour()
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    True_ExitProcess = kernel ? reinterpret_cast<ExitProcessFunction>(
                                    reinterpret_cast<void*>(GetProcAddress(kernel, "ExitProcess")))
                              : nullptr;
    if (!True_ExitProcess)
        return;
    DetourTransactionBegin();
    DetourUpdateThread(GetCurrentThread());
    DetourAttach(reinterpret_cast<void**>(&True_ExitProcess), reinterpret_cast<void*>(Hook_ExitProcess));
    DetourTransactionCommit();
}

void WaitForCompanionWindows()
{
    HANDLE ready = OpenEventW(SYNCHRONIZE, FALSE, CompanionsReadyEventName(GetCurrentProcessId()).c_str());
    if (!ready)
        return;
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}
} // namespace

// Runs under the loader lock on the thread that loads the library, before any code of the game
// when the launcher started the game with the library. The order matters: the detours are in
// force before anything below can call an intercepted function of the game.
void OnProcessAttach(HMODULE module)
{
    CoInitialize(nullptr);
    // The one GDI+ start of the process, shared with the save-backup picture's encoder.
    EnsureGdiplus();

    // All or nothing: with one plug-in function missing no detour is in force, and the rest
    // below still runs so the launcher sees the game's main view.
    BindPluginFunctions();
    AttachDetours();
    AttachExitDetour();

    // Folders with the installation check (which may end the process), settings, language, and
    // the build label that goes into the game's title and the error suffix.
    StartUpProgram(ProgramKind::Library);
    RealDateOverride = {Settings.enCustomRealDate, Settings.iCustomRealDate_Month, Settings.iCustomRealDate_Day};
    // The list tables need the tool folder and the language of the settings above.
    LoadListTables();
    LibraryModule = module;

    WaitForCompanionWindows();
    Companions.logWindow = FindCompanionWindow(CompanionWindowTitles::FullLog);
    Companions.petInfoWindow = FindCompanionWindow(CompanionWindowTitles::PetInfo);
    Companions.musicPanel = FindCompanionWindow(CompanionWindowTitles::MusicPanel);
    HWND hub = FindHubWindow();

    // Under Wine this write waits until the launcher's window thread pumps.
    if (OstrinState.lastScreenKind != SCREEN_MAIN) {
        OstrinState.lastScreenKind = SCREEN_MAIN;
        WriteHubSlot(hub, HUB_SCREEN_KIND, SCREEN_MAIN);
    }
}

// The detours stay in place: the process is ending, and other modules' detach code may still
// call the intercepted functions.
void OnProcessDetach(bool processEnding)
{
    LibraryAlive = false;
    // Lines the game finished are sent before anything else ends, within a bounded time.
    FlushLogSender(processEnding);
    StopPetStripWorker(processEnding);
    StopListWatch(processEnding);
    ShutdownGdiplus();
    CoUninitialize();
}
