// The music rule editor and its row dialog in this process, on fixture tables: what the list
// shows, what OK writes into "BGMEx.zcsv", "Qvt.ini" and the reload slot, and the row dialog's
// selection, grid menus and dropped files.
#include <objbase.h>
#include <shlobj.h>

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/zcsv_table.h"
#include "config/dialogs/conf_bgmex_dlg.h"
#include "config/dialogs/conf_bgmex_item_dlg.h"
#include "config/dialogs/music_rows.h"
#include "config/dialogs/music_titles.h"
#include "tests/config_features/feature_fixture.h"

namespace feature_test {
namespace {

// Adds to the common fixture two known music titles and the helpers that write the table before an
// editor opens and read it back afterwards. The tests share one pattern: write the files, run a
// script against the modal dialog, then check the files, the setting and the reload slot once the
// dialog is gone.
class BGMExDialogTest : public FeatureDialogFixture {
protected:
    void SetUp() override
    {
        FeatureDialogFixture::SetUp();
        // The fields used by the checks are file name, English title and Japanese title: town.mid
        // is expected in lists as "town.mid <Town>" or "town.mid <町>", by language.
        SetMusicTitleEntries({{L"town.mid", L"Town", L"町", nullptr}, {L"home.mid", L"Home", L"家", nullptr}});
    }
    void TearDown() override
    {
        // The titles are set through a free function and do not belong to the fixture object, so
        // they are emptied here or the next test would start with them.
        SetMusicTitleEntries({});
        FeatureDialogFixture::TearDown();
    }

    // The format line is put in front here, so a body starts directly with its "#option" or
    // "#column" line.
    void WriteTable(const std::string& body) { WriteToolFile(L"BGMEx.zcsv", "#format,zcsv\r\n" + body); }
    // Loads the file afresh from disk, so the checks see what was really written and not what a
    // dialog held in memory. A failed load is only recorded, and the caller still gets a table;
    // that is why callers assert the row count before they read cells.
    CZcsvTable Saved() const
    {
        CZcsvTable table;
        EXPECT_EQ(table.Load(ToolFile(L"BGMEx.zcsv")), 1);
        return table;
    }
    // Looks the column up by name, so a check holds wherever the column stands in the saved file.
    static std::wstring Cell(const CZcsvTable& table, int row, const wchar_t* column)
    {
        return table.GetCell(row, table.ColumnIndex(column));
    }
    static std::wstring Option(const CZcsvTable& table, const wchar_t* key)
    {
        return table.GetOptionValue(table.OptionIndex(key));
    }
    std::wstring IniValue(const wchar_t* key) const
    {
        wchar_t value[64] = {};
        // A missing file or key gives the empty default, which keeps "not written" apart from a
        // stored "0".
        GetPrivateProfileStringW(L"OstrinVadavuvu_v5", key, L"", value, 64, ToolFile(L"Qvt.ini").c_str());
        return value;
    }
    const wchar_t* L2(const wchar_t* english, const wchar_t* japanese) const { return language ? japanese : english; }

