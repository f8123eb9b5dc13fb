// The text rewrites as values: separators, gold amounts, the date orders, the casino's counter and
// the creation aid's ranges.
#include <gtest/gtest.h>

#include <string>

#include "common/text_convert.h"
#include "common/text_helpers.h"
#include "ingame/redraws/text_redraws.h"

namespace {

// Checks the text rewrites on plain values, without a game running. The number, gold and date
// rewrites keep nothing between calls: each fills a caller's buffer, and the gold rewrites return
// length 0 for a text that stays as the game drew it. The casino counter and the creation tracker
// do carry state from one text to the next, so the order of the calls in their tests is part of
// what is checked.
std::string Thousands(int n, int& separators)
{
    char out[32];
    separators = FormatThousands(n, out, sizeof out);
    // The string is built from the bare buffer, so this relies on a terminating zero, unlike the
    // helpers below, which use the returned length.
    return out;
}

std::string Gold(const std::string& text, GoldForm form, int& separators)
{
    char out[64];
    size_t length = RewriteGoldAmount(text, form, out, sizeof out, separators);
    // Length 0 gives an empty string without reading the unfilled buffer; the tables write a
    // refused text as "".
    return std::string(out, length);
}

std::string Date(int format, int year, int month, int day)
{
    char out[32];
    return std::string(out, FormatGameDate(format, year, month, day, out, sizeof out));
}

} // namespace

TEST(TextRedraws, ThousandsWithTheirSeparatorCount)
{
    struct Case {
        int n;
        const char* text;
        int separators;
    };
    const Case cases[] = {{0, "0", 0},           {999, "999", 0},
                          {1000, "1,000", 1},    {98765, "98,765", 1},
                          {1000000, "1,000,000", 2}, {1234567, "1,234,567", 2},
                          {2147483647, "2,147,483,647", 3}, {1000000000, "1,000,000,000", 3}};
    for (const Case& c : cases) {
        // Starting at -1 shows that the count is written even when it is 0, as for 999.
        int separators = -1;
        EXPECT_EQ(Thousands(c.n, separators), c.text) << c.n;
        EXPECT_EQ(separators, c.separators) << c.n;
    }
}

TEST(TextRedraws, GoldAmountsOnlyAsWholeTextsWithinTheIntRange)
{
    struct Case {
        const char* text;
        GoldForm form;
        const char* rewritten; // "" when left to the game
        int separators;
    };
    // A match is digits, one blank and the unit, with nothing before or after. The limit is the
    // largest int: 2147483647 is rewritten, and 2147483648, one more, is refused.
    const Case cases[] = {
        {"1234567 gp", GoldForm::Price, "1,234,567 gp", 2},
        {"98765 gp", GoldForm::Free, "98,765 gp", 1},
        {"5000 pp", GoldForm::Free, "5,000 pp", 1},
        {"999 gp", GoldForm::Free, "999 gp", 0},
        {"5000 pp", GoldForm::Price, "", 0},          // a price is in gold only
        {"Total 500 gp", GoldForm::Free, "", 0},      // not a whole match
        {"500 gp left", GoldForm::Free, "", 0},
        {"500gp", GoldForm::Free, "", 0},
        {"12 34 gp", GoldForm::Free, "", 0},          // digits only before the unit
        {"1x00 pp", GoldForm::Free, "", 0},
        {"100  gp", GoldForm::Price, "", 0},
        {" gp", GoldForm::Free, "", 0},
        {"99999999999 gp", GoldForm::Free, "", 0},    // past 32 bits: atoi would show 2,147,483,647
        {"2147483648 gp", GoldForm::Free, "", 0},
        {"2147483647 gp", GoldForm::Free, "2,147,483,647 gp", 3},
    };
    for (const Case& c : cases) {
        // A refused text must set the count to 0 as well, so a caller does not go on with an old
        // value.
        int separators = -1;
        EXPECT_EQ(Gold(c.text, c.form, separators), c.rewritten) << c.text;
        EXPECT_EQ(separators, c.separators) << c.text;
    }
    // The game's count bounds the text: bytes after it are not part of the amount.
    const char drawn[] = "1000 gpXYZ";
    int separators = 0;
    char out[32];
    // The view holds the 7 bytes "1000 gp"; one separator makes 8, and the terminator checked next
    // is not counted.
    EXPECT_EQ(RewriteGoldAmount(std::string_view(drawn, 7), GoldForm::Free, out, sizeof out, separators), 8u);
    EXPECT_STREQ(out, "1,000 gp");
    EXPECT_FALSE(MayBeGoldAmount("Welcome to Fake Town."));
}

