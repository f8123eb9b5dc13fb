// The column texts of the character sheet, the spell list and the shop as values.
#include <gtest/gtest.h>

#include <string>

#include "ingame/lists/column_texts.h"

namespace {

// Checks how the column values of the three lists are read from their drawn text and written back
// in fixed-width form. The parsers get texts such as "5 (12345)" and report through a flag or a
// form whether the shape fitted. The formatters fill a caller's buffer and return a length, which
// the tests use to build the string they compare. Stock, luck and restock checks start from
// numbers instead, and a failing table case prints its input.
std::string Stock(int notation, int32_t stock)
{
    char out[16];
    // The formatter runs as a constructor argument, so the buffer is filled before its bytes are
    // copied.
    return std::string(out, FormatStock(notation, stock, out, sizeof out));
}

} // namespace

TEST(ColumnTexts, StockNotations)
{
    struct Case {
        int notation;
        int32_t stock;
        const char* text;
    };
    // Each expected text is five characters wide, padded on the left, so the column stays aligned.
    // Digits are cut, not rounded: under notation 1, 999999 / 1000 gives 999 and " 999k". Notation
    // 9 gives the same text as 0.
    const Case cases[] = {
        {0, 999, "  999"},    {0, 99999, "99999"},  {0, 123456, " 123k"}, // not cut to "12345"
        {0, 12345678, "  12m"}, {9, 123456, " 123k"},
        {1, 999, "  999"},    {1, 1000, "   1k"},   {1, 999999, " 999k"}, {1, 1234567, "   1m"},
        {2, 999, "  999"},    {2, 1234, "1.23k"},   {2, 12345, "12.3k"},  {2, 123456, " 123k"},
        {2, 1234567, "1.23m"}, {2, 12345678, "12.3m"}, {2, 123456789, " 123m"}, {2, 2147483647, "2147m"},
        {3, 99999, "99999"},  {3, 123456, " 123k"}, {3, 9999999, "9999k"},  {3, 10000000, "  10m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stock(c.notation, c.stock), c.text) << c.notation << " " << c.stock;
}

TEST(ColumnTexts, SpellColumnsReadOnlyWhole)
{
    // The outputs are shared by all calls below, so they are compared only straight after a
    // successful parse.
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(ParseCostStock("5 (12345)", a, b));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 12345);
    EXPECT_FALSE(ParseCostStock("5", a, b));
    EXPECT_TRUE(ParseLevelChance("12/95%", a, b));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 95);
    EXPECT_FALSE(ParseLevelChance("-", a, b));
    EXPECT_TRUE(ParsePowerPotential("3.456(80%)", a, b, c));
    EXPECT_EQ(c, 80);
    EXPECT_FALSE(ParsePowerPotential("3.456", a, b, c));
    // Only the drawn bytes are read.
    EXPECT_FALSE(ParseCostStock(std::string_view("5 (12345)", 1), a, b));
    // 200 digits without a bracketed part have the wrong shape and are far beyond an int, so they
    // must be refused.
    EXPECT_FALSE(ParseCostStock(std::string(200, '7'), a, b));
}

TEST(ColumnTexts, SkillLevelsInTheirThreeForms)
{
    struct Case {
        const char* text;
        SkillLevelForm form;
        int bonus;
        int potential;
    };
    // The bonus is held within four digits: +123456 becomes 9999 and -123456 becomes -9999. A text
    // without a level must come back with zeros.
    const Case cases[] = {
        {"12.345+3(150%)", SkillLevelForm::Plus, 3, 150},
        {"12.345-4(90%)", SkillLevelForm::Minus, -4, 90},
        {"12.345+123456(10%)", SkillLevelForm::Plus, 9999, 10},
        {"12.345-123456(10%)", SkillLevelForm::Minus, -9999, 10},
        {"12.345(80%)", SkillLevelForm::Plain, 0, 80},
        {"Mining", SkillLevelForm::None, 0, 0},
    };
    for (const Case& c : cases) {
        SkillLevel level = ParseSkillLevel(c.text);
        EXPECT_EQ(level.form, c.form) << c.text;
        EXPECT_EQ(level.bonus, c.bonus) << c.text;
        EXPECT_EQ(level.potential, c.potential) << c.text;
    }
    char out[32];
    SkillLevel level = ParseSkillLevel("12.345(80%)");
    EXPECT_EQ(std::string(out, FormatSkillLevel(level, false, true, out, sizeof out)), "  12.345 (");
    EXPECT_EQ(std::string(out, FormatSkillLevel(level, false, false, out, sizeof out)), "  12.345(");
    level = ParseSkillLevel("12.945(80%)");
    // With the first flag set, the first decimal of 12.945 becomes a blank, so the text keeps its
    // width. The second flag adds the blank before the bracket.
    EXPECT_EQ(std::string(out, FormatSkillLevel(level, true, true, out, sizeof out)), "  12. 45 (");
    EXPECT_EQ(std::string(out, FormatPercent(80, out, sizeof out)), " 80%");
    EXPECT_EQ(std::string(out, FormatSkillBonus(3, out, sizeof out)), "+   3");
    EXPECT_EQ(std::string(out, FormatSkillBonus(-9999, out, sizeof out)), "-9999");
}

