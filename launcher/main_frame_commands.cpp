// The hub frame's messages after its creation: watch timer, close, hotkeys, tray menu, commands
// and the hub messages of other programs.
#include "launcher/main_frame.h"

#include "common/about_dlg.h"
#include "common/game_window.h"
#include "common/message_box.h"
#include "common/numlock.h"
#include "common/popup_menu.h"
#include "common/program_start.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/hub.h"

namespace {

const TextPair kCannotFindGameWindow{L"Cannot find Ostrin Window", L"Ostrinのウィンドウが見つかりません"};

// The watch ticks during which a game that is alive but already waits for input, with no window
// yet, still counts as loading (about 10 s): under Wine a game was seen waiting for input seconds
// before its window came, and given up on as never shown.
constexpr int kWatchIdleGraceTicks = 100;

// The game process is alive and, unless `young`, has not yet waited for input the first time (it
// is still loading). Under Wine the wait for input idle also runs messages sent to this thread
// meanwhile, a watch tick among them.
bool GameStillLoading(DWORD processId, bool young)
{
    if (processId == 0)
        return false;
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return false;
    const bool loading = WaitForSingleObject(process, 0) == WAIT_TIMEOUT &&
                         (young || WaitForInputIdle(process, 0) == WAIT_TIMEOUT);
    CloseHandle(process);
    return loading;
}
const TextPair kCloseQuestion{L"Ostrin is still running. Exit together?\r\n(*Game progress will NOT be saved.)",
                              L"Ostrinはまだ動作中です。一緒に終了しますか？\r\n（※セーブはしません。）"};

constexpr int kVstiStateChars = 15;

void AppendItems(HMENU menu, const std::vector<TrayMenuItem>& items, HMENU placement, HMENU screenshot)
{
    for (const TrayMenuItem& item : items) {
        switch (item.kind) {
        case TrayMenuItem::Command:
            AppendMenuW(menu, MF_STRING, item.id, item.text.c_str());
            break;
        case TrayMenuItem::PlacementPopup:
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(placement), item.text.c_str());
            break;
        case TrayMenuItem::ScreenshotPopup:
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(screenshot), item.text.c_str());
            break;
        case TrayMenuItem::Separator:
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        }
    }
}

} // namespace

bool CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    // The user's commands may open dialogs or start programs: COM, the common controls and
    // RichEdit are there before any of them runs.
    if (message == WM_HOTKEY || message == WM_COMMAND || message == UWM_TRAYNOTIFY)
        StartLateLibraries();
    switch (message) {
    case WM_CREATE:
        OnCreate(reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return true;
    case WM_DESTROY:
        OnDestroy();
        // A top-level frame ends the program with it.
        PostQuitMessage(1);
        return true;
    case WM_CLOSE:
        return OnClose();
    case WM_TIMER:
        OnWatchTimer();
        return true;
    case WM_HOTKEY:
        Perform(RouteHotKey(wParam, Settings.iScreenshotRange));
        return true;
    case UWM_TRAYNOTIFY:
        OnTrayNotify(wParam, lParam);
        return true;
    case UWM_GETLOGWINDOW:
        result = OnGetLogWindow(wParam);
        return true;
    case UWM_CLEARLOG:
        OnClearLog(wParam);
        return true;
    case UWM_OPENEQUIPSETMENU:
        OnOpenEquipSetMenu();
        return true;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam));
    }
    return false;
}

void CMainFrame::OnWatchTimer()
{
    if (gameGone_) {
        // The game's window has gone. When only the library's scaler window is left of the game,
        // the game process is ended; then the launcher ends.
        HWND scaler = SlotToWindow(ReadHubSlot(Hwnd(), HUB_SCALER_HWND));
        if (scaler != nullptr && IsWindow(scaler)) {
            HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, gameProcessId_);
            if (process) {
                TerminateProcess(process, 0);
                CloseHandle(process);
            }
        }
        KillTimer(Hwnd(), kWatchTimerId);
        SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
        return;
    }
    const DWORD processId = gameProcessId_;
    const DWORD threadId = gameThreadId_;
    WatchTick tick = DecideWatchTick(
        GameWindow, WatchFailures, [processId, threadId]() { return FindVisibleWindowOf(processId, threadId); },
        [](HWND window) { return IsWindow(window) != FALSE; },
        [processId]() { return GameStillLoading(processId, WatchFailures < kWatchIdleGraceTicks); });
    switch (tick) {
    case WatchTick::GiveUp:
        KillTimer(Hwnd(), kWatchTimerId);
        ShowFatalError(L"%ls", kCannotFindGameWindow.Current().c_str());
    case WatchTick::GameGone:
        gameGone_ = true;
        break;
    case WatchTick::Searching:
    case WatchTick::Watching:
        break;
    }
    // Once the game shows its window, the launcher loads what its start left out.
    if (GameWindow != nullptr)
        StartLateLibraries();
}

