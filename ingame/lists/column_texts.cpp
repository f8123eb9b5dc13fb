/*
 * Reads numbers out of column texts and writes numbers back as fixed-width column texts. The
 * parsers scan a terminated copy made by ScanText and judge success by how many numbers sscanf
 * stored; the formatters write through FormatInto into the caller's buffer and pass its result on.
 * A skill text goes through ParseSkillLevel into a SkillLevel, whose parts are then formatted one
 * by one. ComputeRestock likewise fills a RestockTime for the two restock formatters. Nothing is
 * kept between calls.
 */
#include "ingame/lists/column_texts.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "ingame/redraws/bounded_format.h"
#include "ingame/redraws/text_redraws.h"

namespace {

// Four digits at most, so that the magnitude fills no more than the "%4d" in FormatSkillBonus.
constexpr int kMaxBonus = 9999;
constexpr size_t kColumnTextBytes = 64;

// The text as a terminated copy for sscanf: a game text carries no terminator of its own.
struct ScanText {
    explicit ScanText(std::string_view text)
    {
        // Longer texts are cut at 64 bytes; the array has one byte more, so the terminator fits
        // even then.
        size_t length = text.size() < kColumnTextBytes ? text.size() : kColumnTextBytes;
        std::memcpy(bytes, text.data(), length);
        bytes[length] = '\0';
    }
    char bytes[kColumnTextBytes + 1];
};

} // namespace

// ---- spell stock ----

size_t FormatStock(int notation, int32_t stock, char* out, size_t outSize)
{
    // Both divisions drop the remainder, so shortened stocks are rounded down: 1999 in notation 1
    // gives "   1k".
    const int32_t k = stock / 1000;
    const int32_t m = stock / 1000000;
    switch (notation) {
    case 1:
        if (stock < 1000)
            return FormatInto(out, outSize, "%5d", stock);
        if (stock < 1000000)
            return FormatInto(out, outSize, "%4dk", k);
        return FormatInto(out, outSize, "%4dm", m);
    // Decimals shrink as the whole part grows, which keeps the width at five: 1234 gives "1.23k",
    // 45678 gives "45.6k", 123456 gives " 123k" and 1234567 gives "1.23m".
    case 2:
        if (stock < 1000)
            return FormatInto(out, outSize, "%5d", stock);
        if (stock < 10000)
            return FormatInto(out, outSize, "%1d.%02dk", k, (stock % 1000) / 10);
        if (stock < 100000)
            return FormatInto(out, outSize, "%2d.%1dk", k, (stock % 1000) / 100);
        if (stock < 1000000)
            return FormatInto(out, outSize, "%4dk", k);
        if (stock < 10000000)
            return FormatInto(out, outSize, "%1d.%02dm", m, (stock % 1000000) / 10000);
        if (stock < 100000000)
            return FormatInto(out, outSize, "%2d.%1dm", m, (stock % 1000000) / 100000);
        return FormatInto(out, outSize, "%4dm", m);
    // Thousands run up to four digits here before millions take over: 9999999 gives "9999k",
    // 10000000 gives "  10m".
    case 3:
        if (stock <= 99999)
            return FormatInto(out, outSize, "%5d", stock);
        if (stock < 10000000)
            return FormatInto(out, outSize, "%4dk", k);
        return FormatInto(out, outSize, "%4dm", m);
    default:
        // Five places cut a sixth digit off and would show a wrong number.
        if (stock > 99999)
            return FormatStock(1, stock, out, outSize);
        return FormatInto(out, outSize, "%5d", stock);
    }
}

bool ParseCostStock(std::string_view text, int& cost, int& stock)
{
    ScanText scan(text);
    // On false, cost may already have been overwritten, so callers must not use either output
    // then. The blank in the format also matches no blank or several.
    return std::sscanf(scan.bytes, "%d (%d)", &cost, &stock) == 2;
}

bool ParseLevelChance(std::string_view text, int& level, int& chance)
{
    ScanText scan(text);
    return std::sscanf(scan.bytes, "%d/%d%%", &level, &chance) == 2;
}

bool ParsePowerPotential(std::string_view text, int& a, int& b, int& c)
{
    ScanText scan(text);
    return std::sscanf(scan.bytes, "%d.%d(%d%%)", &a, &b, &c) == 3;
}

// ---- skill levels ----

SkillLevel ParseSkillLevel(std::string_view text)
{
    ScanText scan(text);
    SkillLevel read;
    // The three forms are told apart by the character after the fraction: a scan that meets
    // another one stops at two numbers and the next form is tried. The count is complete once the
    // potential is read, so the closing "%)" is not checked.
    if (std::sscanf(scan.bytes, "%d.%d+%d(%d%%)", &read.level, &read.fraction, &read.bonus, &read.potential) == 4) {
        read.form = SkillLevelForm::Plus;
        if (read.bonus > kMaxBonus)
            read.bonus = kMaxBonus;
        return read;
    }
    if (std::sscanf(scan.bytes, "%d.%d-%d(%d%%)", &read.level, &read.fraction, &read.bonus, &read.potential) == 4) {
        read.form = SkillLevelForm::Minus;
        // The minus sign is consumed by the format, so the scanned number is negated here: "-3" is
        // stored as -3, and 12000 is capped to -9999.
        read.bonus = read.bonus > kMaxBonus ? -kMaxBonus : -read.bonus;
        if (read.bonus < -kMaxBonus)
            read.bonus = -kMaxBonus;
        return read;
    }
    if (std::sscanf(scan.bytes, "%d.%d(%d%%)", &read.level, &read.fraction, &read.potential) == 3) {
        read.form = SkillLevelForm::Plain;
        read.bonus = 0;
        return read;
    }
    // A fresh value, because the failed scans may have left a level and a fraction in read.
    return SkillLevel{};
}

