#pragma once
// The pet feed: the party's icon strip ("peticons.bmp") and the 16 PetRecord records for the
// launcher's Pet Information window. Both are driven from the game's window thread by the frame
// dispatcher; the strip itself is built on a thread of the library's own (pet_strip_worker.h).
#include <windows.h>

#include "ingame/game_arrays.h"
#include "ingame/pet/pet_feed_logic.h"

// Set while a strip is being built: its own BitBlt calls come back through the detour, where
// the frame dispatcher must not start another build from inside one.
extern volatile bool PetIconBuilderRunning;

// Asks for the 768 x 48 icon strip of characters 0-15 to be built and written into the tool
// folder, unless what goes into it is what the last strip written was built from. Never waits for
// the build. True when no build is under way or waiting.
bool BuildPetIcons();
// The build itself, from a copy of what goes into the strip, with the library's folders.
bool BuildPetIconsFrom(const PetStripInputs& inputs);
// Fills the 16 PetRecord records and sends them to the launcher's pet window, unless they equal
// the last records sent: the window already shows them.
void SendPetInfo();

// Where the strip's pictures are read from and where it is written.
struct PetIconFolders {
    const wchar_t* graphic;     // the character sheet and the body-part layers
    const wchar_t* userGraphic; // per-chip pictures and the player's own picture
    const wchar_t* tool;        // "peticons.bmp" goes here
};
// BuildPetIcons's work on given arrays and folders (sets and clears the guard). The strip is
// written to a temporary file that is then renamed over "peticons.bmp", so a reader never sees
// half a file. False when nothing was written: no pixel buffer, no drawing surface, or a failed
// write (the old file then stays as it was).
bool BuildPetIconStrip(const PetStripInputs& inputs, const PetIconFolders& folders);
// The same from the game's arrays as they are now.
bool BuildPetIconStrip(const GameArrays& arrays, const PetIconFolders& folders);

// Draws the body-part layer `part` number `number` into icon 0 of the strip: every pixel of the
// layer's top-left 32 x 48 that differs from its own top-left pixel, moved 8 pixels right. A
// missing layer file draws nothing.
void DrawPccLayer(HDC strip, HDC work, const wchar_t* graphicFolder, const wchar_t* part, int number);

// The pixel buffer's allocation (VirtualAlloc, released with VirtualFree); tests put in one that
// fails. Returns the previous one; nullptr restores the real one.
using PetBufferAllocator = void* (*)(size_t bytes);
PetBufferAllocator SetPetBufferAllocator(PetBufferAllocator allocator);