TEST(TextRedraws, GoldBillsAndCoinsInItemNames)
{
    struct Case {
        std::wstring name;
        std::wstring rewritten;
    };
    // Two shapes are rewritten: a star, digits and the bill's words, or digits followed directly
    // by the coins' words. An empty second text means the name is refused.
    const Case cases[] = {
        {L"\u2605" L"12345gold\u306e\u8acb\u6c42\u66f8", L"\u2605" L"12,345gold\u306e\u8acb\u6c42\u66f8"},
        {L"1000\u679a\u306e\u91d1\u8ca8", L"1,000\u679a\u306e\u91d1\u8ca8"},
        {L"12345gold\u306e\u8acb\u6c42\u66f8", L""},        // no star: not a bill
        {L"\u91d1\u8ca8", L""},
        {L"99999999999\u679a\u306e\u91d1\u8ca8", L""},
        // Only ASCII digits are an amount: full-width and other digits are left to the game.
        {L"\u2605\uff11\uff12gold\u306e\u8acb\u6c42\u66f8", L""},
        {L"\u2605" L"1\uff12gold\u306e\u8acb\u6c42\u66f8", L""},
        {L"\uff11\uff10\uff10\uff10\u679a\u306e\u91d1\u8ca8", L""},
        {L"\u0661\u0662\u679a\u306e\u91d1\u8ca8", L""},
    };
    for (const Case& c : cases) {
        wchar_t out[64];
        // The size is a count of wide characters; sizeof out would be a byte count and overstate
        // the room.
        size_t length = RewriteGoldItemName(c.name, out, 64);
        EXPECT_EQ(std::wstring(out, length), c.rewritten) << WideToUtf8(c.name);
    }
    // This check takes the name as Shift-JIS bytes, while the rewrite above takes wide characters.
    EXPECT_TRUE(MayBeGoldItemName("1000\x96\x87\x82\xcc\x8b\xe0\x89\xdd"));
    EXPECT_FALSE(MayBeGoldItemName("Long Sword"));
}

TEST(TextRedraws, DateOrders)
{
    EXPECT_EQ(Date(1, 517, 8, 12), "8/12/517");
    EXPECT_EQ(Date(2, 517, 8, 12), "Aug/12/517");
    EXPECT_EQ(Date(3, 517, 8, 12), "12/8/517");
    EXPECT_EQ(Date(4, 517, 8, 12), "12/Aug/517");
    EXPECT_EQ(Date(0, 517, 8, 12), "517/8/12");
    // An unknown order such as 7 falls back to year/month/day, the same as 0.
    EXPECT_EQ(Date(7, 517, 8, 12), "517/8/12");
    // A month outside 1 to 12 takes the nearest name, 13 giving Dec and 0 giving Jan, so the name
    // lookup stays in range.
    EXPECT_EQ(Date(2, 517, 13, 1), "Dec/1/517");
    EXPECT_EQ(Date(4, 517, 0, 1), "1/Jan/517");
    // In the numeric order the month is written as it is, so 0 stays 0.
    EXPECT_EQ(Date(0, 0, 0, 0), "0/0/0");
}

