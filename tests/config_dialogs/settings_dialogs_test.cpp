// The small settings dialogs opened by their openers, as the page rows do, and driven from inside
// their modal loops: what they show for stored values, what OK writes to "Qvt.ini", the store and
// "ListColor.zcsv", and the reload bits ORed into a test hub that already holds 0x8.
#include <gtest/gtest.h>

#include "common/color_menu.h"
#include "common/hub.h"
#include "config/dialogs/feature_openers.h"
#include "config/settings_writer.h"
#include "config/dialogs/settings/conf_colorize_dlg.h"
#include "config/dialogs/settings/conf_custom_real_date.h"
#include "config/dialogs/settings/conf_date_format_dlg.h"
#include "config/dialogs/settings/conf_ostrin_scaler.h"
#include "config/dialogs/settings/conf_satiety_format_dlg.h"
#include "config/dialogs/settings/conf_save_backup_dlg.h"
#include "config/dialogs/settings/conf_screenshot_dlg.h"
#include "config/dialogs/settings/conf_stock_dlg.h"
#include "config/dialogs/settings/conf_weight_graph_dlg.h"
#include "tests/config_dialogs/dialog_driver.h"
#include "tests/config_main/main_fixture.h"

using namespace config_test;

namespace {

// The bit put in the hub beforehand. None of the openers tested here sets it, so finding it
// afterwards shows that the slot was added to and not replaced.
constexpr LONG kOtherBit = RELOAD_PETINFO;

class SettingsDialogs : public DrivenDialogTest {
protected:
    // Runs `open` on a desktop of its own with a hub holding 0x8; gives back the slot afterwards.
    LONG RunWithHub(const std::function<void()>& open)
    {
        // Stays -1 when the hub could not be made, a value that no expected set of flags equals.
        LONG flags = -1;
        qvt_test::RunOnPrivateDesktop([&] {
            HWND hub = CreateTestHub();
            ASSERT_NE(hub, nullptr);
            SetWindowLongW(hub, HUB_RELOAD_FLAGS, kOtherBit);
            // Blocks until the dialog has ended, so the slot is read after OK or Cancel has done
            // its work and before the hub goes.
            open();
            flags = GetWindowLongW(hub, HUB_RELOAD_FLAGS);
            DestroyWindow(hub);
        });
        return flags;
    }
    // Gives the raw bytes, so the tests can see line order and line ends too. A missing file comes
    // back as an empty string, which the Cancel test relies on.
    std::string TableBytes(const wchar_t* name) const
    {
        std::string bytes;
        qvt_test::ReadFileBytes(ToolFolder() + L"\\" + name, bytes);
        return bytes;
    }
    void WriteTable(const wchar_t* name, const std::string& bytes)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(qvt_test::WriteFileBytes(ToolFolder() + L"\\" + name, bytes));
    }
    std::wstring Language() const { return TestLanguageIndex() ? L"iLanguage=1" : L"iLanguage=0"; }
    static std::wstring Text(CDialogBase& dialog, int id) { return dialog.GetItemText(id); }

};

// The table comes in two parts, so that a test can expect a new option line exactly between the
// options and the rows.
const std::string kListColorHead = "#format,zcsv\r\n#option,Version:2\r\n#option,IdentifiedItemColor:#0000ff\r\n";
const std::string kListColorRows = "#column,threshold,color\r\n100,#ff0000\r\n50,#00ff00\r\n";

// Covers a table that lacks the option: the default shows, and OK adds the line without touching
// the others.
TEST_F(SettingsDialogs, NotOwnedColourOpensGreyAndOkChangesOnlyThatOption)
{
    WriteIniLines({Language()});
    WriteTable(L"ListColor.zcsv", kListColorHead + kListColorRows);
    std::wstring shown, caption;
    driver.Then([&](CDialogBase& dialog) {
        shown = Text(dialog, CConfColorizeDlg::kEditId);
        // The caption has to be read here, while the window still exists.
        caption = WindowText(dialog.Hwnd());
        DialogDriver::Click(dialog, IDOK);
    });
    LONG flags = RunWithHub(OpenConfColorizeNotOwnedDlg);
    EXPECT_TRUE(driver.AllScriptsRan());
    EXPECT_EQ(shown, L"#7f7f7f");
    EXPECT_EQ(caption, TestLanguageIndex() ? L"拾えないアイテムの色の設定" : L"Select not owned item color");
    // The new option goes after the last option line and before the column line. The version, the
    // other colour and the rows stay byte for byte.
    EXPECT_EQ(TableBytes(L"ListColor.zcsv"),
              kListColorHead + "#option,NotOwnedItem:#7f7f7f\r\n" + kListColorRows);
    EXPECT_EQ(flags, kOtherBit | RELOAD_LISTCOLOR);
}