TEST(ColumnTexts, LuckWordsAndTheSheetCharacter)
{
    EXPECT_STREQ(LuckText(120), "Good");
    EXPECT_STREQ(LuckText(0), "Hopeless");
    EXPECT_STREQ(LuckText(260), "Superb");
    // The millions do not count as luck: 5000150 is rated as 150, below the 260 that gives
    // "Superb".
    EXPECT_STREQ(LuckText(5000150), "Great");
    EXPECT_STREQ(LuckText(-300), "Hopeless");

    int32_t words[16][8] = {};
    // Each word holds the compared value in its millions: 10000777 / 1000000 = 10, and the 777
    // must not disturb the match.
    for (int k = 0; k < 8; ++k)
        words[3][k] = (10 + k) * 1000000 + 777;
    int values[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_EQ(MatchSheetCharacter(values, words), 3);
    values[7] = 99;
    // Without a matching row the result is 0, which is also the index of the first row.
    EXPECT_EQ(MatchSheetCharacter(values, words), 0);
}

TEST(ColumnTexts, RestockDateAndTimeLeft)
{
    // A restock at month 2, day 3, 4h of year 1; the clock 30 hours before it.
    const int32_t restock = ((1 * 12 + 2) * 30 + 3) * 24 + 4;
    // The restock is hour 10156 and the clock ((1 * 12 + 2) * 30 + 1) * 24 + 22 = 10126, which
    // leaves 30.
    RestockTime time = ComputeRestock(restock, 1, 2, 1, 22);
    EXPECT_EQ(time.left, 30);
    char out[64];
    // 30 hours split into 1 day and 6 hours; below 24 the day part is dropped.
    EXPECT_EQ(std::string(out, FormatRestockLeft(time.left, false, out, sizeof out)), "(in 1D  6Hr)");
    EXPECT_EQ(std::string(out, FormatRestockLeft(5, false, out, sizeof out)), "(in  5Hr)");
    EXPECT_EQ(std::string(out, FormatRestockLeft(30, true, out, sizeof out)), "(1\x93\xfa 6\x8e\x9e\x8a\xd4\x8c\xe3)");
    EXPECT_EQ(std::string(out, FormatRestockLeft(5, true, out, sizeof out)), "( 5\x8e\x9e\x8a\xd4\x8c\xe3)");

    // The first three fields are month 3, day 7 and hour 5, all different so that a swapped order
    // shows.
    RestockTime date{3, 7, 5, 0};
    EXPECT_EQ(std::string(out, FormatRestockDate(date, 0, false, out, sizeof out)), " 3/ 7  5:00");
    EXPECT_EQ(std::string(out, FormatRestockDate(date, 2, false, out, sizeof out)), "Mar/ 7  5:00");
    EXPECT_EQ(std::string(out, FormatRestockDate(date, 3, false, out, sizeof out)), " 7/ 3  5:00");
    EXPECT_EQ(std::string(out, FormatRestockDate(date, 4, false, out, sizeof out)), " 7/Mar  5:00");
    EXPECT_EQ(std::string(out, FormatRestockDate(date, 0, true, out, sizeof out)), " 3\x8c\x8e 7\x93\xfa  5\x8e\x9e");
    // A restock hour of 0 (the records not located) lies before the first month: no month name.
    RestockTime early = ComputeRestock(0, 0, 0, 0, 0);
    // Just the month part is compared, which leaves open what day and hour such a date gets.
    EXPECT_EQ(std::string(out, FormatRestockDate(early, 2, false, out, sizeof out)).substr(0, 4), "---/");
}
