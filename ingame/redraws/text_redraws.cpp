/*
 * Decides what a drawn text becomes, without drawing anything itself. Gold amounts, item names and
 * dates depend on their arguments alone: the new text goes into the caller's buffer, and the gold
 * functions return 0 to leave a text as it is. CasinoCounter and AbilityLockTracker instead keep
 * state across texts, and their OnText names the step the caller then draws. Recognition compares
 * bytes in the game's encoding, so it rests on the exact wording in the tables below.
 */
#include "ingame/redraws/text_redraws.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <regex>

#include "common/text_helpers.h"
#include "ingame/redraws/bounded_format.h"

// ---- numbers ----

int ReadLeadingInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops adding once the value is past 2147483648, so it never exceeds 21474836489 and fits
        // long long however many digits follow. That bound still lets "-2147483648" be read
        // exactly.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII digits that fit an int, read into `value`; false for an empty run, any other character
// (full-width digits too) or a number past the range.
template <typename Char>
bool ReadDigits(const Char* begin, const Char* end, int& value)
{
    if (begin == end)
        return false;
    long long v = 0;
    for (const Char* p = begin; p != end; ++p) {
        if (*p < Char('0') || *p > Char('9'))
            return false;
        v = v * 10 + (*p - '0');
        // Tested after each digit, so v cannot overflow on a long run; 2147483647 is accepted and
        // 2147483648 refused.
        if (v > INT_MAX)
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The item-name patterns are compiled once and never destroyed: a text may still be drawn while the
// library's statics are being torn down. Their numbers are ASCII digits only: a wide \d also
// takes full-width digits, which no gold amount of the game is written with.
const std::wregex& BillPattern()
{
    // Three groups: mark, number, unit. RewriteGoldItemName reads them by index, so the two must
    // change together.
    static const std::wregex* pattern =
        new std::wregex(L"(\u2605)([0-9]+)(gold\u306e\u8acb\u6c42\u66f8)", std::regex::ECMAScript);
    return *pattern;
}

const std::wregex& CoinPattern()
{
    static const std::wregex* pattern = new std::wregex(L"([0-9]+)(\u679a\u306e\u91d1\u8ca8)", std::regex::ECMAScript);
    return *pattern;
}

constexpr char kBillUnitA[] = "gold\x82\xcc\x90\xbf\x8b\x81\x8f\x91"; // goldの請求書
constexpr char kCoinUnitA[] = "\x96\x87\x82\xcc\x8b\xe0\x89\xdd";     // 枚の金貨

} // namespace

const char* MonthAbbreviation(int month)
{
    return month >= 1 && month <= 12 ? kMonths[month - 1] : nullptr;
}

const char* ClampedMonthAbbreviation(int month)
{
    return kMonths[month < 1 ? 0 : month > 12 ? 11 : month - 1];
}

// ---- gold amounts ----

bool MayBeGoldAmount(std::string_view text)
{
    // Four characters is the shortest form, as in "5 gp". The characters between are not checked
    // here: "1x gp" passes and is refused by RewriteGoldAmount.
    return text.size() >= 4 && IsDigit(text[0]) && (EndsWith(text, " gp") || EndsWith(text, " pp"));
}

size_t RewriteGoldAmount(std::string_view text, GoldForm form, char* out, size_t outSize, int& separators)
{
    separators = 0;
    if (!MayBeGoldAmount(text))
        return 0;
    // The whole text is digits, a blank and the unit (a price is in gold only). Matched by hand:
    // the gold line is drawn every frame, and a regular expression allocates on each match.
    const std::string_view digits = text.substr(0, text.size() - 3);
    // The test above ensures at least four characters, so both cuts stay inside the text: "12000
    // gp" gives "12000" and "gp".
    const std::string_view unit = text.substr(text.size() - 2);
    if (form == GoldForm::Price && unit != "gp")
        return 0;
    for (char c : digits)
        if (!IsDigit(c))
            return 0;
    int amount = 0;
    // Only digits are left by now, so a failure here means a number past INT_MAX; the game then
    // draws its own text.
    if (!ReadDigits(digits.data(), digits.data() + digits.size(), amount))
        return 0;
    char number[32];
    separators = FormatThousands(amount, number, sizeof number);
    return FormatInto(out, outSize, "%s %.*s", number, static_cast<int>(unit.size()), unit.data());
}

bool MayBeGoldItemName(std::string_view text)
{
    return text.find(kBillUnitA) != std::string_view::npos || text.find(kCoinUnitA) != std::string_view::npos;
}

size_t RewriteGoldItemName(std::wstring_view text, wchar_t* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return 0;
    out[0] = L'\0';
    std::wcmatch match;
    const wchar_t* begin = text.data();
    const wchar_t* end = text.data() + text.size();
    std::wstring_view before, after;
    int amount = 0;
    // regex_match needs the whole name to fit, so a name with anything before or after the pattern
    // is refused. The groups point into `text`, which must outlive `before` and `after`.
    if (std::regex_match(begin, end, match, BillPattern())) {
        if (!ReadDigits(match[2].first, match[2].second, amount))
            return 0;
        before = std::wstring_view(match[1].first, match[1].length());
        after = std::wstring_view(match[3].first, match[3].length());
    } else if (std::regex_match(begin, end, match, CoinPattern())) {
        if (!ReadDigits(match[1].first, match[1].second, amount))
            return 0;
        after = std::wstring_view(match[2].first, match[2].length());
    } else {
        return 0;
    }
    char number[32];
    FormatThousands(amount, number, sizeof number);
    size_t length = 0;
    auto append = [&](wchar_t c) {
        // One place is kept for the terminator, so a long name is cut and the write at out[length]
        // stays in bounds.
        if (length + 1 < outSize)
            out[length++] = c;
    };
    for (wchar_t c : before)
        append(c);
    for (const char* p = number; *p; ++p)
        append(static_cast<wchar_t>(*p));
    for (wchar_t c : after)
        append(c);
    out[length] = L'\0';
    return length;
}

// ---- the date ----

size_t FormatGameDate(int format, int year, int month, int day, char* out, size_t outSize)
{
    // With 1517, 3 and 9, format 2 gives "Mar/9/1517" and the default "1517/3/9". The clamped
    // lookup is used because %s needs a string even for a month of 0.
    switch (format) {
    case 1:
        return FormatInto(out, outSize, "%d/%d/%d", month, day, year);
    case 2:
        return FormatInto(out, outSize, "%s/%d/%d", ClampedMonthAbbreviation(month), day, year);
    case 3:
        return FormatInto(out, outSize, "%d/%d/%d", day, month, year);
    case 4:
        return FormatInto(out, outSize, "%d/%s/%d", day, ClampedMonthAbbreviation(month), year);
    default:
        return FormatInto(out, outSize, "%d/%d/%d", year, month, day);
    }
}

// ---- the casino ----

namespace {

// Both formats take text length, text and wins in that order, so a row added or changed must keep
// it.
struct CasinoTexts {
    const char* welcome;
    const char* rules;
    const char* chipLine;
    const char* handLine;
    const char* win;
    const char* loss;
    const char* winFormat;
    const char* lossFormat;
};

// Indexed by language, 1 being Japanese. Literals are split after some escapes because \x takes
// every hex digit that follows: "\x83b" would be read as one number.
const CasinoTexts kCasinoTexts[2] = {
    {"Welcome to the casino, Fortune cookie!", "In Blackjack, the hand with the highest total wins as long as it",
     " Casino chip(s). (Total:", "Your hand is ", "Congratulations, you win.", "You lose.", "%.*s(Wins:%d)",
     "%.*s(Wins:%d)"},
    {
        // カジノ《フォーチュンクッキー》へようこそ。
        "\x83J\x83W\x83m\x81s\x83t\x83H\x81[\x83`\x83\x85\x83\x93\x83N\x83" "b\x83L\x81[\x81t\x82\xd6\x82\xe6\x82\xa4"
        "\x82\xb1\x82\xbb\x81" "B",
        // ブラックジャックは、カードの合計を21に近づけるゲームです。
        "\x83u\x83\x89\x83" "b\x83N\x83W\x83\x83\x83" "b\x83N\x82\xcd\x81" "A\x83J\x81[\x83h\x82\xcc\x8d\x87\x8cv"
        "\x82\xf0" "21\x82\xc9\x8b\xdf\x82\xc3\x82\xaf\x82\xe9\x83Q\x81[\x83\x80\x82\xc5\x82\xb7\x81" "B",
        "\x8c\xc2\x8e\xb8\x82\xc1\x82\xbd(\x8e" "c\x82\xe8",                              // 個失った(残り
        "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x8d\x87\x8cv\x82\xcd",                           // あなたの合計は
        "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x8f\x9f\x82\xbf\x82\xc5\x82\xb7\x81" "B",        // あなたの勝ちです。
        "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x95\x89\x82\xaf\x82\xc5\x82\xb7\x81" "B",        // あなたの負けです。
        "%.*s(%d\x98" "A\x8f\x9f)",                                                        // (連勝)
        "%.*s(%d\x98" "A\x8f\x9f\x82\xc5\x83X\x83g\x83" "b\x83v)",                         // (連勝でストップ)
    },
};

bool Contains(std::string_view text, const char* part) { return text.find(part) != std::string_view::npos; }

} // namespace

CasinoStep CasinoCounter::OnText(std::string_view text, bool japaneseGame, int x, int y, char* out, size_t outSize,
                                 size_t& outLength)
{
    outLength = 0;
    const CasinoTexts& t = kCasinoTexts[japaneseGame ? 1 : 0];
    // Welcome, rules and loss must equal the whole text; the chip, hand and win lines are found by
    // a part of it, which leaves room for numbers around that part.
    if (text == t.welcome) {
        wins = 0;
        return CasinoStep::Welcome;
    }
    if (text == t.rules)
        return CasinoStep::Rules;
    if (Contains(text, t.chipLine)) {
        chipX = x;
        chipY = y;
        return CasinoStep::ChipLine;
    }
    // The same words anywhere but at the noted chip line are not blacked out.
    if (x == chipX && y == chipY && Contains(text, t.handLine))
        return CasinoStep::HandLine;
    // `text` need not be terminated, so its length goes to the formats as the precision of %.*s.
    const int length = static_cast<int>(text.size());
    if (Contains(text, t.win)) {
        ++wins;
        outLength = FormatInto(out, outSize, t.winFormat, length, text.data(), wins);
        return CasinoStep::Win;
    }
    if (text == t.loss) {
        outLength = FormatInto(out, outSize, t.lossFormat, length, text.data(), wins);
        // Cleared only after formatting, so a loss after three wins still shows 3.
        wins = 0;
        return CasinoStep::Loss;
    }
    return CasinoStep::None;
}

// ---- character creation ----

namespace {
constexpr const char* kLocksLeft[2] = {"Locks left: ", "\x8e" "c\x82\xe8\x83\x8d\x83" "b\x83N: "}; // 残りロック:
constexpr const char* kLockedItems[2] = {"Locked items will",
                                         "\x83\x8d\x83" "b\x83N\x82\xb3\x82\xea\x82\xbd\x94\\\x97\xcd\x82\xcd"}; // ロックされた能力は
constexpr int kAnchorDx = 30;
constexpr int kAnchorDy = 28;
} // namespace

LockStep AbilityLockTracker::OnText(int x, int y, std::string_view text, bool japaneseGame)
{
    const int language = japaneseGame ? 1 : 0;
    // anchorY 0 stands for not learned. Until the locks line has been seen every other text gives
    // None; once learned, the anchor stays until the tracker is replaced.
    if (anchorY == 0) {
        if (!Contains(text, kLocksLeft[language]))
            return LockStep::None;
        anchorX = x + kAnchorDx;
        anchorY = y + kAnchorDy;
        return LockStep::Anchor;
    }
    if (Contains(text, kLockedItems[language]))
        return LockStep::Ranges;
    const long long dy = static_cast<long long>(y) - anchorY;
    // A value must sit exactly on a row. With anchorY 100, y 146 is 46 below, so row 2; y 150
    // leaves a remainder of 4 and y 284 would be row 8, so both give None.
    if (x != anchorX || dy < 0 || dy % kAbilityRowHeight != 0 || dy / kAbilityRowHeight >= kAbilityRows)
        return LockStep::None;
    const int row = static_cast<int>(dy / kAbilityRowHeight);
    const int value = ReadLeadingInt(text);
    current[row] = value;
    // largest 0 marks a row without a value yet, so its smallest starts at 100; left at its
    // initial 0, no positive value would ever replace it. A first 57 gives 57-57, then 43 gives
    // 43-57.
    if (largest[row] == 0)
        smallest[row] = 100;
    if (value < smallest[row])
        smallest[row] = value;
    if (value > largest[row])
        largest[row] = value;
    return row == kAbilityRows - 1 ? LockStep::Total : LockStep::Value;
}

namespace {
int Sum(const int (&values)[kAbilityRows])
{
    // Summed in long long and then limited to the int range, since eight ints can exceed it.
    long long sum = 0;
    for (int v : values)
        sum += v;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
} // namespace

int AbilityLockTracker::SumOfCurrent() const { return Sum(current); }
int AbilityLockTracker::SumOfSmallest() const { return Sum(smallest); }
int AbilityLockTracker::SumOfLargest() const { return Sum(largest); }

size_t FormatLockRange(int smallest, int largest, char* out, size_t outSize)
{
    // %2d is a minimum width: 5 and 18 give "( 5-18)", as long as a range of two-digit values.
    return FormatInto(out, outSize, "(%2d-%2d)", smallest, largest);
}

size_t FormatLockSums(int smallest, int largest, char* out, size_t outSize)
{
    return FormatInto(out, outSize, "(%3d-%3d)", smallest, largest);
}

size_t FormatLockTotal(int total, bool japanese, char* out, size_t outSize)
{
    return japanese ? FormatInto(out, outSize, "\x8d\x87\x8cv:%3d", total) // 合計:
                    : FormatInto(out, outSize, "%d", total);
}

// The Japanese total carries a label in front, so it starts 52 further left: x 300 becomes 248.
int LockTotalX(int x, bool japanese) { return japanese ? x - 52 : x; }