TEST_F(SettingsDialogs, FiveHexDigitsKeepTheLastColourAndSixChangeIt)
{
    WriteIniLines({Language()});
    struct Case {
        const wchar_t* typed;
        // A text that is no full colour leaves the colour as it was, here the grey default, so the
        // first and last case store the same value.
        const char* stored;
    } cases[] = {{L"#12345", "#7f7f7f"}, {L"#123456", "#123456"}, {L"nonsense", "#7f7f7f"}};
    for (const Case& c : cases) {
        // The wide text is turned into a narrow printable one, because the trace message cannot
        // take wide strings.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        // Written anew in each round; otherwise the colour stored by one case would be the
        // starting colour of the next.
        WriteTable(L"ListColor.zcsv", "#format,zcsv\r\n#column\r\n");
        driver.Then([&](CDialogBase& dialog) {
            DialogDriver::SetText(dialog, CConfColorizeDlg::kEditId, c.typed);
            DialogDriver::Click(dialog, IDOK);
        });
        RunWithHub(OpenConfColorizeNotOwnedDlg);
        EXPECT_EQ(TableBytes(L"ListColor.zcsv"), std::string("#format,zcsv\r\n#option,NotOwnedItem:") + c.stored + "\r\n#column\r\n");
    }
}

// A stored "Nothing" has to be shown as some colour, but it must not turn into that colour just
// because the user pressed OK.
TEST_F(SettingsDialogs, AStoredNothingShowsWhiteAndStaysNothingWhenLeftAlone)
{
    WriteIniLines({Language()});
    const std::string file = "#format,zcsv\r\n#option,IdentifiedItemColor:Nothing\r\n#column\r\n";
    WriteTable(L"ListColor.zcsv", file);
    std::wstring shown;
    driver.Then([&](CDialogBase& dialog) {
        shown = Text(dialog, CConfColorizeDlg::kEditId);
        DialogDriver::Click(dialog, IDOK);
    });
    LONG flags = RunWithHub(OpenConfColorizeIdentifiedDlg);
    EXPECT_EQ(shown, L"#ffffff");
    // The file still says "Nothing", not the white on show. The reload bit is set all the same,
    // since OK was pressed.
    EXPECT_EQ(TableBytes(L"ListColor.zcsv"), file);
    EXPECT_EQ(flags, kOtherBit | RELOAD_LISTCOLOR);
}

// Runs the dialog twice over the same unreadable table, first refusing the replacement and then
// allowing it.
TEST_F(SettingsDialogs, ARejectedColourTableIsReplacedOnlyWithConsent)
{
    WriteIniLines({Language()});
    // Without the format line at its head the file is not accepted as a table.
    const std::string broken = "not a zcsv table\r\n";
    WriteTable(L"ListColor.zcsv", broken);
    // No: the file stays and the dialog stays open; Cancel then ends it without a bit.
    driver.Answer(IDNO);
    driver.Then([&](CDialogBase& dialog) {
        // This OK brings up the question, which takes the No queued above. The Cancel after it
        // asks nothing.
        DialogDriver::Click(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog.Hwnd()));
        DialogDriver::Click(dialog, IDCANCEL);
    });
    LONG flags = RunWithHub(OpenConfColorizeIdentifiedDlg);
    EXPECT_EQ(TableBytes(L"ListColor.zcsv"), broken);
    EXPECT_EQ(flags, kOtherBit);
    // Checked first, because back() on an empty list is undefined.
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_NE(driver.Boxes().back().text.find(L"ListColor.zcsv"), std::wstring::npos);

    // The first run left the broken file in place, so the question comes again, this time answered
    // Yes.
    driver.Answer(IDYES);
    driver.Then([&](CDialogBase& dialog) { DialogDriver::Click(dialog, IDOK); });
    flags = RunWithHub(OpenConfColorizeIdentifiedDlg);
    // The default is dark blue (blue 191).
    EXPECT_EQ(TableBytes(L"ListColor.zcsv"), "#format,zcsv\r\n#option,IdentifiedItemColor:#0000bf\r\n#column\r\n");
    EXPECT_EQ(flags, kOtherBit | RELOAD_LISTCOLOR);
}

