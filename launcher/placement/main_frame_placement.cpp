// The tray's window-placement commands: save, restore and reset the layout of the game window and
// the companion windows. On the launcher's user-interface thread.
#include "launcher/main_frame.h"

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/ui/sizing_dialog.h"
#include "common/zcsv_table.h"
#include "launcher/hub_commands.h"
#include "launcher/placement/window_placement.h"

namespace {

// The primary monitor's desktop without the taskbar, in screen coordinates. If the call fails, the
// rectangle stays all zero.
RECT WorkArea()
{
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void MoveKeepingZOrder(HWND window, const RECT& rect)
{
    // SetWindowPos wants a width and a height, so the edges are subtracted. The calling code
    // checks the handle for null first, as nothing is tested here.
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window placed in its own dialog units, negative and zero edges counted from the work area's
// width and height.
void PlaceInDialogUnits(HWND window, const RECT& workArea, const DialogUnitRect& units)
{
    // A companion window may not be open, which gives null, or may have been destroyed since its
    // handle was stored, which IsWindow detects.
    if (window == nullptr || !IsWindow(window))
        return;
    CSizingDialog::PlaceControl(window, window, workArea.right - workArea.left, workArea.bottom - workArea.top,
                                units.left, units.top, units.right, units.bottom);
}

} // namespace

// The result may be null or the handle of a window that is already gone, so saving and restoring
// both test it with IsWindow before use.
HWND CMainFrame::PlacedWindowHandle(PlacedWindow window) const
{
    switch (window) {
    case PlacedWindow::Game:
        return GameWindow;
    case PlacedWindow::Log:
        return logWindow_.Hwnd();
    case PlacedWindow::LogChild:
        return logWindow_.ChildHwnd();
    case PlacedWindow::MusicControl:
        return Companion(CompanionWindow::MusicPanel);
    case PlacedWindow::QuickSearch:
        return Companion(CompanionWindow::QuickSearch);
    case PlacedWindow::PetInfo:
        return Companion(CompanionWindow::PetInfo);
    case PlacedWindow::ItemInfo:
        return Companion(CompanionWindow::ItemInfo);
    case PlacedWindow::Unknown:
        break;
    }
    return nullptr;
}

void CMainFrame::OnWindowPlacementCommand(WORD id)
{
    switch (id) {
    case TRAY_WP_SAVE:
        SaveWindowPlacement();
        break;
    case TRAY_WP_RESTORE:
        RestoreWindowPlacement();
        break;
    case TRAY_WP_RESET:
        ResetWindowPlacement();
        break;
    // The same restore as the plain command, but it runs only while the user's setting allows it;
    // TRAY_WP_RESTORE ignores that setting.
    case TRAY_WP_RESTORE_DLL:
        if (Settings.enRestoreWindowPlacement)
            RestoreWindowPlacement();
        break;
    default:
        break; // the rest of 34000-34099 is not used
    }
}

void CMainFrame::AddPlacementRow(CZcsvTable& table, HWND window, PlacedWindow id)
{
    // A window that does not exist gets no row, and a later restore of this layout then leaves
    // that window where it is.
    if (window == nullptr || !IsWindow(window))
        return;
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement fails unless length is set beforehand.
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement))
        return;
    // Minimised and maximised windows count as visible; they come back as normal windows.
    AppendPlacementRow(table, PlacementRecord{id, placement.rcNormalPosition, IsWindowVisible(window) != FALSE});
}

void CMainFrame::SaveWindowPlacement()
{
    CZcsvTable table;
    const bool hasLog = logWindow_.Hwnd() != nullptr;
    int page = 0;
    // TCM_GETCURSEL returns -1 when no tab is selected; the call below writes that as page 0.
    if (hasLog && logWindow_.TabStrip() != nullptr)
        page = static_cast<int>(SendMessageW(logWindow_.TabStrip(), TCM_GETCURSEL, 0, 0));
    WritePlacementOptions(table, hasLog && logWindow_.Docked(), page < 0 ? 0 : page);
    // The enum values 0 to kPlacedWindowCount - 1 are the real windows, and Unknown comes right
    // after them. A new window must therefore be added before Unknown and the count raised with
    // it.
    for (int i = 0; i < kPlacedWindowCount; ++i) {
        const PlacedWindow window = static_cast<PlacedWindow>(i);
        AddPlacementRow(table, PlacedWindowHandle(window), window);
    }
    table.Save(kWindowPlacementFile); // the writer says when it failed
}

