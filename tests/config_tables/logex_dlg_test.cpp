// The log-extractor dialogs on real files: the table-wide options (font, background, master
// volume), the cells shown and saved in their own forms, the rule dialog's volume and colour
// defaults, the sound menu through the menu seam, and the test play against the fake bass.dll.
#include "tests/config_tables/tables_fixture.h"

#include "common/color_menu.h"
#include "common/folders.h"
#include "common/hub.h"
#include "common/texts.h"
#include "config/dialogs/conf_logex_dlg.h"
#include "config/dialogs/feature_openers.h"
#include "tests/audio/program_folder.h"

using namespace tables_test;

namespace {

// The list shows the first seven columns in this order, so cell 5 is the volume and cell 6 the
// colour. The note column is foreign to the dialog, and its cells must come back unchanged.
const std::string kColumns = "#column,keyword,regex,exact,talk,sound,volume,color,note\r\n";
// The tests use these rows by index: 0 is a comment, 1 has neither volume nor colour, 2 is
// complete, 3 and 4 have volumes below 50, and 5 has a pattern that does not compile because its
// bracket is never closed.
const std::string kRows = "# town rules,,,,,,,\r\n"
                          "ゴブリン,on,,,bell.wav,,,hand note\r\n"
                          "dragon,,0,ON,,70,#ff0000,\r\n"
                          "quiet,,,,,0,#00ff00,\r\n"
                          "low,,,,,7,#0000ff,\r\n"
                          "a(b,on,,,,,,\r\n";

// The extra options come after the fixed ones, and the same function builds input and expected
// text. An option given here is therefore expected to keep its place, while options the dialog
// adds follow behind it.
std::string Head(const std::string& extraOptions)
{
    return "#format,zcsv\r\n#option,WindowWidth:700\r\n#option,WindowHeight:500\r\n#option,Mystery:kept\r\n" +
           extraOptions;
}

int Slider(CDialogBase& dialog, int id)
{
    return static_cast<int>(SendMessageW(dialog.Item(id), TBM_GETPOS, 0, 0));
}

// Font heights depend on the vertical resolution of the screen, so the fake font chooser needs it
// to produce a height that reads back as a whole number of points.
int ScreenDpiY()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

class LogExDialog : public TablesTest {};

} // namespace

TEST_F(LogExDialog, OpenAndOkWritesTheOptionsAndKeepsEverythingElse)
{
    WriteTable(L"LogEx.zcsv", Head("#option,MasterVolume:30\r\n") + kColumns + kRows);
    LONG bits = RunWithHub([] {
        DialogScript script({[](CDialogBase& dialog) {
            HWND list = dialog.Item(1005);
            // An empty volume shows 100, an empty colour "Show nothing"; comment rows as they stand.
            EXPECT_EQ(Cell(list, 0, 5), L"");
            EXPECT_EQ(Cell(list, 1, 5), L"100");
            EXPECT_EQ(Cell(list, 1, 6), texts::ShowNothing.Current());
            // The stored 30 lies below the lowest master volume, 50, so the slider and the text
            // beside it both start at 50, and OK writes that value.
            EXPECT_EQ(Slider(dialog, 1009), 50);
            EXPECT_EQ(dialog.GetItemText(1010), L"50");
            std::wstring face = texts::DialogFont.Current();
            // The table has no font options, so this is the default font: the dialog's own face at
            // 9 points, neither bold nor italic.
            EXPECT_EQ(dialog.GetItemText(1007), face + (LanguageIndex ? L" [9pt, 標準]" : L" [9pt, Normal]"));
            Click(dialog, IDOK);
        }});
        OpenConfLogExDlg();
    });
    std::string face = Utf8(texts::DialogFont.Current());
    // MasterVolume is changed where it stood, and the missing options are added after it. Empty
    // volumes of rules become 100, but "Show nothing" goes back to an empty colour. The 0 and the
    // 7 stay, since raising a rule's volume is left to the row dialog, and the comment row gets no
    // volume at all.
    EXPECT_EQ(ReadTable(L"LogEx.zcsv"),
              Head("#option,MasterVolume:50\r\n") + "#option,FontSize:9\r\n#option,FontBold:0\r\n"
                  "#option,FontItalic:0\r\n#option,FontFace:" + face + "\r\n#option,BkColor:#252a31\r\n"
                  "#option,EnableRemoteTalk:0\r\n#option,WindowMaximized:0\r\n" + kColumns +
                  "# town rules,,,,,,,\r\n"
                  "ゴブリン,on,,,bell.wav,100,,hand note\r\n"
                  "dragon,,0,ON,,70,#ff0000,\r\n"
                  "quiet,,,,,0,#00ff00,\r\n"
                  "low,,,,,7,#0000ff,\r\n"
                  "a(b,on,,,,100,,\r\n");
    EXPECT_EQ(bits, 0x8 | RELOAD_LOGEX);
}