TEST_F(SettingsDialogs, WeightGraphWritesItsFourKeysAndAnEmptyColourAsMinusOne)
{
    // A stored colour has red in its lowest byte, so 255 is pure red and shows as #ff0000.
    WriteIniLines({Language(), L"iWeightGraphColor_Current=255"});
    std::wstring gain, current;
    bool leftChecked = false;
    driver.Then([&](CDialogBase& dialog) {
        // Read before the press below changes it: with no position stored, the left button is the
        // one checked.
        leftChecked = DialogDriver::Checked(dialog, CConfWeightGraphDlg::kLeftId);
        gain = Text(dialog, 1002);
        current = Text(dialog, 1005);
        DialogDriver::Press(dialog, CConfWeightGraphDlg::kRightId);
        // An empty edit means no colour and is written as -1. The edits 1002, 1005 and 1008 hold
        // gain, current and lose.
        DialogDriver::SetText(dialog, 1002, L"");
        DialogDriver::SetText(dialog, 1008, L"#010203");
        DialogDriver::Click(dialog, IDOK);
    });
    LONG flags = RunWithHub(OpenConfWeightGraphDlg);
    EXPECT_TRUE(leftChecked);
    // The bytes run blue, green, red from the top, so 0x9B9BFF has red ff and green and blue 9b.
    EXPECT_EQ(gain, L"#ff9b9b"); // the start-up default 0x9B9BFF
    EXPECT_EQ(current, L"#ff0000");
    EXPECT_EQ(IniValue(L"iWeightGraphPosition_Right"), L"1");
    EXPECT_EQ(IniValue(L"iWeightGraphColor_Gain"), L"-1");
    // Left alone in the dialog, so it has to come back as the same number.
    EXPECT_EQ(IniValue(L"iWeightGraphColor_Current"), L"255");
    // RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121, the decimal form the file holds.
    EXPECT_EQ(IniValue(L"iWeightGraphColor_Lose"), std::to_wstring(RGB(1, 2, 3)));
    // OK has to change the settings in memory as well as the file, or the two would differ until
    // the next load.
    EXPECT_EQ(Settings.iWeightGraphColor_Gain, -1);
    EXPECT_EQ(flags, kOtherBit | RELOAD_WEIGHTGRAPH);
}

// The colour menu's answer for the next "Select...", and whether a menu offered "Show nothing".
UINT g_colorCommand = 0;
// Once true it stays true until a test resets it, so one menu with the entry is enough to be
// noticed.
bool g_offeredNothing = false;

// Stands in for the colour menu and answers with the command set by the test. The menu is looked
// at first: GetMenuState gives -1 for an entry that does not exist.
UINT AnswerColorMenu(HMENU menu, HWND, POINT)
{
    g_offeredNothing = g_offeredNothing || GetMenuState(menu, kColorMenuShowNothing, MF_BYCOMMAND) != static_cast<UINT>(-1);
    return g_colorCommand;
}

