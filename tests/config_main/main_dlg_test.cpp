// The real main dialog in this process, driven by messages: pages and rows, enable rules, the
// language switch, the game-program list, OK and Cancel.
#include <gtest/gtest.h>

#include "common/program_start.h"
#include "config/settings_writer.h"
#include "tests/config_main/main_fixture.h"

using namespace config_test;

namespace {

// The expected place of a control, mapped from the dialog's font-based units to pixels. x and cx
// are mapped each by itself and then added, because mapping x + cx at once can round to another
// pixel: with a horizontal base unit of 5, x = 1 and cx = 1 give 1 + 1 = 2, while 2 units give
// 2.5, rounded to 3.
RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy)
{
    // Position and size are converted apart, as the dialog manager does.
    RECT position{x, y, cx, cy};
    MapDialogRect(dialog, &position);
    return {position.left, position.top, position.left + position.right, position.top + position.bottom};
}

// A control's rectangle in the client pixels of the dialog, the same space DialogUnits answers in,
// so the two can be compared directly.
RECT ClientRect(HWND dialog, HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    // A RECT is passed as two points, top left and bottom right, so the count must be 2; a null
    // source window means screen coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The row goes in wParam and the column in iSubItem. Text beyond 255 characters is cut, since the
// buffer also holds the terminator.
std::wstring ListText(HWND list, int index)
{
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The extended combo box takes the index inside the structure, not in wParam, and fills only the
// fields named in the mask.
std::wstring ComboExText(HWND combo, int index)
{
    wchar_t text[MAX_PATH] = {};
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Reads the window's own style bit. IsWindowVisible would also ask whether the parents are
// visible, and so mix the dialog's state into the answer.
bool Visible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

class MainDialog : public MainDialogFixture {
protected:
    // The game folder: a program just too small, two large ones (one named in Japanese) and the
    // test game's name in lower case.
    void MakePrograms()
    {
        // 3145728 is 3 * 1024 * 1024. A program of exactly this size is left out of the list and
        // one byte more brings it in, so small.exe and zeta.exe stand on the two sides of the
        // limit.
        ASSERT_TRUE(MakeSizedFile(GameFolder() + L"\\small.exe", 3145728));
        ASSERT_TRUE(MakeSizedFile(GameFolder() + L"\\zeta.exe", 3145729));
        ASSERT_TRUE(MakeSizedFile(GameFolder() + L"\\hostgame.exe", 3145729));
        ASSERT_TRUE(MakeSizedFile(GameFolder() + L"\\オストリン.exe", 4000000));
        ASSERT_TRUE(MakeSizedFile(GameFolder() + L"\\notes.txt", 4000000));
    }
    // Makes the dialog start in the language of the test run, which is the one the tests pick
    // their expected texts by.
    std::wstring Language() const { return TestLanguageIndex() ? L"iLanguage=1" : L"iLanguage=0"; }
};

// Goes through the page table and the created controls in step: each row takes one handle for its
// box and, if it has an opener, the next one for its button. A control that is missing or out of
// order therefore fails at its row.
TEST_F(MainDialog, EveryPageShowsItsRowsTextsIndentChecksAndButtons)
{
    // Without a large program the not-found button would be visible and the check on it below
    // would fail.
    MakePrograms();
    WriteIniLines({Language(), L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1", L"enQuestNpcDir=1", L"enLabel=1",
                   L"enNoZip=1"});
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const int language = TestLanguageIndex();
    EXPECT_EQ(WindowText(dialog), MainDialogTitle(language, BuildLabel));
    EXPECT_EQ(WindowText(Item(IDCANCEL)), language ? L"キャンセル" : L"Cancel");
    EXPECT_FALSE(Visible(Item(CMainDlg::kPageFrameId)));
    EXPECT_FALSE(Visible(Item(CMainDlg::kRowSampleId)));
    EXPECT_FALSE(Visible(Item(CMainDlg::kButtonSampleId)));
    EXPECT_FALSE(Visible(Item(CMainDlg::kNotFoundButtonId)));
    EXPECT_EQ(SendMessageW(Item(CMainDlg::kLanguageComboId), CB_GETCURSEL, 0, 0), language);
    // The first page is shown from the start.
    EXPECT_EQ(SelectedPage(), 0);
    EXPECT_EQ(ListText(Item(CMainDlg::kCategoryListId), 0), language ? L"追加の情報ウィンドウ" : L"Additional Info Window");

    // Given as x, y, width and height in dialog units, and written out here so that the
    // expectation does not lean on where the dialog put its own controls.
    const RECT frame = DialogUnits(dialog, 102, 6, 246, 180);
    const RECT rowSample = DialogUnits(dialog, 108, 12, 180, 12);
    const RECT buttonSample = DialogUnits(dialog, 294, 12, 48, 12);
    const int rowHeight = rowSample.bottom - rowSample.top;
    const int rowWidth = rowSample.right - rowSample.left;
    const int buttonWidth = buttonSample.right - buttonSample.left;
    int rowsSeen = 0;
    for (int page = 0; page < 9; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        const OptionPageDef& setup = kOptionPages[page];
        EXPECT_EQ(ListText(Item(CMainDlg::kCategoryListId), page), language ? setup.japanese : setup.english);
        SelectPage(page);
        std::vector<HWND> controls = RowControls();
        size_t next = 0;
        // The first box lies 10 pixels below the frame's top and each further one a row height
        // plus 10 lower; with a row height of 24 the offsets are 10, 44 and 78.
        int y = frame.top + 10;
        for (const OptionRowDef& row : setup.rows) {
            SCOPED_TRACE(testing::Message() << "row " << testing::PrintToString(std::wstring(row.key)));
            ++rowsSeen;
            ASSERT_LT(next, controls.size());
            HWND box = controls[next++];
            EXPECT_EQ(WindowText(box), language ? row.japanese : row.english);
            EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
            EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED, *Settings.Find(row.key)->number != 0);
            RECT rect = ClientRect(dialog, box);
            // A level 0 box starts 10 pixels inside the frame and a level 1 box 26. The width
            // shrinks by the same amount, so both kinds end at frame.left + rowWidth.
            EXPECT_EQ(rect.left, frame.left + 10 + 16 * row.level);
            EXPECT_EQ(rect.top, y);
            EXPECT_EQ(rect.right - rect.left, rowWidth - 10 - 16 * row.level);
            EXPECT_EQ(rect.bottom - rect.top, rowHeight);
            if (row.opener) {
                ASSERT_LT(next, controls.size());
                HWND button = controls[next++];
                EXPECT_EQ(WindowText(button), language ? L"設定" : L"Config");
                EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
                RECT buttonRect = ClientRect(dialog, button);
                EXPECT_EQ(buttonRect.left, frame.right - buttonWidth - 10);
                EXPECT_EQ(buttonRect.top, y);
                // A row's button is usable while its box is checked.
                EXPECT_EQ(IsWindowEnabled(button) != FALSE, SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
            }
            y += rowHeight + 10;
        }
        // Controls left over from the page shown before would be counted here.
        EXPECT_EQ(next, controls.size()) << "controls beyond the page's rows";
    }
    EXPECT_EQ(rowsSeen, 45);
}

TEST_F(MainDialog, UncheckingTheLogExtractorDisablesItsButtonAndGreysItsChildWhoseValueStays)
{
    WriteIniLines({Language(), L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1"});
    ASSERT_NE(Open(), nullptr);
    // Page 1: 10000 the log extractor, 10001 its "Config" button, 10002 the full log (child).
    EXPECT_TRUE(Enabled(10001));
    EXPECT_TRUE(Enabled(10002));
    // The button runs its row's callback (the log extractor's dialog, here a counter).
    static int opened = 0;
    // The static lets the callback below count without a capture, and it is set back because it
    // would keep its value if the test ran twice in one process.
    opened = 0;
    ASSERT_EQ(Main().currentPage, 0);
    Main().pages[0].rows[0].callback = [] { ++opened; };
    Click(10001);
    EXPECT_EQ(opened, 1);
    Click(10002); // a check box runs nothing
    // The second click also brings the child back to checked, which the value checks further down
    // rely on.
    Click(10002);
    EXPECT_EQ(opened, 1);
    Click(10000);
    EXPECT_FALSE(Checked(10000));
    EXPECT_FALSE(Enabled(10001));
    EXPECT_FALSE(Enabled(10002));
    // Greying only disables the child; its check mark stays and is what gets stored.
    EXPECT_TRUE(Checked(10002));
    Click(10000);
    EXPECT_TRUE(Enabled(10001));
    EXPECT_TRUE(Enabled(10002));
    Click(10000);

    SelectPage(3); // stores page 1
    EXPECT_EQ(Settings.enLogVadavuvu, 0);
    EXPECT_EQ(Settings.enLogVadavuvu_FullLog, 1);
    // Page 4's child row follows the quest counter, which is off.
    EXPECT_FALSE(Checked(10000));
    // Ids start again at 10000 on each page, so 10001 is now a child box and no longer the log
    // extractor's button.
    EXPECT_FALSE(Enabled(10001));

    Click(IDOK);
    EXPECT_EQ(PumpForQuit(), 1);
    EXPECT_EQ(IniValue(L"enLogVadavuvu"), L"0");
    EXPECT_EQ(IniValue(L"enLogVadavuvu_FullLog"), L"1");
}

TEST_F(MainDialog, AToggleSurvivesAPageChangeAndALanguageSwitch)
{
    WriteIniLines({Language()});
    const int start = TestLanguageIndex();
    const int other = 1 - start;
    ASSERT_NE(Open(), nullptr);
    const std::wstring title = WindowText(Dialog());
    SelectPage(1);
    EXPECT_FALSE(Checked(10000)); // "Enable 'Label'"
    Click(10000);
    // Leaving the page is what moves the box's state into Settings; the return below shows that
    // the row is filled from there.
    SelectPage(4);
    EXPECT_EQ(Settings.enLabel, 1);
    SelectPage(1);
    EXPECT_TRUE(Checked(10000));
    EXPECT_TRUE(Enabled(10001));

    ChooseLanguage(other);
    EXPECT_EQ(LanguageIndex, other);
    EXPECT_EQ(SelectedPage(), 1);
    EXPECT_TRUE(Checked(10000));
    EXPECT_EQ(WindowText(Item(10000)), other ? L"ラベル機能を有効にする" : L"Enable 'Label'");
    EXPECT_EQ(WindowText(Item(10001)), other ? L"設定" : L"Config");
    EXPECT_EQ(WindowText(Item(IDCANCEL)), other ? L"キャンセル" : L"Cancel");
    EXPECT_EQ(WindowText(Dialog()), title) << "the title keeps the start language";
    EXPECT_EQ(WindowText(Item(IDOK)), L"OK");

    Click(IDOK);
    EXPECT_EQ(PumpForQuit(), 1);
    EXPECT_EQ(IniValue(L"iLanguage"), other ? L"1" : L"0");
    EXPECT_EQ(IniValue(L"enLabel"), L"1");
}

// The 5 shows as checked, and storing a page writes the box's state, not the number read: 5
// becomes a check mark, then 1 in Settings, then 1 in the file.
TEST_F(MainDialog, AStoredFiveShowsCheckedAndIsSavedAsOne)
{
    WriteIniLines({Language(), L"enPetInfo=5"});
    ASSERT_NE(Open(), nullptr);
    // Page 1: log extractor (10000, button 10001), full log 10002, item info 10003, pet info 10004.
    EXPECT_TRUE(Checked(10004));
    SelectPage(2);
    EXPECT_EQ(Settings.enPetInfo, 1);
    Click(IDOK);
    EXPECT_EQ(PumpForQuit(), 1);
    EXPECT_EQ(IniValue(L"enPetInfo"), L"1");
}

TEST_F(MainDialog, LargeProgramsAreListedByNameAndTheStoredOneIsSelectedWithoutRegardToCase)
{
    MakePrograms();
    WriteIniLines({Language(), L"wstrOstrin=HOSTGAME.EXE"});
    ASSERT_NE(Open(), nullptr);
    HWND combo = Item(CMainDlg::kProgramComboId);
    EXPECT_TRUE(Visible(combo));
    EXPECT_FALSE(Visible(Item(CMainDlg::kNotFoundButtonId)));
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ComboExText(combo, 0), L"hostgame.exe");
    EXPECT_EQ(ComboExText(combo, 1), L"zeta.exe");
    EXPECT_EQ(ComboExText(combo, 2), L"オストリン.exe");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);

    // The Japanese name is saved and read back under the Japanese code page.
    if (TestLanguageIndex() == 1) {
        // Setting the selection by message sends no notification, so the name saved must come from
        // the combo box as it stands at OK.
        SendMessageW(combo, CB_SETCURSEL, 2, 0);
        Click(IDOK);
        EXPECT_EQ(PumpForQuit(), 1);
        LoadSettings();
        EXPECT_EQ(Settings.wstrOstrin, L"オストリン.exe");
    } else {
        Click(IDOK);
        EXPECT_EQ(PumpForQuit(), 1);
        // The name is saved as the folder spells it, not as the file had it.
        EXPECT_EQ(IniValue(L"wstrOstrin"), L"hostgame.exe");
    }
}

TEST_F(MainDialog, AProgramNoLongerListedIsSavedEmpty)
{
    MakePrograms();
    WriteIniLines({Language(), L"wstrOstrin=gone.exe"});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(SendMessageW(Item(CMainDlg::kProgramComboId), CB_GETCURSEL, 0, 0), CB_ERR);
    Click(IDOK);
    EXPECT_EQ(PumpForQuit(), 1);
    // An absent key would read as a marker text, so this proves the key was written with an empty
    // value.
    EXPECT_EQ(IniValue(L"wstrOstrin"), L"");
}

TEST_F(MainDialog, OnlySmallProgramsGiveTheNotFoundButtonAndItsMessage)
{
    ASSERT_TRUE(MakeSizedFile(GameFolder() + L"\\small.exe", 3145728));
    WriteIniLines({Language(), L"wstrOstrin=small.exe"});
    ASSERT_NE(Open(), nullptr);
    const int language = TestLanguageIndex();
    EXPECT_FALSE(Visible(Item(CMainDlg::kProgramComboId)));
    ASSERT_TRUE(Visible(Item(CMainDlg::kNotFoundButtonId)));
    EXPECT_EQ(WindowText(Item(CMainDlg::kNotFoundButtonId)), language ? L"見つかりません" : L"Not Found");
    Click(CMainDlg::kNotFoundButtonId);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].caption, L"");
    // The low four bits hold the button set; icon and other flags are left out.
    EXPECT_EQ(boxes->Boxes()[0].type & 0xF, static_cast<UINT>(MB_OK));
    // rfind with position 0 finds a match only at the start, so this asks for a prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(boxes->Boxes()[0].text.rfind(language ? L"Ostrin本体が見つかりません。\r\n\r\n・" : L"Ostrin is not found.\r\n\r\n", 0), 0u);
    // The button's text follows a language switch.
    ChooseLanguage(1 - language);
    EXPECT_EQ(WindowText(Item(CMainDlg::kNotFoundButtonId)), language ? L"Not Found" : L"見つかりません");
    Click(IDOK);
    EXPECT_EQ(PumpForQuit(), 1);
    EXPECT_EQ(IniValue(L"wstrOstrin"), L"");
}

TEST_F(MainDialog, OkSavesEveryKeyInTableOrderKeepsTheRestAndSetsItsBitBesideOthers)
{
    MakePrograms();
    qvt_test::RunOnPrivateDesktop([&] {
        HWND hub = CreateTestHub();
        ASSERT_NE(hub, nullptr);
        // A bit already waiting in the slot shows whether OK adds its own bit or overwrites the
        // slot.
        SetWindowLongW(hub, HUB_RELOAD_FLAGS, RELOAD_LABEL);
        const std::string other = "[Other]\r\nx=1\r\n";
        // Three keys outside the key table and two inside it. OK must keep the first three, so the
        // count below is 3 plus the whole table.
        WriteIni(other + "[OstrinVadavuvu_v5]\r\nlfFaceName=Courier\r\nlfHeight=12\r\nmyOwnKey=yes\r\nenLabel=1\r\n" +
                 (TestLanguageIndex() ? "iLanguage=1\r\n" : "iLanguage=0\r\n"));
        ASSERT_NE(Open(), nullptr);
        Click(IDOK);
        EXPECT_EQ(PumpForQuit(), 1);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(GetWindowLongW(hub, HUB_RELOAD_FLAGS), RELOAD_LABEL | RELOAD_SETTINGS);

        std::vector<std::wstring> keys = IniKeys();
        ASSERT_EQ(keys.size(), 3u + kSettingsKeyCount);
        EXPECT_EQ(keys[0], L"lfFaceName");
        EXPECT_EQ(keys[1], L"lfHeight");
        EXPECT_EQ(keys[2], L"myOwnKey");
        EXPECT_EQ(keys[3], L"enLabel") << "a key already there keeps its place";
        EXPECT_EQ(keys[4], L"iLanguage");
        // The keys the file lacked follow in key-table order.
        std::vector<std::wstring> appended(keys.begin() + 5, keys.end());
        std::vector<std::wstring> expected;
        for (const SettingBinding& binding : Settings.Bindings()) {
            if (binding.key != L"enLabel" && binding.key != L"iLanguage")
                expected.push_back(binding.key);
        }
        EXPECT_EQ(appended, expected);
        EXPECT_EQ(IniBytes().rfind(other, 0), 0u);
        EXPECT_EQ(IniValue(L"lfFaceName"), L"Courier");
        EXPECT_EQ(IniValue(L"myOwnKey"), L"yes");
        EXPECT_EQ(IniValue(L"enLabel"), L"1");
        EXPECT_EQ(IniValue(L"iInterval"), L"300") << "the configuration program's preset";
        DestroyWindow(hub);
    });
}

TEST_F(MainDialog, OkWithoutLauncherStillSavesAndEnds)
{
    qvt_test::RunOnPrivateDesktop([&] {
        DeleteFileW(IniPath().c_str());
        LoadSettings();
        ASSERT_NE(Open(), nullptr);
        Click(IDOK);
        EXPECT_EQ(PumpForQuit(), 1);
        std::vector<std::wstring> expected;
        for (const SettingBinding& binding : Settings.Bindings())
            expected.push_back(binding.key);
        EXPECT_EQ(IniKeys(), expected);
    });
}

TEST_F(MainDialog, CancelWritesNothingAndEndsWithTwo)
{
    WriteIniLines({Language(), L"enLabel=0"});
    const std::string before = IniBytes();
    ASSERT_NE(Open(), nullptr);
    SelectPage(1);
    Click(10000);
    // Leaving the page puts the change into Settings, so the test covers a changed store and not
    // just a changed box.
    SelectPage(0);
    // The close box arrives as IDCANCEL.
    SendMessageW(Dialog(), WM_CLOSE, 0, 0);
    EXPECT_EQ(PumpForQuit(), 2);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(IniBytes(), before);
}

// Read-only, or held open by another program without sharing: the file stays byte for byte, the
// user is told, no reload is announced and the dialog stays with the changes.
TEST_F(MainDialog, AFailedSaveKeepsTheFileTellsTheUserAndKeepsTheDialogOpen)
{
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "held open");
        qvt_test::RunOnPrivateDesktop([&] {
            HWND hub = CreateTestHub();
            ASSERT_NE(hub, nullptr);
            SetWindowLongW(hub, HUB_RELOAD_FLAGS, RELOAD_LABEL);
            // x.exe is not in the game folder, so a save that went through would alter two values,
            // this name and enLabel.
            WriteIniLines({Language(), L"enLabel=0", L"wstrOstrin=x.exe"});
            const std::string before = IniBytes();
            HANDLE held = INVALID_HANDLE_VALUE;
            // Both locks come after the file is written. Opening with share mode 0 refuses other
            // opens, even from this process, until the handle is closed.
            if (readOnly)
                SetFileAttributesW(IniPath().c_str(), FILE_ATTRIBUTE_READONLY);
            else
                held = CreateFileW(IniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            boxes->Clear();
            ASSERT_NE(Open(), nullptr);
            SelectPage(1);
            Click(10000);
            Click(IDOK);
            EXPECT_EQ(PumpForQuit(), -1);
            ASSERT_NE(Dialog(), nullptr);
            EXPECT_TRUE(IsWindow(Dialog()));
            ASSERT_EQ(boxes->Boxes().size(), 1u);
            EXPECT_EQ(boxes->Boxes()[0].text, kCannotSaveSettings.Current());
            EXPECT_EQ(GetWindowLongW(hub, HUB_RELOAD_FLAGS), RELOAD_LABEL);
            // The page is shown again with the change.
            EXPECT_EQ(SelectedPage(), 1);
            EXPECT_TRUE(Checked(10000));
            EXPECT_TRUE(Enabled(10001));

            // The handle must go before the file can be read back, and the attribute before the
            // next pass can write it.
            if (held != INVALID_HANDLE_VALUE)
                CloseHandle(held);
            SetFileAttributesW(IniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
            EXPECT_EQ(IniBytes(), before);
            WIN32_FIND_DATAW found{};
            HANDLE leftover = FindFirstFileW((ToolFolder() + L"\\*.tmp").c_str(), &found);
            EXPECT_EQ(leftover, INVALID_HANDLE_VALUE) << "a temporary file was left";
            if (leftover != INVALID_HANDLE_VALUE)
                FindClose(leftover);

            // Ends this pass's dialog and takes its quit message off the queue, so that the next
            // pass opens a fresh one.
            Click(IDCANCEL);
            EXPECT_EQ(PumpForQuit(), 2);
            EXPECT_EQ(IniBytes(), before);
            DestroyWindow(hub);
        });
    }
}

} // namespace
