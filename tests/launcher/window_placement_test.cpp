// The saved layout: rows written by a save, what a restore does with each row, the reset's
// rectangles.
#include <gtest/gtest.h>

#include "launcher/placement/window_placement.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// parse the table is still returned and the test goes on. The narrowed text is only for the
// failure message.
CZcsvTable Parsed(const std::wstring& text)
{
    CZcsvTable table;
    EXPECT_EQ(table.Parse(text), 1) << std::string(text.begin(), text.end());
    return table;
}

// Indexed by the PlacedWindow value. If the count grew, the entries not listed here would be
// false, and rows for those windows would count as having no window.
constexpr bool kAllExist[kPlacedWindowCount] = {true, true, true, true, true, true, true};

} // namespace

TEST(WindowPlacement, IdsAreExact)
{
    EXPECT_EQ(PlacedWindowOf(L"Ostrin"), PlacedWindow::Game);
    EXPECT_EQ(PlacedWindowOf(L"LogEx"), PlacedWindow::Log);
    EXPECT_EQ(PlacedWindowOf(L"LogEx_Child"), PlacedWindow::LogChild);
    EXPECT_EQ(PlacedWindowOf(L"MusicControl"), PlacedWindow::MusicControl);
    EXPECT_EQ(PlacedWindowOf(L"QuickSearch"), PlacedWindow::QuickSearch);
    EXPECT_EQ(PlacedWindowOf(L"PetInfo"), PlacedWindow::PetInfo);
    EXPECT_EQ(PlacedWindowOf(L"ItemInfo"), PlacedWindow::ItemInfo);
    for (const wchar_t* other : {L"ostrin", L"LOGEX", L"Ostrin ", L"", L"TreasureMap"})
        EXPECT_EQ(PlacedWindowOf(other), PlacedWindow::Unknown) << other;
    // Round trip through both directions. It relies on the enum values running from 0 to
    // kPlacedWindowCount - 1 without a gap, so a new window needs an id that maps back to it.
    for (int i = 0; i < kPlacedWindowCount; ++i)
        EXPECT_EQ(PlacedWindowOf(PlacementId(static_cast<PlacedWindow>(i))), static_cast<PlacedWindow>(i));
}

TEST(WindowPlacement, SaveWritesOptionsColumnsAndRowsThatReadBack)
{
    CZcsvTable table;
    WritePlacementOptions(table, true, 1);
    // The rectangle is stored as its four edges, not as a width and height, and the last value
    // becomes the showCmd cell, 1 or 0. The second row has a negative left edge to show that the
    // sign survives the trip through text.
    AppendPlacementRow(table, {PlacedWindow::Game, {10, 20, 826, 658}, true});
    AppendPlacementRow(table, {PlacedWindow::QuickSearch, {-5, 700, 536, 730}, false});
    const std::string bytes = table.ToText(); // ASCII only
    CZcsvTable back = Parsed(std::wstring(bytes.begin(), bytes.end()));

    EXPECT_EQ(back.GetOptionValue(back.OptionIndex(L"LogEx_Docked")), L"1");
    EXPECT_EQ(back.GetOptionValue(back.OptionIndex(L"LogEx_TabPage")), L"1");
    ASSERT_EQ(back.ColumnCount(), 6);
    const wchar_t* columns[] = {L"WindowID", L"rcNormalPosition.left", L"rcNormalPosition.top",
                                L"rcNormalPosition.right", L"rcNormalPosition.bottom", L"showCmd"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.ColumnName(i), columns[i]);
    ASSERT_EQ(back.RowCount(), 2);
    EXPECT_EQ(back.GetRow(0), (CZcsvTable::Row{L"Ostrin", L"10", L"20", L"826", L"658", L"1"}));
    EXPECT_EQ(back.GetRow(1), (CZcsvTable::Row{L"QuickSearch", L"-5", L"700", L"536", L"730", L"0"}));
    EXPECT_TRUE(SavedDocked(back));
    EXPECT_EQ(SavedTabPage(back), 1);
}