// Goes through the three outcomes of "Select...": a colour chosen, no choice over a valid colour,
// and no choice over a text that is no colour.
TEST_F(SettingsDialogs, WeightGraphSelectTakesTheMenusColourAndACancelledMenuKeepsOrEmptiesTheEdit)
{
    WriteIniLines({Language(), L"iWeightGraphColor_Current=255"});
    ColorMenuTracker previous = SetColorMenuTracker(AnswerColorMenu);
    g_offeredNothing = false;
    std::wstring gain, current, lose;
    driver.Then([&](CDialogBase& dialog) {
        g_colorCommand = 4; // Red
        // The select buttons are 1004, 1007 and 1010, each two above the edit it fills.
        DialogDriver::Click(dialog, 1004);
        gain = Text(dialog, 1002);
        g_colorCommand = 0; // closed without a choice, over red
        DialogDriver::Click(dialog, 1007);
        // With a valid colour in the edit, closing the menu changes nothing.
        current = Text(dialog, 1005);
        DialogDriver::SetText(dialog, 1008, L"nonsense");
        DialogDriver::Click(dialog, 1010); // closed without a choice, over no colour
        // "nonsense" names no colour, so closing the menu empties the edit, and OK then writes -1.
        lose = Text(dialog, 1008);
        DialogDriver::Click(dialog, IDOK);
    });
    RunWithHub(OpenConfWeightGraphDlg);
    // The fixture does not restore this hook, so the test has to.
    SetColorMenuTracker(previous);
    EXPECT_TRUE(driver.AllScriptsRan());
    // None of the menus in this dialog may offer the entry, although an emptied edit is accepted.
    EXPECT_FALSE(g_offeredNothing);
    EXPECT_EQ(gain, L"#ff0000");
    EXPECT_EQ(current, L"#ff0000");
    EXPECT_EQ(lose, L"");
    EXPECT_EQ(IniValue(L"iWeightGraphColor_Gain"), L"255");
    EXPECT_EQ(IniValue(L"iWeightGraphColor_Current"), L"255");
    EXPECT_EQ(IniValue(L"iWeightGraphColor_Lose"), L"-1");
}

// Checks a stored value above the offered types: it is brought into range when the dialog opens,
// not only when it is saved.
TEST_F(SettingsDialogs, StockTypeSevenOpensAsTypeThreeAndTellsTheLibraryToRereadSettings)
{
    WriteIniLines({Language(), L"iStockMK=7"});
    bool type3 = false;
    int storeAtOpen = 0;
    driver.Then([&](CDialogBase& dialog) {
        // Button 1000 is checked as well, to make sure that the dialog did not fall back to the
        // first type.
        type3 = DialogDriver::Checked(dialog, 1002) && !DialogDriver::Checked(dialog, 1000);
        // Read before OK: the store already holds 3 while the file still says 7.
        storeAtOpen = Settings.iStockMK;
        DialogDriver::Click(dialog, IDOK);
    });
    LONG flags = RunWithHub(OpenConfStockDlg);
    EXPECT_TRUE(type3);
    EXPECT_EQ(storeAtOpen, 3);
    EXPECT_EQ(IniValue(L"iStockMK"), L"3");
    // This dialog asks for two reloads, the settings and the list colours.
    EXPECT_EQ(flags, kOtherBit | RELOAD_SETTINGS | RELOAD_LISTCOLOR);
}

// The file is written before the store, so a failed write must leave both at the old value.
TEST_F(SettingsDialogs, AFailedWriteTellsTheUserKeepsTheDialogOpenAndTheStoreAsItWas)
{
    WriteIniLines({Language(), L"iStockMK=2"});
    // The read-only attribute makes the write fail while reading still works.
    ASSERT_TRUE(SetFileAttributesW(IniPath().c_str(), FILE_ATTRIBUTE_READONLY));
    bool openAfterOk = false;
    int storeAfterOk = 0;
    driver.Then([&](CDialogBase& dialog) {
        // Picks another type than the stored 2, so a store changed too early would show.
        DialogDriver::Press(dialog, 1000);
        DialogDriver::Click(dialog, IDOK);
        openAfterOk = IsWindow(dialog.Hwnd()) != FALSE;
        storeAfterOk = Settings.iStockMK;
        DialogDriver::Click(dialog, IDCANCEL);
    });
    // No reload bit either, since there is nothing new to read.
    EXPECT_EQ(RunWithHub(OpenConfStockDlg), kOtherBit);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(storeAfterOk, 2);
    EXPECT_EQ(IniValue(L"iStockMK"), L"2");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    // Compared with the text in the current language, so the check holds for both languages.
    EXPECT_EQ(driver.Boxes()[0].text, kCannotSaveSettings.Current());
}

