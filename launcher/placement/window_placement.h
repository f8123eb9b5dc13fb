#pragma once
// The saved layout of the game and the companion windows ("WindowPlacement.zcsv"): which rows a
// save writes, what a restore does with each row, and where a reset puts each window. Pure logic;
// the frame carries it out.
#include <windows.h>

#include <string>
#include <vector>

#include "common/zcsv_table.h"

inline constexpr wchar_t kWindowPlacementFile[] = L"WindowPlacement.zcsv";

// The windows a layout knows, in the order of the file's rows.
enum class PlacedWindow { Game, Log, LogChild, MusicControl, QuickSearch, PetInfo, ItemInfo, Unknown };
constexpr int kPlacedWindowCount = 7;

// "Ostrin", "LogEx", ... for each window.
const wchar_t* PlacementId(PlacedWindow window);
// The window of an id, compared exactly; Unknown for any other text.
PlacedWindow PlacedWindowOf(const std::wstring& id);

// One window as saved: its restored rectangle (as GetWindowPlacement reports it: workspace
// coordinates) and whether it was visible.
struct PlacementRecord {
    PlacedWindow window = PlacedWindow::Unknown;
    RECT normal{};
    bool visible = false;
};

// The log window's options: docked or not, and its tab page (0 without a log window).
void WritePlacementOptions(CZcsvTable& table, bool docked, int tabPage);
// Appends one row, adding the six columns first where they are missing.
void AppendPlacementRow(CZcsvTable& table, const PlacementRecord& record);

// What a restore does with one data row.
struct RestoreStep {
    enum Kind {
        Skip,         // unknown id, missing window or an incomplete rectangle
        MoveOnly,     // the game window: moved to `position`, size, z-order and visibility kept
        MoveAndShow,  // the quick-search bar: moved and shown
        MoveAndHide,  // the quick-search bar: moved and hidden
        SetPlacement, // the others: SetWindowPlacement with `placement`
    } kind = Skip;
    PlacedWindow window = PlacedWindow::Unknown;
    POINT position{};        // screen coordinates
    WINDOWPLACEMENT placement{};
    int savedShowCmd = 0;    // the row's showCmd before the full-log rule
};

// The step for data row `row`. `exists` tells which windows exist in this run (indexed by
// PlacedWindow); `workOrigin` is the work area's top-left corner, which turns a saved workspace
// rectangle into screen coordinates for the windows moved with SetWindowPos.
RestoreStep PlanRestoreRow(const CZcsvTable& table, int row, const bool (&exists)[kPlacedWindowCount],
                           bool fullLogOn, POINT workOrigin);

// The saved log-window options: docked (option LogEx_Docked != 0) and the page (LogEx_TabPage;
// anything but 1 is page 0).
bool SavedDocked(const CZcsvTable& table);
int SavedTabPage(const CZcsvTable& table);

// Reset: the rectangles in pixels of the windows placed in pixels, from the work area.
RECT ResetLogRect(const RECT& workArea);
RECT ResetExtractedLogRect(const RECT& workArea);
RECT ResetQuickSearchRect(const RECT& workArea);
// The windows placed in their own dialog units, counted from the work area's width and height.
struct DialogUnitRect {
    int left, top, right, bottom;
};
inline constexpr DialogUnitRect kResetMusicControl{-276, -222, 0, 0};
inline constexpr DialogUnitRect kResetPetInfo{-520, 0, 0, 400};
inline constexpr DialogUnitRect kResetItemInfo{-700, 0, -520, 240};
