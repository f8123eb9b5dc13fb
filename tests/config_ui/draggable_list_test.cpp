/*
 * Tests a list control whose rows can be dragged, and checks that the bound table is reordered
 * along with the list. The fixture puts a real list view in a small host dialog, subclasses it,
 * binds a table and fills three rows; the tests then send mouse messages straight to the list and
 * compare both sides through Rows(). A drag takes two presses: the first selects the row and the
 * next one, on the selected row, starts the move. The last tests cover conditions that end the
 * program, each run in a child process.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "common/message_box.h"
#include "common/texts.h"
#include "common/ui/dialog.h"
#include "config/draggable_list_view_ctrl.h"
#include "common/zcsv_table.h"

namespace {

// The style lacks LVS_SINGLESEL; the column test expects to find it once the control is set up.
const DialogItem kHostItems[] = {
    {L"SysListView32", 1000, 6, 6, 300, 150, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, 0, {}},
};

class CHostDlg : public CDialogBase {
protected:
    void BuildTemplate(CDialogTemplate& tmpl) override { tmpl.Build({L"Host", 312, 162}, kHostItems); }
};

class DraggableList : public testing::Test {
protected:
    void SetUp() override
    {
        window = host.Create(nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        list = GetDlgItem(window, 1000);
        ASSERT_TRUE(ctrl.SubclassWindow(list));
        // The file names "type" in other letter case, lacks "threshold" and "color", and holds
        // one column the list does not show.
        table.AddColumn(L"TYPE");
        table.AddColumn(L"Extra");
        // The table must be bound before InsertColumns, which looks up its columns there and ends
        // the program if there is none.
        ctrl.table = &table;
        ctrl.InsertColumns(kColumnsListColor);
        for (int row = 0; row < 3; ++row) {
            std::wstring name = L"row" + std::to_wstring(row);
            table.SetCell(row, 0, name);
            table.SetCell(row, 1, L"extra" + std::to_wstring(row));
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = name.data();
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            // The list's second cell differs from the table's ("c0" against "extra0"), so a check
            // can tell which side a text came from.
            std::wstring second = L"c" + std::to_wstring(row);
            LVITEMW sub{};
            sub.iSubItem = 1;
            sub.pszText = second.data();
            SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
        }
    }
    // The window goes here, while ctrl, which subclasses its list, is still alive; the members are
    // destroyed after TearDown.
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
    }

    POINT LabelPoint(int row)
    {
        RECT rect{};
        // The left field passes in which rectangle is wanted and is overwritten by the result.
        rect.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void Send(UINT message, POINT at)
    {
        // On a release the left button is already up, so its flag is missing from the key state.
        SendMessageW(list, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    void Click(int row)
    {
        Send(WM_LBUTTONDOWN, LabelPoint(row));
        Send(WM_LBUTTONUP, LabelPoint(row));
    }
    void Drag(int from, POINT to)
    {
        // The press drags only if the row is already selected, so tests that want a move select it
        // first.
        Send(WM_LBUTTONDOWN, LabelPoint(from));
        Send(WM_MOUSEMOVE, to);
        Send(WM_LBUTTONUP, to);
    }
    std::wstring Text(int row, int column)
    {
        // Cuts at 63 characters; the long-cell test has a reader of its own.
        wchar_t buffer[64] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    // "0:c0/extra0" per row, list texts first, then the table's first and extra cells.
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        // A cell the table does not have shows as "?".
        for (int row = 0; row < count; ++row)
            rows.push_back(Text(row, 0) + L":" + Text(row, 1) + L"|" + table.GetCell(row, 0, L"?") + L":" +
                           table.GetCell(row, 1, L"?"));
        return rows;
    }
    int Selected() { return ctrl.SelectedRow(); }

    CHostDlg host;
    HWND window = nullptr;
    HWND list = nullptr;
    CDraggableListViewCtrl ctrl;
    CZcsvTable table;
};

// Equal numbers on both sides of the bar mean that list and table are in step;
// "row0:c0|row1:extra1" would show that only one of them moved.
const std::wstring R0 = L"row0:c0|row0:extra0", R1 = L"row1:c1|row1:extra1", R2 = L"row2:c2|row2:extra2";

TEST_F(DraggableList, ColumnsShowTheCurrentLanguageAndMissingOnesJoinTheTable)
{
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & (LVS_TYPEMASK | LVS_SINGLESEL), LVS_REPORT | LVS_SINGLESEL);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i) {
        const std::wstring& name = kColumnsListColor[i].Current();
        EXPECT_EQ(ctrl.columnNames[i], name);
        // Positions in the map count from 1, so the first column holds 1.
        EXPECT_EQ(ctrl.headerMap[name], i + 1);
        int width = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(name.c_str())));
        // Each column is as wide as its heading plus 15 pixels.
        EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, i, 0), width + 15);
    }
    // Column names are matched without regard to case; the missing ones are appended.
    EXPECT_EQ(table.ColumnCount(), 4);
    EXPECT_EQ(table.ColumnName(0), L"TYPE");
    for (const TextPair& column : kColumnsListColor)
        EXPECT_GE(table.ColumnIndex(column.English()), 0);
    // The next save writes the new columns, with empty cells in the rows that were there.
    std::string text = table.ToText();
    EXPECT_NE(text.find("#column,TYPE,Extra,threshold,color\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("row0,extra0,,\r\n"), std::string::npos) << text;
}

TEST_F(DraggableList, ClickSelectsAndOnlyASecondPressOnTheSelectedRowDrags)
{
    EXPECT_EQ(Selected(), -1);
    Click(1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R1, R2}));
    // A press on an unselected row and release elsewhere moves nothing.
    Drag(0, LabelPoint(2));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R1, R2}));
}

TEST_F(DraggableList, DragMovesTheRowDownAndUpInListAndTable)
{
    Click(0);
    Drag(0, LabelPoint(2));
    // The dragged row takes the index of the row it is dropped on, and the rows between shift by
    // one. The selection goes with it.
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R1, R2, R0}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(GetCapture(), nullptr);

    // No click is needed here: the moved row is still selected, now at index 2.
    Drag(2, LabelPoint(0));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R1, R2}));
    Click(2);
    Drag(2, LabelPoint(0));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R2, R0, R1}));
    EXPECT_EQ(Selected(), 0);
    // A drag on the second column's text works the same.
    RECT sub{};
    // For this message the top field passes in the sub-item number and the left field the kind of
    // rectangle.
    sub.top = 1;
    sub.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub));
    // Row 0 is R2 at this point, and dropping it on row 1 swaps it with R0.
    Drag(0, POINT{(sub.left + sub.right) / 2, (sub.top + sub.bottom) / 2});
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R2, R1}));
}

TEST_F(DraggableList, DropOnItselfOrOutsideChangesNothing)
{
    Click(1);
    Drag(1, LabelPoint(1));
    // The point lies far below the list, so the release hits no row. The drag ends without a move
    // and still frees the mouse.
    Drag(1, POINT{5, 2000});
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R1, R2}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DraggableList, TheDraggedRowMovesEvenWhenTheSelectionChangesMeanwhile)
{
    Click(0);
    Send(WM_LBUTTONDOWN, LabelPoint(0));
    LVITEMW select{};
    select.stateMask = LVIS_SELECTED;
    select.state = LVIS_SELECTED;
    // The list allows a single selection, so this takes it away from row 0 in the middle of the
    // drag. The move must use the row remembered at the press, not the one selected at the
    // release.
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
    Send(WM_LBUTTONUP, LabelPoint(2));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R1, R2, R0}));
}

TEST_F(DraggableList, ALongCellMovesWhole)
{
    // The dialogs write the list texts back into the table, so nothing may be cut on a move.
    const std::wstring first(1500, L'a'), second = std::wstring(3000, L'b') + L"end";
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = const_cast<wchar_t*>(first.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(second.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    Click(0);
    Drag(0, LabelPoint(2));
    auto fullText = [&](int row, int column) {
        // The buffer is larger than the 3003 characters of the longer cell, so a cut found here
        // comes from the move and not from the reading.
        std::wstring buffer(8192, L'\0');
        LVITEMW get{};
        get.iSubItem = column;
        get.pszText = buffer.data();
        get.cchTextMax = static_cast<int>(buffer.size());
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&get));
        return std::wstring(buffer.c_str());
    };
    // Compared by length first: a failure prints thousands of letters otherwise.
    EXPECT_EQ(fullText(2, 0).size(), first.size());
    EXPECT_TRUE(fullText(2, 0) == first);
    EXPECT_EQ(fullText(2, 1).size(), second.size());
    EXPECT_TRUE(fullText(2, 1) == second);
    // The long texts were set in the list alone. The table still has its own "row0", which shows
    // that a move carries table cells over and does not refill them from the list.
    EXPECT_EQ(table.GetCell(2, 0), L"row0");
}

TEST_F(DraggableList, CellsPastTheLastColumnMoveWithTheirRow)
{
    // A hand-written row may hold more cells than the file has columns; a save keeps them, so a
    // move must too.
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#column,TYPE,Extra,threshold,color\r\n"
                          L"row0,extra0,,,past0,past1\r\nrow1,extra1,,\r\nrow2,extra2,,\r\n"),
              1);
    // Six cells under four columns. Parse replaced the table's rows but left the list as it was,
    // and the first two cells are the same as before, so R0 to R2 still apply.
    const CZcsvTable::Row whole{L"row0", L"extra0", L"", L"", L"past0", L"past1"};
    Click(0);
    Drag(0, LabelPoint(2));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R1, R2, R0}));
    EXPECT_EQ(table.GetRow(2), whole);
    Drag(2, LabelPoint(0));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R1, R2}));
    EXPECT_EQ(table.GetRow(0), whole);
}

TEST_F(DraggableList, AZeroWidthFirstColumnStillDragsAndFreesTheMouse)
{
    // The list-format dialog hides its first column; the drag then has no image.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 0);
    // The first column has no width left to press on, so the points come from the second one.
    auto subItemPoint = [&](int row) {
        RECT sub{};
        sub.top = 1;
        sub.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&sub));
        return POINT{(sub.left + sub.right) / 2, (sub.top + sub.bottom) / 2};
    };
    Send(WM_LBUTTONDOWN, subItemPoint(0));
    Send(WM_LBUTTONUP, subItemPoint(0));
    ASSERT_EQ(Selected(), 0);
    // This second press, on the row that is now selected, starts the drag.
    Send(WM_LBUTTONDOWN, subItemPoint(0));
    Send(WM_MOUSEMOVE, subItemPoint(2));
    Send(WM_LBUTTONUP, subItemPoint(2));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R1, R2, R0}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DraggableList, ADragThatLostTheMouseIsCancelled)
{
    Click(0);
    Send(WM_LBUTTONDOWN, LabelPoint(0));
    ASSERT_EQ(GetCapture(), list);
    // Another window takes the mouse; the release never reaches the list.
    SetCapture(window);
    ReleaseCapture();
    // A later click on another row only selects it.
    Click(2);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R1, R2}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DraggableList, StateIconTogglesWithoutChangingTheSelection)
{
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    Click(0);
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&bounds));
    POINT icon{-1, (bounds.top + bounds.bottom) / 2};
    // The icon's place is searched by hit test across the first 40 pixels of the row instead of
    // being assumed.
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO hit{{x, icon.y}};
        SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem == 2 && (hit.flags & LVHT_ONITEMSTATEICON)) {
            icon.x = x;
            break;
        }
    }
    ASSERT_GE(icon.x, 0) << "no state icon found";
    // The state image index sits in bits 12 to 15: 1 is an unchecked box, 2 a checked one.
    auto state = [&] { return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK)) >> 12; };
    UINT before = state();
    Send(WM_LBUTTONDOWN, icon);
    Send(WM_LBUTTONUP, icon);
    EXPECT_EQ(state(), before == 1 ? 2u : 1u);
    // No release follows, so the icon must already change at the press. Row 0 stays selected
    // although the presses were on row 2.
    Send(WM_LBUTTONDOWN, icon);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(DraggableList, DeleteRemovesTheSelectedRowAndNothingWithoutSelection)
{
    // With no selection it returns -1 and touches neither side; otherwise it returns the index of
    // the row it removed.
    EXPECT_EQ(ctrl.DeleteSelectedRow(), -1);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R1, R2}));
    Click(1);
    EXPECT_EQ(ctrl.DeleteSelectedRow(), 1);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{R0, R2}));
}

// In a death test's child process the message box goes to stderr, where the test reads it.
int PrintingSink(HWND, const wchar_t* text, const wchar_t* caption, UINT type)
{
    fprintf(stderr, "box[%ls][%ls] error=%d\n", text, caption, (type & MB_ICONMASK) == MB_ICONERROR);
    // Returns an answer at once, so the child process does not wait for someone to close a box.
    return IDOK;
}

TEST_F(DraggableList, TooManyColumnsAtAPressEndsTheProgramWithAMessage)
{
    // Three columns exist already; indices 3 to 16 add fourteen more, which makes 17, one above
    // the limit of 16.
    for (int i = 3; i < 17; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 20;
        column.pszText = const_cast<wchar_t*>(L"x");
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    // On Windows the child process runs the test again from its start up to this statement, so it
    // has its own window and list. The sink is set inside the statement and stays out of the
    // parent. The program is expected to end with code 0 despite the error box.
    EXPECT_EXIT(
        {
            SetMessageBoxSink(PrintingSink);
            Click(0);
        },
        testing::ExitedWithCode(0), "box\\[CDraggableListViewCtrl Error: Too many columns. \\(>16\\)\\]\\[\\] error=1");
}

TEST_F(DraggableList, ColumnCountChangedDuringADragEndsTheProgramWithAMessage)
{
    Click(0);
    // The press starts the drag with three columns, and the fourth is inserted before the release.
    // The counts are compared when the row is dropped, so both mouse messages are needed to reach
    // the check.
    EXPECT_EXIT(
        {
            SetMessageBoxSink(PrintingSink);
            Send(WM_LBUTTONDOWN, LabelPoint(0));
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 20;
            column.pszText = const_cast<wchar_t*>(L"x");
            SendMessageW(list, LVM_INSERTCOLUMNW, 3, reinterpret_cast<LPARAM>(&column));
            Send(WM_LBUTTONUP, LabelPoint(2));
        },
        testing::ExitedWithCode(0), "box\\[CDraggableListViewCtrl Error: Column count is not match.\\]\\[\\] error=1");
}

TEST_F(DraggableList, ColumnsWithoutATableEndTheProgramWithAMessage)
{
    // This control has neither a table nor a window, so the check for the table must come before
    // the list is used. The expected text may stand anywhere in the output.
    CDraggableListViewCtrl unbound;
    EXPECT_EXIT(
        {
            SetMessageBoxSink(PrintingSink);
            unbound.InsertColumns(kColumnsLabel);
        },
        testing::ExitedWithCode(0), "zcsv is null");
}

} // namespace