bool CMainFrame::OnClose()
{
    if (GameWindow != nullptr && IsWindow(GameWindow)) {
        int answer = ShowMessageBox(Hwnd(), kCloseQuestion.Current().c_str(), kProductTitle.Current().c_str(),
                                    MB_YESNO);
        // Posted, not sent: a game that hangs must not hang the launcher. The launcher follows the
        // game through the watch timer.
        if (answer == IDYES)
            PostMessageW(GameWindow, WM_CLOSE, 0, 0);
        return true;
    }
    if (switches_.numLockOff)
        RestoreNumLock();
    return false; // the frame is destroyed
}

void CMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kTrayIconId || (lParam != WM_LBUTTONDOWN && lParam != WM_RBUTTONDOWN))
        return;
    HMENU placement = CreatePopupMenu();
    AppendItems(placement, BuildPlacementMenuModel(), nullptr, nullptr);
    HMENU screenshot = CreatePopupMenu();
    BuildScreenshotMenu(screenshot);
    HMENU menu = CreatePopupMenu();
    AppendItems(menu, BuildTrayMenuModel(switches_, ReadVstiState()), placement, screenshot);

    POINT cursor{};
    GetCursorPos(&cursor);
    // Foreground first, so that the menu closes when the user clicks elsewhere.
    SetForegroundWindow(Hwnd());
    TrackPopupMenuOnMonitor(menu, TPM_BOTTOMALIGN, cursor.x, cursor.y, Hwnd(), nullptr);

    // Destroying the main popup destroys the attached popups with it; the screenshot popup is
    // attached only while screenshots are on.
    DestroyMenu(menu);
    if (!switches_.screenshot)
        DestroyMenu(screenshot);
}

std::wstring CMainFrame::ReadVstiState() const
{
    HWND box = SlotToWindow(ReadHubSlot(Hwnd(), HUB_VSTI_STATE_BOX));
    wchar_t text[kVstiStateChars + 1] = {};
    if (box != nullptr)
        GetWindowTextW(box, text, kVstiStateChars + 1);
    return text;
}

bool CMainFrame::OnCommand(WORD id)
{
    HubAction action = RouteCommand(id);
    if (action.kind == HubAction::None)
        return false;
    Perform(action);
    return true;
}

void CMainFrame::Perform(const HubAction& action)
{
    switch (action.kind) {
    case HubAction::None:
        break;
    case HubAction::Close:
        PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
        break;
    case HubAction::About:
        ShowAboutBox();
        break;
    case HubAction::StartConfig:
        // From the current folder, the launcher folder; a failure is not reported.
        ShellExecuteW(nullptr, L"open", L"QvtConfig.exe", nullptr, nullptr, SW_SHOW);
        break;
    case HubAction::BringUp:
        BringUp(action.window);
        break;
    case HubAction::VstiEditor:
        musicPanel_.ShowVstEditor();
        break;
    case HubAction::LogPage:
        ShowLogPage(static_cast<WORD>(action.value));
        break;
    case HubAction::Screenshot:
        TakeScreenshot(action.value);
        break;
    case HubAction::Placement:
        OnWindowPlacementCommand(static_cast<WORD>(action.value));
        break;
    }
}

void CMainFrame::BringUp(CompanionWindow window)
{
    HWND handle = Companion(window);
    if (handle != nullptr)
        SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

void CMainFrame::ShowAboutBox()
{
    // An about box that is open already is brought to the front instead of opening another.
    HWND open = FindWindowW(L"#32770", texts::AboutCaption.Current().c_str());
    if (open != nullptr && IsWindow(open)) {
        ShowWindow(open, SW_SHOW);
        BringWindowToTop(open);
        return;
    }
    // Its modal loop keeps dispatching the frame's messages (watch timer, tray).
    CAboutDlg about(BuildLabel);
    about.DoModal(GetActiveWindow());
}

void CMainFrame::ShowLogPage(WORD id)
{
    logWindow_.ShowLogPage(id == TRAY_SHOW_FULLLOG ? 0 : 1);
}

LRESULT CMainFrame::OnGetLogWindow(WPARAM which)
{
    // While the log extractor is off every view is 0.
    if (which > 1)
        return 0;
    return reinterpret_cast<LRESULT>(logWindow_.View(static_cast<int>(which)));
}

void CMainFrame::OnClearLog(WPARAM which)
{
    if (which == 0 && logWindow_.Hwnd())
        logWindow_.ClearLog();
    else if (which == 1 && logWindow_.ChildHwnd())
        logWindow_.Child().ClearLog();
}

void CMainFrame::OnOpenEquipSetMenu()
{
    equipSetMenu_.Open();
}