TEST(TextRedraws, CasinoCountsWinsUntilALoss)
{
    // One counter serves all the English texts, so each expectation depends on the texts fed
    // before it.
    CasinoCounter casino;
    char out[128];
    size_t length = 0;
    std::vector<std::string> drawn;
    auto feed = [&](const char* text, int x = 20, int y = 300) {
        CasinoStep step = casino.OnText(text, false, x, y, out, sizeof out, length);
        // The buffer and length are reused by the next call, so the drawn text is copied here. A
        // welcome leaves the length at 0, hence the empty first entry in the expected list.
        drawn.push_back(std::string(out, length));
        return step;
    };
    EXPECT_EQ(feed("Welcome to the casino, Fortune cookie!"), CasinoStep::Welcome);
    EXPECT_EQ(feed("Congratulations, you win."), CasinoStep::Win);
    feed("Congratulations, you win.");
    feed("Congratulations, you win.");
    // The loss shows the streak it ends, 3, and clears it afterwards, so the next win counts as 1
    // again.
    EXPECT_EQ(feed("You lose."), CasinoStep::Loss);
    feed("Congratulations, you win.");
    const std::vector<std::string> expected = {"",
                                               "Congratulations, you win.(Wins:1)",
                                               "Congratulations, you win.(Wins:2)",
                                               "Congratulations, you win.(Wins:3)",
                                               "You lose.(Wins:3)",
                                               "Congratulations, you win.(Wins:1)"};
    EXPECT_EQ(drawn, expected);

    EXPECT_EQ(feed("You have 12 Casino chip(s). (Total: 40)", 30, 200), CasinoStep::ChipLine);
    EXPECT_EQ(feed("Your hand is 18.", 30, 200), CasinoStep::HandLine);
    // The same hand text was taken at (30, 200), where the chip line was drawn; 20 pixels lower it
    // is ignored.
    EXPECT_EQ(feed("Your hand is 18.", 30, 220), CasinoStep::None);
    EXPECT_EQ(feed("In Blackjack, the hand with the highest total wins as long as it"), CasinoStep::Rules);
    // The chip, hand and rules texts leave the streak alone, so it is still the 1 from the last
    // win.
    EXPECT_EQ(casino.wins, 1);
    EXPECT_EQ(feed("You lose. Again."), CasinoStep::None); // a loss is the whole text
    EXPECT_EQ(feed("Welcome to the casino, Fortune cookie!"), CasinoStep::Welcome);
    // A welcome starts a new visit and clears the streak without a loss.
    EXPECT_EQ(casino.wins, 0);

    // Japanese texts, and a very long win text cut at the buffer without overflow.
    CasinoCounter japanese;
    // The literal is split before the B because a hex escape takes in every hex digit that follows
    // it.
    japanese.OnText("\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x8f\x9f\x82\xbf\x82\xc5\x82\xb7\x81" "B", true, 0, 0, out, sizeof out, length);
    EXPECT_EQ(std::string(out, length), "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x8f\x9f\x82\xbf\x82\xc5\x82\xb7\x81" "B(1\x98" "A\x8f\x9f)");
    japanese.OnText("\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x95\x89\x82\xaf\x82\xc5\x82\xb7\x81" "B", true, 0, 0, out, sizeof out, length);
    EXPECT_EQ(std::string(out, length),
              "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x95\x89\x82\xaf\x82\xc5\x82\xb7\x81" "B(1\x98" "A\x8f\x9f\x82\xc5\x83X\x83g\x83" "b\x83v)");
    std::string longWin(500, 'x');
    longWin += "Congratulations, you win.";
    char small[32];
    casino.OnText(longWin, false, 0, 0, small, sizeof small, length);
    // The win text is found behind 500 other characters, and the result is cut to 31 bytes,
    // leaving one for the terminator.
    EXPECT_EQ(length, sizeof small - 1);
}

