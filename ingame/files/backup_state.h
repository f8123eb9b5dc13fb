#pragma once
// The save backup's state, shared by the file detours (any thread of the game) and the finishing
// step (the game's window thread). The mirror steps sit on every file call of the game: while no
// mirror is open they read `openMirrors` and nothing else; otherwise the critical section guards
// the state. It is never held while the game's own file call or a message box runs.
#include <windows.h>

#include <atomic>
#include <type_traits>

// The backup's own entry points: the true functions, so that its file work and its clock pass no
// detour (no mirror of a mirror, no custom date).
struct BackupApi {
    decltype(&CreateFileW) createFile;
    decltype(&SetFilePointer) setFilePointer;
    decltype(&WriteFile) writeFile;
    decltype(&CloseHandle) closeHandle;
    decltype(&GetLocalTime) getLocalTime;
};

struct MirrorHandle {
    HANDLE game;   // null: a free entry
    HANDLE mirror;
};
// A save opens its files one after the other; a few more entries cover threads saving at once.
constexpr int kMirrorEntries = 32;

class SaveBackupState {
public:
    SaveBackupState() { InitializeCriticalSection(&lock_); }
    void Lock() { EnterCriticalSection(&lock_); }
    void Unlock() { LeaveCriticalSection(&lock_); }

    BackupApi api = {};
    bool apiFilled = false;

    MirrorHandle mirrors[kMirrorEntries] = {};
    std::atomic<long> openMirrors{0};

    bool busy = false;            // a backup is in progress: a save started, its message not seen yet
    bool failed = false;          // a mirror of the backup in progress was not opened or written in full
    int counter = -1;             // the last numbered folder of this run; -1 before the first
    DWORD lastFolderTime = 0;     // timeGetTime when that folder was made
    bool folderZeroDone = false;  // folder 0 holds the rest of the save folder
    bool rotated = false;         // the old runs were rotated for this run folder
    wchar_t runSaveFolder[MAX_PATH] = {}; // the character save folder the run folder belongs to
    wchar_t characterBackupFolder[MAX_PATH] = {};
    wchar_t runFolder[MAX_PATH] = {};
    wchar_t numberedFolder[MAX_PATH] = {};

    std::atomic<long> warned{0}; // the free-space warning was shown (once per run)

private:
    CRITICAL_SECTION lock_;
};
// Detours may run after the library's statics are gone: nothing here has a destructor.
static_assert(std::is_trivially_destructible_v<SaveBackupState>);

extern SaveBackupState TheSaveBackup;

class SaveBackupLock {
public:
    SaveBackupLock() { TheSaveBackup.Lock(); }
    ~SaveBackupLock() { TheSaveBackup.Unlock(); }
    SaveBackupLock(const SaveBackupLock&) = delete;
    SaveBackupLock& operator=(const SaveBackupLock&) = delete;
};

// ---- the folder work (backup_folders.cpp); called with the lock held ----

// Makes the next numbered folder of the run (and the run folder itself at the run's first backup)
// for the character whose save folder is `characterSaveFolder` and save name `saveName`.
bool CreateNumberedBackupFolder(const wchar_t* characterSaveFolder, const wchar_t* saveName);
// Removes the oldest run folders of the character beyond iSaveFolders, never the run in use.
void RotateBackupFolders();
// Empties and removes the numbered folders of a run folder, then the run folder when it is empty.
void DeleteDatedBackupFolder(const wchar_t* folder);
// Deletes the files of a folder that lie in the character's backup folder, then the folder.
void DeleteBackupFiles(const wchar_t* folder);
// Copies the files of `source` that `destination` lacks, but for the library's own; false when a
// copy failed.
bool CopyRemainingSaveFiles(const wchar_t* source, const wchar_t* destination);
// A JPEG (quality 20) of the client area of the game window that the hub names.
bool SaveWindowJpeg(const wchar_t* path);
