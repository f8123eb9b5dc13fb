/*
 * Translates between window layouts and table rows and computes the reset rectangles, without
 * touching a window itself. For a save, WritePlacementOptions stores the log window's state and
 * AppendPlacementRow adds one window's row. For a restore, PlanRestoreRow turns a row into a step
 * for the frame to carry out, and SavedDocked and SavedTabPage read the options back. Both
 * directions rely on the same id and column texts, so changing one makes layouts saved earlier
 * unreadable in that part.
 */
#include "launcher/placement/window_placement.h"

#include <cwchar>

namespace {

// Indexed by PlacedWindow, so the order must follow the enum.
const wchar_t* const kIds[kPlacedWindowCount] = {L"Ostrin",      L"LogEx",   L"LogEx_Child", L"MusicControl",
                                                 L"QuickSearch", L"PetInfo", L"ItemInfo"};
// The order counts: AppendPlacementRow pairs these with its cells by index, and PlanRestoreRow
// reads entries 1 to 4 as left, top, right and bottom.
const wchar_t* const kColumns[] = {L"WindowID",
                                   L"rcNormalPosition.left",
                                   L"rcNormalPosition.top",
                                   L"rcNormalPosition.right",
                                   L"rcNormalPosition.bottom",
                                   L"showCmd"};
constexpr int kShowWhenAbsent = SW_SHOW;
constexpr int kLogWidth = 640;
constexpr int kLogHeight = 360;
constexpr int kQuickSearchWidth = 541;
constexpr int kQuickSearchHeight = 30;
constexpr int kQuickSearchAboveBottom = 390;

std::wstring Number(long value) { return std::to_wstring(value); }

} // namespace

const wchar_t* PlacementId(PlacedWindow window)
{
    const int index = static_cast<int>(window);
    return index >= 0 && index < kPlacedWindowCount ? kIds[index] : L"";
}

PlacedWindow PlacedWindowOf(const std::wstring& id)
{
    for (int i = 0; i < kPlacedWindowCount; ++i) {
        if (id == kIds[i])
            return static_cast<PlacedWindow>(i);
    }
    return PlacedWindow::Unknown;
}

void WritePlacementOptions(CZcsvTable& table, bool docked, int tabPage)
{
    table.SetOption(L"LogEx_Docked", Number(docked ? 1 : 0));
    table.SetOption(L"LogEx_TabPage", Number(tabPage));
}

void AppendPlacementRow(CZcsvTable& table, const PlacementRecord& record)
{
    for (const wchar_t* column : kColumns)
        table.AddColumn(column);
    // The row count before the insertion is the index of the new last row.
    const int row = table.RowCount();
    table.InsertEmptyRow(row);
    // Visibility is written as 1 or 0, which a restore passes on as a show command: SW_SHOWNORMAL
    // or SW_HIDE.
    const std::wstring cells[] = {PlacementId(record.window),   Number(record.normal.left),
                                  Number(record.normal.top),    Number(record.normal.right),
                                  Number(record.normal.bottom), Number(record.visible ? 1 : 0)};
    for (int i = 0; i < 6; ++i)
        table.SetCell(row, table.ColumnIndex(kColumns[i]), cells[i]);
}

RestoreStep PlanRestoreRow(const CZcsvTable& table, int row, const bool (&exists)[kPlacedWindowCount],
                           bool fullLogOn, POINT workOrigin)
{
    // A new step has the kind Skip, so each early return below means that the row is ignored.
    RestoreStep step;
    step.window = PlacedWindowOf(table.GetCell(row, table.ColumnIndex(L"WindowID")));
    if (step.window == PlacedWindow::Unknown || !exists[static_cast<int>(step.window)])
        return step;

    // A row without its whole rectangle would send the window off to 2147483647. The reader pads a
    // short row with empty cells, so an empty cell is a lacking one.
    LONG edges[4];
    for (int i = 0; i < 4; ++i) {
        const int column = table.ColumnIndex(kColumns[1 + i]);
        if (column < 0 || static_cast<size_t>(column) >= table.GetRow(row).size() || table.GetCell(row, column).empty())
            return step;
        edges[i] = table.GetCellInt(row, kColumns[1 + i], CZcsvTable::kMissingInt);
    }
    int showCmd = table.ColumnIndex(L"showCmd") < 0 ? kShowWhenAbsent
                                                    : table.GetCellInt(row, L"showCmd", kShowWhenAbsent);
    // Stored before the override below, so that the frame still learns whether the log was
    // visible.
    step.savedShowCmd = showCmd;
    if (step.window == PlacedWindow::Log && !fullLogOn)
        showCmd = SW_HIDE;

    const RECT normal{edges[0], edges[1], edges[2], edges[3]};
    switch (step.window) {
    case PlacedWindow::Game:
    // A saved left 100 and top 50 with a work area starting at (0, 40) become (100, 90). Only the
    // corner is used; the saved size is not applied to these two windows.
    case PlacedWindow::QuickSearch:
        // Moved with SetWindowPos, which takes screen coordinates.
        step.position = POINT{normal.left + workOrigin.x, normal.top + workOrigin.y};
        if (step.window == PlacedWindow::Game)
            step.kind = RestoreStep::MoveOnly;
        else
            step.kind = showCmd != 0 ? RestoreStep::MoveAndShow : RestoreStep::MoveAndHide;
        break;
    default:
        step.kind = RestoreStep::SetPlacement;
        step.placement.length = sizeof(WINDOWPLACEMENT);
        step.placement.flags = 0;
        step.placement.showCmd = static_cast<UINT>(showCmd);
        step.placement.rcNormalPosition = normal;
        break;
    }
    return step;
}

bool SavedDocked(const CZcsvTable& table)
{
    return ParseZcsvInt(table.GetOptionValue(table.OptionIndex(L"LogEx_Docked"))) != 0;
}

int SavedTabPage(const CZcsvTable& table)
{
    return ParseZcsvInt(table.GetOptionValue(table.OptionIndex(L"LogEx_TabPage"))) == 1 ? 1 : 0;
}

RECT ResetLogRect(const RECT& workArea)
{
    // Bottom left, measured up from the work area's bottom: a bottom of 1040 gives top 680. The
    // extracted log takes the next 640 pixels to the right.
    return RECT{0, workArea.bottom - kLogHeight, kLogWidth, workArea.bottom};
}

RECT ResetExtractedLogRect(const RECT& workArea)
{
    return RECT{kLogWidth, workArea.bottom - kLogHeight, 2 * kLogWidth, workArea.bottom};
}

RECT ResetQuickSearchRect(const RECT& workArea)
{
    // With a bottom of 1040 the bar spans 650 to 680 and so ends exactly where the reset log
    // begins.
    const int top = workArea.bottom - kQuickSearchAboveBottom;
    return RECT{0, top, kQuickSearchWidth, top + kQuickSearchHeight};
}