TEST_F(LogExDialog, MasterVolumeIsHeldToItsRangeAndANewRuleContrastsWithTheBackground)
{
    // A missing volume gives 100, 30 is raised to 50 and 250 is lowered to 100, but a negative one
    // gives 100 and not 50. For the colour, the default background #252a31 counts as dark and gets
    // white text; white and the middle grey #808080 count as light and get black.
    struct Case {
        std::string options;
        int master;
        const wchar_t* newColor;
    } cases[] = {
        {"", 100, L"#ffffff"},
        {"#option,MasterVolume:30\r\n", 50, L"#ffffff"},
        {"#option,MasterVolume:250\r\n#option,BkColor:#ffffff\r\n", 100, L"#000000"},
        {"#option,MasterVolume:-5\r\n#option,BkColor:#808080\r\n", 100, L"#000000"},
    };
    for (const Case& c : cases) {
        WriteTable(L"LogEx.zcsv", Head(c.options) + kColumns);
        // Static, so that the steps can reach them without a capture. They are initialized once
        // for the whole loop, hence the reset below: a value left by the last case could otherwise
        // pass for the result of this one.
        static int master;
        static std::wstring newColor;
        master = 0;
        newColor.clear();
        DialogScript script({
            [](CDialogBase& dialog) {
                master = Slider(dialog, 1009);
                // The row dialog opens and closes inside this Click, so newColor is set before the
                // main dialog is cancelled.
                Click(dialog, 1000);
                Click(dialog, IDCANCEL);
            },
            [](CDialogBase& item) {
                newColor = item.GetItemText(1009);
                EXPECT_EQ(Slider(item, 1006), 100);
                Click(item, IDCANCEL);
            },
        });
        CConfLogExDlg dialog;
        dialog.DoModal(nullptr);
        EXPECT_EQ(master, c.master) << c.options;
        EXPECT_EQ(newColor, c.newColor) << c.options;
    }
}

