// The list-format dialog on real files: rows sorted once for an old file, rows of other types,
// comment rows and other columns kept, range labels in both modes, the sorted insert, tabs that
// keep unsaved rows, a drag that cannot break the order, and a failed save.
#include "tests/config_tables/tables_fixture.h"

#include <utility>

#include "common/hub.h"
#include "common/message_box.h"
#include "common/texts.h"
#include "config/dialogs/conf_format_dlg.h"
#include "config/dialogs/feature_openers.h"

using namespace tables_test;

namespace {

// Holds no Version, AddSpace or TopDown option, so a file built from it alone counts as an old one
// and gets sorted. Tests that start from an ordered file append Version:2 themselves.
const std::string kOptions = "#format,zcsv\r\n#option,IdentifiedItemColor:#bf0000\r\n#option,WindowWidth:700\r\n"
                             "#option,WindowHeight:500\r\n#option,WindowMaximized:0\r\n";
const std::string kColumns = "#column,type,threshold,color,note\r\n";
// The Potential thresholds 10, 50 and 30 stand out of order with other rows between them. One type
// is spelled in lower case: it belongs to the same tab, yet its spelling must come back from a
// save.
const std::string kRows = "Potential,10,#0000ff,ten\r\n"
                          "# hand comment,,,\r\n"
                          "Potential,50,#ff0000,\r\n"
                          "Weight,5,#00ff00,other\r\n"
                          "potential,30,#00ff00,\r\n"
                          "Chance,70,#ffffff,\r\n";

// A nonzero LanguageIndex gives the Japanese text. The word is looked up at the call, so the
// expected labels match whichever language the run uses.
std::wstring Less() { return LanguageIndex ? L"以下" : L"or less"; }
std::wstring More() { return LanguageIndex ? L"以上" : L"or more"; }

// The threshold column of every row.
std::vector<std::wstring> Labels(CDialogBase& dialog)
{
    std::vector<std::wstring> labels;
    for (int row = 0; row < RowCount(dialog.Item(1006)); ++row)
        labels.push_back(Cell(dialog.Item(1006), row, 1));
    return labels;
}

void ChooseTab(CDialogBase& dialog, int tab)
{
    // TCM_SETCURSEL moves the selection without sending TCN_SELCHANGE, so that notification is
    // sent by hand afterwards. Without it the tab would look changed while the dialog never heard
    // of it.
    SendMessageW(dialog.Item(1000), TCM_SETCURSEL, tab, 0);
    NMHDR header{dialog.Item(1000), 1000, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog.Hwnd(), WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&header));
}

