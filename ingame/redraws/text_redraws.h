#pragma once
// Single texts of the game rewritten as they are drawn: the casino's win counter, the range of
// rolled attributes at character creation, thousands separators in gold amounts and the game
// date in the player's order. These are the decisions, as functions of values; the dispatcher's
// stages (text_redraw_stages.cpp) draw what they return. Narrow texts are the game's own bytes
// (Shift-JIS in a Japanese game), bounded by the count the game drew them with.
#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- numbers ----

// Thousands separators: FormatThousands (common/text_helpers.h).

// The integer a text begins with, read like atoi (blanks, a sign, digits) within the text's own
// bytes; 0 when it begins with no number. A number past the int range gives its nearest limit.
int ReadLeadingInt(std::string_view text);

// The month's abbreviation "Jan" .. "Dec"; nullptr for any other month.
const char* MonthAbbreviation(int month);
// The same, a month below 1 taken as January and above 12 as December.
const char* ClampedMonthAbbreviation(int month);

// ---- gold amounts ----

enum class GoldForm {
    Price, // a whole "<digits> gp": the price column of a list
    Free,  // a whole "<digits> gp" or "<digits> pp" anywhere else
};
// The amount with separators and the text's own unit into `out` (terminated); returns its length,
// 0 when the text is not of that form or its number is past the int range (left to the game).
// `separators` gets the number of separators added.
size_t RewriteGoldAmount(std::string_view text, GoldForm form, char* out, size_t outSize, int& separators);
// A cheap test that no text can pass without being of one of the forms above: most texts are
// turned away here, before the pattern is tried.
bool MayBeGoldAmount(std::string_view text);

// An item name that is a gold bill ("★<digits>goldの請求書") or a heap of gold coins
// ("<digits>枚の金貨"), with its number given separators; returns its length, 0 for any other name.
size_t RewriteGoldItemName(std::wstring_view text, wchar_t* out, size_t outSize);
// A cheap test on the narrow name: only a name holding either unit can be rewritten.
bool MayBeGoldItemName(std::string_view text);

// ---- the date ----

// The game date in the order `format` names (1 month/day/year, 2 with the month's abbreviation,
// 3 day/month/year, 4 with the abbreviation, any other year/month/day). Returns the length.
size_t FormatGameDate(int format, int year, int month, int day, char* out, size_t outSize);

// ---- the casino ----

enum class CasinoStep {
    None,
    Welcome,  // the win count restarts; the client is blacked out
    Rules,    // the client is blacked out
    ChipLine, // the chip line's place is noted and blacked out
    HandLine, // a hand total on the chip line: blacked out
    Win,      // the count goes up and is drawn after the text
    Loss,     // the count is drawn after the text and restarts
};

struct CasinoCounter {
    int wins = 0;
    int chipX = 0;
    int chipY = 0;

    // Which step a text of the blackjack table is, with the count and chip line updated. For a win
    // or a loss `out` gets the text with the count appended (bounded, terminated) and `outLength`
    // its length; otherwise outLength is 0.
    CasinoStep OnText(std::string_view text, bool japaneseGame, int x, int y, char* out, size_t outSize,
                      size_t& outLength);
};

// ---- character creation ----

constexpr int kAbilityRows = 8;
constexpr int kAbilityRowHeight = 23;

enum class LockStep {
    None,
    Anchor, // the anchor was learned from the locks line
    Ranges, // the ranges and their sums are to be drawn
    Value,  // a row's value was taken (row 0..6)
    Total,  // row 7's value was taken: the sum of the current values is to be drawn
};

struct AbilityLockTracker {
    int anchorX = 0;
    int anchorY = 0;
    int current[kAbilityRows] = {};
    int smallest[kAbilityRows] = {};
    int largest[kAbilityRows] = {};

    LockStep OnText(int x, int y, std::string_view text, bool japaneseGame);
    int SumOfCurrent() const;
    int SumOfSmallest() const;
    int SumOfLargest() const;
};

// "(lo-hi)" of one row, "(lo-hi)" of the sums, and the total under row 7 in the library's language.
size_t FormatLockRange(int smallest, int largest, char* out, size_t outSize);
size_t FormatLockSums(int smallest, int largest, char* out, size_t outSize);
size_t FormatLockTotal(int total, bool japanese, char* out, size_t outSize);
// Where the total is drawn, from row 7's text place.
int LockTotalX(int x, bool japanese);