TEST_F(SettingsDialogs, SatietyPositionBitsAndTypeBRoundTrip)
{
    // 65538 is 65536 + 2, two separate bits, which the dialog shows as two checked buttons, 1005
    // and 1006.
    WriteIniLines({Language(), L"iSatietyFormat=0", L"iSatietyPos=65538"});
    bool below = false, hungryOnly = false, typeB = false;
    std::wstring belowText;
    driver.Then([&](CDialogBase& dialog) {
        below = DialogDriver::Checked(dialog, 1005);
        belowText = Text(dialog, 1005);
        hungryOnly = DialogDriver::Checked(dialog, 1006);
        typeB = DialogDriver::Checked(dialog, 1003);
        DialogDriver::Click(dialog, IDOK);
    });
    LONG flags = RunWithHub(OpenConfSatietyFormatDlg);
    EXPECT_TRUE(below);
    EXPECT_EQ(belowText, TestLanguageIndex() ? L"状態表示の下" : L"Below the status indicator");
    EXPECT_TRUE(hungryOnly);
    EXPECT_TRUE(typeB);
    // Format 0 opens with button 1003 checked, and OK writes that choice under its own number, 4.
    EXPECT_EQ(IniValue(L"iSatietyFormat"), L"4");
    // Taken apart into two buttons and put together again, the value must come out unchanged.
    EXPECT_EQ(IniValue(L"iSatietyPos"), L"65538");
    EXPECT_EQ(flags, kOtherBit | RELOAD_SATIETY);
}

// Holds one rule for nine dialogs: after Cancel the settings file, the colour table, the store and
// the hub are as they were.
TEST_F(SettingsDialogs, CancelWritesNothingAndSetsNoBit)
{
    WriteIniLines({Language(), L"iStockMK=2", L"iSatietyPos=1", L"iCustomRealDate_Month=3"});
    // The whole file is kept for comparison, so a line that was added or moved counts as a change
    // too.
    const std::string before = IniBytes();
    void (*openers[])() = {OpenConfWeightGraphDlg, OpenConfStockDlg,       OpenConfSatietyFormatDlg,
                           OpenConfDateFormatDlg,  OpenConfCustomRealDate, OpenConfOstrinScaler,
                           OpenConfSaveBackupDlg,  OpenConfScreenshotDlg,  OpenConfColorizeNotOwnedDlg};
    for (auto open : openers) {
        driver.Then([](CDialogBase& dialog) {
            // Something changed first, so Cancel has something to drop.
            SendMessageW(dialog.Item(1000), BM_CLICK, 0, 0);
            SetDlgItemTextW(dialog.Hwnd(), 1001, L"#123456");
            DialogDriver::Click(dialog, IDCANCEL);
        });
        // Checked for each dialog in turn, while the files are compared once after the last.
        EXPECT_EQ(RunWithHub(open), kOtherBit);
    }
    EXPECT_TRUE(driver.AllScriptsRan());
    EXPECT_EQ(IniBytes(), before);
    // No colour table existed at the start, and an empty string means that none was created.
    EXPECT_EQ(TableBytes(L"ListColor.zcsv"), "");
    EXPECT_EQ(Settings.iStockMK, 2);
}

// The date-format and screenshot dialogs keep their values in the store only (the main dialog's OK
// writes them): Cancel leaves the store as it was, OK changes it, and neither writes "Qvt.ini".
TEST_F(SettingsDialogs, DateAndScreenshotDialogsStoreOnOkOnlyAndWriteNoFile)
{
    WriteIniLines({Language(), L"iDateFormat=2", L"enScreenshotIncludeFrame=0", L"iScreenshotFormat=1"});
    const std::string before = IniBytes();
    // The changes are named once, so the Cancel round and the OK round do exactly the same thing
    // before the last click.
    const auto changeDate = [](CDialogBase& dialog) { DialogDriver::Press(dialog, 1003); };
    const auto changeScreenshot = [](CDialogBase& dialog) {
        DialogDriver::Press(dialog, CConfScreenshotDlg::kIncludeFrameId);
        DialogDriver::Press(dialog, CConfScreenshotDlg::kJpegId);
    };
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        // Both rounds start from the same values. They are set straight in the store, because that
        // is the only place these dialogs change.
        Settings.iDateFormat = 2;
        Settings.enScreenshotIncludeFrame = 0;
        Settings.iScreenshotFormat = 1;
        driver.Then([&](CDialogBase& dialog) {
            changeDate(dialog);
            DialogDriver::Click(dialog, button);
        });
        RunWithHub(OpenConfDateFormatDlg);
        driver.Then([&](CDialogBase& dialog) {
            changeScreenshot(dialog);
            DialogDriver::Click(dialog, button);
        });
        RunWithHub(OpenConfScreenshotDlg);
        EXPECT_TRUE(driver.AllScriptsRan());
        // Button 1003 is the fourth date format and is stored as 4; after Cancel the 2 remains.
        EXPECT_EQ(Settings.iDateFormat, button == IDOK ? 4 : 2);
        EXPECT_EQ(Settings.enScreenshotIncludeFrame, button == IDOK ? 1 : 0);
        EXPECT_EQ(Settings.iScreenshotFormat, button == IDOK ? 2 : 1);
        // Checked in both rounds, since OK must not write the file either.
        EXPECT_EQ(IniBytes(), before);
    }
}

