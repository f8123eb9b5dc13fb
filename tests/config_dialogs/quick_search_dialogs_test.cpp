// The quick-search list dialog with its word and colour dialogs, driven from inside their modal
// loops: rows in file order, an add above the selection, the colours' round trip, Cancel at both
// levels, a second column kept; and the pulse preview read through its clock seam.
#include <gtest/gtest.h>

#include "common/hub.h"
#include "common/zcsv_table.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/quick_search/conf_quick_search_dlg.h"
#include "config/dialogs/quick_search/conf_quick_search_flash_dlg.h"
#include "config/dialogs/quick_search/conf_quick_search_item_dlg.h"
#include "tests/config_dialogs/dialog_driver.h"
#include "tests/config_main/main_fixture.h"

using namespace config_test;

namespace {

// Holds one case of each kind: plain colours, a "Nothing", and a note column the dialog does not
// edit but has to carry along with its rows.
const std::string kFile = "#format,zcsv\r\n#option,BkColor1:#0000ff,BkColor2:Nothing,BkColor3:#00ff00\r\n"
                          "#column,keyword,note\r\nsword,first\r\nring,second\r\nscroll,third\r\n";

// Reads the first column of a row. The zeroed item means subitem 0, and the text is cut at 255
// characters.
std::wstring RowText(HWND list, int row)
{
    wchar_t text[256] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Sets focus and selection together; the mask limits the change to these two bits.
void SelectRow(HWND list, int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

class QuickSearchDialogs : public DrivenDialogTest {
protected:
    void SetUp() override
    {
        DrivenDialogTest::SetUp();
        WriteIniLines({TestLanguageIndex() ? L"iLanguage=1" : L"iLanguage=0"});
    }
    std::wstring FilePath() const { return ToolFolder() + L"\\QuickSearch.zcsv"; }
    // Opens the list dialog with a hub present and gives back the reload flags it left there, or
    // -1 when no hub could be made.
    LONG RunWithHub()
    {
        LONG flags = -1;
        qvt_test::RunOnPrivateDesktop([&] {
            HWND hub = CreateTestHub();
            ASSERT_NE(hub, nullptr);
            // A bit is set beforehand to show that the dialog adds its own bits and does not
            // overwrite the slot.
            SetWindowLongW(hub, HUB_RELOAD_FLAGS, RELOAD_PETINFO);
            OpenConfQuickSearchDlg();
            // Read while the hub still exists; its slots go with the window.
            flags = GetWindowLongW(hub, HUB_RELOAD_FLAGS);
            DestroyWindow(hub);
        });
        return flags;
    }
};

TEST_F(QuickSearchDialogs, AddAboveTheSelectionColoursAndASecondColumnRoundTrip)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(FilePath(), kFile));
    std::vector<std::wstring> opened;
    std::wstring colour2Shown;
    // The scripts are queued in the order the dialogs open: the list, the word dialog twice, then
    // the colour dialog. Each click returns only when the nested dialog has closed.
    driver.Then([&](CDialogBase& dialog) {
        HWND list = dialog.Item(CConfQuickSearchDlg::kListId);
        for (int row = 0; row < ListView_GetItemCount(list); ++row)
            opened.push_back(RowText(list, row));
        // With "ring" selected the new word goes in above it, giving sword, amulet, ring, scroll.
        SelectRow(list, 1);
        DialogDriver::Click(dialog, CConfQuickSearchDlg::kAddId);       // the word dialog: "amulet"
        DialogDriver::Click(dialog, CConfQuickSearchDlg::kAddId);       // an empty word adds nothing
        DialogDriver::Click(dialog, CConfQuickSearchDlg::kBkColorId);   // colour 1 red, then Cancel
        DialogDriver::Click(dialog, IDOK);
    });
    driver.Then([](CDialogBase& item) {
        DialogDriver::SetText(item, CConfQuickSearchItemDlg::kWordId, L"amulet");
        DialogDriver::Click(item, IDOK);
    });
    // OK with the edit left empty. The four rows expected in the file show that nothing was added.
    driver.Then([](CDialogBase& item) { DialogDriver::Click(item, IDOK); });
    driver.Then([&](CDialogBase& flash) {
        // Control 1003 holds the first colour and 1004 the second, whose stored "Nothing" is shown
        // as white.
        colour2Shown = flash.GetItemText(1004);
        DialogDriver::SetText(flash, 1003, L"#ff0000");
        // The dialog is left with Cancel, yet the typed red is expected in the file once the list
        // dialog is confirmed. In the same way the second colour is saved as the white it was
        // shown as.
        DialogDriver::Click(flash, IDCANCEL);
    });
    LONG flags = RunWithHub();
    EXPECT_TRUE(driver.AllScriptsRan());
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"sword", L"ring", L"scroll"}));
    EXPECT_EQ(colour2Shown, L"#ffffff");
    // The bit set beforehand survives next to the two the dialog adds.
    EXPECT_EQ(flags, RELOAD_PETINFO | RELOAD_QUICKSEARCH_UI | RELOAD_QUICKSEARCH_DLL);

    CZcsvTable table;
    ASSERT_EQ(table.Load(FilePath()), 1);
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"BkColor1")), L"#ff0000");
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"BkColor2")), L"#ffffff");
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"BkColor3")), L"#00ff00");
    // The file had no such option, so the save must have added it; its value depends on the window
    // and is not checked.
    EXPECT_GE(table.OptionIndex(L"WindowWidth"), 0);
    ASSERT_EQ(table.RowCount(), 4);
    const wchar_t* words[] = {L"sword", L"amulet", L"ring", L"scroll"};
    // The added row has an empty note, and the notes below it moved down with their words.
    const wchar_t* notes[] = {L"first", L"", L"second", L"third"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(table.GetCell(row, table.ColumnIndex(L"keyword")), words[row]);
        EXPECT_EQ(table.GetCell(row, table.ColumnIndex(L"note")), notes[row]);
    }
}

