#pragma once
// A thread of the library's own (the log sender, the list watcher, the pet strip worker). Such a
// thread is no thread of the game: DllMain leaves its start and end alone, telling it by its id, so
// it is made suspended and runs only once its id is stored.
//
// Threads: Start, Release and the owner's stop on one thread at a time (the game's, or the one
// that runs the library's detach); IsCurrent on any.
#include <windows.h>

#include <atomic>

class CLibraryThread {
public:
    // Makes and starts the thread unless it runs already. False, now and at every later call, when
    // it cannot be made: the owner then does without it, as it says.
    bool Start(LPTHREAD_START_ROUTINE main, void* parameter, SIZE_T stackBytes);
    // The thread cannot be made (its owner's events could not be): Start fails from now on.
    void Fail() { startFailed_ = true; }
    bool Failed() const { return startFailed_; }
    bool Running() const { return handle_ != nullptr; }
    HANDLE Handle() const { return handle_; }
    bool IsCurrent() const;
    // Once the thread has left its loop or was ended: the handle is closed, and a later Start
    // makes a new thread.
    void Release();

private:
    HANDLE handle_ = nullptr;
    std::atomic<DWORD> id_{0};
    bool startFailed_ = false;
};
