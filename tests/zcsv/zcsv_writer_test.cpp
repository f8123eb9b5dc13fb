#include <gtest/gtest.h>

#include <windows.h>

#include "common/zcsv_table.h"
#include "tests/support/test_support.h"
#include "tests/zcsv/zcsv_test_util.h"

namespace {

TEST(ZcsvWriter, ExactBytes)
{
    CZcsvTable table;
    table.SetOption(L"BkColor", L"#7f7f7f");
    table.AddColumn(L"keyword");
    table.AddColumn(L"color");
    table.SetCell(0, 0, L"text, with comma");
    table.SetCell(0, 1, L"#ff0000");
    EXPECT_EQ(table.ToText(), "#format,zcsv\r\n#option,BkColor:#7f7f7f\r\n#column,keyword,color\r\n"
                              "\"text, with comma\",#ff0000\r\n");

    CZcsvTable empty;
    EXPECT_EQ(empty.ToText(), "#format,zcsv\r\n#column\r\n");

    CZcsvTable quotes;
    quotes.AddColumn(L"a");
    quotes.SetCell(0, 0, L"\"");
    quotes.SetCell(1, 0, L"");
    quotes.SetRowCount(3); // a row without cells is an empty line
    EXPECT_EQ(quotes.ToText(), "#format,zcsv\r\n#column,a\r\n\"\"\"\"\r\n\r\n\r\n");

    CZcsvTable japanese;
    japanese.AddColumn(L"名前");
    japanese.SetCell(0, 0, L"耐性");
    EXPECT_EQ(japanese.ToText(), "#format,zcsv\r\n#column,\xe5\x90\x8d\xe5\x89\x8d\r\n\xe8\x80\x90\xe6\x80\xa7\r\n");
}

TEST(ZcsvWriter, Editing)
{
    CZcsvTable table;
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#option,Title:x\r\n#column,a,b\r\n1,2\r\n3,4\r\n"), 1);

    table.SetOption(L"TITLE", L"y"); // replaces, keeps the stored key
    table.SetOption(L"other", L"z");
    table.AddOption(L"title", L"w"); // a second entry; lookups find it
    EXPECT_EQ(table.OptionCount(), 3);
    EXPECT_EQ(table.OptionKey(0), L"Title");
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"Title")), L"w");

    table.SetCell(2, 0, L"5");  // one past the end appends
    table.SetCell(4, 0, L"x");  // two past does nothing
    table.SetCell(0, 5, L"x");  // no such column
    table.SetCell(-1, 0, L"x");
    EXPECT_EQ(DescribeTable(table), L"opts=Title:y;other:z;title:w cols=a|b rows=[1|2][3|4][5|]");

    EXPECT_EQ(table.InsertEmptyRow(0), 1);
    EXPECT_EQ(table.InsertEmptyRow(4), 1);
    EXPECT_EQ(table.InsertEmptyRow(6), 0);
    EXPECT_EQ(table.DeleteRow(1), 1);
    EXPECT_EQ(table.DeleteRow(4), 0);
    EXPECT_EQ(table.DeleteRow(-1), 0);
    EXPECT_EQ(DescribeTable(table), L"opts=Title:y;other:z;title:w cols=a|b rows=[|][3|4][5|][|]");

    table.SetRowCount(2);
    EXPECT_EQ(table.RowCount(), 2);
    table.SetRowCount(3);
    EXPECT_EQ(table.GetRow(2).size(), 0u);
    table.SetRowCount(-1);
    EXPECT_EQ(table.RowCount(), 0);
}

// A column added to a loaded table must keep what the user types into the old rows.
TEST(ZcsvWriter, AddColumnAndSetCellOnOldRows)
{
    CZcsvTable table;
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#column,keyword\r\nfoo\r\nbar\r\n"), 1);
    table.AddColumn(L"KEYWORD"); // present already
    table.AddColumn(L"exact");
    table.AddColumn(L"color");
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.ColumnIndex(L"Exact"), 1);
    EXPECT_EQ(table.GetRow(0).size(), 1u); // existing rows are not widened by AddColumn
    EXPECT_EQ(table.GetCell(0, 2, L"none"), L"none");
    table.SetCell(0, 2, L"#00ff00");
    table.InsertEmptyRow(table.RowCount());
    table.SetCell(2, 1, L"1");
    EXPECT_EQ(DescribeTable(table), L"opts= cols=keyword|exact|color rows=[foo||#00ff00][bar][|1|]");
}

