#pragma once
// The texts of the column redraws of the character sheet, the spell list and the shop's restock
// line, as functions of values: how the game's column texts are read and what is drawn for them.
#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- spell stock ----

// The stock in the notation `notation` (0 plain, 1 k/m, 2 k/m with decimals, 3 k/m past five
// digits) into `out` (at least 16 bytes); returns its length, 5 for every stock the game has. A
// plain number that would not fit five characters is written as notation 1 writes it.
size_t FormatStock(int notation, int32_t stock, char* out, size_t outSize);

// "<cost> (<stock>)"; false unless both numbers are read.
bool ParseCostStock(std::string_view text, int& cost, int& stock);
// "<level>/<chance>%"; false unless both are read.
bool ParseLevelChance(std::string_view text, int& level, int& chance);
// "<a>.<b>(<c>%)"; false unless all three are read.
bool ParsePowerPotential(std::string_view text, int& a, int& b, int& c);

// ---- skill levels ----

enum class SkillLevelForm { None, Plus, Minus, Plain };
struct SkillLevel {
    SkillLevelForm form = SkillLevelForm::None;
    int level = 0;
    int fraction = 0;
    int bonus = 0; // -9999 .. 9999
    int potential = 0;
};
// "<level>.<fraction>+<bonus>(<potential>%)", the same with "-", or without a bonus.
SkillLevel ParseSkillLevel(std::string_view text);
// The level part drawn in the column: "%4d.%03d (" with the wider spacing, "%4d.%03d(" without;
// boosted (the player's own skills under the skill boost): the fraction less 900, "%4d. %02d".
size_t FormatSkillLevel(const SkillLevel& level, bool boosted, bool addSpace, char* out, size_t outSize);
// "%3d%" of a potential or a chance.
size_t FormatPercent(int value, char* out, size_t outSize);
// "+   3": the bonus's sign and its magnitude in four places.
size_t FormatSkillBonus(int bonus, char* out, size_t outSize);

// ---- the character sheet ----

// The luck word of a luck value: "Superb", "Great", "Good", "Bad" or "Hopeless".
const char* LuckText(int32_t luckWord);

// The party slot (0-15) whose eight attribute words (each / 1000000) equal the first eight sheet
// values; 0 when none does. attributeWords[c][k] is sdata word 610 + k of slot c.
int MatchSheetCharacter(const int values[8], const int32_t attributeWords[16][8]);

// ---- the shop's restock ----

struct RestockTime {
    int month;
    int day;
    int hour;
    int32_t left; // game hours until then
};
// From the shopkeeper's restock hour and the game clock.
RestockTime ComputeRestock(int32_t restockHour, int32_t year, int32_t month, int32_t day, int32_t hour);
// The date line in the player's order (English, dateFormat 1-4 as the date option gives, 0 when
// it is off) or in Japanese.
size_t FormatRestockDate(const RestockTime& time, int dateFormat, bool japanese, char* out, size_t outSize);
// "(in 1D  6Hr)" and its Japanese form.
size_t FormatRestockLeft(int32_t left, bool japanese, char* out, size_t outSize);
