#pragma once
// The state the file detours share: the watched file being followed, the substituted music list,
// the open error report, the saved autoNumlock digit and the save names. The detours run on any
// thread of the game; one critical section guards it all, never held across a call of the game's
// own file functions or a message to the launcher.
#include <windows.h>

#include <type_traits>

#include "ingame/files/file_rules.h"
#include "ingame/files/save_names.h"

struct TrackedFileHandle {
    HANDLE handle;
    TrackKind kind;
};

struct MusiclistSubstitute {
    const char* data; // the library's FILE resource 101, locked; null when it was not found
    size_t size;
    size_t cursor;
    DWORD realSize; // the size of the game's own musiclist.txt
};

class FileWatch {
public:
    FileWatch() { InitializeCriticalSection(&lock_); }
    void Lock() { EnterCriticalSection(&lock_); }
    void Unlock() { LeaveCriticalSection(&lock_); }

    TrackedFileHandle tracked = {nullptr, kTrackNone};
    MusiclistSubstitute musicList = {nullptr, 0, 0, 0};
    HANDLE errorFile = nullptr;
    int savedNumlockDigit = -1; // the user's autoNumlock digit, kept for the run once read
    SaveNames names = {};

private:
    CRITICAL_SECTION lock_;
};
// Detours may run after the library's statics are gone: nothing here has a destructor.
static_assert(std::is_trivially_destructible_v<FileWatch>);

extern FileWatch TheFileWatch;

class FileWatchLock {
public:
    FileWatchLock() { TheFileWatch.Lock(); }
    ~FileWatchLock() { TheFileWatch.Unlock(); }
    FileWatchLock(const FileWatchLock&) = delete;
    FileWatchLock& operator=(const FileWatchLock&) = delete;
};

// The config.txt patch for a buffer the game has just read: learns the game's language (and
// enters its list titles for screen detection); with enNumlockOff keeps the user's autoNumlock
// digit and shows the game "0". Called with the lock held.
void PatchConfigTxt(char* buffer, DWORD bytesRead);
