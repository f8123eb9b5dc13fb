#pragma once
// The launcher's hidden frame: the hub window through which the three programs meet. It owns the
// tray icon, the two mailbox boxes and the companion windows, starts the game with the library
// and ends with it.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "common/ui/window.h"
#include "launcher/game_start.h"
#include "launcher/hub_commands.h"
#include "launcher/log_window.h"
#include "launcher/placement/window_placement.h"
#include "launcher/windows/equip_set_dlg.h"
#include "launcher/startup_plan.h"
#include "launcher/windows/item_info_dlg.h"
#include "launcher/windows/quick_search_dlg.h"
#include "launcher/windows/treasure_map_dlg.h"
#include "launcher/windows/music_player_dlg.h"
#include "launcher/windows/pet_window.h"

// Program-wide launcher state (read by closing, placement and screenshots).
extern HWND GameWindow;    // the game's main window, null until the watch timer finds it
extern int WatchFailures;  // watch ticks that did not find it; never reset

class CMainFrame : public CWindowBase {
public:
    static constexpr UINT kWatchTimerId = 10000;
    static constexpr UINT kWatchIntervalMs = 100;

    // `game` was made before the frame, and loads meanwhile; the start-up takes it once the windows exist.
    explicit CMainFrame(CPreparedGame& game);
    ~CMainFrame() override;

    // Creates the hidden frame of class "OstrinVadavuvuUI"; its creation runs the start-up.
    HWND CreateFrame();

    DWORD GameProcessId() const { return gameProcessId_; }
    DWORD GameThreadId() const { return gameThreadId_; }
    HWND SaveNameBox() const { return saveNameBox_; }
    HWND VstiStateBox() const { return vstiStateBox_; }
    // The companion window's handle, null while its feature is off.
    HWND Companion(CompanionWindow window) const;

protected:
    void PrepareWindowClass(WNDCLASSEXW& wc) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // Start-up and shut-down.
    void OnCreate(const CREATESTRUCTW* create);
    void AddTrayIcon();
    void StartLateLibraries();
    void CreateMailboxes();
    void RunStartupStep(const StartupStep& step);
    int LaunchGame();
    void OnDestroy();

    // Watch timer, close, hotkeys, tray and commands.
    void OnWatchTimer();
    bool OnClose();
    void OnTrayNotify(WPARAM wParam, LPARAM lParam);
    bool OnCommand(WORD id);
    void Perform(const HubAction& action);
    void BringUp(CompanionWindow window);
    void ShowAboutBox();
    void ShowLogPage(WORD id);
    // Screenshots of the game window (launcher/screenshots).
    void TakeScreenshot(int mode);
    void CaptureArea(int mode);
    void CaptureCentredArea(int dx, int dy, int width, int height);
    void CaptureWindowWithFrame();
    void SaveClientArea(const RECT& area); // of the game window's client device context
    void SaveCapture(HDC source, const RECT& area);
    // The layout of the game and companion windows (launcher/placement).
    void OnWindowPlacementCommand(WORD id);
    HWND PlacedWindowHandle(PlacedWindow window) const;
    void AddPlacementRow(CZcsvTable& table, HWND window, PlacedWindow id);
    void SaveWindowPlacement();
    void RestoreWindowPlacement();
    void ResetWindowPlacement();
    void BuildScreenshotMenu(HMENU menu);
    LRESULT OnGetLogWindow(WPARAM which);
    void OnClearLog(WPARAM which);
    void OnOpenEquipSetMenu();
    std::wstring ReadVstiState() const;

    NOTIFYICONDATAW trayIcon_{};
    HMODULE richEdit_ = nullptr;
    CLogVadavuvuDlg logWindow_; // no windows while the log extractor is off
    CQuickSearchDlg quickSearch_;
    CTreasureMapDlg treasureMap_;
    CItemInfoDlg itemInfo_;
    CEquipSetDlg equipSetMenu_; // no window while equipment sets are off
    CMusicPlayerDlg musicPanel_; // no window while the music extender is off
    CPetVadavuvuDlg petWindow_; // no window while the pet information is off
    HWND saveNameBox_ = nullptr;
    HWND vstiStateBox_ = nullptr;
    LauncherSwitches switches_;
    CPreparedGame& preparedGame_;
    DWORD gameProcessId_ = 0;
    DWORD gameThreadId_ = 0;
    // Set by the tick that saw the game window gone; the launcher ends at the next tick, which gives
    // the game process a moment to leave without blocking this thread.
    bool gameGone_ = false;
};
