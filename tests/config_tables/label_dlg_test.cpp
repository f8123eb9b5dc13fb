// The label dialogs on real files: hand edits survive a round trip, add/edit/delete keep list
// and file in step, the keyword and colour cells are painted as the rules say, the columns follow
// the dialog's size, and the two failures (a save that fails, a file that cannot be read) keep
// the user's data.
#include "tests/config_tables/tables_fixture.h"

#include "common/color_menu.h"
#include "common/hub.h"
#include "config/dialogs/conf_label_dlg.h"
#include "config/dialogs/feature_openers.h"

using namespace tables_test;

namespace {

const std::string kHead = "#format,zcsv\r\n#option,WindowWidth:700\r\n#option,WindowHeight:500\r\n"
                          "#option,Mystery:kept\r\n";
const std::string kColumns = "#column,keyword,regex,exact,color,note\r\n";
const std::string kRows = "# my own comment,,,,\r\n"
                          "ゴブリン,,,#ff0000,hand note\r\n"
                          "a(b,ON,0,#00ff00,\r\n"
                          "a(b,on,,zzz,\r\n";

class LabelDialog : public TablesTest {};

} // namespace

TEST_F(LabelDialog, OpenAndOkKeepsHandEditsAndAddsOnlyTheWindowOption)
{
    WriteTable(L"Label.zcsv", kHead + kColumns + kRows);
    LONG bits = RunWithHub([] {
        DialogScript script({[](CDialogBase& dialog) {
            HWND list = dialog.Item(1003);
            EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"# my own comment|||", L"ゴブリン|||#ff0000",
                                                             L"a(b|ON|0|#00ff00", L"a(b|on||zzz"}));
            Click(dialog, IDOK);
        }});
        OpenConfLabelDlg();
    });
    EXPECT_EQ(ReadTable(L"Label.zcsv"), kHead + "#option,WindowMaximized:0\r\n" + kColumns + kRows);
    EXPECT_EQ(bits, 0x8 | RELOAD_LABEL);
}

TEST_F(LabelDialog, AddAtTheSelectionEditAndDelete)
{
    WriteTable(L"Label.zcsv", kHead + kColumns + kRows);
    RunWithHub([] {
        DialogScript script({
            [](CDialogBase& dialog) {
                HWND list = dialog.Item(1003);
                // Edit and Delete follow the selection, from the opening on.
                EXPECT_FALSE(IsWindowEnabled(dialog.Item(1001)));
                EXPECT_FALSE(IsWindowEnabled(dialog.Item(1002)));
                Select(list, 1);
                EXPECT_TRUE(IsWindowEnabled(dialog.Item(1001)));
                EXPECT_TRUE(IsWindowEnabled(dialog.Item(1002)));
                Click(dialog, 1000); // the rule dialog below adds "new" at row 1
                EXPECT_EQ(Cell(list, 1, 0), L"new");
                EXPECT_EQ(Cell(list, 2, 0), L"ゴブリン");
                Select(list, 3);
                Click(dialog, 1001); // cleared keyword: nothing changes
                EXPECT_EQ(Cell(list, 3, 0), L"a(b");
                Unselect(list);
                Click(dialog, 1002); // no selection: nothing deleted
                EXPECT_EQ(RowCount(list), 5);
                Select(list, 0);
                Click(dialog, 1002);
                EXPECT_EQ(RowCount(list), 4);
                Click(dialog, IDOK);
            },
            [](CDialogBase& item) {
                EXPECT_EQ(item.GetItemText(1000), L"");
                EXPECT_EQ(item.GetItemText(1003), L"#000000");
                EXPECT_FALSE(Checked(item, 1001));
                Type(item, 1000, L"new");
                SetChecked(item, 1001, true);
                Type(item, 1003, L"#0000ff");
                Click(item, IDOK);
            },
            [](CDialogBase& item) {
                // A hand-written "0" is off, as the library reads it.
                EXPECT_EQ(item.GetItemText(1000), L"a(b");
                EXPECT_TRUE(Checked(item, 1001));
                EXPECT_FALSE(Checked(item, 1002));
                Type(item, 1000, L"");
                Click(item, IDOK);
            },
        });
        OpenConfLabelDlg();
    });
    EXPECT_EQ(ReadTable(L"Label.zcsv"), kHead + "#option,WindowMaximized:0\r\n" + kColumns +
                                            "new,ON,,#0000ff,\r\n"
                                            "ゴブリン,,,#ff0000,hand note\r\n"
                                            "a(b,ON,0,#00ff00,\r\n"
                                            "a(b,on,,zzz,\r\n");
}

TEST_F(LabelDialog, KeywordAndColourCellsArePaintedByTheRules)
{
    WriteTable(L"Label.zcsv", kHead + kColumns + kRows);
    DialogScript script({[](CDialogBase& dialog) {
        // A bad pattern is red only with "ON" in exactly that case.
        EXPECT_EQ(PaintCell(dialog, 1003, 2, 0).text, RGB(255, 0, 0));
        EXPECT_EQ(PaintCell(dialog, 1003, 3, 0).text, RGB(0, 0, 0));
        EXPECT_EQ(PaintCell(dialog, 1003, 1, 0).text, RGB(0, 0, 0));
        // The colour cell: a bar in the colour on the background (no sheet here: a dark fill);
        // a text that is no colour gets no bar.
        RECT rect{};
        rect.top = 3;
        rect.left = LVIR_BOUNDS;
        SendMessageW(dialog.Item(1003), LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
        POINT bar{rect.left + 5, (rect.top + rect.bottom) / 2};
        CellPaint red = PaintCell(dialog, 1003, 1, 3, bar);
        EXPECT_TRUE(red.skipped);
        EXPECT_EQ(red.pixel, RGB(255, 0, 0));
        rect = RECT{};
        rect.top = 3;
        rect.left = LVIR_BOUNDS;
        SendMessageW(dialog.Item(1003), LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&rect));
        CellPaint none = PaintCell(dialog, 1003, 3, 3, {rect.left + 5, (rect.top + rect.bottom) / 2});
        EXPECT_EQ(none.pixel, RGB(32, 32, 32));
        Click(dialog, IDCANCEL);
    }});
    CConfLabelDlg dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
}

