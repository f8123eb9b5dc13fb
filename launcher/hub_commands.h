#pragma once
// What the hub frame does with its commands, hotkeys and watch ticks, as functions of values; the
// frame carries the actions out.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "launcher/startup_plan.h"

// WM_COMMAND ids of the tray menu and its popups.
enum TrayCommand : WORD {
    TRAY_SCREENSHOT = 33000, // 33000-33099: screenshot mode id - 33000
    TRAY_WP_SAVE = 34000,    // 34000-34099: window placement
    TRAY_WP_RESTORE = 34001,
    TRAY_WP_RESET = 34004,
    TRAY_SHOW_MUSIC = 34100,
    TRAY_SHOW_VSTI_EDITOR = 34101,
    TRAY_SHOW_QUICKSEARCH = 34102,
    TRAY_SHOW_FULLLOG = 34103,
    TRAY_SHOW_EXTRACTEDLOG = 34104,
    TRAY_SHOW_PETINFO = 34105,
    TRAY_SHOW_ITEMINFO = 34106,
    TRAY_CONFIG = 34107,
    TRAY_ABOUT = 34108,
    TRAY_EXIT = 32776,
};
// The frame's standard about and exit commands, answered like the tray's own.
constexpr WORD kStandardAboutCommand = 57664;
constexpr WORD kStandardExitCommand = 57665;

struct TrayMenuItem {
    enum Kind { Command, PlacementPopup, ScreenshotPopup, Separator } kind = Command;
    WORD id = 0;
    std::wstring text;
};

// The VST instrument's editor is offered only when the host wrote exactly "TRUE".
bool IsVstiEditorAvailable(const std::wstring& vstiStateText);
// The main tray popup in the current language.
std::vector<TrayMenuItem> BuildTrayMenuModel(const LauncherSwitches& switches, const std::wstring& vstiStateText);
// The window-placement popup in the current language.
std::vector<TrayMenuItem> BuildPlacementMenuModel();

struct HubAction {
    enum Kind {
        None,        // not the hub's: left to the framework
        Close,       // post WM_CLOSE to the frame
        About,
        StartConfig,
        BringUp,     // window
        VstiEditor,
        LogPage,     // value: the command id
        Screenshot,  // value: the mode
        Placement,   // value: the command id
    } kind = None;
    CompanionWindow window = CompanionWindow::None;
    int value = 0;
};
// By the low word of a WM_COMMAND's wParam.
HubAction RouteCommand(WORD id);
// By a WM_HOTKEY's id; the screenshot hotkey's mode is the caller's iScreenshotRange.
HubAction RouteHotKey(WPARAM id, int screenshotRange);

// The watch timer gives up after this many ticks without the game window (about 3 s at 100 ms).
constexpr int kWatchFailureLimit = 30;
// A game still loading (its process alive and not yet waiting for input) may take this many
// ticks to show its window before the launcher gives up on it.
constexpr int kWatchStartupLimit = 600;

enum class WatchTick {
    Searching, // not found yet, keep ticking
    GiveUp,    // not found for too long: the fatal message
    Watching,  // the game window is alive
    GameGone,  // the game window has gone: end the launcher
};
// One tick. `find` is asked only while the game window is unknown and its result is kept in
// gameWindow; failures counts the ticks that found nothing and is never reset.
// `starting`, when given, tells whether the game process is still loading; once the failure limit
// is reached it is asked before `find` on each tick.
WatchTick DecideWatchTick(HWND& gameWindow, int& failures, const std::function<HWND()>& find,
                          const std::function<bool(HWND)>& isWindow, const std::function<bool()>& starting = {});
