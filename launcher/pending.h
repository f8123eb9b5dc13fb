#pragma once
// Stand-ins for shared pieces that other branches are building (folders, settings, finders,
// NumLock, popup tracking). Each goes when the real
// one lands.
#include <windows.h>

#include <string>

// ---- folders and settings ----
void SetUpLauncherFolders();
const std::wstring& ToolFolderW();
const std::string& ToolFolderA();
const std::wstring& GameFolderW();
const std::wstring& IniPathW();

struct PendingSettings {
    int iLanguage = -1;
    std::wstring wstrOstrin;
    int enLogVadavuvu = 0, enLogVadavuvu_FullLog = 0, enItemInfo = 0, enPetInfo = 0, enTreasureMap = 0,
        enEquipSet = 0, enScreenshot = 0, enQuickSearch = 0, enNumlockOff = 0, enMusicVadavuvu = 0,
        iScreenshotRange = 0;
};
extern PendingSettings Settings;
void LoadSettings();

// ---- finders, NumLock, popup ----
HWND FindVisibleWindowOf(DWORD processId, DWORD threadId);
int NumLockOffAtStart();
void RestoreNumLock(int numLockAtStart);
BOOL TrackPopupMenuOnMonitor(HMENU menu, UINT flags, int x, int y, HWND owner);