TEST_F(LogExDialog, EditsVolumesColoursFontAndMarksBadPatterns)
{
    WriteTable(L"LogEx.zcsv", Head("#option,MasterVolume:80\r\n#option,BkColor:#ffffff\r\n") + kColumns + kRows);
    // Both choosers are replaced for the whole test, so no real menu or font window waits for a
    // user. The menu answers "Show nothing" whenever a colour menu opens.
    auto previousMenu = SetColorMenuTracker([](HMENU, HWND, POINT) { return kColorMenuShowNothing; });
    auto previousFont = SetFontChooser([](HWND, LOGFONTW* font) {
        *font = LOGFONTW{};
        // A negative lfHeight is the character height in pixels. At 96 dpi 12 points give -16, and
        // the dialog has to turn that back into the 12 it shows and saves.
        font->lfHeight = -MulDiv(12, ScreenDpiY(), 72);
        font->lfWeight = FW_BOLD;
        font->lfItalic = TRUE;
        wcscpy(font->lfFaceName, L"Meiryo UI");
        return true;
    });
    DialogScript script({
        [](CDialogBase& dialog) {
            HWND list = dialog.Item(1005);
            // "on" in any case marks a pattern that does not compile; a colour cell is drawn in
            // its colour on the background colour.
            EXPECT_EQ(PaintCell(dialog, 1005, 5, 0).text, RGB(255, 0, 0));
            EXPECT_EQ(PaintCell(dialog, 1005, 2, 0).text, RGB(0, 0, 0));
            CellPaint red = PaintCell(dialog, 1005, 2, 6);
            // The red comes from the row's own #ff0000 and the white from the BkColor option, so
            // the cell previews the rule as it would look on the chosen background.
            EXPECT_EQ(red.text, RGB(255, 0, 0));
            EXPECT_EQ(red.back, RGB(255, 255, 255));
            Select(list, 3);
            Click(dialog, 1001); // volume "0" opens at 100
            Select(list, 4);
            Click(dialog, 1001); // volume "7" opens at 50; "Show nothing" chosen
            EXPECT_EQ(Cell(list, 4, 6), texts::ShowNothing.Current());
            Click(dialog, 1006);
            EXPECT_EQ(dialog.GetItemText(1007),
                      LanguageIndex ? L"Meiryo UI [12pt, 太字 斜体]" : L"Meiryo UI [12pt, Bold Italic]");
            // With a row selected, the new rule goes in at that row and pushes the old one down:
            // "goblin" takes row 2 and "dragon" moves to row 3.
            Select(list, 2);
            Click(dialog, 1000); // added at row 2
            EXPECT_EQ(Cell(list, 2, 0), L"goblin");
            Click(dialog, IDOK);
        },
        [](CDialogBase& item) {
            EXPECT_EQ(Slider(item, 1006), 100);
            EXPECT_EQ(item.GetItemText(1007), L"100");
            // The rule dialog is handed the table's master volume, which its test play needs. The
            // cast to a reference throws if another kind of dialog is open at this step.
            EXPECT_EQ(dynamic_cast<CConfLogExItemDlg&>(item).masterVolume, 80);
            // Cancelled, so the 100 on the slider must not reach the row; the file is expected to
            // keep its volume of 0.
            Click(item, IDCANCEL);
        },
        [](CDialogBase& item) {
            // A volume between 0 and 50 is raised to 50 when the row is opened, and OK then stores
            // it: "low" is saved with 50 instead of 7.
            EXPECT_EQ(Slider(item, 1006), 50);
            Click(item, 1011);
            EXPECT_EQ(item.GetItemText(1009), texts::ShowNothing.Current());
            Click(item, IDOK);
        },
        [](CDialogBase& item) {
            // A white background gives a black new rule.
            EXPECT_EQ(item.GetItemText(1009), L"#000000");
            Type(item, 1000, L"goblin");
            // This box is the talk column: the saved row has its ON in the fourth cell.
            SetChecked(item, 1003, true);
            Click(item, IDOK);
        },
    });
    // Beside a hub of its own: the save sets a reload bit.
    LONG bits = 0;
    INT_PTR result = RunDialog<CConfLogExDlg>(&bits);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(bits, 0x8 | RELOAD_LOGEX);
    SetColorMenuTracker(previousMenu);
    SetFontChooser(previousFont);
    std::string text = ReadTable(L"LogEx.zcsv");
    // The options are looked for one by one, so their order is left open here. The last text spans
    // five rows in one piece and so also proves where the new rule was inserted.
    for (const char* expected : {"#option,FontSize:12\r\n", "#option,FontBold:1\r\n", "#option,FontItalic:1\r\n",
                                 "#option,FontFace:Meiryo UI\r\n", "#option,BkColor:#ffffff\r\n",
                                 "#option,MasterVolume:80\r\n",
                                 "ゴブリン,on,,,bell.wav,100,,hand note\r\ngoblin,,,ON,,100,#000000,\r\n"
                                 "dragon,,0,ON,,70,#ff0000,\r\nquiet,,,,,0,#00ff00,\r\nlow,,,,,50,,\r\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(LogExDialog, SoundMenuListsTheFoldersInGroupsAndColumns)
{
    std::wstring music = GameFolder() + L"\\user\\music", sound = GameFolder() + L"\\user\\sound";
    CreateDirectoryW((GameFolder() + L"\\user").c_str(), nullptr);
    CreateDirectoryW(music.c_str(), nullptr);
    CreateDirectoryW(sound.c_str(), nullptr);
    // The 25 files are enough to run past one menu column of 20, and the two digits in the names
    // let a text be tied to its position.
    for (int i = 0; i < 25; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"\\m%02d.wav", i);
        qvt_test::WriteFileBytes(music + name, "x");
    }
    qvt_test::WriteFileBytes(sound + L"\\bell.lnk", "x");
    // A folder with a sound's name must not be offered: the count of 26 below is the 25 files and
    // one shortcut.
    CreateDirectoryW((music + L"\\folder.wav").c_str(), nullptr);
    // Folders is shared by the whole program, so it is copied here and put back at the end. The
    // third folder does not exist, and the menu has to be built without it.
    ProgramFolders saved = Folders;
    Folders.userMusicFolder = music;
    Folders.userSoundFolder = sound;
    Folders.soundFolder = GameFolder() + L"\\sound-missing";

    // The tracker has no captures, so the menu is recorded in statics. They are read after the
    // dialog has closed, when the menu itself may be gone.
    static std::vector<std::pair<UINT, bool>> items; // id, starts a column
    static std::vector<std::wstring> texts_;
    auto previous = SetPopupMenuTracker([](HMENU menu, HWND, POINT) -> UINT {
        items.clear();
        texts_.clear();
        // The items are read by position, and the structure is filled anew for each one because
        // GetMenuItemInfoW overwrites cch with the length of the text it returned.
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 64;
            GetMenuItemInfoW(menu, i, TRUE, &info);
            items.push_back({info.wID, (info.fType & MFT_MENUBARBREAK) != 0});
            texts_.push_back(text);
        }
        // The third item has id 3 and stands for m02.wav. A short menu gets 0, the answer for a
        // menu closed without a choice.
        return items.size() > 3 ? items[2].first : 0;
    });
    DialogScript script({[](CDialogBase& item) {
        Click(item, 1005);
        EXPECT_EQ(item.GetItemText(1004), L"m02.wav");
        Click(item, IDCANCEL);
    }});
    CConfLogExItemDlg item;
    item.DoModal(nullptr);
    ASSERT_EQ(items.size(), 26u);
    EXPECT_EQ(items[0].first, 1u);
    EXPECT_EQ(items[24].first, 25u);
    EXPECT_EQ(texts_[24], L"m24.wav");
    // Positions count from 0, so item 20 is the 21st and opens the second column. The shortcut at
    // 25 opens a column too, although the second one holds only five files: its group starts
    // apart.
    EXPECT_TRUE(items[20].second); // a column every 20 items
    EXPECT_FALSE(items[19].second);
    EXPECT_EQ(items[25].first, 40001u); // the shortcut group
    EXPECT_EQ(texts_[25], L"bell.lnk");
    EXPECT_TRUE(items[25].second);

    // Nothing to offer: one disabled item.
    Folders.userMusicFolder = Folders.userSoundFolder = GameFolder() + L"\\none";
    DialogScript empty({[](CDialogBase& item) {
        Click(item, 1005);
        Click(item, IDCANCEL);
    }});
    CConfLogExItemDlg second;
    second.DoModal(nullptr);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(texts_[0], LanguageIndex ? L"候補がありません" : L"No Items");
    SetPopupMenuTracker(previous);
    Folders = saved;
}

// Runs inside a program folder holding the fake bass.dll (see LogExTestPlay below).
class LogExTestPlayChild : public audio_test::ChildTest {};

TEST_F(LogExTestPlayChild, PlaysTheFirstFolderThatHoldsTheSound)
{
    // The rule dialog has sliders, whose window class must be registered before the dialog is
    // created. This fixture is not TablesTest, so the test does it itself.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    std::wstring folder = audio_test::OwnFolder();
    ProgramFolders saved = Folders;
    Folders.userMusicFolder = folder + L"\\music";
    Folders.userSoundFolder = folder + L"\\sound";
    Folders.soundFolder = folder + L"\\gamesound";
    DialogScript script({[](CDialogBase& item) {
        // With the master volume of 50 set below, a rule volume of 80 must play at 0.80 * 0.50 =
        // 0.40.
        SendMessageW(item.Item(1006), TBM_SETPOS, TRUE, 80);
        Click(item, 1008);
        Click(item, IDCANCEL);
    }});
    CConfLogExItemDlg item;
    item.sound = L"bell.wav";
    item.masterVolume = 50;
    item.DoModal(nullptr);
    Folders = saved;
    std::vector<std::string> loads =
        audio_test::LinesStartingWith(audio_test::ReadLog(L"bass_calls.log"), "BASS_SampleLoad");
    // The music folder is tried first and has no bell.wav, so that load fails and the sound folder
    // is next. A third load would mean that the search went on to the game's folder after a
    // success.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NE(loads[0].find("file=" + Utf8(folder + L"\\music\\bell.wav") + " "), std::string::npos) << loads[0];
    EXPECT_NE(loads[1].find("file=" + Utf8(folder + L"\\sound\\bell.wav") + " "), std::string::npos) << loads[1];
    std::vector<std::string> volumes =
        audio_test::LinesStartingWith(audio_test::ReadLog(L"bass_calls.log"), "BASS_ChannelSetAttribute");
    // The volume is set once, for the sound that did load, with both percentages already
    // multiplied into one value.
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NE(volumes[0].find("attrib=2 value=0.400"), std::string::npos) << volumes[0];
}

TEST(LogExTestPlay, AgainstTheFakeBass)
{
    // This half prepares a program folder with the fake library and starts the test above in it.
    // The music folder stays empty while the other two both hold bell.wav, so the log shows the
    // order of the search and where it stops.
    audio_test::ProgramFolder folder(L"logex-play", {audio_test::kBass});
    CreateDirectoryW((folder / L"music").c_str(), nullptr);
    CreateDirectoryW((folder / L"sound").c_str(), nullptr);
    CreateDirectoryW((folder / L"gamesound").c_str(), nullptr);
    folder.Write(L"sound\\bell.wav", audio_test::FakeAudio(2, 16, {}));
    folder.Write(L"gamesound\\bell.wav", audio_test::FakeAudio(2, 16, {}));
    // The child is picked by its test name; renaming the fixture or the test above means changing
    // this text as well.
    folder.RunChild("LogExTestPlayChild.PlaysTheFirstFolderThatHoldsTheSound");
}

TEST_F(LogExDialog, ARowIsShownAndSavedByTheSameFirstCellWhateverTheColumnOrder)
{
    // The keyword is not the file's first column here: a row whose keyword starts with "#" must
    // not be shown converted and saved raw ("Show nothing" written as a colour).
    const std::string columns = "#column,color,keyword,regex,exact,talk,sound,volume\r\n";
    // The first rule has an empty colour and the keyword "#tag"; the second is an ordinary rule
    // with an empty colour too, for comparison.
    WriteTable(L"LogEx.zcsv", Head("") + columns + ",#tag,,,,,\r\n,dragon,,,,,\r\n");
    RunWithHub([] {
        DialogScript script({[](CDialogBase& dialog) {
            HWND list = dialog.Item(1005);
            // The colour is cell 6 of the list although it comes first in the file. "#tag" makes
            // its row a comment, so its empty colour stays empty where the rule below shows "Show
            // nothing".
            EXPECT_EQ(Cell(list, 0, 6), L"");
            EXPECT_EQ(Cell(list, 1, 6), texts::ShowNothing.Current());
            Click(dialog, IDOK);
        }});
        OpenConfLogExDlg();
    });
    std::string saved = ReadTable(L"LogEx.zcsv");
    // The comment row is saved without a volume, while the rule gets its 100, in the last column
    // of this file.
    EXPECT_NE(saved.find(columns + ",#tag,,,,,\r\n,dragon,,,,,100\r\n"), std::string::npos) << saved;
}

TEST_F(LogExDialog, AColourWithoutItsHashIsKeptInTheHashForm)
{
    // The launcher reads "ff0000" as red; neither OK nor the row dialog may drop it.
    WriteTable(L"LogEx.zcsv", Head("") + kColumns + "dragon,,,,,70,ff0000,\r\nwyrm,,,,,70,00FF00,\r\n");
    // The two rows take different ways: "dragon" is left alone and converted by OK, while "wyrm"
    // passes through the row dialog, which also turns its capitals into lower case.
    RunWithHub([] {
        DialogScript script({
            [](CDialogBase& dialog) {
                HWND list = dialog.Item(1005);
                Select(list, 1);
                Click(dialog, 1001);
                EXPECT_EQ(Cell(list, 1, 6), L"#00ff00");
                Click(dialog, IDOK);
            },
            [](CDialogBase& item) { Click(item, IDOK); },
        });
        OpenConfLogExDlg();
    });
    std::string saved = ReadTable(L"LogEx.zcsv");
    EXPECT_NE(saved.find(kColumns + "dragon,,,,,70,#ff0000,\r\nwyrm,,,,,70,#00ff00,\r\n"), std::string::npos)
        << saved;
}

TEST_F(LogExDialog, AKeywordStartingWithAHashIsStoredAsARuleOnceTheRowDialogWroteIt)
{
    // The readers take every data row as a rule, so "#1 rank" works as a keyword; a row the row
    // dialog wrote is stored in the rule forms (no "Show nothing" in its colour), while a comment
    // row nobody edited goes back as it stood.
    WriteTable(L"LogEx.zcsv", Head("") + kColumns + "#1 rank,,,,,,#ff0000,\r\n#note,,,,,,,\r\n");
    auto previousMenu = SetColorMenuTracker([](HMENU, HWND, POINT) { return kColorMenuShowNothing; });
    RunWithHub([] {
        DialogScript script({
            [](CDialogBase& dialog) {
                HWND list = dialog.Item(1005);
                Select(list, 0);
                Click(dialog, 1001);
                EXPECT_EQ(Cell(list, 0, 6), texts::ShowNothing.Current());
                // With no row selected the new rule goes to the end of the list. Otherwise it
                // would be inserted above "#1 rank", and the order expected below would not hold.
                Unselect(list);
                Click(dialog, 1000);
                Click(dialog, IDOK);
            },
            [](CDialogBase& item) {
                Click(item, 1011); // "Show nothing"
                Click(item, IDOK);
            },
            [](CDialogBase& item) {
                Type(item, 1000, L"#2 rank");
                Click(item, 1011);
                Click(item, IDOK);
            },
        });
        OpenConfLogExDlg();
    });
    SetColorMenuTracker(previousMenu);
    std::string saved = ReadTable(L"LogEx.zcsv");
    // Both edited rows have the rule forms, a volume of 100 and an empty colour, although their
    // keywords start with "#". "#note" lies between them with its volume still empty.
    EXPECT_NE(saved.find(kColumns + "#1 rank,,,,,100,,\r\n#note,,,,,,,\r\n#2 rank,,,,,100,,\r\n"), std::string::npos)
        << saved;
}