// Reading pads a short row to the column count; writing drops that padding again, so a hand-written
// comment row goes back as it stood, while cells filled past a row's end, moved rows and new rows
// keep what they hold.
TEST(ZcsvWriter, ShortRowsAreWrittenAsTheyWereRead)
{
    CZcsvTable table;
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#column,a,b,c,d\r\n#my own comment\r\n#two,cells\r\nx,,\r\n"
                          L"short,1\r\nfull,1,2,3\r\n"), 1);
    EXPECT_EQ(table.GetRow(0).size(), 4u);
    const std::string head = "#format,zcsv\r\n#column,a,b,c,d\r\n";
    EXPECT_EQ(table.ToText(), head + "#my own comment\r\n#two,cells\r\nx,,\r\nshort,1\r\nfull,1,2,3\r\n");

    table.SetCell(3, 3, L"late");  // filled past the row's end
    table.MoveRow(0, 4);           // the comment moves with its width
    table.InsertEmptyRow(0);       // a new row has every column
    table.SetCell(1, 2, L"");      // an empty cell past the end adds nothing
    EXPECT_EQ(table.ToText(), head + ",,,\r\n#two,cells\r\nx,,\r\nshort,1,,late\r\nfull,1,2,3\r\n"
                                     "#my own comment\r\n");
    table.DeleteRow(0);
    table.SetRowCount(4);
    EXPECT_EQ(table.ToText(), head + "#two,cells\r\nx,,\r\nshort,1,,late\r\nfull,1,2,3\r\n");
}

// Every table shape the features use reads back as it was written, and writes the same bytes again.
TEST(ZcsvWriter, RoundTrips)
{
    qvt_test::TempDir dir(L"zcsv-roundtrip");
    const struct {
        const char* name;
        const wchar_t* text;
    } shapes[] = {
        {"colour list with options",
         L"#format,zcsv\r\n#option,BkColor:#7f7f7f,BkColor2:Nothing\r\n#column,threshold,color\r\n10,#ff0000\r\n"
         L"20,#00ff00\r\n"},
        {"log rules, Japanese and quoting",
         L"#format,zcsv\r\n#option,Font:ＭＳ ゴシック,FontSize:12\r\n#column,keyword,color,sound,talk,exact,bkcolor,"
         L"comment\r\n# 戦闘,Battle\r\n\"は,が\",#ff0000,C:\\a b\\x.wav,1,0,,\"say \"\"hi\"\"\"\r\n"
         L"#\r\n,,,,,,\r\n"},
        {"music rules with empty cells", L"#format,zcsv\r\n#column,file,map,month,day,time\r\nbgm01.mid,,,,\r\n"},
        {"window placement", L"#format,zcsv\r\n#option,version:1\r\n#column,id,left,top,right,bottom,showCmd\r\n"
                             L"game,-8,-8,1288,1032,1\r\n"},
        {"enchantment table", L"#format,zcsv\r\n#option,invoke0:450,invoke1:620\r\n#column,type,id,text_en,text_jp\r\n"
                              L"# Category,カテゴリ\r\nprefix,2,Res:,\r\nflag,10,Living weapon,生きている武器\r\n"},
        {"columns only", L"#format,zcsv\r\n#column,a\r\n"},
        {"nothing", L"#format,zcsv\r\n"},
        {"hard content: line breaks, comma and quote in an option value, comment with a comma",
         L"#format,zcsv\r\n#option,\"note:a,b \"\"c\"\"\"\r\n#column,\"x,y\",z\r\n\"1\r\n2\",\"\r\"\r\n"
         L"\"# a,b\",c\r\n"},
    };
    for (const auto& shape : shapes) {
        CZcsvTable first;
        ASSERT_EQ(first.Parse(shape.text), 1) << shape.name;
        std::wstring path = dir / L"t.zcsv";
        ASSERT_EQ(first.Save(path), 1) << shape.name;
        CZcsvTable second;
        ASSERT_EQ(second.Load(path), 1) << shape.name;
        EXPECT_EQ(DescribeTable(second), DescribeTable(first)) << shape.name;
        std::string bytes;
        ASSERT_TRUE(qvt_test::ReadFileBytes(path, bytes));
        EXPECT_EQ(bytes, second.ToText()) << shape.name;
        EXPECT_EQ(GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES) << shape.name;
    }
}

// A table of several megabytes goes to the file whole, in one write through the temporary file.
TEST(ZcsvWriter, SeveralMegabytesAreWrittenWhole)
{
    qvt_test::TempDir dir(L"zcsv-large");
    CZcsvTable table;
    table.AddColumn(L"text_en");
    table.AddColumn(L"text_jp");
    std::wstring japanese;
    for (int i = 0; i < 20; ++i)
        japanese += L"生きている武器の名前、";
    for (int row = 0; row < 12000; ++row) {
        table.SetCell(row, 0, L"row " + std::to_wstring(row) + L", \"quoted\"");
        table.SetCell(row, 1, japanese);
    }
    std::string expected = table.ToText();
    ASSERT_GT(expected.size(), 3u << 20);
    std::wstring path = dir / L"large.zcsv";
    ASSERT_EQ(table.Save(path), 1);
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(path, bytes));
    EXPECT_TRUE(bytes == expected) << bytes.size() << " bytes written of " << expected.size();
    EXPECT_EQ(GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    CZcsvTable loaded;
    ASSERT_EQ(loaded.Load(path), 1);
    EXPECT_EQ(loaded.RowCount(), 12000);
    EXPECT_EQ(loaded.GetCell(11999, 1), japanese);
}