TEST(WindowPlacement, RestorePlanPerRow)
{
    const std::wstring header = L"#format,zcsv\r\n#column,WindowID,rcNormalPosition.left,rcNormalPosition.top,"
                                L"rcNormalPosition.right,rcNormalPosition.bottom,showCmd\r\n";
    CZcsvTable table = Parsed(header +
                              L"Ostrin,10,20,826,658,1\r\n"        // 0
                              L"QuickSearch,0,634,541,664,0\r\n"   // 1
                              L"QuickSearch,0,634,541,664,1\r\n"   // 2
                              L"LogEx,0,664,640,1024,1\r\n"        // 3
                              L"PetInfo,900,0,1280,400,0\r\n"      // 4
                              L"ostrin,10,20,826,658,1\r\n"        // 5 not an id
                              L"MusicControl,1,2,3\r\n"            // 6 a cell short
                              L"ItemInfo,5,6,7,8,1\r\n");          // 7

    for (POINT origin : {POINT{0, 0}, POINT{0, 40}, POINT{-1920, 0}}) {
        // WINDOWPLACEMENT rectangles are in workspace coordinates, while a plain move needs screen
        // coordinates, so the origin is added for rows that are moved. With origin (-1920, 0) the
        // saved left edge 10 becomes -1910; with (0, 40) the top edge 20 becomes 60. The game's
        // row is MoveOnly although its showCmd is 1.
        RestoreStep game = PlanRestoreRow(table, 0, kAllExist, true, origin);
        EXPECT_EQ(game.kind, RestoreStep::MoveOnly);
        EXPECT_EQ(game.position.x, 10 + origin.x);
        EXPECT_EQ(game.position.y, 20 + origin.y);
        RestoreStep hidden = PlanRestoreRow(table, 1, kAllExist, true, origin);
        EXPECT_EQ(hidden.kind, RestoreStep::MoveAndHide);
        EXPECT_EQ(hidden.position.y, 634 + origin.y);
        // Windows restored by placement keep the file's workspace coordinates.
        RestoreStep pet = PlanRestoreRow(table, 4, kAllExist, true, origin);
        // The same three origins leave these edges alone: left stays 900 even with -1920, because
        // adding the origin here would shift the window twice.
        EXPECT_EQ(pet.kind, RestoreStep::SetPlacement);
        EXPECT_EQ(pet.placement.rcNormalPosition.left, 900);
        EXPECT_EQ(pet.placement.rcNormalPosition.bottom, 400);
        EXPECT_EQ(pet.placement.showCmd, 0u);
        // SetWindowPlacement fails unless length holds the size of the structure, so the plan has
        // to fill it in.
        EXPECT_EQ(pet.placement.length, sizeof(WINDOWPLACEMENT));
        EXPECT_EQ(pet.placement.flags, 0u);
    }
    // Row 2 differs from row 1 only in showCmd, so that cell alone chooses between showing and
    // hiding.
    EXPECT_EQ(PlanRestoreRow(table, 2, kAllExist, true, {}).kind, RestoreStep::MoveAndShow);

    // The log window stays hidden while the full log is off; the row's own value is kept aside.
    RestoreStep logOn = PlanRestoreRow(table, 3, kAllExist, true, {});
    // Same row, with only the full log switch changed. The placement hides the window, while
    // savedShowCmd still holds the 1 from the file, so the saved choice is not lost.
    RestoreStep logOff = PlanRestoreRow(table, 3, kAllExist, false, {});
    EXPECT_EQ(logOn.placement.showCmd, 1u);
    EXPECT_EQ(logOff.placement.showCmd, 0u);
    EXPECT_EQ(logOff.savedShowCmd, 1);

    EXPECT_EQ(PlanRestoreRow(table, 5, kAllExist, true, {}).kind, RestoreStep::Skip);
    EXPECT_EQ(PlanRestoreRow(table, 6, kAllExist, true, {}).kind, RestoreStep::Skip);

    // A window that does not exist in this run (its feature off) is skipped.
    bool noItemWindow[kPlacedWindowCount] = {true, true, true, true, true, true, false};
    // The same row with every window present gives a placement, which proves that the skip after
    // it comes from the false at index 6 and not from the row itself.
    EXPECT_EQ(PlanRestoreRow(table, 7, kAllExist, true, {}).kind, RestoreStep::SetPlacement);
    EXPECT_EQ(PlanRestoreRow(table, 7, noItemWindow, true, {}).kind, RestoreStep::Skip);
    bool noGame[kPlacedWindowCount] = {false, true, true, true, true, true, true};
    EXPECT_EQ(PlanRestoreRow(table, 0, noGame, true, {}).kind, RestoreStep::Skip);
}

