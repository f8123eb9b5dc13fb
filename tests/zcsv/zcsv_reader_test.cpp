/*
 * Checks how CZcsvTable turns text and files into options, columns and rows, and which input it
 * turns down. The parse cases hand strings straight to Parse and compare the whole table through
 * DescribeTable; two further tests pin the lookups and their fallbacks. The ZcsvLoad tests go
 * through Load with files in a temporary folder, while a recorder collects the message boxes. Both
 * calls return 1 for success and 0 for failure, but they differ after a rejection part-way: Parse
 * keeps what it had read so far, Load leaves the table empty.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "common/texts.h"
#include "common/zcsv_table.h"
#include "tests/support/test_support.h"
#include "tests/zcsv/zcsv_test_util.h"

namespace {

struct ParseCase {
    const char* name;
    // A std::wstring rather than a pointer, so that a case can carry a NUL inside its text.
    std::wstring text;
    int result;
    const wchar_t* expected; // DescribeTable after Parse, also after a rejection
};

// Rows end only at CR LF. With bare LF the second cell becomes "zcsv\n#column", which is not the
// format name, so the text is rejected. Quotes count only at the start of a cell: four quotes give
// one quote, "ab"cd gives abcd, and e"f stays as it is. The option cell a:b:c has key a and value
// b:c; :x and the empty cell are dropped. The explicit length 28 is 14 + 11 characters for the
// first two rows plus x, NUL and y, since a plain literal would stop at the NUL.
const ParseCase kParseCases[] = {
    {"bare format row", L"#format,zcsv", 1, L"opts= cols= rows="},
    {"format row with line end", L"#format,zcsv\r\n", 1, L"opts= cols= rows="},
    {"extra cells of the format row are ignored", L"#format,zcsv,1.0\r\n#column,a\r\nx\r\n", 1,
     L"opts= cols=a rows=[x]"},
    {"format cell alone is rejected", L"#format\r\n#column,a\r\n", 0, L"opts= cols= rows="},
    {"empty text is rejected", L"", 0, L"opts= cols= rows="},
    {"wrong format name", L"#format,csv\r\n", 0, L"opts= cols= rows="},
    {"keyword is case-sensitive", L"#Format,zcsv\r\n", 0, L"opts= cols= rows="},
    {"byte-order mark is rejected", L"\uFEFF#format,zcsv\r\n#column,a\r\n", 0, L"opts= cols= rows="},
    {"LF-only line ends make one row and are rejected", L"#format,zcsv\n#column,a\nx\n", 0,
     L"opts= cols= rows="},
    {"quoted cells", L"#format,zcsv\r\n#column,a,b\r\n\"x,y\",\"\"\"\"\r\n\"ab\"cd,e\"f\r\n", 1,
     L"opts= cols=a|b rows=[x,y|\"][abcd|e\"f]"},
    {"quoted cell keeps CR LF", L"#format,zcsv\r\n#column,a,b\r\n\"1\r\n2\",z\r\n", 1,
     L"opts= cols=a|b rows=[1\r\n2|z]"},
    {"lone CR and lone LF are text", L"#format,zcsv\r\n#column,a,b\r\na\rb,c\nd\r\n", 1,
     L"opts= cols=a|b rows=[a\rb|c\nd]"},
    {"trailing comma gives an empty last cell", L"#format,zcsv\r\n#column,a\r\nx,\r\n", 1,
     L"opts= cols=a rows=[x|]"},
    {"last row cut after a comma is kept", L"#format,zcsv\r\n#column,a,b\r\nx,", 1, L"opts= cols=a|b rows=[x|]"},
    {"last row without line end", L"#format,zcsv\r\n#column,a\r\nx", 1, L"opts= cols=a rows=[x]"},
    {"unclosed quote runs to the end", L"#format,zcsv\r\n#column,a\r\n\"ab,c\r\n", 1,
     L"opts= cols=a rows=[ab,c\r\n]"},
    {"empty line is a row of one empty cell", L"#format,zcsv\r\n#column,a,b\r\n\r\nx,y\r\n", 1,
     L"opts= cols=a|b rows=[|][x|y]"},
    {"text ends at NUL", std::wstring(L"#format,zcsv\r\n#column,a\r\nx\0y,z\r\n", 28), 1,
     L"opts= cols=a rows=[x]"},
    {"option keys differing in case", L"#format,zcsv\r\n#option,Key:1,KEY:2\r\n", 1, L"opts=Key:1;KEY:2 cols= rows="},
    {"option split at the first colon, bare key, leading colon and empty cell",
     L"#format,zcsv\r\n#option,a:b:c,plain,:x,,d:\r\n", 1, L"opts=a:b:c;plain:plain;d: cols= rows="},
    {"options after the columns", L"#format,zcsv\r\n#column,a\r\n#option,k:v\r\nx\r\n", 1,
     L"opts=k:v cols=a rows=[x]"},
    {"repeated column name in another case",
     L"#format,zcsv\r\n#column,Name,NAME,Color\r\n1,2,3\r\n", 1, L"opts= cols=Name|Color rows=[1|2|3]"},
    {"empty column name is a column", L"#format,zcsv\r\n#column,a,,b\r\n1,2,3\r\n", 1,
     L"opts= cols=a||b rows=[1|2|3]"},
    {"short row padded, long row kept", L"#format,zcsv\r\n#column,a,b,c\r\nx\r\n1,2,3,4,5\r\n", 1,
     L"opts= cols=a|b|c rows=[x||][1|2|3|4|5]"},
    {"rows before the column row are not padded", L"#format,zcsv\r\nx\r\n#column,a,b\r\ny\r\n", 1,
     L"opts= cols=a|b rows=[x][y|]"},
    {"comment rows are kept", L"#format,zcsv\r\n#column,a,b\r\n# Heading,見出し\r\n#\r\nx,y\r\n", 1,
     L"opts= cols=a|b rows=[# Heading|見出し][#|][x|y]"},
    {"option keyword in other case is a comment row", L"#format,zcsv\r\n#column,a\r\n#OPTION,k:v\r\n", 1,
     L"opts= cols=a rows=[#OPTION|k:v]"},
    {"second column row rejects, earlier content stays",
     L"#format,zcsv\r\n#option,k:v\r\n#column,a\r\nx\r\n#column,b\r\ny\r\n", 0, L"opts=k:v cols=a rows=[x]"},
    {"second format row rejects", L"#format,zcsv\r\n#column,a\r\nx\r\n#format,zcsv\r\ny\r\n", 0,
     L"opts= cols=a rows=[x]"},
    {"Japanese text", L"#format,zcsv\r\n#option,タイトル:音楽\r\n#column,名前,色\r\n生きている武器,#ff0000\r\n", 1,
     L"opts=タイトル:音楽 cols=名前|色 rows=[生きている武器|#ff0000]"},
};

TEST(ZcsvReader, ParseCases)
{
    for (const ParseCase& c : kParseCases) {
        CZcsvTable table;
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it; the name
        // tells which case failed.
        EXPECT_EQ(table.Parse(c.text), c.result) << c.name;
        EXPECT_EQ(DescribeTable(table), c.expected) << c.name;
    }
}

TEST(ZcsvReader, ReparseClearsTheTable)
{
    CZcsvTable table;
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#option,a:1\r\n#column,x\r\n1\r\n"), 1);
    // The second text has no options and no rows, so whatever remained of the first would show up
    // below.
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#column,y\r\n"), 1);
    EXPECT_EQ(DescribeTable(table), L"opts= cols=y rows=");
    // The lookups are asked as well, because they must forget the old names along with the lists.
    EXPECT_EQ(table.OptionIndex(L"a"), -1);
    EXPECT_EQ(table.ColumnIndex(L"x"), -1);
}

TEST(ZcsvReader, LookupsFoldOnlyAsciiLetters)
{
    CZcsvTable table;
    // Both option entries stay, while the repeated column NAME is dropped, which makes Color
    // column 1 and Ärger column 2.
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#option,Key:1,KEY:2,Äpfel:3\r\n#column,Name,NAME,Color,Ärger\r\n"), 1);
    // Among option keys that differ only in case the last one wins: index 1 (KEY), not 0 (Key).
    EXPECT_EQ(table.OptionIndex(L"key"), 1);
    EXPECT_EQ(table.OptionIndex(L"kEy"), 1);
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"KEY")), L"2");
    EXPECT_EQ(table.OptionIndex(L"Äpfel"), 2);
    EXPECT_EQ(table.OptionIndex(L"äpfel"), -1);
    // A missing key gives index -1, and GetOptionValue must answer that, like an index past the
    // end, with an empty string.
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"missing")), L"");
    EXPECT_EQ(table.GetOptionValue(99), L"");
    EXPECT_EQ(table.ColumnIndex(L"name"), 0);
    EXPECT_EQ(table.ColumnIndex(L"COLOR"), 1);
    EXPECT_EQ(table.ColumnIndex(L"ärger"), -1);
    EXPECT_EQ(table.ColumnIndex(L"Ärger"), 2);
}

TEST(ZcsvReader, GetCellAndGetCellInt)
{
    CZcsvTable table;
    // Seven rows, 0 to 6. Rows after the first have one cell and are padded, so their text cell
    // exists but is empty.
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#column,id,text\r\n  42,a\r\n-7\r\n+3\r\nabc\r\n12abc\r\n"
                          L"99999999999\r\n-99999999999\r\n"),
              1);
    EXPECT_EQ(table.GetCell(0, 1, L"def"), L"a");
    EXPECT_EQ(table.GetCell(0, 2, L"def"), L"def");
    EXPECT_EQ(table.GetCell(-1, 0, L"def"), L"def");
    EXPECT_EQ(table.GetCell(7, 0, L"def"), L"def");
    // The default 5 comes back only when the column is unknown, whatever the row. A known column
    // with a row out of range gives 2147483647 instead. Text without a leading number and an empty
    // cell give 0, 12abc gives 12, and numbers too large for an int stop at its limits.
    const struct {
        int row;
        const wchar_t* column;
        int expected;
    } cases[] = {
        {0, L"id", 42}, {1, L"ID", -7}, {2, L"id", 3}, {3, L"id", 0}, {4, L"id", 12},
        {5, L"id", 2147483647}, {6, L"id", -2147483647 - 1}, {1, L"text", 0},
        {0, L"missing", 5}, {-1, L"missing", 5}, {-1, L"id", 2147483647}, {7, L"id", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.GetCellInt(c.row, c.column, 5), c.expected) << c.row << " " << c.column;
}

// gtest builds a new fixture object for each test, so no test sees the folder object or recorder
// of another.
class ZcsvLoad : public ::testing::Test {
protected:
    qvt_test::TempDir dir{L"zcsv-load"};
    qvt_test::MessageBoxRecorder boxes;
};

TEST_F(ZcsvLoad, FilesOnDisk)
{
    const struct {
        const char* name;
        // The NUL case passes its length, 30 = 14 + 11 + 5, so that the bytes after the NUL reach
        // the file too.
        std::string bytes;
        int result;
        const wchar_t* expected;
    } cases[] = {
        {"CR LF", "#format,zcsv\r\n#column,a,b\r\n\xe7\x94\x9f,\"x,y\"\r\n", 1, L"opts= cols=a|b rows=[生|x,y]"},
        {"LF only", "#format,zcsv\n#column,a\nx\n", 0, L"opts= cols= rows="},
        {"byte-order mark", "\xEF\xBB\xBF#format,zcsv\r\n#column,a\r\n", 0, L"opts= cols= rows="},
        {"invalid UTF-8 is replaced", "#format,zcsv\r\n#column,a\r\nx\xff\r\n", 1, L"opts= cols=a rows=[x\uFFFD]"},
        {"NUL byte ends the text", std::string("#format,zcsv\r\n#column,a\r\nx\0y\r\n", 30), 1,
         L"opts= cols=a rows=[x]"},
        {"empty file", "", 0, L"opts= cols= rows="},
    };
    for (const auto& c : cases) {
        std::wstring path = dir / L"t.zcsv";
        ASSERT_TRUE(qvt_test::WriteFileBytes(path, c.bytes));
        CZcsvTable table;
        EXPECT_EQ(table.Load(path), c.result) << c.name;
        EXPECT_EQ(DescribeTable(table), c.expected) << c.name;
    }
    // Rejected content is reported by the result alone; none of the cases, rejected or not, may
    // show a box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ZcsvLoad, MissingFileIsSilent)
{
    CZcsvTable table;
    EXPECT_EQ(table.Load(dir / L"none.zcsv"), 0);
    // Windows reports a missing folder with another error code than a missing file, and both have
    // to stay silent.
    EXPECT_EQ(table.Load(dir / L"no-folder\\none.zcsv"), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ZcsvLoad, FileThatCannotBeOpenedIsShown)
{
    std::wstring path = dir / L"locked.zcsv";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "#format,zcsv\r\n"));
    // Share mode 0 makes every other attempt to open the file fail until this handle is closed.
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    CZcsvTable table;
    EXPECT_EQ(table.Load(path), 0);
    // Closed before the next ASSERT, which would leave the test on failure, and before the last
    // Load, which needs the file free.
    CloseHandle(lock);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, texts::CannotOpenFile.Current() + L"\r\n" + texts::FileName.Current() + L" " + path);
    EXPECT_EQ(table.Load(path), 1);
}

// A table object kept for reloads: a reload that fails must leave no rules behind.
TEST_F(ZcsvLoad, AFailedReloadEmptiesAKeptTable)
{
    const std::string good = "#format,zcsv\r\n#option,BkColor:#ffffff\r\n#column,keyword,color\r\ngold,#ff0000\r\n";
    std::wstring path = dir / L"kept.zcsv";
    const struct {
        const char* name;
        int kind; // 0 deleted, 1 emptied, 2 locked, 3 rejected part-way
        size_t boxes;
    } cases[] = {{"deleted", 0, 0}, {"emptied", 1, 0}, {"locked", 2, 1}, {"rejected part-way", 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        // Written anew for each case, because the case before has deleted or overwritten the file.
        ASSERT_TRUE(qvt_test::WriteFileBytes(path, good));
        CZcsvTable table;
        ASSERT_EQ(table.Load(path), 1);
        // Proves that the table held content, so that finding it empty later means something.
        ASSERT_EQ(table.RowCount(), 1);
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (c.kind == 0)
            ASSERT_TRUE(DeleteFileW(path.c_str()));
        else if (c.kind == 1)
            ASSERT_TRUE(qvt_test::WriteFileBytes(path, ""));
        else if (c.kind == 2)
            lock = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        else
            ASSERT_TRUE(qvt_test::WriteFileBytes(path, "#format,zcsv\r\n#column,keyword\r\nsilver\r\n#column,x\r\n"));
        // Each of the four ways to spoil the file must give 0, on the same object that has just
        // loaded well.
        EXPECT_EQ(table.Load(path), 0);
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        // In the part-way case the column keyword and the row silver come before the second column
        // row that rejects the file. Parse alone would leave them in place; after Load they must
        // be gone too.
        EXPECT_EQ(DescribeTable(table), L"opts= cols= rows=");
        EXPECT_EQ(table.OptionIndex(L"BkColor"), -1);
        EXPECT_EQ(table.ColumnIndex(L"keyword"), -1);
        // Only the locked file is worth a message; deleted, emptied and rejected files stay
        // silent.
        EXPECT_EQ(boxes.Boxes().size(), c.boxes);
    }
}

} // namespace
