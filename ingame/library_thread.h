#pragma once
// A thread of the library's own (the log sender, the list watcher, the pet strip worker). Such a
// thread is no thread of the game: DllMain leaves its start and end alone, telling it by its id, so
// it is made suspended and runs only once its id is stored.
//
// Each runs a loop that sleeps on its wake event and leaves when asked to stop, then says so on an
// event of its own: a stop under the loader lock waits on that event, never on the thread's handle
// (a thread cannot end while the lock is held).
//
// Threads: Start, Stop, Release on one thread at a time (the game's, or the one that runs the
// library's detach); Wake and IsCurrent on any; StopAsked, WaitForWake and LeftLoop on the thread.
#include <windows.h>

#include <atomic>

class CLibraryThread {
public:
    // Makes and starts the thread unless it runs already. False, now and at every later call, when
    // it cannot be made: the owner then does without it, as it says.
    bool Start(LPTHREAD_START_ROUTINE main, void* parameter, SIZE_T stackBytes);
    // The thread cannot be made (its owner's own events could not be): Start fails from now on.
    void Fail() { startFailed_ = true; }
    bool Failed() const { return startFailed_; }
    bool Running() const { return handle_ != nullptr; }
    HANDLE Handle() const { return handle_; }
    bool IsCurrent() const;

    // The thread's side.
    bool StopAsked() const { return stop_.load(); }
    void WaitForWake(DWORD ms) const { WaitForSingleObject(wake_, ms); }
    void LeftLoop() const { SetEvent(finished_); }

    // Wakes the thread once (an auto-reset event); nothing before the first Start.
    void Wake() const;
    // Asks the thread to leave its loop and waits for it at most `waitMs`; one that does not come
    // out in time is ended (it must hold no lock of ours meanwhile). Then Release.
    void Stop(DWORD waitMs);
    // Once the thread is gone (left its loop, ended, or ended with the process): the handle is
    // closed, and a later Start makes a new thread.
    void Release();

private:
    HANDLE handle_ = nullptr;
    HANDLE wake_ = nullptr;     // auto-reset: work came, or the stop
    HANDLE finished_ = nullptr; // manual-reset: the thread has left its loop
    std::atomic<bool> stop_{false};
    std::atomic<DWORD> id_{0};
    bool startFailed_ = false;
};