TEST_F(QuickSearchDialogs, EditReplacesAWordDeleteWithoutSelectionDoesNothingAndCancelDiscards)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(FilePath(), kFile));
    int rowsAfterDelete = -1;
    std::wstring edited;
    driver.Then([&](CDialogBase& dialog) {
        HWND list = dialog.Item(CConfQuickSearchDlg::kListId);
        // Clicked before any row is selected, so the count must stay at 3.
        DialogDriver::Click(dialog, CConfQuickSearchDlg::kDeleteId);
        rowsAfterDelete = ListView_GetItemCount(list);
        SelectRow(list, 2);
        DialogDriver::Click(dialog, CConfQuickSearchDlg::kEditId);
        // The edit shows in the list at once, while the file waits for an OK that never comes.
        edited = RowText(list, 2);
        DialogDriver::Click(dialog, IDCANCEL);
    });
    driver.Then([](CDialogBase& item) {
        EXPECT_EQ(item.GetItemText(CConfQuickSearchItemDlg::kWordId), L"scroll");
        DialogDriver::SetText(item, CConfQuickSearchItemDlg::kWordId, L"wand");
        DialogDriver::Click(item, IDOK);
    });
    // Cancel adds no bit, so the slot holds just what was put in it.
    EXPECT_EQ(RunWithHub(), RELOAD_PETINFO);
    EXPECT_EQ(rowsAfterDelete, 3);
    EXPECT_EQ(edited, L"wand");
    std::string bytes;
    qvt_test::ReadFileBytes(FilePath(), bytes);
    EXPECT_EQ(bytes, kFile);
}

// The time the dialog sees. The clock hook is a lambda without captures, so the value is a global.
DWORD g_now = 0;

TEST_F(QuickSearchDialogs, ThePreviewFollowsThePulse)
{
    // Set before the dialog exists, so it never sees the real time, and given back after DoModal.
    auto previous = CConfQuickSearchFlashDlg::SetClock([] { return g_now; });
    struct Sample {
        DWORD time;
        COLORREF want;
    } samples[] = {{0, RGB(0, 0, 0)}, {450, RGB(0, 0, 255)}, {900, RGB(0, 0, 0)}, {1350, RGB(255, 0, 0)}};
    std::vector<COLORREF> seen;
    driver.Then([&](CDialogBase& dialog) {
        for (const Sample& sample : samples) {
            g_now = sample.time;
            // Sending the timer message runs the tick at once, with the time just set. The loop
            // pumps no messages of its own, so no real tick is dispatched between the samples.
            SendMessageW(dialog.Hwnd(), WM_TIMER, CConfQuickSearchFlashDlg::kTimerId, 0);
            seen.push_back(static_cast<CConfQuickSearchFlashDlg&>(dialog).PreviewColor());
        }
        DialogDriver::Click(dialog, IDOK);
    });
    CConfQuickSearchFlashDlg flash;
    flash.colorTexts[0] = L"#ff0000";
    flash.colorTexts[1] = L"#000000";
    flash.colorTexts[2] = L"#0000ff";
    EXPECT_EQ(flash.DoModal(nullptr), IDOK);
    CConfQuickSearchFlashDlg::SetClock(previous);
    ASSERT_EQ(seen.size(), 4u);
    // Compared after the dialog has closed, with the time in the message so that a failure names
    // its sample.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(seen[i], samples[i].want) << "at " << samples[i].time << " ms";
    EXPECT_EQ(flash.colorTexts[2], L"#0000ff");
}

} // namespace