// A stored 9 is above the last format, so the dialog opens on the last button, 1003.
TEST_F(SettingsDialogs, DateFormatIsClampedInTheStoreAndNotWritten)
{
    WriteIniLines({Language(), L"iDateFormat=9"});
    const std::string before = IniBytes();
    bool last = false;
    driver.Then([&](CDialogBase& dialog) {
        last = DialogDriver::Checked(dialog, 1003);
        // Button 1001 is the second format, so the store holds 2 afterwards while the file keeps
        // its 9.
        DialogDriver::Press(dialog, 1001);
        DialogDriver::Click(dialog, IDOK);
    });
    // OK sets no reload bit here, as nothing has been written that could be reread.
    EXPECT_EQ(RunWithHub(OpenConfDateFormatDlg), kOtherBit);
    EXPECT_TRUE(last);
    EXPECT_EQ(Settings.iDateFormat, 2);
    EXPECT_EQ(IniBytes(), before);
}

// Opens the dialog with a value below the range, one at its upper end and one above it.
TEST_F(SettingsDialogs, ScalerOffers110To300AndWritesTheChoice)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* shown;
    } cases[] = {{L"iOstrinScaler_Magnification=0", L"110"},
                 {L"iOstrinScaler_Magnification=300", L"300"},
                 {L"iOstrinScaler_Magnification=400", L"300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.stored)));
        WriteIniLines({Language(), c.stored, L"iOstrinScaler_Nearest=1"});
        std::wstring shown, first;
        int count = 0;
        bool nearest = false;
        driver.Then([&](CDialogBase& dialog) {
            HWND list = dialog.Item(CConfOstrinScaler::kMagnificationId);
            shown = Text(dialog, CConfOstrinScaler::kMagnificationId);
            count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
            wchar_t text[16] = {};
            SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
            first = text;
            nearest = DialogDriver::Checked(dialog, CConfOstrinScaler::kNearestId);
            // A start index of -1 searches the list from the top. This message sends no selection
            // notice to the dialog, so the saved 150 shows that OK reads the list itself.
            SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"150"));
            DialogDriver::Press(dialog, CConfOstrinScaler::kFullscreenId);
            DialogDriver::Click(dialog, IDOK);
        });
        RunWithHub(OpenConfOstrinScaler);
        EXPECT_EQ(shown, c.shown);
        // From 110 to 300 in steps of 10 makes (300 - 110) / 10 + 1 = 20 entries.
        EXPECT_EQ(count, 20);
        EXPECT_EQ(first, L"110");
        EXPECT_TRUE(nearest);
        EXPECT_EQ(IniValue(L"iOstrinScaler_Fullscreen"), L"1");
        // Not touched in the dialog, so it must be written back as it was loaded.
        EXPECT_EQ(IniValue(L"iOstrinScaler_Nearest"), L"1");
        EXPECT_EQ(IniValue(L"iOstrinScaler_Magnification"), L"150");
    }
}