TEST(ZcsvWriter, FailedSaveKeepsTheOldFile)
{
    qvt_test::TempDir dir(L"zcsv-save-fail");
    qvt_test::MessageBoxRecorder boxes;
    const std::string old = "#format,zcsv\r\n#column,keyword\r\nuser's own rule\r\n";
    CZcsvTable table;
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#column,keyword\r\n"), 1);

    std::wstring readOnly = dir / L"ro.zcsv";
    ASSERT_TRUE(qvt_test::WriteFileBytes(readOnly, old));
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(table.Save(readOnly), 0);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(readOnly, bytes));
    EXPECT_EQ(bytes, old);
    EXPECT_EQ(GetFileAttributesW((readOnly + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);

    std::wstring missingFolder = dir / L"no-such-folder\\t.zcsv";
    EXPECT_EQ(table.Save(missingFolder), 0);

    // A stale temporary file that cannot be replaced: the target stays as it was.
    std::wstring blocked = dir / L"blocked.zcsv";
    ASSERT_TRUE(qvt_test::WriteFileBytes(blocked, old));
    ASSERT_TRUE(CreateDirectoryW((blocked + L".tmp").c_str(), nullptr));
    EXPECT_EQ(table.Save(blocked), 0);
    ASSERT_TRUE(qvt_test::ReadFileBytes(blocked, bytes));
    EXPECT_EQ(bytes, old);

    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"ZCSV error: Cannot write \"" + readOnly + L"\".");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"Ostrin Dazurivo");
    EXPECT_EQ(boxes.Boxes()[1].text, L"ZCSV error: Cannot write \"" + missingFolder + L"\".");

    // And a save that can be done replaces the file.
    EXPECT_EQ(table.Save(readOnly), 1);
    ASSERT_TRUE(qvt_test::ReadFileBytes(readOnly, bytes));
    EXPECT_EQ(bytes, "#format,zcsv\r\n#column,keyword\r\n");
}

// A data row whose first cell is a keyword would read back as a second format or column row (the
// reader then rejects the whole file) or as options. Quoting does not help, so Save refuses.
TEST(ZcsvWriter, RowsThatWouldReadBackAsDirectivesAreRefused)
{
    qvt_test::TempDir dir(L"zcsv-directive-rows");
    qvt_test::MessageBoxRecorder boxes;
    const std::string old = "#format,zcsv\r\n#column,keyword,color\r\nuser's own rule,#ff0000\r\n";
    const struct {
        const wchar_t* first;
        bool refused;
    } cases[] = {
        {L"#format", true}, {L"#column", true}, {L"#option", true},
        {L"#Option", false},     // another letter case is a comment row
        {L"# a comment", false}, {L"#formats", false}, {L"#", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.first)));
        boxes.Clear();
        std::wstring path = dir / L"LogEx.zcsv";
        ASSERT_TRUE(qvt_test::WriteFileBytes(path, old));
        CZcsvTable table;
        ASSERT_EQ(table.Load(path), 1);
        table.SetCell(1, 0, L"door");
        table.SetCell(2, 0, c.first);
        table.SetCell(2, 1, L"#00ff00");
        EXPECT_EQ(table.FindDirectiveRow(), c.refused ? 2 : -1);
        EXPECT_EQ(table.Save(path), c.refused ? 0 : 1);
        std::string bytes;
        ASSERT_TRUE(qvt_test::ReadFileBytes(path, bytes));
        EXPECT_EQ(GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
        if (c.refused) {
            EXPECT_EQ(bytes, old) << "the old file stays byte for byte";
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            const std::wstring& text = boxes.Boxes()[0].text;
            EXPECT_NE(text.find(path), std::wstring::npos) << testing::PrintToString(text);
            EXPECT_NE(text.find(L" 3 "), std::wstring::npos) << "names the row: " << testing::PrintToString(text);
            EXPECT_NE(text.find(c.first), std::wstring::npos) << testing::PrintToString(text);
            EXPECT_EQ(boxes.Boxes()[0].caption, L"Ostrin Dazurivo");
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
            CZcsvTable back;
            ASSERT_EQ(back.Load(path), 1) << "what is saved reads back";
            EXPECT_EQ(back.RowCount(), 3);
            EXPECT_EQ(back.GetCell(2, 0), c.first);
        }
    }
    // A table that never had such a row is not refused for an empty first row.
    CZcsvTable empty;
    empty.SetRowCount(2);
    EXPECT_EQ(empty.FindDirectiveRow(), -1);
}

} // namespace
