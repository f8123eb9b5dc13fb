// The enchant finder's dialogs in this process on the real enchantment table (a copy of
// QvtConfig.exe in the tool folder): rule texts composed from the lists, insertion above the
// selection, what OK saves, and the export of the built-in table.
#include "common/color_text.h"
#include "common/hub.h"
#include "common/texts.h"
#include "common/zcsv_table.h"
#include "config/dialogs/conf_enchant_finder_dlg.h"
#include "config/dialogs/conf_enchant_finder_item_dlg.h"
#include "config/dialogs/file_dialog_seam.h"
#include "tests/config_features/feature_fixture.h"

namespace feature_test {
namespace {

// Reads one entry of a combo box. CB_GETLBTEXT takes no buffer size, so the length is asked first,
// and a text of 512 characters or more comes back empty. An index outside the list also gives an
// empty text.
std::wstring ComboItem(HWND combo, int index)
{
    wchar_t buffer[512] = {};
    if (SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) < 512)
        SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// The index of the entry whose leading number is `id`, or -1.
int EntryIndex(HWND combo, int id)
{
    int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Entry texts begin with their number, so " 150 Picklocks" matches id 150. The first match
        // wins.
        if (ParseZcsvInt(ComboItem(combo, i)) == id)
            return i;
    }
    return -1;
}

// The name part of a combo text: what follows the number and its blank.
std::wstring NamePart(const std::wstring& text)
{
    // Skips the blanks used to pad the number. In " 150 Picklocks" the number starts at 1 and the
    // next blank is at 4, which leaves "Picklocks"; a text without a blank after its number gives
    // an empty name.
    size_t start = text.find_first_not_of(L' ');
    size_t blank = text.find(L' ', start);
    return blank == std::wstring::npos ? std::wstring() : text.substr(blank + 1);
}

// Opens the finder and reads back its table. The export tests also compare against the built-in
// enchantment table, which is taken from the source tree, so that the expected bytes do not come
// from the program being tested.
class EnchantFinderDialogTest : public FeatureDialogFixture {
protected:
    static void OpenFinder()
    {
        CConfEnchantFinderDlg dialog;
        dialog.DoModal(nullptr);
    }
    CZcsvTable Saved() const
    {
        CZcsvTable table;
        EXPECT_EQ(table.Load(ToolFile(L"EnchantFinder.zcsv")), 1);
        return table;
    }
    std::string BuiltInTable() const
    {
        std::string bytes;
        EXPECT_TRUE(qvt_test::ReadFileBytes(qvt_test::SourceDir() + L"\\resources\\EnchantTable.zcsv", bytes));
        return bytes;
    }
};

// Follows one rule from the lists to the file. Row 1, "bar", is selected when the add button is
// pressed, so the new rule takes index 1 and "bar" moves to 2. The row dialog first passes through
// other categories to show that each choice rebuilds the keyword from scratch.
TEST_F(EnchantFinderDialogTest, ComposedRulesAreInsertedAboveTheSelectionAndSaved)
{
    WriteToolFile(L"EnchantFinder.zcsv", "#format,zcsv\r\n#column,keyword,color\r\nfoo,#ff0000\r\nbar,#00ff00\r\n");
    std::wstring composed;
    RunScript({[&] {
                   auto* dialog = Open<CConfEnchantFinderDlg>();
                   if (!dialog)
                       return false;
                   SelectListRow(dialog->Item(CConfEnchantFinderDlg::kList), 1);
                   // Blocks until the row dialog has closed; the second step runs inside this
                   // click.
                   Click(*dialog, CConfEnchantFinderDlg::kAddButton);
                   return true;
               },
               [&] {
                   auto* item = Open<CConfEnchantFinderItemDlg>();
                   if (!item)
                       return false;
                   HWND categories = item->Item(CConfEnchantFinderItemDlg::kCategoryCombo);
                   HWND entries = item->Item(CConfEnchantFinderItemDlg::kEntryCombo);
                   EXPECT_EQ(SendMessageW(categories, CB_GETCOUNT, 0, 0), 10);
                   // A new rule opens with no category chosen and with black as its colour.
                   EXPECT_EQ(SendMessageW(categories, CB_GETCURSEL, 0, 0), CB_ERR);
                   EXPECT_EQ(ControlText(item->Item(CConfEnchantFinderItemDlg::kColorEdit)), L"#000000");

                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kCategoryCombo, 9);
                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kEntryCombo, 0);
                   // An entry of this category composes only two parts before the label, whereas
                   // the other two categories tried here give three, ending in "*".
                   EXPECT_EQ(ControlText(item->Item(CConfEnchantFinderItemDlg::kKeywordEdit)),
                             language ? L"debug,1 <未知のエンチャントID表示>" : L"debug,1 <Show unknown enchant ID>");

                   // Another category empties the keyword, hand-written or not.
                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kCategoryCombo, 2);
                   EXPECT_EQ(ControlText(item->Item(CConfEnchantFinderItemDlg::kKeywordEdit)), L"");
                   // Looked up by its number, because the position depends on what the table
                   // holds.
                   int entry = EntryIndex(entries, 150);
                   EXPECT_GE(entry, 0);
                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kEntryCombo, entry);
                   // In this category id 150 is written as 30150, and the label names both the
                   // category and the entry. In category 7 below, the entry's own number is used
                   // unchanged and the label has the entry's name only.
                   composed = L"30150,1,* <" + NamePart(ComboItem(categories, 2)) + L"," +
                              NamePart(ComboItem(entries, entry)) + L">";
                   EXPECT_EQ(ControlText(item->Item(CConfEnchantFinderItemDlg::kKeywordEdit)), composed);

                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kCategoryCombo, 7);
                   // Category 7 may have no entries in the table; its check is then skipped and
                   // does not fail.
                   int other = static_cast<int>(SendMessageW(entries, CB_GETCOUNT, 0, 0)) > 0 ? 0 : -1;
                   if (other == 0) {
                       ChooseComboItem(*item, CConfEnchantFinderItemDlg::kEntryCombo, 0);
                       std::wstring text = ComboItem(entries, 0);
                       EXPECT_EQ(ControlText(item->Item(CConfEnchantFinderItemDlg::kKeywordEdit)),
                                 std::to_wstring(ParseZcsvInt(text)) + L",1,* <" + NamePart(text) + L">");
                   }
                   // Changing the category has emptied the keyword again, so both choices are
                   // repeated to get back the text kept in `composed`.
                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kCategoryCombo, 2);
                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kEntryCombo, entry);

                   // Setting the text of an edit control notifies its dialog within the call, so
                   // the colour can be checked on the next line. "#123456" is red 12, green 34,
                   // blue 56 in hexadecimal.
                   SetWindowTextW(item->Item(CConfEnchantFinderItemDlg::kColorEdit), L"#123456");
                   EXPECT_EQ(item->color, RGB(0x12, 0x34, 0x56));
                   // Not a colour: kept as typed, the swatch keeps the last colour.
                   SetWindowTextW(item->Item(CConfEnchantFinderItemDlg::kColorEdit), L"#12345");
                   EXPECT_EQ(item->color, RGB(0x12, 0x34, 0x56));
                   // Puts a complete colour back before OK, since this text is what the list and
                   // the saved table are compared with.
                   SetWindowTextW(item->Item(CConfEnchantFinderItemDlg::kColorEdit), L"#123456");
                   Click(*item, IDOK);
                   return true;
               },
               [&] {
                   auto* dialog = Open<CConfEnchantFinderDlg>();
                   // Waits for the row dialog to go: the finder itself is open the whole time and
                   // would be found too early.
                   if (!dialog || Open<CConfEnchantFinderItemDlg>())
                       return false;
                   HWND list = dialog->Item(CConfEnchantFinderDlg::kList);
                   EXPECT_EQ(ListRows(list), 3);
                   EXPECT_EQ(ListCell(list, 1, 0), composed);
                   EXPECT_EQ(ListCell(list, 1, 1), L"#123456");
                   Click(*dialog, IDOK);
                   return true;
               }},
              OpenFinder);
    CZcsvTable saved = Saved();
    ASSERT_EQ(saved.RowCount(), 3);
    EXPECT_EQ(saved.GetCell(0, saved.ColumnIndex(L"keyword")), L"foo");
    // The label in angle brackets is part of the saved keyword here, unlike the titles in the
    // music editor, which are stripped on saving.
    EXPECT_EQ(saved.GetCell(1, saved.ColumnIndex(L"keyword")), composed);
    EXPECT_EQ(saved.GetCell(1, saved.ColumnIndex(L"color")), L"#123456");
    EXPECT_EQ(saved.GetCell(2, saved.ColumnIndex(L"keyword")), L"bar");
    EXPECT_EQ(ReloadSlot() & RELOAD_ENCHANTFINDER, RELOAD_ENCHANTFINDER);
}

