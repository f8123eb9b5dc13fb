#pragma once
// What the list extender needs from outside the game on every row, read by a thread of the
// library's own so the game's thread never waits on the launcher: the launcher's quick-search field
// (hub slot HUB_QUICKSEARCH_EDIT, whether it is shown, its word) and the Ctrl key. The watcher
// refreshes them every kHubPollIntervalMs while list rows are drawn and sleeps when none has been
// drawn for about a second.
//
// Threads: ListWatchLatest on the game's window thread only; the watcher thread; StopListWatch on
// the thread that runs the library's detach (under the loader lock) or a test's.
#include <windows.h>

constexpr int kQuickSearchWordChars = 260; // with the terminator

struct ListWatchValues {
    bool read = false; // false until the first refresh: the key's state is not known yet
    bool ctrlDown = false;
    bool fieldVisible = false;
    HWND edit = nullptr; // the field the word was read from
    wchar_t word[kQuickSearchWordChars] = {};
};

// For each drawn row that needs the values: says that lists are being drawn (starting the watcher
// at the first call, waking it when it sleeps) and returns the values it published last. Only
// copies and atomic flags: no wait, no allocation after the first call. The reference stays valid
// until the next call.
const ListWatchValues& ListWatchLatest();

// Whether the calling thread is the watcher (the library's DllMain leaves its start and end alone).
bool IsListWatchThread();

// Ends the watcher within a bounded time and forgets what it read; the next row starts a new one.
// `processEnding`: the process's end has ended the thread already, nothing is waited for.
void StopListWatch(bool processEnding);