    // DoModal returns only once the dialog has ended, so every script run with this function has
    // to finish by clicking OK or Cancel.
    static void OpenEditor()
    {
        CConfBGMExDlg dialog;
        dialog.DoModal(nullptr);
    }
};

// Separates what is only shown from what is stored. The title in angle brackets appears in the
// list but the saved cell is the bare "town.mid", while the hour names are saved in the running
// language: "夜/Dusk" goes in and comes out as "Night/Dusk" or "夜/宵".
TEST_F(BGMExDialogTest, ShowsDecoratedAndLocalisedCellsAndSavesThemBareWithCommentsAndOtherColumnsWhole)
{
    // The option "Custom" and the column "note" are there to be carried through untouched. The
    // last row starts with "#" and holds text in angle brackets, which must survive although a
    // title in such brackets is stripped from a normal row.
    WriteTable("#option,Device:1,Custom:keep\r\n"
               "#column,Orgfile,Month,Day,Hour,Playlist,note\r\n"
               "town.mid,*,*,夜/Dusk,a.ogg,n1\r\n"
               "a.mid/b.mid,1/2,*,3/4,,n2\r\n"
               "#night <b>music</b>,,,,,n3\r\n");
    // A step returns false while its dialog is not open yet and is then tried again at a later
    // tick. Its checks come after that test, so they run once.
    RunScript({[&] {
                  auto* dialog = Open<CConfBGMExDlg>();
                  if (!dialog)
                      return false;
                  HWND list = dialog->Item(CConfBGMExDlg::kList);
                  EXPECT_EQ(ListRows(list), 3);
                  EXPECT_EQ(ListCell(list, 0, kMusicOrgfile), std::wstring(L"town.mid <") + L2(L"Town", L"町") + L">");
                  EXPECT_EQ(ListCell(list, 0, kMusicHour), L2(L"Night/Dusk", L"夜/宵"));
                  EXPECT_EQ(ListCell(list, 1, kMusicOrgfile), L"a.mid/b.mid");
                  EXPECT_EQ(ListCell(list, 1, kMusicHour), L"3/4");
                  EXPECT_EQ(ListCell(list, 2, kMusicOrgfile), L"#night <b>music</b>");
                  // "MCI": the sound font is BASSMIDI's only.
                  EXPECT_EQ(SendMessageW(dialog->Item(CConfBGMExDlg::kDeviceCombo), CB_GETCURSEL, 0, 0), 1);
                  EXPECT_FALSE(IsWindowEnabled(dialog->Item(CConfBGMExDlg::kSoundFontButton)));
                  // No step has selected a row yet, so there is nothing to edit.
                  EXPECT_FALSE(IsWindowEnabled(dialog->Item(CConfBGMExDlg::kEditButton)));
                  // BM_SETCHECK sends no click notification, so the new state can reach the
                  // setting only if it is read from the check box when OK is handled.
                  SendMessageW(dialog->Item(CConfBGMExDlg::kNoReplaceCheck), BM_SETCHECK, BST_CHECKED, 0);
                  Click(*dialog, IDOK);
                  return true;
              }},
              OpenEditor);
    CZcsvTable saved = Saved();
    // Stops the test here when a row is missing, before the cells below are read by fixed row
    // numbers.
    ASSERT_EQ(saved.RowCount(), 3);
    EXPECT_EQ(Cell(saved, 0, L"Orgfile"), L"town.mid");
    EXPECT_EQ(Cell(saved, 0, L"Hour"), L2(L"Night/Dusk", L"夜/宵"));
    EXPECT_EQ(Cell(saved, 1, L"Orgfile"), L"a.mid/b.mid");
    EXPECT_EQ(Cell(saved, 1, L"Hour"), L"3/4");
    EXPECT_EQ(Cell(saved, 2, L"Orgfile"), L"#night <b>music</b>");
    EXPECT_EQ(Cell(saved, 0, L"note"), L"n1");
    EXPECT_EQ(Cell(saved, 2, L"note"), L"n3");
    EXPECT_EQ(Option(saved, L"Device"), L"1");
    EXPECT_EQ(Option(saved, L"Custom"), L"keep");
    // Neither this option nor "WindowMaximized" was in the table written above, so both show that
    // saving adds the options that are absent.
    EXPECT_GE(saved.OptionIndex(L"SoundFont"), 0);
    EXPECT_EQ(Option(saved, L"WindowMaximized"), L"0");
    // SetUp starts the setting at 0, so the 1 can only come from the check mark.
    EXPECT_EQ(IniValue(L"enMusicVadavuvu_NoReplace"), L"1");
    // Only the one bit is compared, so other bits in the slot would not disturb the check.
    EXPECT_EQ(ReloadSlot() & RELOAD_BGMEX, RELOAD_BGMEX);
}

// Covers both ways to add a row, then a missing table. Starting from x, y, z, the button appends a
// new row at index 3; inserting at the selected index 2 then gives x, y, new, z, new, which is the
// order checked below.
TEST_F(BGMExDialogTest, AddAtTheEndInsertFromTheMenuAndAnEmptyTableGetsItsColumnsAndOptions)
{
    WriteTable("#column,Orgfile,Month,Day,Hour,Playlist\r\nx.mid,,,,\r\ny.mid,,,,\r\nz.mid,,,,\r\n");
    // For the life of this object a context menu is not shown but answered at once with the insert
    // command, as if the user had picked it.
    MenuScope menu(CConfBGMExDlg::kInsertCondition);
    RunScript({[&] {
                  auto* dialog = Open<CConfBGMExDlg>();
                  if (!dialog)
                      return false;
                  HWND list = dialog->Item(CConfBGMExDlg::kList);
                  Click(*dialog, CConfBGMExDlg::kAddCondition);
                  SelectListRow(list, 2);
                  SendMessageW(dialog->Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(10, 10));
                  // The count includes separators, which are recorded as empty texts.
                  EXPECT_EQ(MenuScope::items.size(), 6u);
                  Click(*dialog, IDOK);
                  return true;
              }},
              OpenEditor);
    CZcsvTable saved = Saved();
    ASSERT_EQ(saved.RowCount(), 5);
    const wchar_t* orgfiles[] = {L"x.mid", L"y.mid", L"*NewItem", L"z.mid", L"*NewItem"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Cell(saved, row, L"Orgfile"), orgfiles[row]) << row;
    // Rows 2 and 4 came from the menu and the button, and both must start with the same defaults:
    // "*" for the times and an empty playlist.
    for (int row : {2, 4}) {
        EXPECT_EQ(Cell(saved, row, L"Month"), L"*");
        EXPECT_EQ(Cell(saved, row, L"Day"), L"*");
        EXPECT_EQ(Cell(saved, row, L"Hour"), L"*");
        EXPECT_EQ(Cell(saved, row, L"Playlist"), L"");
    }

    // With the file gone the editor starts from nothing, and a plain OK must still write a
    // complete table: no rows, but five columns and five options, with device 0.
    DeleteFileW(ToolFile(L"BGMEx.zcsv").c_str());
    RunScript({[&] {
                  auto* dialog = Open<CConfBGMExDlg>();
                  if (!dialog)
                      return false;
                  Click(*dialog, IDOK);
                  return true;
              }},
              OpenEditor);
    CZcsvTable empty = Saved();
    EXPECT_EQ(empty.RowCount(), 0);
    EXPECT_EQ(empty.ColumnCount(), 5);
    EXPECT_EQ(empty.OptionCount(), 5);
    EXPECT_EQ(Option(empty, L"Device"), L"0");
}

// Device 5 matches no entry of the combo box, so nothing is selected. CB_GETCURSEL then answers
// CB_ERR, which is -1, and that number is what OK stores.
TEST_F(BGMExDialogTest, ADeviceOutsideTheListOpensUnselectedAndSavesMinusOneAndCancelWritesNothing)
{
    WriteTable("#option,Device:5\r\n#column,Orgfile,Month,Day,Hour,Playlist\r\nx.mid,*,*,*,\r\n");
    RunScript({[&] {
                  auto* dialog = Open<CConfBGMExDlg>();
                  if (!dialog)
                      return false;
                  EXPECT_EQ(SendMessageW(dialog->Item(CConfBGMExDlg::kDeviceCombo), CB_GETCURSEL, 0, 0), CB_ERR);
                  EXPECT_FALSE(IsWindowEnabled(dialog->Item(CConfBGMExDlg::kSoundFontText)));
                  Click(*dialog, IDOK);
                  return true;
              }},
              OpenEditor);
    EXPECT_EQ(Option(Saved(), L"Device"), L"-1");

    // The OK above has already written the table and touched the slot. The files are read and the
    // slot is set to 0 here, so that the comparisons after the second run show only what Cancel
    // did.
    const std::string before = ReadToolFile(L"BGMEx.zcsv");
    const std::string iniBefore = ReadToolFile(L"Qvt.ini");
    SetReloadSlot(0);
    RunScript({[&] {
                  auto* dialog = Open<CConfBGMExDlg>();
                  if (!dialog)
                      return false;
                  Click(*dialog, CConfBGMExDlg::kAddComment);
                  // Goes through the selection notification, so the sound font button must become
                  // enabled at once, without waiting for OK.
                  ChooseComboItem(*dialog, CConfBGMExDlg::kDeviceCombo, 0);
                  EXPECT_TRUE(IsWindowEnabled(dialog->Item(CConfBGMExDlg::kSoundFontButton)));
                  SendMessageW(dialog->Item(CConfBGMExDlg::kNoReplaceCheck), BM_SETCHECK, BST_CHECKED, 0);
                  Click(*dialog, IDCANCEL);
                  return true;
              }},
              OpenEditor);
    EXPECT_EQ(ReadToolFile(L"BGMEx.zcsv"), before);
    EXPECT_EQ(ReadToolFile(L"Qvt.ini"), iniBefore);
    EXPECT_EQ(ReloadSlot(), 0);
}

// A table that cannot be written must stop OK early: Qvt.ini is not created, the reload bit stays
// clear, and the dialog remains with the user's edits so that nothing typed is lost.
TEST_F(BGMExDialogTest, AFailedSaveKeepsTheDialogOpenAndWritesNoSettingAndNoBit)
{
    WriteTable("#column,Orgfile,Month,Day,Hour,Playlist\r\nx.mid,*,*,*,\r\n");
    const std::string before = ReadToolFile(L"BGMEx.zcsv");
    // The read-only attribute lets the table be loaded but makes the write fail. It is taken off
    // again after the script, because Windows refuses to delete a read-only file and the temporary
    // folder goes in TearDown.
    SetFileAttributesW(ToolFile(L"BGMEx.zcsv").c_str(), FILE_ATTRIBUTE_READONLY);
    bool stayedOpen = false;
    RunScript({[&] {
                  auto* dialog = Open<CConfBGMExDlg>();
                  if (!dialog)
                      return false;
                  Click(*dialog, CConfBGMExDlg::kAddCondition);
                  SendMessageW(dialog->Item(CConfBGMExDlg::kNoReplaceCheck), BM_SETCHECK, BST_CHECKED, 0);
                  Click(*dialog, IDOK);
                  // An ended dialog is hidden at once but its window still exists while this step
                  // runs, so visibility is what tells a refused OK from an accepted one.
                  stayedOpen = Open<CConfBGMExDlg>() != nullptr && IsWindowVisible(dialog->Hwnd());
                  // The original row and the added one: the failed save has not reset the list.
                  EXPECT_EQ(ListRows(dialog->Item(CConfBGMExDlg::kList)), 2);
                  // The dialog is still open at this point, and without this click DoModal would
                  // not return.
                  Click(*dialog, IDCANCEL);
                  return true;
              }},
              OpenEditor);
    SetFileAttributesW(ToolFile(L"BGMEx.zcsv").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(boxes->Boxes().empty());
    EXPECT_EQ(ReadToolFile(L"BGMEx.zcsv"), before);
    // The file did not exist before the script, so its absence proves that no setting was written
    // at all.
    EXPECT_EQ(GetFileAttributesW(ToolFile(L"Qvt.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReloadSlot(), 0);
}

// The counterpart for Qvt.ini: the table can be written but the setting cannot. The value in
// memory must then stay at 0 like the one on disk, so that the running process and the file do not
// disagree.
TEST_F(BGMExDialogTest, ASettingThatCannotBeWrittenKeepsTheDialogOpenWithTheOldValueAndNoBit)
{
    WriteTable("#column,Orgfile,Month,Day,Hour,Playlist\r\nx.mid,*,*,*,\r\n");
    WriteToolFile(L"Qvt.ini", "[OstrinVadavuvu_v5]\r\nenMusicVadavuvu_NoReplace=0\r\n");
    SetFileAttributesW(ToolFile(L"Qvt.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    // Settings outlives the test, so its value is kept here and put back after the script.
    const int savedValue = Settings.enMusicVadavuvu_NoReplace;
    Settings.enMusicVadavuvu_NoReplace = 0;
    bool stayedOpen = false;
    // Neither of the two values of the check box, so a step that never got as far as reading the
    // setting does not pass for the expected 0.
    int valueAfterOk = -1;
    RunScript({[&] {
                  auto* dialog = Open<CConfBGMExDlg>();
                  if (!dialog)
                      return false;
                  SendMessageW(dialog->Item(CConfBGMExDlg::kNoReplaceCheck), BM_SETCHECK, BST_CHECKED, 0);
                  Click(*dialog, IDOK);
                  stayedOpen = Open<CConfBGMExDlg>() != nullptr && IsWindowVisible(dialog->Hwnd());
                  // Read while the dialog is still open, before Cancel has a chance to change
                  // anything.
                  valueAfterOk = Settings.enMusicVadavuvu_NoReplace;
                  Click(*dialog, IDCANCEL);
                  return true;
              }},
              OpenEditor);
    SetFileAttributesW(ToolFile(L"Qvt.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    Settings.enMusicVadavuvu_NoReplace = savedValue;
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(valueAfterOk, 0);
    EXPECT_FALSE(boxes->Boxes().empty());
    EXPECT_EQ(IniValue(L"enMusicVadavuvu_NoReplace"), L"0");
    EXPECT_EQ(ReloadSlot(), 0);
}

// The steps alternate between the two dialogs: edit row 0, change it in the row dialog, look at
// the result in the editor, edit row 1 there, and save. The row dialog runs inside the editor's
// click, so the steps for it are run by ticks of the nested loop.
TEST_F(BGMExDialogTest, RowDialogSelectsAKnownTargetTogglesGridsAndReportsRejectedDrops)
{
    // Month 13 has no check box and hours 3/4 name no period, so the row dialog opens this row
    // with no grid box checked. The second row has two targets and one play file, which are shown
    // in other controls than a single target.
    WriteTable("#column,Orgfile,Month,Day,Hour,Playlist\r\n"
               "town.mid,13,*,3/4,\r\n"
               "town.mid/home.mid,*,*,*,zeta.ogg\r\n");
    // The game's sound folder is listed by name, whatever order the folder search gives.
    for (const wchar_t* name : {L"zeta.ogg", L"town.mid", L"alpha.mp3", L"notes.txt"})
        ASSERT_TRUE(qvt_test::WriteFileBytes(GameFolder() + L"\\sound\\" + name, "x"));
    MenuScope menu(kGridRow);
    std::vector<std::wstring> dropped;
    // The dropped paths have an extension the play list does not take. The files are never
    // created.
    for (int i = 1; i <= 12; ++i)
        dropped.push_back(GameFolder() + L"\\note" + std::to_wstring(i) + L".txt");
    RunScript({[&] {
                   auto* dialog = Open<CConfBGMExDlg>();
                   if (!dialog)
                       return false;
                   SelectListRow(dialog->Item(CConfBGMExDlg::kList), 0);
                   // This call comes back only after the row dialog has closed. The step was taken
                   // off the queue before it ran, so the next one can start meanwhile.
                   Click(*dialog, CConfBGMExDlg::kEditButton);
                   return true;
               },
               [&] {
                   auto* item = Open<CConfBGMExItemDlg>();
                   if (!item)
                       return false;
                   HWND scenes = item->Item(CConfBGMExItemDlg::kSceneList);
                   EXPECT_EQ(ListRows(scenes), 2);
                   // One known target is shown as the selected scene, and the target list stays
                   // empty. Compare the second row, whose two targets fill that list.
                   EXPECT_EQ(ListCell(scenes, SelectedListRow(scenes), 0), L"town.mid");
                   EXPECT_TRUE(ListBoxItems(item->Item(CConfBGMExItemDlg::kTargetList)).empty());
                   // One loop covers the grids, from the first month to the last period, by
                   // running through the control ids in between.
                   for (int id = CConfBGMExItemDlg::kFirstMonth; id < CConfBGMExItemDlg::kFirstPeriod + kPeriodCount; ++id)
                       EXPECT_NE(IsDlgButtonChecked(item->Hwnd(), id), BST_CHECKED) << id;
                   // Audition of the selected scene: found in the game's sound folder.
                   MenuScope::answer = CConfBGMExItemDlg::kAuditionCommand;
                   SendMessageW(item->Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(scenes), MAKELPARAM(10, 10));
                   // The recorded menu is the scene's name as a heading, a separator and the
                   // command.
                   EXPECT_EQ(MenuScope::items,
                             (std::vector<std::wstring>{L"town.mid", L"", language ? L"試聴" : L"Audition"}));
                   EXPECT_EQ(ControlText(item->Item(CConfBGMExItemDlg::kAuditionText)),
                             GameFolder() + L"\\sound\\town.mid");
                   Click(*item, CConfBGMExItemDlg::kStop);
                   EXPECT_EQ(ControlText(item->Item(CConfBGMExItemDlg::kAuditionText)), L"");
                   MenuScope::answer = kGridRow;
                   // "Select this row" on April, with May on: April to June.
                   CheckDlgButton(item->Hwnd(), CConfBGMExItemDlg::kFirstMonth + 4, BST_CHECKED);
                   // January is offset 0, so April is 3 and May, checked above, is 4. The chosen
                   // row has to end as 4/5/6: May stays on and is not toggled off.
                   HWND april = item->Item(CConfBGMExItemDlg::kFirstMonth + 3);
                   SendMessageW(item->Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(april), MAKELPARAM(10, 10));
                   EXPECT_EQ(MenuScope::items.size(), 3u);
                   Click(*item, IDOK);
                   return true;
               },
               [&] {
                   auto* dialog = Open<CConfBGMExDlg>();
                   // The editor stays visible behind the row dialog, so finding it is not enough;
                   // the step also waits until the row dialog has gone and its result is in the
                   // list.
                   if (!dialog || Open<CConfBGMExItemDlg>())
                       return false;
                   HWND list = dialog->Item(CConfBGMExDlg::kList);
                   EXPECT_EQ(ListCell(list, 0, kMusicOrgfile), std::wstring(L"town.mid <") + L2(L"Town", L"町") + L">");
                   EXPECT_EQ(ListCell(list, 0, kMusicMonth), L"4/5/6");
                   // The hours were 3/4 before. No period was checked at OK, so the cell is
                   // rewritten as "*"; in a row that is never opened, such as in the first test,
                   // 3/4 is kept.
                   EXPECT_EQ(ListCell(list, 0, kMusicHour), L"*");
                   SelectListRow(list, 1);
                   Click(*dialog, CConfBGMExDlg::kEditButton);
                   return true;
               },
               [&] {
                   auto* item = Open<CConfBGMExItemDlg>();
                   if (!item)
                       return false;
                   EXPECT_EQ(ListBoxItems(item->Item(CConfBGMExItemDlg::kTargetList)),
                             (std::vector<std::wstring>{std::wstring(L"town.mid <") + L2(L"Town", L"町") + L">",
                                                        std::wstring(L"home.mid <") + L2(L"Home", L"家") + L">"}));
                   HWND candidates = item->Item(CConfBGMExItemDlg::kCandidateList);
                   // The folder holds four files, but notes.txt is not playable and is left out.
                   EXPECT_EQ(ListRows(candidates), 3);
                   EXPECT_EQ(ListCell(candidates, 0, 0), L"alpha.mp3");
                   EXPECT_EQ(ListCell(candidates, 1, 0), L"town.mid");
                   EXPECT_EQ(ListCell(candidates, 2, 0), L"zeta.ogg");
                   // The row's one play file is shown as the selected candidate.
                   EXPECT_EQ(SelectedListRow(candidates), 2);
                   // Forgets earlier boxes, so the count below belongs to the drop alone.
                   boxes->Clear();
                   DropFiles(item->Item(CConfBGMExItemDlg::kPlayList), dropped);
                   EXPECT_TRUE(ListBoxItems(item->Item(CConfBGMExItemDlg::kPlayList)).empty());
                   EXPECT_EQ(boxes->Boxes().size(), 1u);
                   // The count check does not stop the test, so this keeps the index valid when no
                   // box was shown.
                   if (!boxes->Boxes().empty()) {
                       EXPECT_EQ(boxes->Boxes()[0].text, RejectedFilesMessage(dropped));
                       EXPECT_EQ(boxes->Boxes()[0].caption, L"Ostrin Dazurivo");
                   }
                   Click(*item, IDOK);
                   return true;
               },
               [&] {
                   auto* dialog = Open<CConfBGMExDlg>();
                   if (!dialog || Open<CConfBGMExItemDlg>())
                       return false;
                   Click(*dialog, IDOK);
                   return true;
               }},
              OpenEditor);
    CZcsvTable saved = Saved();
    ASSERT_EQ(saved.RowCount(), 2);
    EXPECT_EQ(Cell(saved, 0, L"Orgfile"), L"town.mid");
    EXPECT_EQ(Cell(saved, 0, L"Month"), L"4/5/6");
    EXPECT_EQ(Cell(saved, 0, L"Day"), L"*");
    EXPECT_EQ(Cell(saved, 0, L"Hour"), L"*");
    EXPECT_EQ(Cell(saved, 1, L"Orgfile"), L"town.mid/home.mid");
    // The row dialog's OK was pressed with nothing changed, so the selected candidate alone must
    // carry the playlist back into the cell.
    EXPECT_EQ(Cell(saved, 1, L"Playlist"), L"zeta.ogg");
}

// A shell link at `path` to `target`.
bool MakeShortcut(const std::wstring& path, const std::wstring& target)
{
    // Needs COM on this thread, which the fixture's SetUp starts; a test without that fixture
    // could not create the link.
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    // The chain stops at the first failure, so `file` stays null unless the query succeeded. That
    // is why it is tested before its release, while `link` is released on both outcomes.
    bool saved = SUCCEEDED(link->SetPath(target.c_str())) &&
                 SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                 SUCCEEDED(file->Save(path.c_str(), TRUE));
    if (file)
        file->Release();
    link->Release();
    return saved;
}

// The music folder is listed before the sound folder, and names are in order within each:
// good.lnk, u.ogg, then b.mid. A shortcut counts by what it points to, so bad.lnk is dropped
// because its target is a.txt, though its own extension is the same as that of good.lnk.
TEST_F(BGMExDialogTest, CandidatesListPlayableShortcutsAndFilesFolderByFolder)
{
    const std::wstring music = GameFolder() + L"\\user\\music\\";
    const std::wstring sound = GameFolder() + L"\\sound\\";
    for (const std::wstring& path : {music + L"u.ogg", sound + L"b.mid", sound + L"a.txt", GameFolder() + L"\\x.ogg"})
        ASSERT_TRUE(qvt_test::WriteFileBytes(path, "x"));
    ASSERT_TRUE(MakeShortcut(music + L"good.lnk", GameFolder() + L"\\x.ogg"));
    ASSERT_TRUE(MakeShortcut(music + L"bad.lnk", sound + L"a.txt"));
    std::vector<std::wstring> candidates;
    RunScript({[&] {
                  auto* item = Open<CConfBGMExItemDlg>();
                  if (!item)
                      return false;
                  HWND list = item->Item(CConfBGMExItemDlg::kCandidateList);
                  // Only collects the texts; the comparison is made after the dialog has closed,
                  // so a mismatch cannot keep it open.
                  for (int row = 0; row < ListRows(list); ++row)
                      candidates.push_back(ListCell(list, row, 0));
                  Click(*item, IDCANCEL);
                  return true;
              }},
              [] {
                  BuildDefaultMusicTitles();
                  CConfBGMExItemDlg item;
                  // There is no editor around the row dialog in this test, so the device is given
                  // by hand before the dialog opens.
                  item.device = 0;
                  item.DoModal(nullptr);
              });
    EXPECT_EQ(candidates, (std::vector<std::wstring>{L"good.lnk", L"u.ogg", L"b.mid"}));
}

} // namespace
} // namespace feature_test
