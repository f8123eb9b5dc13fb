#include "ingame/files/save_backup.h"

void SaveBackupTrigger(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {}

void SaveBackupMirrorOpen(HANDLE, LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {}

void SaveBackupMirrorSeek(HANDLE, LONG, const LONG*, DWORD) {}

void SaveBackupMirrorWrite(HANDLE, LPCVOID, DWORD) {}

void SaveBackupMirrorClose(HANDLE) {}

void FinishSaveBackup() {}
