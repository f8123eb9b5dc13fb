#pragma once
// Backups of the character's save folder, made while the game saves: an open of a save file for
// writing starts a backup, the game's seeks, writes and closes of that file are repeated on a
// mirror, and the game's saved message finishes it. The file detours call the steps below at
// the points named; each does nothing while enSaveBackup is off.
//
// Thread: the steps called from the file detours run on whatever thread of the game uses the
// file; FinishSaveBackup on the game's window thread.
#include <windows.h>

// Before the game's open of a file: may start a backup.
void SaveBackupTrigger(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                       DWORD flags, HANDLE templateFile);
// After the game's open (`file` is what the open returned, failed or not): may open a mirror.
void SaveBackupMirrorOpen(HANDLE file, LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flags, HANDLE templateFile);
// After the game's seek: the same seek on the mirror (`distanceHigh` as the game passed it in,
// before the call changed it; null when the game passed none).
void SaveBackupMirrorSeek(HANDLE file, LONG distance, const LONG* distanceHigh, DWORD method);
// After the game's write: the bytes that went to the file (`count` of them), written to the
// mirror; at the offset the game's OVERLAPPED named when it passed one (only read, never used).
void SaveBackupMirrorWrite(HANDLE file, LPCVOID buffer, DWORD count, const OVERLAPPED* at);
// Before the game's close: takes the file's mirror out of the backup (null when it has none), so
// that a handle value the close frees and another thread's open reuses never reaches it.
HANDLE SaveBackupMirrorDetach(HANDLE file);
// After the game's close: closes the mirror that SaveBackupMirrorDetach gave (null: nothing).
void SaveBackupMirrorClose(HANDLE mirror);
// On the game's saved message: the note and picture of the backup in progress, when every mirror
// of the save was written whole; nothing when no backup is in progress.
void FinishSaveBackup();
