#pragma once
// The library's start and end inside the game's process.
#include <windows.h>

// Launcher windows found once at attach and kept for the life of the process (0 when missing).
struct CompanionHandles {
    HWND logWindow = nullptr;
    HWND petInfoWindow = nullptr;
    HWND musicPanel = nullptr;
};
extern CompanionHandles Companions;

// The library's own module (its resources are loaded from it).
extern HMODULE LibraryModule;

// The log window found at attach (0 when the launcher's was not open).
inline HWND LibraryLogWindow() { return Companions.logWindow; }

// False from the start of the library's process detach on: the detours stay in place (other
// modules' detach code may still call them), but from then on they go straight to the true
// functions, never to state whose destructors may already have run.
extern volatile bool LibraryAlive;

// Every entry call, whatever the reason, begins with this.
void OnEveryEntryCall();
void OnProcessAttach(HMODULE module);
// `processEnding`: the process ends (its other threads are gone), rather than the library being
// unloaded from a process that goes on.
void OnProcessDetach(bool processEnding);