// A table of the user's own in the tool folder decides the names in the lists. It holds a single
// skill with id 150, and that name must appear the next time the row dialog opens, without a
// restart of the process.
TEST_F(EnchantFinderDialogTest, ARenamedEntryOfTheUsersTableShowsAtTheNextOpening)
{
    WriteToolFile(L"EnchantTable.zcsv",
                  "#format,zcsv\r\n#column,type,id,text_en,text_jp\r\nskill,150,Picklocks,ピッキング\r\n");
    std::wstring entryText;
    RunScript({[&] {
                  auto* item = Open<CConfEnchantFinderItemDlg>();
                  if (!item)
                      return false;
                  ChooseComboItem(*item, CConfEnchantFinderItemDlg::kCategoryCombo, 2);
                  HWND entries = item->Item(CConfEnchantFinderItemDlg::kEntryCombo);
                  int entry = EntryIndex(entries, 150);
                  // A missing entry becomes an empty text, which then fails the comparison after
                  // the dialog has closed and does not stop the script halfway.
                  entryText = entry >= 0 ? ComboItem(entries, entry) : L"";
                  Click(*item, IDCANCEL);
                  return true;
              }},
              [] {
                  CConfEnchantFinderItemDlg item;
                  item.DoModal(nullptr);
              });
    EXPECT_EQ(entryText, language ? L" 150 ピッキング" : L" 150 Picklocks");
}

