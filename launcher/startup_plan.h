#pragma once
// The launcher's start-up decisions as functions of values: whether it hands over to the
// configuration program, its language, and which hotkeys and companion windows it sets up.
#include <windows.h>

#include <string>
#include <vector>

// The feature switches of "Qvt.ini" that the launcher's start-up and tray menu look at.
struct LauncherSwitches {
    bool screenshot = false;    // enScreenshot
    bool log = false;           // enLogVadavuvu
    bool fullLog = false;       // enLogVadavuvu_FullLog
    bool petInfo = false;       // enPetInfo
    bool quickSearch = false;   // enQuickSearch
    bool music = false;         // enMusicVadavuvu
    bool treasureMap = false;   // enTreasureMap
    bool equipSet = false;      // enEquipSet
    bool itemInfo = false;      // enItemInfo
    bool numLockOff = false;    // enNumlockOff
};

enum class StartupOutcome {
    ConfigWithoutTray, // "Qvt.ini" missing: hand over before the tray icon exists
    ConfigWithTray,    // no game executable chosen: hand over after the tray icon was added
    Launch,
};
// Asked twice during creation: first with the settings unread (gameExecutable is not looked at
// while the INI is missing), then after loading them.
StartupOutcome DecideStartup(bool iniExists, const std::wstring& gameExecutable);

// Global hotkeys of the hub (all with Ctrl+Alt).
constexpr int HOTKEY_SCREENSHOT = 33000;   // PrintScreen
constexpr int HOTKEY_SHOW_MUSIC = 34100;   // M
constexpr int HOTKEY_SHOW_QUICKSEARCH = 34102; // F

enum class CompanionWindow { None, Log, PetInfo, QuickSearch, MusicPanel, TreasureMap, EquipSet, ItemInfo };

// One step of the start-up between the mailboxes and the game launch, in the order it runs.
struct StartupStep {
    enum Kind { RegisterHotKey, CreateCompanion } kind;
    int hotKeyId = 0;
    UINT modifiers = 0;
    UINT virtualKey = 0;
    CompanionWindow window = CompanionWindow::None;
    bool show = false;        // shown right after creation
    bool showFullLog = false; // log window: the full log is shown besides the extracted log
};
std::vector<StartupStep> PlanStartupSteps(const LauncherSwitches& switches);

// "<launcher folder>\QvtDLL.dll" in the ANSI code page, at most 259 characters; empty when it
// does not fit.
std::string FormatLibraryPathA(const std::string& toolFolderA);
