// A comment row the user wrote by hand comes back from every table dialog's OK byte for byte,
// however few cells it has.
#include "tests/config_tables/tables_fixture.h"

#include "common/settings_store.h"
#include "config/dialogs/feature_openers.h"

using namespace tables_test;

namespace {

// One dialog's table as file text: `columns` and `rule` each end in their own CRLF, because the
// test joins them directly behind the #format row.
struct TableCase {
    const wchar_t* file;
    const char* columns;
    const char* rule;
    void (*open)();
};

// The column counts run from one (QuickSearch) to seven (LogEx), so the two-cell comment row is
// wider than one table and narrower than others.
const TableCase kCases[] = {
    {L"LogEx.zcsv", "#column,keyword,regex,exact,talk,sound,volume,color\r\n", "dragon,,,,,70,#ff0000\r\n",
     OpenConfLogExDlg},
    {L"Label.zcsv", "#column,keyword,regex,exact,color\r\n", "dragon,,,#ff0000\r\n", OpenConfLabelDlg},
    {L"EnchantFinder.zcsv", "#column,keyword,color\r\n", "1,*,*,#ff0000\r\n", OpenConfEnchantFinderDlg},
    {L"QuickSearch.zcsv", "#column,keyword\r\n", "dragon\r\n", OpenConfQuickSearchDlg},
    {L"BGMEx.zcsv", "#column,Orgfile,Month,Day,Week,Playlist\r\n", "a.mid,*,*,*,b.mid\r\n", OpenConfBGMExDlg},
};

class CommentRows : public TablesTest {};

} // namespace

TEST_F(CommentRows, ComeBackAsTheyStoodInEveryTableDialog)
{
    // The music rules' OK also writes a setting.
    Settings.SetLocation(kSettingsSection, TablePath(L"Qvt.ini"));
    for (const TableCase& table : kCases) {
        SCOPED_TRACE(Utf8(table.file));
        // The rule stands between the comment rows, so one is tested before a rule and one after
        // the last.
        const std::string rows = std::string("#my own comment row\r\n") + table.rule + "#two,cells\r\n";
        WriteTable(table.file, "#format,zcsv\r\n" + std::string(table.columns) + rows);
        RunWithHub([&] {
            // The script is ready before the dialog opens and presses OK without editing anything.
            DialogScript script({[](CDialogBase& dialog) { Click(dialog, IDOK); }});
            table.open();
        });
        EXPECT_TRUE(boxes->Boxes().empty());
        std::string saved = ReadTable(table.file);
        // The line breaks on both sides make the match a whole row: "#two,cells,,," padded to the
        // column count would fail.
        EXPECT_NE(saved.find("\r\n#my own comment row\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\r\n#two,cells\r\n"), std::string::npos) << saved;
    }
}