TEST(TextRedraws, CreationRangesAcrossRolls)
{
    AbilityLockTracker locks;
    EXPECT_EQ(locks.OnText(100, 50, "12", false), LockStep::None); // no anchor yet
    // The locks text sets the origin of the value column: 40 + 30 = 70 and 60 + 28 = 88. Until
    // then no number is taken as a roll.
    EXPECT_EQ(locks.OnText(40, 60, "Locks left: 3", false), LockStep::Anchor);
    EXPECT_EQ(locks.anchorX, 70);
    EXPECT_EQ(locks.anchorY, 88);
    // First roll: 12 in row 0 and 10 elsewhere; second: 8 in row 0.
    for (int roll = 0; roll < 2; ++roll) {
        for (int row = 0; row < kAbilityRows; ++row) {
            const char* value = row == 0 ? (roll == 0 ? "12" : "8") : "10";
            // Rows are 23 pixels apart. The last one, row 7 at y 249, reports Total because the
            // roll is then complete and its sum can be shown.
            LockStep step = locks.OnText(70, 88 + 23 * row, value, false);
            EXPECT_EQ(step, row == 7 ? LockStep::Total : LockStep::Value);
        }
        char out[16];
        // The range widens over the rolls: 12 alone gives 12-12, then 8 lowers the smallest and
        // leaves the largest.
        std::string range(out, FormatLockRange(locks.smallest[0], locks.largest[0], out, sizeof out));
        EXPECT_EQ(range, roll == 0 ? "(12-12)" : "( 8-12)");
    }
    // Seven rows of 10 make 70: with the 8 of the second roll the current and smallest sums are
    // 78, and with the 12 of the first the largest is 82.
    EXPECT_EQ(locks.SumOfCurrent(), 78);
    EXPECT_EQ(locks.SumOfSmallest(), 78);
    EXPECT_EQ(locks.SumOfLargest(), 82);
    // Other places are not taken: beside the column, between rows, below row 7.
    EXPECT_EQ(locks.OnText(71, 88, "99", false), LockStep::None);
    EXPECT_EQ(locks.OnText(70, 100, "99", false), LockStep::None);
    EXPECT_EQ(locks.OnText(70, 88 + 23 * 8, "99", false), LockStep::None);
    EXPECT_EQ(locks.OnText(70, 88 - 23, "99", false), LockStep::None);
    // This text is known by its words, not its place: (5, 5) is far from the column.
    EXPECT_EQ(locks.OnText(5, 5, "Locked items will stay", false), LockStep::Ranges);
    // None of the 99s offered at wrong places may have entered the range.
    EXPECT_EQ(locks.largest[0], 12);

    char out[32];
    EXPECT_EQ(std::string(out, FormatLockSums(78, 82, out, sizeof out)), "( 78- 82)");
    EXPECT_EQ(std::string(out, FormatLockTotal(78, false, out, sizeof out)), "78");
    EXPECT_EQ(std::string(out, FormatLockTotal(78, true, out, sizeof out)), "\x8d\x87\x8cv: 78");
    // With the label in front, the total starts 52 pixels left of the column: 70 - 52 = 18.
    EXPECT_EQ(LockTotalX(70, true), 18);
}

TEST(TextRedraws, LeadingIntegersReadLikeAtoiWithinTheText)
{
    EXPECT_EQ(ReadLeadingInt("12"), 12);
    EXPECT_EQ(ReadLeadingInt("  -7x"), -7);
    EXPECT_EQ(ReadLeadingInt("abc"), 0);
    EXPECT_EQ(ReadLeadingInt(""), 0);
    // Too large a number is held at the largest int, where the gold rewrite refuses it.
    EXPECT_EQ(ReadLeadingInt("99999999999"), 2147483647);
    // Reading stops at the end of the view, so the 3456 behind it is not taken in.
    EXPECT_EQ(ReadLeadingInt(std::string_view("123456", 2)), 12);
}
