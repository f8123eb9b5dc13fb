#include "ingame/attach.h"

#include <objidl.h>
#include <gdiplus.h>

#include "common/hub.h"
#include "common/texts.h"
#include "ingame/detour_table.h"
#include "ingame/library_settings.h"
#include "ingame/ostrin_state.h"
#include "ingame/version_label.h"

CompanionHandles Companions;
HMODULE LibraryModule = nullptr;

namespace {
ULONG_PTR g_gdiplusToken = 0;
}

void OnEveryEntryCall() { ClearCheatSettings(Settings); }

// Runs under the loader lock on the thread that loads the library, before any code of the game
// when the launcher started the game with the library. The order matters: the detours are in
// force before anything below can call an intercepted function of the game.
void OnProcessAttach(HMODULE module)
{
    CoInitialize(nullptr);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &gdiplusInput, nullptr);

    // All or nothing: with one plug-in function missing no detour is in force, and the rest
    // below still runs so the launcher sees the game's main view.
    BindPluginFunctions();
    AttachDetours();

    LibraryFolders folders = SetUpLibraryFolders();
    LoadLibrarySettings(Settings, folders.iniPath, GetUserDefaultLCID());
    SetLanguageIndex(Settings.iLanguage);

    BuildVersionLabel();
    // The feature tables (labels, enchant finder, list colours, quick-search colours) are read here.
    LibraryModule = module;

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
void OnProcessDetach()
{
    Gdiplus::GdiplusShutdown(g_gdiplusToken);
    CoUninitialize();
}