POINT ThresholdPoint(HWND list, int row)
{
    RECT rect{};
    // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: top carries the column (1, the
    // threshold) and left the part wanted. Both must be set before the call, which overwrites them
    // with client coordinates of the list.
    rect.top = 1;
    rect.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void Mouse(HWND list, UINT message, POINT at)
{
    // A real release arrives with the button already up, so WM_LBUTTONUP carries no MK_LBUTTON
    // while presses and moves do.
    SendMessageW(list, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

class FormatDialog : public TablesTest {};

} // namespace

TEST_F(FormatDialog, AnOldFileIsSortedAndSavedWithVersion2KeepingOtherRowsAndCells)
{
    WriteTable(L"ListColor.zcsv", kOptions + kColumns + kRows);
    LONG bits = RunWithHub([] {
        DialogScript script({[](CDialogBase& dialog) {
            std::wstring w = Less(), t = L" \xFF5E ";
            // In "or less" mode a range starts one above the next lower threshold: 50 covers 31 to
            // 50 because 30 comes next, and the lowest range starts at 0.
            EXPECT_EQ(Labels(dialog), (std::vector<std::wstring>{L"50 " + w + L" (31" + t + L"50)",
                                                                 L"30 " + w + L" (11" + t + L"30)",
                                                                 L"10 " + w + L" (0" + t + L"10)"}));
            // Toggling the mode changes the labels only.
            Click(dialog, 1004);
            EXPECT_TRUE(Checked(dialog, 1004));
            std::wstring m = More();
            // In "or more" mode a range ends one below the next higher threshold: 30 ends at 49
            // because of the 50 above it, and the highest range has no end. The rows stay in
            // descending order.
            EXPECT_EQ(Labels(dialog), (std::vector<std::wstring>{L"50 " + m + L" (50" + t + L")",
                                                                 L"30 " + m + L" (30" + t + L"49)",
                                                                 L"10 " + m + L" (10" + t + L"29)"}));
            Click(dialog, 1004);
            EXPECT_FALSE(Checked(dialog, 1004));
            Click(dialog, IDOK);
        }});
        OpenConfFormatDlg();
    });
    // The tabs are written one after the other, the sorted Potential rows and then Chance; the
    // comment and Weight rows follow in their file order. The note "ten" moves with its row, and
    // the three missing options go after the existing ones.
    EXPECT_EQ(ReadTable(L"ListColor.zcsv"), kOptions + "#option,Version:2\r\n#option,AddSpace:0\r\n#option,TopDown:0\r\n" +
                                                kColumns +
                                                "Potential,50,#ff0000,\r\n"
                                                "potential,30,#00ff00,\r\n"
                                                "Potential,10,#0000ff,ten\r\n"
                                                "Chance,70,#ffffff,\r\n"
                                                "# hand comment,,,\r\n"
                                                "Weight,5,#00ff00,other\r\n");
    // 0x8 is there after a cancelled dialog too, as the failed-save test shows; RELOAD_LISTCOLOR
    // is the bit that tells a save took place.
    EXPECT_EQ(bits, 0x8 | RELOAD_LISTCOLOR);
}

TEST_F(FormatDialog, InsertEditTabsAndDragKeepTheOrder)
{
    WriteTable(L"ListColor.zcsv", kOptions + "#option,Version:2\r\n" + kColumns +
                                      "Potential,50,#ff0000,\r\npotential,30,#00ff00,\r\nPotential,10,#0000ff,ten\r\n"
                                      "Chance,20,#ffffff,\r\n");
    // The steps serve the dialogs in the order they open: the main one, the row dialog of the
    // insert, then that of the edit. A row dialog runs inside the Click that opened it, so the
    // checks after that Click see its result.
    DialogScript script({
        [](CDialogBase& dialog) {
            HWND list = dialog.Item(1006);
            Click(dialog, 1001); // 30 goes after the 30 there
            EXPECT_EQ(Cell(list, 2, 2), L"#123456");
            Select(list, 0);
            Click(dialog, 1002); // 50 becomes 5 and moves to the bottom
            EXPECT_EQ(Cell(list, 3, 2), L"#ff0000");
            std::wstring w = Less(), t = L" \xFF5E ";
            // The tab now holds 30 (#00ff00), 30 (#123456), 10 and 5. The edited row is the
            // lowest, so its range starts at 0.
            EXPECT_EQ(Labels(dialog).back(), L"5 " + w + L" (0" + t + L"5)");

            ChooseTab(dialog, 1);
            EXPECT_EQ(Labels(dialog), (std::vector<std::wstring>{L"20 " + w + L" (0" + t + L"20)"}));
            ChooseTab(dialog, 2);
            EXPECT_EQ(RowCount(list), 0);
            ChooseTab(dialog, 0);
            // Three rows from the file and the unsaved insert make four, so the edits outlived two
            // tab changes.
            ASSERT_EQ(RowCount(list), 4);

            // A drop of the second 30 on the first: equal thresholds keep the order of the drop.
            ShowWindow(dialog.Hwnd(), SW_SHOW);
            Mouse(list, WM_LBUTTONDOWN, ThresholdPoint(list, 1));
            Mouse(list, WM_LBUTTONUP, ThresholdPoint(list, 1));
            Mouse(list, WM_LBUTTONDOWN, ThresholdPoint(list, 1));
            Mouse(list, WM_MOUSEMOVE, ThresholdPoint(list, 0));
            Mouse(list, WM_LBUTTONUP, ThresholdPoint(list, 0));
            EXPECT_EQ(Cell(list, 0, 2), L"#123456");
            EXPECT_EQ(Cell(list, 1, 2), L"#00ff00");
            // A drop of the bottom row on the top one: the tab is put back in order.
            Mouse(list, WM_LBUTTONDOWN, ThresholdPoint(list, 3));
            Mouse(list, WM_LBUTTONUP, ThresholdPoint(list, 3));
            Mouse(list, WM_LBUTTONDOWN, ThresholdPoint(list, 3));
            Mouse(list, WM_MOUSEMOVE, ThresholdPoint(list, 0));
            Mouse(list, WM_LBUTTONUP, ThresholdPoint(list, 0));
            EXPECT_EQ(Cell(list, 3, 2), L"#ff0000");
            // The sort has to be stable: the first drop swapped the two 30s, and sending the 5
            // back to the bottom must not swap them again.
            EXPECT_EQ(Cell(list, 0, 2), L"#123456");
            EXPECT_EQ(Labels(dialog).back(), L"5 " + w + L" (0" + t + L"5)");
            Click(dialog, IDOK);
        },
        [](CDialogBase& item) {
            EXPECT_EQ(item.GetItemText(1000), L"");
            Type(item, 1000, L"30");
            Type(item, 1001, L"#123456");
            Click(item, IDOK);
        },
        [](CDialogBase& item) {
            // The row dialog gets the bare threshold, although the list shows it inside a range
            // label.
            EXPECT_EQ(item.GetItemText(1000), L"50");
            EXPECT_EQ(item.GetItemText(1001), L"#ff0000");
            Type(item, 1000, L"5");
            Click(item, IDOK);
        },
    });
    LONG bits = 0;
    INT_PTR result = RunDialog<CConfFormatDlg>(&bits);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(bits, 0x8 | RELOAD_LISTCOLOR);
    // The inserted row gets the type "Potential" from its tab, while the lower-case row keeps its
    // own spelling. The two 30s are saved in the order the drop gave them.
    EXPECT_EQ(ReadTable(L"ListColor.zcsv"), kOptions + "#option,Version:2\r\n#option,AddSpace:0\r\n#option,TopDown:0\r\n" +
                                                kColumns +
                                                "Potential,30,#123456,\r\n"
                                                "potential,30,#00ff00,\r\n"
                                                "Potential,10,#0000ff,ten\r\n"
                                                "Potential,5,#ff0000,\r\n"
                                                "Chance,20,#ffffff,\r\n");
}

TEST_F(FormatDialog, AFailedSaveShowsTheCurrentTabAgain)
{
    const std::string bytes = kOptions + kColumns + kRows;
    WriteTable(L"ListColor.zcsv", bytes);
    // Set after the table is written, because from here on the file refuses writes; that is what
    // makes the save fail.
    SetFileAttributesW(TablePath(L"ListColor.zcsv").c_str(), FILE_ATTRIBUTE_READONLY);
    DialogScript script({[](CDialogBase& dialog) {
        // The second tab is used because a dialog that fell back to the first one would show three
        // rows instead of one.
        ChooseTab(dialog, 1);
        Click(dialog, IDOK);
        EXPECT_EQ(RowCount(dialog.Item(1006)), 1);
        EXPECT_EQ(Cell(dialog.Item(1006), 0, 2), L"#ffffff");
        ChooseTab(dialog, 0);
        EXPECT_EQ(RowCount(dialog.Item(1006)), 3);
        // Posted, so the dialog handles it after this step has returned. Had the failed OK closed
        // the dialog, the result below would be IDOK.
        PostMessageW(dialog.Hwnd(), WM_COMMAND, IDCANCEL, 0);
    }});
    LONG bits = 0;
    INT_PTR result = RunDialog<CConfFormatDlg>(&bits);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(bits, 0x8);
    EXPECT_EQ(ReadTable(L"ListColor.zcsv"), bytes);
}

namespace {
// The writer's message has no owner, so the dialog under it still takes clicks: the first box
// presses OK on the dialog once more, as a user would.
HWND g_pressAgain = nullptr;
int PressOkUnderTheBox(HWND, const wchar_t*, const wchar_t*, UINT)
{
    // The handle is cleared before the second OK is sent. If that OK led to another box, this
    // function would find null and just answer it, so the presses cannot nest without end.
    if (HWND dialog = std::exchange(g_pressAgain, nullptr))
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return IDOK;
}
} // namespace

TEST_F(FormatDialog, AnOkPressedUnderAFailedSavesMessageNeitherSavesNorMixesTheTabs)
{
    WriteTable(L"ListColor.zcsv", kOptions + "#option,Version:2\r\n" + kColumns +
                                      "Potential,50,#ff0000,\r\nPotential,10,#0000ff,\r\nChance,70,#ffffff,\r\n");
    SetFileAttributesW(TablePath(L"ListColor.zcsv").c_str(), FILE_ATTRIBUTE_READONLY);
    std::wstring path = TablePath(L"ListColor.zcsv");
    DialogScript script({[path](CDialogBase& dialog) {
        g_pressAgain = dialog.Hwnd();
        MessageBoxSink previous = SetMessageBoxSink(PressOkUnderTheBox);
        Click(dialog, IDOK);
        SetMessageBoxSink(previous);
        // Null shows that the box did appear and that the second OK was sent; otherwise the row
        // counts below would prove nothing.
        EXPECT_EQ(g_pressAgain, nullptr);
        // Two Potential rows here and one Chance row on the next tab are the counts of the file;
        // rows gathered twice or put on the wrong tab would change them.
        EXPECT_EQ(RowCount(dialog.Item(1006)), 2);
        ChooseTab(dialog, 1);
        EXPECT_EQ(RowCount(dialog.Item(1006)), 1);
        ChooseTab(dialog, 0);
        // With the file writable again, the same dialog must still be able to save.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        Click(dialog, IDOK);
    }});
    LONG bits = 0;
    EXPECT_EQ(RunDialog<CConfFormatDlg>(&bits), IDOK);
    EXPECT_EQ(ReadTable(L"ListColor.zcsv"), kOptions + "#option,Version:2\r\n#option,AddSpace:0\r\n#option,TopDown:0\r\n" +
                                                kColumns +
                                                "Potential,50,#ff0000,\r\nPotential,10,#0000ff,\r\nChance,70,#ffffff,\r\n");
}