TEST_F(LabelDialog, EveryResizeSharesTheListWidthByTheColumnWeights)
{
    WriteTable(L"Label.zcsv", kHead + kColumns + kRows);
    DialogScript script({[](CDialogBase& dialog) {
        HWND list = dialog.Item(1003);
        auto expectShared = [list](const char* when) {
            RECT rect{};
            GetWindowRect(list, &rect);
            int width = rect.right - rect.left - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL);
            const int weights[] = {4, 1, 1, 2};
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0), weights[column] * width / 8)
                    << when << ", column " << column;
        };
        expectShared("opened");
        RECT window{};
        GetWindowRect(dialog.Hwnd(), &window);
        int width = window.right - window.left;
        int height = window.bottom - window.top;
        MoveWindow(dialog.Hwnd(), window.left, window.top, width + 120, height, TRUE);
        expectShared("wider");
        // A column the user dragged to its own width is shared out again, by a change of height too.
        SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(7, 0));
        MoveWindow(dialog.Hwnd(), window.left, window.top, width + 120, height + 40, TRUE);
        expectShared("taller");
        Click(dialog, IDCANCEL);
    }});
    CConfLabelDlg dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
}

TEST_F(LabelDialog, AFailedSaveKeepsTheDialogOpenAndSetsNoBit)
{
    const std::string bytes = kHead + kColumns + kRows;
    WriteTable(L"Label.zcsv", bytes);
    SetFileAttributesW(TablePath(L"Label.zcsv").c_str(), FILE_ATTRIBUTE_READONLY);
    DialogScript script({[](CDialogBase& dialog) {
        Click(dialog, 1002); // nothing selected
        Select(dialog.Item(1003), 1);
        Click(dialog, 1002);
        Click(dialog, IDOK);
        // Still open with the edit: the Cancel posted now ends it.
        EXPECT_EQ(RowCount(dialog.Item(1003)), 3);
        PostMessageW(dialog.Hwnd(), WM_COMMAND, IDCANCEL, 0);
    }});
    LONG bits = 0;
    INT_PTR result = RunDialog<CConfLabelDlg>(&bits);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(bits, 0x8);
    EXPECT_EQ(ReadTable(L"Label.zcsv"), bytes);
    EXPECT_EQ(boxes->Boxes().size(), 1u); // the writer's message
}

TEST_F(LabelDialog, AnUnreadableFileIsReportedAndReplacedOnlyWithConsent)
{
    // A byte-order mark makes the reader reject the file.
    const std::string bytes = "\xEF\xBB\xBF" + kHead + kColumns + kRows;
    WriteTable(L"Label.zcsv", bytes);
    AnswerBoxes(IDNO);
    DialogScript script({[](CDialogBase& dialog) {
        EXPECT_EQ(RowCount(dialog.Item(1003)), 0);
        Click(dialog, IDOK); // answered No
        PostMessageW(dialog.Hwnd(), WM_COMMAND, IDCANCEL, 0);
    }});
    LONG bits = 0;
    INT_PTR result = RunDialog<CConfLabelDlg>(&bits);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(bits, 0x8);
    EXPECT_EQ(ReadTable(L"Label.zcsv"), bytes);
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_NE(boxes->Boxes()[0].text.find(L"Label.zcsv"), std::wstring::npos);
    EXPECT_EQ(boxes->Boxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(boxes->Boxes()[1].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));

    AnswerBoxes(IDYES);
    bits = RunWithHub([] {
        DialogScript script({[](CDialogBase& dialog) { Click(dialog, IDOK); }});
        OpenConfLabelDlg();
    });
    EXPECT_EQ(bits, 0x8 | RELOAD_LABEL);
    EXPECT_EQ(ReadTable(L"Label.zcsv").rfind("#format,zcsv\r\n", 0), 0u);
}

TEST_F(LabelDialog, ACancelledColourMenuOverAnEditWithoutAColourPutsWhite)
{
    // The label and list-format row dialogs offer no "Show nothing": a menu closed without a choice
    // while the edit names no colour gives "#ffffff", the text of no colour; over a colour it keeps it.
    auto previous = SetColorMenuTracker([](HMENU, HWND, POINT) -> UINT { return 0; });
    std::wstring overNothing, overColour;
    DialogScript script({[&](CDialogBase& item) {
        Type(item, 1003, L"none");
        Click(item, 1005);
        overNothing = item.GetItemText(1003);
        Type(item, 1003, L"#123456");
        Click(item, 1005);
        overColour = item.GetItemText(1003);
        Click(item, IDCANCEL);
    }});
    CConfLabelItemDlg item;
    item.DoModal(nullptr);
    SetColorMenuTracker(previous);
    EXPECT_EQ(overNothing, L"#ffffff");
    EXPECT_EQ(overColour, L"#123456");
}