// Set by each export test before it clicks the button. ChooseExportTarget is a plain function and
// captures nothing, so this is how it learns the target and the folder to switch to.
std::wstring g_exportTarget;
std::wstring g_elsewhere;
bool ChooseExportTarget(OPENFILENAMEW& dialog, bool save)
{
    // Takes the place of the file dialog and first checks what the caller prepared: a save dialog,
    // the offered file name and the default extension.
    EXPECT_TRUE(save);
    EXPECT_STREQ(dialog.lpstrFile, L"EnchantTable.zcsv");
    EXPECT_STREQ(dialog.lpstrDefExt, L"zcsv");
    // A file dialog may leave another folder current.
    SetCurrentDirectoryW(g_elsewhere.c_str());
    // Answers as if the user had picked the target; returning true stands for a confirmed dialog.
    wcsncpy(dialog.lpstrFile, g_exportTarget.c_str(), dialog.nMaxFile - 1);
    return true;
}

// The file dialog leaves the sound folder current. The export must still write the chosen file,
// and both the current folder and the table saved by OK must be back in the tool folder.
TEST_F(EnchantFinderDialogTest, ExportWritesTheBuiltInTableAndOkStillSavesInTheToolFolder)
{
    g_elsewhere = GameFolder() + L"\\sound";
    g_exportTarget = GameFolder() + L"\\sound\\EnchantTable.zcsv";
    // The former runner is kept and put back after the script, so later tests do not get this
    // answer.
    FileDialogRunner previous = SetFileDialogRunner(ChooseExportTarget);
    std::wstring folderAfterExport;
    RunScript({[&] {
                  auto* dialog = Open<CConfEnchantFinderDlg>();
                  if (!dialog)
                      return false;
                  Click(*dialog, CConfEnchantFinderDlg::kExportButton);
                  // Read directly after the export and before OK, so it shows that the export
                  // itself restored the folder.
                  wchar_t current[MAX_PATH] = {};
                  GetCurrentDirectoryW(MAX_PATH, current);
                  folderAfterExport = current;
                  Click(*dialog, IDOK);
                  return true;
              }},
              OpenFinder);
    SetFileDialogRunner(previous);
    std::string exported;
    ASSERT_TRUE(qvt_test::ReadFileBytes(g_exportTarget, exported));
    // Compared byte by byte, so a change of encoding or line ends would show as well.
    EXPECT_EQ(exported, BuiltInTable());
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, language ? L"書き出しました。" : L"Export OK.");
    EXPECT_EQ(boxes->Boxes()[0].caption, L"Ostrin Dazurivo");
    // Windows paths ignore case, so the comparison does too.
    EXPECT_EQ(_wcsicmp(folderAfterExport.c_str(), ToolFolder().c_str()), 0);
    EXPECT_NE(GetFileAttributesW(ToolFile(L"EnchantFinder.zcsv").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The target is the user's own table, made read-only. A failed export must leave its bytes as they
// were and report the failure in exactly one message box.
TEST_F(EnchantFinderDialogTest, AFailedExportLeavesTheOldFileWholeAndSaysSo)
{
    // The tool folder is already current, so the folder switch in ChooseExportTarget changes
    // nothing in this test.
    g_elsewhere = ToolFolder();
    g_exportTarget = ToolFile(L"EnchantTable.zcsv");
    const std::string userTable = "#format,zcsv\r\n#column,type,id,text_en,text_jp\r\nskill,150,Mine,自分\r\n";
    WriteToolFile(L"EnchantTable.zcsv", userTable);
    SetFileAttributesW(g_exportTarget.c_str(), FILE_ATTRIBUTE_READONLY);
    FileDialogRunner previous = SetFileDialogRunner(ChooseExportTarget);
    RunScript({[&] {
                  auto* dialog = Open<CConfEnchantFinderDlg>();
                  if (!dialog)
                      return false;
                  Click(*dialog, CConfEnchantFinderDlg::kExportButton);
                  // Leaves by Cancel, so the finder's own table must not appear either; the last
                  // check looks for that.
                  Click(*dialog, IDCANCEL);
                  return true;
              }},
              OpenFinder);
    SetFileDialogRunner(previous);
    // Has to happen before TearDown, as a read-only file cannot be deleted with the temporary
    // folder.
    SetFileAttributesW(g_exportTarget.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadToolFile(L"EnchantTable.zcsv"), userTable);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    // Only the path is required in the message, so the wording may differ by language.
    EXPECT_NE(boxes->Boxes()[0].text.find(g_exportTarget), std::wstring::npos);
    EXPECT_EQ(GetFileAttributesW(ToolFile(L"EnchantFinder.zcsv").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace feature_test
