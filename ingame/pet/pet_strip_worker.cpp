// Threads: see the header. The job slot is written by the game's thread only while the state is
// kIdle, and read by the worker only while it is kQueued; the worker's result is read by the
// game's thread only once the state is kDone.
#include "ingame/pet/pet_strip_worker.h"

#include <atomic>

#include "ingame/library_thread.h"
#include "ingame/pet/pet_feed.h"

namespace {

enum JobState : uint32_t { kIdle, kQueued, kDone };
std::atomic<uint32_t> g_state{kIdle};
PetStripInputs g_job;
bool g_jobWritten = false;

// The game's thread's own: what was asked for, and what the strip on disk was built from.
PetStripInputs g_wanted;
bool g_hasWanted = false;
PetStripInputs g_builtFrom;
bool g_built = false;

PetStripBuilder g_builder = BuildPetIconsFrom;

HANDLE g_done = nullptr;     // manual-reset: the queued build is done
CLibraryThread g_thread;

DWORD WINAPI WorkerMain(void*)
{
    for (;;) {
        g_thread.WaitForWake(INFINITE);
        if (g_thread.StopAsked())
            break;
        if (g_state.load(std::memory_order_acquire) == kQueued) {
            g_jobWritten = g_builder(g_job);
            g_state.store(kDone, std::memory_order_release);
            SetEvent(g_done);
        }
    }
    g_thread.LeftLoop();
    return 0;
}

// The system's picture loading and drawing run on the thread's stack.
bool StartWorker()
{
    if (g_thread.Running())
        return true;
    if (g_thread.Failed())
        return false;
    if (!g_done && !(g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr))) {
        g_thread.Fail();
        return false;
    }
    return g_thread.Start(WorkerMain, nullptr, 256 * 1024);
}

void TakeResult(const PetStripInputs& inputs, bool written)
{
    g_built = written;
    if (written)
        g_builtFrom = inputs;
}

// The finished build, when there is one; true when no build is under way.
bool TakeFinished()
{
    if (g_state.load(std::memory_order_acquire) == kDone) {
        TakeResult(g_job, g_jobWritten);
        g_state.store(kIdle, std::memory_order_relaxed);
    }
    return g_state.load(std::memory_order_relaxed) == kIdle;
}

// Takes the wish; true when it needs a build (the strip on disk was not built from it).
bool TakeWanted()
{
    if (!g_hasWanted)
        return false;
    g_hasWanted = false;
    return !g_built || !SamePetStripInputs(g_wanted, g_builtFrom);
}

} // namespace

void RequestPetStrip(const PetStripInputs& inputs)
{
    g_wanted = inputs;
    g_hasWanted = true;
}

bool ServicePetStrip()
{
    if (!TakeFinished())
        return false;
    if (!TakeWanted())
        return true;
    g_job = g_wanted;
    if (!StartWorker()) {
        TakeResult(g_job, g_builder(g_job));
        return true;
    }
    ResetEvent(g_done);
    g_state.store(kQueued, std::memory_order_release);
    g_thread.Wake();
    return false;
}

void FinishPetStrip()
{
    const DWORD start = GetTickCount();
    while (g_state.load(std::memory_order_acquire) == kQueued) {
        const DWORD waited = GetTickCount() - start;
        if (waited >= kPetStripStopWaitMs)
            return; // still building: what is on disk stays
        WaitForSingleObject(g_done, kPetStripStopWaitMs - waited);
    }
    if (TakeFinished() && TakeWanted())
        TakeResult(g_wanted, g_builder(g_wanted));
}

bool IsPetStripWorkerThread() { return g_thread.IsCurrent(); }

void StopPetStripWorker(bool processEnding)
{
    // A build that does not end in time holds no lock of ours, and one cut short leaves the strip
    // on disk whole: it writes a temporary file and renames that over the strip.
    if (!processEnding)
        g_thread.Stop(kPetStripStopWaitMs);
    g_thread.Release();
    g_state.store(kIdle);
    g_hasWanted = false;
    g_built = false;
}

PetStripBuilder SetPetStripBuilder(PetStripBuilder builder)
{
    PetStripBuilder previous = g_builder;
    g_builder = builder ? builder : BuildPetIconsFrom;
    return previous;
}
