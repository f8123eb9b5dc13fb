/*
 * Tests the texts that depend on the global LanguageIndex, together with the time-of-day names and
 * the table column names. Tests that change the index hold a LanguageGuard, whose destructor puts
 * the old value back even when a test is left early. One test instead compares the user's locale
 * with an environment variable and is skipped when that is not set.
 */
#include <gtest/gtest.h>

#include "common/texts.h"

namespace {

class LanguageGuard {
public:
    explicit LanguageGuard(int index) : saved_(LanguageIndex) { LanguageIndex = index; }
    ~LanguageGuard() { LanguageIndex = saved_; }

private:
    int saved_;
};

TEST(Texts, PickLanguageTextTakesJapaneseForAnyNonZeroIndex)
{
    for (int index : {1, 2, -1, 100}) {
        LanguageGuard guard(index);
        EXPECT_STREQ(PickLanguageText(L"en", L"ja"), L"ja") << index;
        EXPECT_STREQ(PickLanguageTextA("en", "ja"), "ja") << index;
    }
    LanguageGuard guard(0);
    EXPECT_STREQ(PickLanguageText(L"en", L"ja"), L"en");
}

TEST(Texts, SetLanguageIndexKeepsTheIndexInRange)
{
    // SetLanguageIndex writes the global itself, so this guard is needed to restore it after the
    // loop.
    LanguageGuard guard(0);
    const struct {
        int language;
        int index;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {-5, 1}};
    for (const auto& c : cases) {
        SetLanguageIndex(c.language);
        EXPECT_EQ(LanguageIndex, c.index) << c.language;
    }
}

TEST(Texts, MakeTitleAppendsTheProductTitle)
{
    for (int index : {0, 1}) {
        LanguageGuard guard(index);
        EXPECT_STREQ(MakeTitle(L"Pet Information"), L"Pet Information - Ostrin Dazurivo");
        std::wstring out;
        MakeTitle(out, TextPair(L"Full Log", L"全ログ"));
        EXPECT_EQ(out, index ? L"全ログ - Ostrin Dazurivo" : L"Full Log - Ostrin Dazurivo");
    }
}

TEST(Texts, UserLocaleFollowsTheTestLocale)
{
    const char* lang = std::getenv("QVT_TEST_LANG");
    if (!lang)
        GTEST_SKIP() << "not run by ctest";
    EXPECT_EQ(IsJapaneseUserLocale(), std::string(lang) == "ja");
}

} // namespace

TEST(Texts, TimeOfDayIndexIsExactInBothLanguages)
{
    // Names of both languages are found whatever the current one is, but case and a trailing space
    // count, and 0 means no match. The index is one above the position TimeOfDayName takes: 昼
    // gives 4 here, and TimeOfDayName(3) gives 昼 back.
    const struct {
        const wchar_t* name;
        int index;
    } cases[] = {{L"Noon", 4}, {L"昼", 4}, {L"noon", 0}, {L"", 0}, {L"Midnight", 1}, {L"夜", 6}, {L"Night ", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeOfDayIndex(c.name), c.index) << c.name;
    LanguageGuard guard(1);
    EXPECT_EQ(TimeOfDayName(3), L"昼");
    EXPECT_EQ(TimeOfDayName(6), L"");
}

namespace {
// Joins the names in table order, so a moved column fails the comparison just as a renamed one
// does.
std::wstring EnglishNames(const TextPair* columns, size_t count)
{
    std::wstring names;
    for (size_t i = 0; i < count; ++i)
        names += (i ? L"," : L"") + columns[i].English();
    return names;
}
} // namespace

// The English column names are the column names of the zcsv files: changing one breaks every
// file the user already has.
TEST(Texts, ColumnNamesAreTheFileFormatNames)
{
// This is a macro because sizeof needs the array itself; inside a function the table would be a
// pointer and the count wrong.
#define QVT_COLUMNS(table) EnglishNames(table, sizeof(table) / sizeof(table[0]))
    EXPECT_EQ(QVT_COLUMNS(kColumnsBGMEx), L"Orgfile,Month,Day,Hour,Playlist");
    EXPECT_EQ(QVT_COLUMNS(kColumnsEnchantFinder), L"keyword,color");
    EXPECT_EQ(QVT_COLUMNS(kColumnsListColor), L"type,threshold,color");
    EXPECT_EQ(QVT_COLUMNS(kColumnsLabel), L"keyword,regex,exact,color");
    EXPECT_EQ(QVT_COLUMNS(kColumnsLogEx), L"keyword,regex,exact,talk,sound,volume,color");
    EXPECT_EQ(QVT_COLUMNS(kColumnsQuickSearch), L"keyword");
    EXPECT_EQ(QVT_COLUMNS(kColumnsVolume), L"File,Volume");
#undef QVT_COLUMNS
}
