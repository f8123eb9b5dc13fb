#pragma once
// Folders and settings the library needs at attach. A small reader of its own keys of "Qvt.ini"
// until the shared settings store and folder set-up take its place: every call of it is in
// attach.cpp.
#include <windows.h>

#include <string>

struct LibraryFolders {
    std::wstring tool;    // the game program's folder + "OstrinVadavuvu"
    std::wstring game;    // the tool folder's parent
    std::wstring iniPath; // tool folder + "\Qvt.ini"
};

// The folders for a game program at `gameExePath`. False when the tool folder has no parent
// folder (no backslash in it): the installation is wrong.
bool DeriveLibraryFolders(const std::wstring& gameExePath, LibraryFolders& folders);
// The same for this process, with the installation check: a wrong layout shows the installation
// message and ends the process with exit code 0.
LibraryFolders SetUpLibraryFolders();

struct LibrarySettings {
    int iLanguage = -1;
    int enWeightAdjust = 0;
    int enCustomRealDate = 0;
    int enDangerCheat = 0;
    int enSkillBoost = 0;
    int iWeightGraphColor_Gain = 0;
    int iWeightGraphColor_Current = 0;
    int iWeightGraphColor_Lose = 0;
    int iCustomRealDate_Month = 0;
    int iCustomRealDate_Day = 0;
};

// Detours read it: plain ints, nothing to destroy.
extern LibrarySettings Settings;

extern const wchar_t kSettingsSection[]; // "OstrinVadavuvu_v5"
constexpr int kDefaultWeightGraphColorGain = 0x9B9BFF;
constexpr int kDefaultWeightGraphColorCurrent = 0xAFFFFF;
constexpr int kDefaultWeightGraphColorLose = 0xAFFFAF;

// Presets to -1 the values whose default is not 0, reads every key (a missing key keeps the
// value), then puts the defaults and the locale rule in for values still -1.
void LoadLibrarySettings(LibrarySettings& settings, const std::wstring& iniPath, LCID userLocale);
// The part after reading: iLanguage by the locale, the colours by their defaults.
void ApplyLibraryDefaults(LibrarySettings& settings, LCID userLocale);
// The three keys that no run may keep on: zeroed on every entry call of the library.
void ClearCheatSettings(LibrarySettings& settings);