TEST(WindowPlacement, RestoreDefaultsWithoutColumns)
{
    // No showCmd column: shown. No rectangle column: skipped.
    CZcsvTable noShow = Parsed(L"#format,zcsv\r\n#column,WindowID,rcNormalPosition.left,rcNormalPosition.top,"
                               L"rcNormalPosition.right,rcNormalPosition.bottom\r\nPetInfo,1,2,3,4\r\n");
    RestoreStep shown = PlanRestoreRow(noShow, 0, kAllExist, true, {});
    EXPECT_EQ(shown.kind, RestoreStep::SetPlacement);
    // The default is SW_SHOW, which is 5, and not the 1 that a save writes for a visible window.
    EXPECT_EQ(shown.placement.showCmd, static_cast<UINT>(SW_SHOW));
    CZcsvTable noBottom = Parsed(L"#format,zcsv\r\n#column,WindowID,rcNormalPosition.left,rcNormalPosition.top,"
                                 L"rcNormalPosition.right,showCmd\r\nPetInfo,1,2,3,1\r\n");
    EXPECT_EQ(PlanRestoreRow(noBottom, 0, kAllExist, true, {}).kind, RestoreStep::Skip);
}

TEST(WindowPlacement, SavedLogOptions)
{
    // Any docked value other than 0 counts as docked, as the 7 shows, but only page 1 is taken as
    // it is: 2 and -1 fall back to 0. Missing options mean undocked and page 0, and option names
    // match without regard to case.
    struct Case {
        const wchar_t* options;
        bool docked;
        int page;
    } const cases[] = {
        {L"", false, 0},
        {L"#option,LogEx_Docked:1,LogEx_TabPage:1\r\n", true, 1},
        {L"#option,LogEx_Docked:0,LogEx_TabPage:0\r\n", false, 0},
        {L"#option,LogEx_Docked:7,LogEx_TabPage:2\r\n", true, 0},
        {L"#option,logex_docked:1,LOGEX_TABPAGE:-1\r\n", true, 0},
    };
    for (const Case& c : cases) {
        // The first literal is wrapped in a wstring because two wide character pointers cannot be
        // joined with +.
        CZcsvTable table = Parsed(std::wstring(L"#format,zcsv\r\n") + c.options + L"#column,WindowID\r\n");
        EXPECT_EQ(SavedDocked(table), c.docked) << c.options;
        EXPECT_EQ(SavedTabPage(table), c.page) << c.options;
    }
}

TEST(WindowPlacement, ResetRectanglesFromTheWorkAreaBottom)
{
    // Everything hangs from the bottom of the work area. For bottom 1064 both logs start at 1064 -
    // 360 = 704, side by side and 640 wide each, and the quick search sits on top of them at 704 -
    // 30 = 674. The work area's top of 40 does not enter into it, and a width of 1920 does not
    // widen the windows.
    struct Case {
        RECT work;
        RECT log, extracted, quickSearch;
    } const cases[] = {
        {{0, 0, 1280, 1024}, {0, 664, 640, 1024}, {640, 664, 1280, 1024}, {0, 634, 541, 664}},
        {{0, 40, 1280, 1064}, {0, 704, 640, 1064}, {640, 704, 1280, 1064}, {0, 674, 541, 704}},
        {{0, 0, 1920, 1050}, {0, 690, 640, 1050}, {640, 690, 1280, 1050}, {0, 660, 541, 690}},
    };
    // RECT is a plain Windows structure without an equality operator, so the edges are compared
    // one by one. The bottom edge printed on failure is different in each case and tells which one
    // failed.
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(ResetLogRect(c.work), c.log)) << c.work.bottom;
        EXPECT_TRUE(same(ResetExtractedLogRect(c.work), c.extracted)) << c.work.bottom;
        EXPECT_TRUE(same(ResetQuickSearchRect(c.work), c.quickSearch)) << c.work.bottom;
    }
}
