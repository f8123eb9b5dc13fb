#pragma once
// The icon strip is built on a thread of the library's own. A build loads some twenty picture
// files and sets layer pixels one by one: tens of milliseconds or more under an emulator, which on
// the game's thread would be one long frame each time the party changes.
//
// - The game's thread hands over a copy of what goes into the strip and never waits for the
//   build; it takes the finished build on a later frame.
// - One build is under way at a time, and the next starts only after it is taken, so the strip
//   on disk always ends as the newest inputs make it: one built from older inputs never replaces
//   a newer one.
// - Until the strip shows what was asked for, the feed holds its record blocks back: the pet
//   window reads the strip when the count of records it shows changes, so a block must not
//   arrive before the strip that goes with it.
// - When the thread cannot be started, the strip is built on the game's thread, as before.
//
// Threads: RequestPetStrip, ServicePetStrip and StopPetStripWorker on the game's window thread
// (the stop on the thread that runs the library's detach); the builder on the worker.
#include <windows.h>

#include "ingame/pet/pet_feed_logic.h"

constexpr DWORD kPetStripStopWaitMs = 5000;

// Builds and writes the strip from the inputs; true when the strip was written.
using PetStripBuilder = bool (*)(const PetStripInputs& inputs);

// The strip should show these inputs (a copy is taken); the build starts from ServicePetStrip.
void RequestPetStrip(const PetStripInputs& inputs);
// Takes a finished build and starts the one asked for since, unless the strip on disk was built
// from equal inputs. True when no build is under way or waiting: the strip is as settled as it gets
// (a failed build is tried again at the next request).
bool ServicePetStrip();
// True on the worker thread: the frame dispatcher and the library's entry calls leave it alone.
bool IsPetStripWorkerThread();
// The process's end, on the thread that ends it, while the worker still lives: lets a build under
// way finish (at most kPetStripStopWaitMs) and builds what was asked for since on this thread, so
// the strip left on disk is the party's last one.
void FinishPetStrip();
// Detach: `processEnding`, the thread is already gone; otherwise it is asked to finish and waited
// for (on an event of its own, the loader lock being held), at most kPetStripStopWaitMs. Then
// everything is as before the first request.
void StopPetStripWorker(bool processEnding);

// The builder the worker runs (BuildPetIconsFrom by default); tests put in their own. Returns
// the previous one; nullptr restores the default. Only while no build is under way.
PetStripBuilder SetPetStripBuilder(PetStripBuilder builder);