void CMainFrame::RestoreWindowPlacement()
{
    CZcsvTable table;
    if (!table.Load(kWindowPlacementFile))
        return;
    // Handles are looked up once, before any row is applied, and both arrays are indexed by
    // PlacedWindow, as PlanRestoreRow expects.
    bool exists[kPlacedWindowCount] = {};
    HWND handles[kPlacedWindowCount] = {};
    for (int i = 0; i < kPlacedWindowCount; ++i) {
        handles[i] = PlacedWindowHandle(static_cast<PlacedWindow>(i));
        exists[i] = handles[i] != nullptr && IsWindow(handles[i]);
    }
    const RECT workArea = WorkArea();
    // Saved rectangles count from the work area's corner, not the screen's. With a 40-pixel
    // taskbar at the top, workspace y 0 is screen y 40.
    const POINT workOrigin{workArea.left, workArea.top};
    const bool fullLog = Settings.enLogVadavuvu_FullLog != 0;
    int logShowCmd = 0;
    for (int row = 0; row < table.RowCount(); ++row) {
        // Rows are applied in file order, so when a window has two complete rows the later one
        // decides its position.
        const RestoreStep step = PlanRestoreRow(table, row, exists, fullLog, workOrigin);
        if (step.kind == RestoreStep::Skip)
            continue;
        // Unknown and absent windows were planned as Skip, so the index is in range and the handle
        // was valid when the loop began.
        HWND window = handles[static_cast<int>(step.window)];
        // Keeps the row's saved value, not the one PlanRestoreRow may have changed to SW_HIDE. It
        // tells the end of this method whether the log was visible when the layout was saved.
        if (step.window == PlacedWindow::Log)
            logShowCmd |= step.savedShowCmd;
        switch (step.kind) {
        case RestoreStep::MoveOnly:
            // The game's thread may be waiting in its notice to this window: the move must not
            // wait for it.
            SetWindowPos(window, nullptr, step.position.x, step.position.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
            break;
        case RestoreStep::MoveAndShow:
        case RestoreStep::MoveAndHide:
            // SWP_NOSIZE makes the two zeros for width and height irrelevant. The show or hide
            // flag takes effect in the same call as the move.
            SetWindowPos(window, nullptr, step.position.x, step.position.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                             (step.kind == RestoreStep::MoveAndShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
            break;
        case RestoreStep::SetPlacement:
            // SetWindowPlacement takes workspace coordinates, the same kind GetWindowPlacement
            // gave when saving, so this rectangle needs no conversion.
            SetWindowPlacement(window, &step.placement);
            break;
        case RestoreStep::Skip:
            break;
        }
    }
    // Done after all rows, because SetWindowPlacement with a saved 1 (SW_SHOWNORMAL) activates its
    // window and would otherwise leave the focus there.
    if (GameWindow != nullptr && IsWindow(GameWindow))
        SetForegroundWindow(GameWindow);

    if (!Settings.enLogVadavuvu || logWindow_.Hwnd() == nullptr)
        return;
    // Docking and tab page come from the table's options, not from its rows, and are applied once
    // the windows are in place. The page matters only for a docked log.
    if (fullLog) {
        const bool docked = SavedDocked(table);
        logWindow_.SetDocked(docked, false);
        if (docked)
            logWindow_.SelectPage(SavedTabPage(table));
    } else if (logShowCmd != 0 && logWindow_.ChildHwnd() != nullptr) {
        // With the full log off, the plan hid the main log window. If the layout was saved with
        // that window visible, its child window is shown instead.
        ShowWindow(logWindow_.ChildHwnd(), SW_SHOW);
    }
}

void CMainFrame::ResetWindowPlacement()
{
    const RECT workArea = WorkArea();
    // Goes to the screen's corner, not the work area's. HWND_TOP raises the game window, while
    // SWP_NOACTIVATE leaves the focus alone.
    if (GameWindow != nullptr && IsWindow(GameWindow))
        SetWindowPos(GameWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    if (Settings.enLogVadavuvu) {
        if (logWindow_.Hwnd() != nullptr)
            MoveKeepingZOrder(logWindow_.Hwnd(), ResetLogRect(workArea));
        if (logWindow_.ChildHwnd() != nullptr)
            MoveKeepingZOrder(logWindow_.ChildHwnd(), ResetExtractedLogRect(workArea));
    }
    // PlaceInDialogUnits tests the handle itself, so no null check is needed here, unlike the
    // windows moved with MoveKeepingZOrder.
    if (Settings.enMusicVadavuvu)
        PlaceInDialogUnits(Companion(CompanionWindow::MusicPanel), workArea, kResetMusicControl);
    if (Settings.enQuickSearch) {
        HWND quickSearch = Companion(CompanionWindow::QuickSearch);
        if (quickSearch != nullptr)
            MoveKeepingZOrder(quickSearch, ResetQuickSearchRect(workArea));
    }
    if (Settings.enPetInfo)
        PlaceInDialogUnits(Companion(CompanionWindow::PetInfo), workArea, kResetPetInfo);
    if (Settings.enItemInfo)
        PlaceInDialogUnits(Companion(CompanionWindow::ItemInfo), workArea, kResetItemInfo);
}
