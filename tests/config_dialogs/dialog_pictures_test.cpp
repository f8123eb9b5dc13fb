// Pictures of the settings dialogs for a person to look at: build/screenshots/conf_<name>_<lang>.bmp,
// each opened by its opener as the page rows do, pictured from inside its loop, then cancelled.
// The information-layer editor's pictures come from its own tests: over a stand-in window
// (conf_info_layer) and over the running test game (conf_info_layer_game, tests/config_run).
#include <gtest/gtest.h>

#include "config/dialogs/feature_openers.h"
#include "config/dialogs/quick_search/conf_quick_search_flash_dlg.h"
#include "config/dialogs/quick_search/conf_quick_search_item_dlg.h"
#include "config/dialogs/info_layer/select_edged_text_color.h"
#include "tests/config_dialogs/dialog_driver.h"
#include "tests/config_main/main_fixture.h"
#include "tests/ui/screenshot.h"

using namespace config_test;

namespace {

// Builds a script that pictures the dialog it is given and then ends it. The name is captured by
// value, because the script runs later, from the driver's timer.
DialogScript Picture(const std::wstring& name)
{
    return [name](CDialogBase& dialog) {
        MSG msg;
        // The script runs inside a timer callback, so the dialog's own loop is held up until it
        // returns. Draining the queue here lets pending paint messages reach the dialog before the
        // picture is taken.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // A count of 1 would mean a picture of one flat colour, so at least two are required.
        size_t colours = 0;
        EXPECT_TRUE(SaveWindowPicture(dialog.Hwnd(), DialogPicturePath(name), &colours)) << testing::PrintToString(name);
        EXPECT_GT(colours, 1u) << testing::PrintToString(name);
        // Ends the modal loop, so the blocked opener or DoModal call returns and the test goes on
        // to its next dialog.
        dialog.EndDialog(IDCANCEL);
    };
}

// Takes the plain main fixture rather than DrivenDialogTest, since the test makes its own driver.
class DialogPictures : public MainDialogFixture {};

TEST_F(DialogPictures, EverySmallDialogAndTheQuickSearchList)
{
    WriteIniLines({TestLanguageIndex() ? L"iLanguage=1" : L"iLanguage=0", L"iSatietyPos=65538", L"iStockMK=2",
                   L"iScreenshotFormat=2", L"iJpegQuality=70"});
    // Two keywords, so that the list dialog has rows to show in its picture.
    ASSERT_TRUE(qvt_test::WriteFileBytes(ToolFolder() + L"\\QuickSearch.zcsv",
                                         "#format,zcsv\r\n#column,keyword\r\nsword\r\nring\r\n"));
    struct Entry {
        const wchar_t* name;
        void (*open)();
    } entries[] = {
        {L"colorize_identified", OpenConfColorizeIdentifiedDlg}, {L"colorize_notowned", OpenConfColorizeNotOwnedDlg},
        {L"weight_graph", OpenConfWeightGraphDlg},               {L"stock", OpenConfStockDlg},
        {L"satiety", OpenConfSatietyFormatDlg},                  {L"date_format", OpenConfDateFormatDlg},
        {L"custom_real_date", OpenConfCustomRealDate},           {L"scaler", OpenConfOstrinScaler},
        {L"save_backup", OpenConfSaveBackupDlg},                 {L"screenshot", OpenConfScreenshotDlg},
        {L"quick_search", OpenConfQuickSearchDlg},
    };
    DialogDriver driver;
    qvt_test::RunOnPrivateDesktop([&] {
        // Each opener returns only after its dialog has ended, so a script is queued just before
        // the call that uses it and the order cannot slip.
        for (const Entry& entry : entries) {
            driver.Then(Picture(entry.name));
            entry.open();
        }
        // The last three dialogs are built directly instead of through an opener, and their fields
        // are filled before DoModal so that they open with content.
        driver.Then(Picture(L"quick_search_item"));
        CConfQuickSearchItemDlg item;
        item.word = L"sword";
        item.DoModal(nullptr);
        driver.Then(Picture(L"quick_search_flash"));
        CConfQuickSearchFlashDlg flash;
        flash.colorTexts[0] = L"#ff0000";
        flash.colorTexts[1] = L"Nothing";
        flash.colorTexts[2] = L"#0000ff";
        flash.DoModal(nullptr);
        driver.Then(Picture(L"edged_text_color"));
        CSelectEdgedTextColor edged;
        edged.textColor = RGB(255, 255, 255);
        edged.edgeColor = RGB(0, 0, 0);
        edged.DoModal(nullptr);
    });
    EXPECT_TRUE(driver.AllScriptsRan());
}

} // namespace