// A number that is too low is not saved silently as another one: the first OK corrects the edit
// and reports it, and only the second stores it.
TEST_F(SettingsDialogs, BackupFoldersBelowFiveAreCorrectedFirstAndStoredOnTheNextOk)
{
    WriteIniLines({Language(), L"iSaveFolders=20"});
    const std::string before = IniBytes();
    std::wstring afterFirstOk, interval;
    bool openAfterFirstOk = false;
    std::string bytesAfterFirstOk;
    driver.Then([&](CDialogBase& dialog) {
        interval = Text(dialog, CConfSaveBackupDlg::kIntervalId);
        // 3 is below the minimum of 5, so this OK must not write anything.
        DialogDriver::SetText(dialog, CConfSaveBackupDlg::kFoldersId, L"3");
        DialogDriver::Click(dialog, IDOK);
        openAfterFirstOk = IsWindow(dialog.Hwnd()) != FALSE;
        afterFirstOk = Text(dialog, CConfSaveBackupDlg::kFoldersId);
        // The file is read between the two OKs; afterwards it could no longer be told which of
        // them wrote it.
        bytesAfterFirstOk = IniBytes();
        DialogDriver::Click(dialog, IDOK);
    });
    EXPECT_EQ(RunWithHub(OpenConfSaveBackupDlg), kOtherBit);
    EXPECT_EQ(interval, L"300");
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(afterFirstOk, L"5");
    EXPECT_EQ(bytesAfterFirstOk, before);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].caption, L"Ostrin Dazurivo");
    // The mask leaves only the icon bits, so the box's buttons do not matter to the check.
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(IniValue(L"iSaveFolders"), L"5");
    // The file had no interval, so the default shown in the dialog, 300, is written along with the
    // folders.
    EXPECT_EQ(IniValue(L"iInterval"), L"300");
    EXPECT_EQ(Settings.iSaveFolders, 5);
}

// Counterpart of the test above: 9999 folders and an empty interval are accepted without a
// correction.
TEST_F(SettingsDialogs, BackupAcceptsAnEmptyIntervalAsZeroAndItsHelpSaysNoSiteIsSet)
{
    WriteIniLines({Language()});
    driver.Then([&](CDialogBase& dialog) {
        DialogDriver::Click(dialog, CConfSaveBackupDlg::kHelpId);
        DialogDriver::SetText(dialog, CConfSaveBackupDlg::kFoldersId, L"9999");
        DialogDriver::SetText(dialog, CConfSaveBackupDlg::kIntervalId, L"");
        DialogDriver::Click(dialog, IDOK);
    });
    RunWithHub(OpenConfSaveBackupDlg);
    // The one box is the answer to the help button, so OK raised no message of its own.
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(IniValue(L"iSaveFolders"), L"9999");
    // Unlike too few folders, an empty interval is taken as it is and stored as 0.
    EXPECT_EQ(IniValue(L"iInterval"), L"0");
}

