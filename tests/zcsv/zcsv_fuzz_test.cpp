// Random and mutated texts through the reader. Each text is placed at the very end of a committed
// region followed by an inaccessible page, so a read past the text is an access violation.
#include <gtest/gtest.h>

#include <windows.h>

#include <random>

#include "common/text_convert.h"
#include "common/zcsv_table.h"
#include "tests/support/test_support.h"
#include "tests/zcsv/zcsv_test_util.h"

namespace {

// Owns the memory block and hands out a view of the text. The view has no terminator behind it:
// even looking for one touches the guard page. It is valid only while this object lives.
class GuardedText {
public:
    explicit GuardedText(const std::wstring& text)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        size_t page = info.dwPageSize;
        size_t bytes = text.size() * sizeof(wchar_t);
        // Rounded up, plus one spare page so that even an empty text has a committed page before
        // the guard. With 4096-byte pages, 100 characters are 200 bytes, giving 2 data pages, a
        // guard at 8192 and the text at 7992.
        size_t dataPages = (bytes + page - 1) / page + 1;
        size_ = (dataPages + 1) * page;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + dataPages * page, page, PAGE_NOACCESS, &old);
        data_ = reinterpret_cast<wchar_t*>(base_ + dataPages * page - bytes);
        memcpy(data_, text.data(), bytes);
        length_ = text.size();
    }
    // Releasing requires a size of 0 and frees the whole reservation, guard page included.
    ~GuardedText() { VirtualFree(base_, 0, MEM_RELEASE); }
    std::wstring_view View() const { return {data_, length_}; }

private:
    char* base_ = nullptr;
    size_t size_ = 0;
    wchar_t* data_ = nullptr;
    size_t length_ = 0;
};

// Mostly characters with a meaning in the format, so short texts hit quoting, line ends and
// comments often. The null character checks that length, not a terminator, ends the text.
const wchar_t kAlphabet[] = {L',', L'"', L'\r', L'\n', L'#', L':', L'a', L'B', L' ', L'1', L'-', L'生', L'\0'};
// Whole tokens that single random characters would rarely spell out.
const std::wstring kKeywords[] = {L"#format", L"zcsv", L"#option", L"#column", L"\"\"", L"\r\n", L"key:value"};
const wchar_t kSeed[] =
    L"#format,zcsv\r\n#option,BkColor:#7f7f7f,Key:1,KEY:2\r\n#column,keyword,color,exact\r\n"
    L"\"a,b\",#ff0000,1\r\n# comment,x\r\n\"\"\"\",\"ab\"cd,\r\n生きている武器\r\n";

// The length counts pieces, not characters, as a keyword adds several at once. Half of the texts
// get a valid first line, so the reader goes on past its format check.
std::wstring RandomText(std::mt19937& rng)
{
    std::wstring text;
    size_t length = rng() % 200;
    for (size_t i = 0; i < length; ++i) {
        if (rng() % 8 == 0)
            text += kKeywords[rng() % std::size(kKeywords)];
        else
            text += kAlphabet[rng() % std::size(kAlphabet)];
    }
    if (rng() % 2)
        text.insert(0, L"#format,zcsv\r\n");
    return text;
}

// Stays close to a valid table, reaching deeper states than random text does.
std::wstring Mutate(std::mt19937& rng)
{
    std::wstring text = kSeed;
    int edits = 1 + static_cast<int>(rng() % 6);
    // Stops once the text is empty, since the remainder by its size would then divide by zero.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        size_t at = rng() % text.size();
        switch (rng() % 4) {
        case 0: text.erase(at, 1 + rng() % 4); break;
        case 1: text.insert(at, 1, kAlphabet[rng() % std::size(kAlphabet)]); break;
        case 2: text[at] = kAlphabet[rng() % std::size(kAlphabet)]; break;
        // Cuts the text off at a random place, for instance inside a quoted cell.
        default: text.resize(at); break;
        }
    }
    return text;
}

// What any accepted table must satisfy, and what writing it out and reading it back must keep.
void CheckTable(const CZcsvTable& table, int result, const std::wstring& text)
{
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetCellInt(r, L"keyword", 0);
        // Goes one below and beyond the valid columns on purpose: such reads must return the
        // default and not fail.
        for (int c = -1; c <= table.ColumnCount() + 1; ++c)
            table.GetCell(r, c, L"");
    }
    // When keys repeat, a lookup may find a later duplicate but not an earlier one.
    for (int i = 0; i < table.OptionCount(); ++i)
        ASSERT_GE(table.OptionIndex(table.OptionKey(i)), i) << testing::PrintToString(text);
    // A refused text still had to survive the reads above, but it has no written form to compare.
    if (result != 1)
        return;
    ASSERT_FALSE(table.RawRows().empty());
    ASSERT_EQ(table.RawRows()[0][0], L"#format");
    // Rows read before the column row are padded once written after it, so the written form is
    // stable from the second generation on.
    CZcsvTable second;
    ASSERT_EQ(second.Parse(Utf8ToWide(table.ToText())), 1) << testing::PrintToString(text);
    std::string secondBytes = second.ToText();
    CZcsvTable third;
    ASSERT_EQ(third.Parse(Utf8ToWide(secondBytes)), 1) << testing::PrintToString(text);
    ASSERT_EQ(DescribeTable(third), DescribeTable(second)) << testing::PrintToString(text);
    ASSERT_EQ(third.ToText(), secondBytes) << testing::PrintToString(text);
}

TEST(ZcsvFuzz, RandomAndMutatedTexts)
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(20261216);
    int accepted = 0;
    for (int i = 0; i < 4000; ++i) {
        std::wstring text = i % 2 ? RandomText(rng) : Mutate(rng);
        GuardedText guarded(text);
        CZcsvTable table;
        int result = table.Parse(guarded.View());
        ASSERT_TRUE(result == 0 || result == 1);
        accepted += result;
        CheckTable(table, result, text);
        // A fatal assertion inside CheckTable leaves only that function, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
    // Guards against a run in which nearly everything is refused and the round-trip checks hardly
    // execute.
    EXPECT_GT(accepted, 500);
}

TEST(ZcsvFuzz, RandomBytesThroughLoad)
{
    qvt_test::TempDir dir(L"zcsv-fuzz");
    qvt_test::MessageBoxRecorder boxes;
    std::mt19937 rng(7);
    // The explicit length counts the 12 bytes of the literal; the null byte is appended
    // separately. Picked one at a time, the high bytes mostly form broken UTF-8.
    const std::string bytesAlphabet = std::string(",\"\r\n#:a\xe7\x94\x9f\xff\xc3", 12) + std::string(1, '\0');
    for (int i = 0; i < 300; ++i) {
        // Two of every three files start with the format line.
        std::string bytes = i % 3 ? "#format,zcsv\r\n" : "";
        size_t length = rng() % 300;
        for (size_t k = 0; k < length; ++k)
            bytes += bytesAlphabet[rng() % bytesAlphabet.size()];
        std::wstring path = dir / L"f.zcsv";
        ASSERT_TRUE(qvt_test::WriteFileBytes(path, bytes));
        CZcsvTable table;
        int result = table.Load(path);
        ASSERT_TRUE(result == 0 || result == 1);
        CheckTable(table, result, path);
        if (HasFatalFailure())
            return;
    }
    // Bad content is refused without telling the user.
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