size_t FormatSkillLevel(const SkillLevel& level, bool boosted, bool addSpace, char* out, size_t outSize)
{
    // Both variants have the same width, since a blank and two digits replace three digits: level
    // 12 with fraction 934 gives "  12.934(" or, boosted, "  12. 34(".
    if (boosted)
        return FormatInto(out, outSize, addSpace ? "%4d. %02d (" : "%4d. %02d(", level.level, level.fraction - 900);
    return FormatInto(out, outSize, addSpace ? "%4d.%03d (" : "%4d.%03d(", level.level, level.fraction);
}

size_t FormatPercent(int value, char* out, size_t outSize) { return FormatInto(out, outSize, "%3d%%", value); }

size_t FormatSkillBonus(int bonus, char* out, size_t outSize)
{
    // The lower limit is tested before negating, so even INT_MIN is never negated. Positive values
    // are not capped here; ParseSkillLevel has already done that.
    const int magnitude = bonus < 0 ? (bonus < -kMaxBonus ? kMaxBonus : -bonus) : bonus;
    return FormatInto(out, outSize, "%c%4d", bonus > 0 ? '+' : '-', magnitude);
}

// ---- the character sheet ----

const char* LuckText(int32_t luckWord)
{
    static const char* const kLuck[5] = {"Superb", "Great", "Good", "Bad", "Hopeless"};
    // Only the last three digits count, in steps of 50: 1230 leaves 230, 230 / 50 is 4 and the
    // index is 0, "Superb"; 70 gives index 3, "Bad". The limits below catch remainders of 250 and
    // more as well as negative ones.
    int r = 4 - (luckWord % 1000) / 50;
    if (r < 0)
        r = 0;
    if (r > 4)
        r = 4;
    return kLuck[r];
}

int MatchSheetCharacter(const int values[8], const int32_t attributeWords[16][8])
{
    for (int c = 0; c < 16; ++c) {
        bool all = true;
        // The division drops the fraction, so a word of 17500000 equals a sheet value of 17. The
        // inner loop ends at the first difference, and of several equal slots the lowest is
        // returned.
        for (int k = 0; k < 8 && all; ++k)
            all = values[k] == attributeWords[c][k] / 1000000;
        if (all)
            return c;
    }
    // Callers cannot tell this from a real match in slot 0.
    return 0;
}

// ---- the shop's restock ----

namespace {
// 31 days of 24 hours: the hour count that the clock formula in ComputeRestock gives for year 0,
// month 1, day 1, hour 0.
constexpr int32_t kHoursBeforeFirstMonth = 744;
int32_t ClampToInt32(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int32_t>(v); }
} // namespace

RestockTime ComputeRestock(int32_t restockHour, int32_t year, int32_t month, int32_t day, int32_t hour)
{
    // Taking the offset off makes month and day count from zero, with 30-day months of 720 hours.
    // A restockHour of 1500 leaves 756: month 756 / 720 + 1 = 2, day 31 % 30 + 1 = 2, hour 12.
    const long long h = static_cast<long long>(restockHour) - kHoursBeforeFirstMonth;
    RestockTime time;
    time.month = static_cast<int>((h / 720) % 12 + 1);
    time.day = static_cast<int>((h / 24) % 30 + 1);
    time.hour = static_cast<int>(h % 24);
    // Must use the same calendar as the split above, offset included, or left would disagree with
    // the date shown. It is computed in long long because a large year would overflow 32 bits.
    const long long now = ((static_cast<long long>(year) * 12 + month) * 30 + day) * 24 + hour;
    time.left = ClampToInt32(restockHour - now);
    return time;
}

size_t FormatRestockDate(const RestockTime& time, int dateFormat, bool japanese, char* out, size_t outSize)
{
    // Japanese has a single order, so dateFormat is ignored. The escapes are Shift-JIS bytes; a
    // hex digit placed right after one would be read as part of it.
    if (japanese)
        return FormatInto(out, outSize, "%2d\x8c\x8e%2d\x93\xfa %2d\x8e\x9e", time.month, time.day, time.hour); // 月 日 時
    const char* abbreviation = MonthAbbreviation(time.month);
    // A null pointer must not reach "%s".
    if (abbreviation == nullptr)
        abbreviation = "---";
    switch (dateFormat) {
    case 2:
        return FormatInto(out, outSize, "%s/%2d %2d:00", abbreviation, time.day, time.hour);
    case 3:
        return FormatInto(out, outSize, "%2d/%2d %2d:00", time.day, time.month, time.hour);
    case 4:
        return FormatInto(out, outSize, "%2d/%s %2d:00", time.day, abbreviation, time.hour);
    // Formats 0 and 1 both end here, month before day.
    default:
        return FormatInto(out, outSize, "%2d/%2d %2d:00", time.month, time.day, time.hour);
    }
}

size_t FormatRestockLeft(int32_t left, bool japanese, char* out, size_t outSize)
{
    if (left < 24)
        return japanese ? FormatInto(out, outSize, "(%2d\x8e\x9e\x8a\xd4\x8c\xe3)", left % 24) // 時間後
                        : FormatInto(out, outSize, "(in %2dHr)", left % 24);
    // 30 hours are split into 30 / 24 = 1 day and 30 % 24 = 6 hours, giving "(in 1D  6Hr)".
    return japanese ? FormatInto(out, outSize, "(%d\x93\xfa%2d\x8e\x9e\x8a\xd4\x8c\xe3)", left / 24, left % 24) // 日 時間後
                    : FormatInto(out, outSize, "(in %dD %2dHr)", left / 24, left % 24);
}