// An unknown format must survive an OK, while a quality that is out of range is corrected as soon
// as it is typed.
TEST_F(SettingsDialogs, ScreenshotKeepsAnUnknownFormatAndClampsTheTypedQuality)
{
    WriteIniLines({Language(), L"iScreenshotFormat=3", L"iScreenshotRange=4", L"iJpegQuality=50"});
    const std::string before = IniBytes();
    bool noRadio = false, barEnabled = false;
    std::wstring range, quality, name, firstRange;
    int position = -1;
    driver.Then([&](CDialogBase& dialog) {
        // Format 3 belongs to neither button, so both have to be clear; the quality bar is still
        // enabled.
        noRadio = !DialogDriver::Checked(dialog, CConfScreenshotDlg::kPngId) &&
                  !DialogDriver::Checked(dialog, CConfScreenshotDlg::kJpegId);
        barEnabled = IsWindowEnabled(dialog.Item(CConfScreenshotDlg::kQualityBarId)) != FALSE;
        range = Text(dialog, CConfScreenshotDlg::kRangeId);
        wchar_t text[64] = {};
        // Index 1 is the second entry, since the list counts from 0.
        SendMessageW(dialog.Item(CConfScreenshotDlg::kRangeId), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
        firstRange = text;
        // Setting the text notifies the dialog before the call returns, so the correction from 250
        // to 100 can be read on the next line, without OK.
        DialogDriver::SetText(dialog, CConfScreenshotDlg::kQualityEditId, L"250");
        quality = Text(dialog, CConfScreenshotDlg::kQualityEditId);
        name = Text(dialog, CConfScreenshotDlg::kQualityNameId);
        // The bar and the quality name have to follow the corrected number, not the typed one.
        position = static_cast<int>(SendMessageW(dialog.Item(CConfScreenshotDlg::kQualityBarId), TBM_GETPOS, 0, 0));
        DialogDriver::Click(dialog, IDOK);
    });
    RunWithHub(OpenConfScreenshotDlg);
    const bool ja = TestLanguageIndex() != 0;
    EXPECT_TRUE(noRadio);
    EXPECT_TRUE(barEnabled);
    EXPECT_EQ(range, ja ? L"所持品" : L"Inventory");
    EXPECT_EQ(firstRange, ja ? L"全体+ウィンドウ枠" : L"Full + Window Frame");
    EXPECT_EQ(quality, L"100");
    EXPECT_EQ(name, ja ? L"（高品質）" : L"(High Quality)");
    EXPECT_EQ(position, 100);
    // No button was chosen, so OK leaves the 3 in place instead of storing one of the known
    // formats.
    EXPECT_EQ(Settings.iScreenshotFormat, 3);
    EXPECT_EQ(Settings.iJpegQuality, 100);
    EXPECT_EQ(Settings.iScreenshotRange, 4);
    EXPECT_EQ(IniBytes(), before) << "the main dialog's OK saves these";
}

TEST_F(SettingsDialogs, ScreenshotPngDisablesTheQualityAndAnUnknownRangeStoresMinusOne)
{
    WriteIniLines({Language(), L"iScreenshotFormat=0", L"iScreenshotRange=15"});
    // Two of the three start at the opposite of what is expected, so a script that never ran
    // cannot pass.
    bool png = false, barEnabled = true, barAfterJpeg = false;
    driver.Then([&](CDialogBase& dialog) {
        png = DialogDriver::Checked(dialog, CConfScreenshotDlg::kPngId);
        barEnabled = IsWindowEnabled(dialog.Item(CConfScreenshotDlg::kQualityBarId)) != FALSE;
        // Switching to JPEG has to enable the bar at once, without reopening the dialog.
        SendMessageW(dialog.Item(CConfScreenshotDlg::kJpegId), BM_CLICK, 0, 0);
        barAfterJpeg = IsWindowEnabled(dialog.Item(CConfScreenshotDlg::kQualityBarId)) != FALSE;
        DialogDriver::Click(dialog, IDOK);
    });
    RunWithHub(OpenConfScreenshotDlg);
    EXPECT_TRUE(png);
    EXPECT_FALSE(barEnabled);
    EXPECT_TRUE(barAfterJpeg);
    // The click on the JPEG button is stored as 2, in place of the 0 that showed as PNG.
    EXPECT_EQ(Settings.iScreenshotFormat, 2);
    // 15 matches no entry of the range list, so nothing is selected and OK stores -1, unlike the
    // unknown format, which is kept.
    EXPECT_EQ(Settings.iScreenshotRange, -1);
}

// The dialog makes no range check: month 13 and day 45 go to the file and the store as they are.
TEST_F(SettingsDialogs, CustomRealDateIsStoredAsTyped)
{
    WriteIniLines({Language(), L"iCustomRealDate_Month=2", L"iCustomRealDate_Day=14"});
    std::wstring month;
    driver.Then([&](CDialogBase& dialog) {
        month = Text(dialog, CConfCustomRealDate::kMonthId);
        DialogDriver::SetText(dialog, CConfCustomRealDate::kMonthId, L"13");
        DialogDriver::SetText(dialog, CConfCustomRealDate::kDayId, L"45");
        DialogDriver::Click(dialog, IDOK);
    });
    // OK writes the file but sets no reload bit for these values.
    EXPECT_EQ(RunWithHub(OpenConfCustomRealDate), kOtherBit);
    EXPECT_EQ(month, L"2");
    EXPECT_EQ(IniValue(L"iCustomRealDate_Month"), L"13");
    EXPECT_EQ(IniValue(L"iCustomRealDate_Day"), L"45");
    EXPECT_EQ(Settings.iCustomRealDate_Month, 13);
}

} // namespace
