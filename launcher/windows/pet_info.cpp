/*
 * Turns the "PetInfo.zcsv" options and blocks of pet records into plain values that a window can
 * apply; nothing here touches a window. Settings are read with a fallback for missing options and
 * written back under the same option names. For each block, FilterPetRecords picks the records to
 * show, and PetCellUpdates compares the resulting rows with the former ones and returns the texts
 * to rewrite. AutoAdjustWidths and PetBarGeometry supply the pixel sizes. The functions remember
 * nothing between calls: the caller holds the previous rows, the kept indexes and the texts, and
 * passes them in.
 */
#include "launcher/windows/pet_info.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/color_text.h"
#include "common/format.h"
#include "common/text_convert.h"
#include "common/texts.h"

namespace {

// Indexed by PetColumn, so the names must follow that enum's order; a moved entry would load and
// save one column's width under another's option.
const wchar_t* const kWidthOptions[kPetColumnCount] = {
    L"iChipColumnWidth", L"iNameColumnWidth", L"iStatColumnWidth", L"iLvColumnWidth",
    L"iToLvXpColumnWidth", L"iHpColumnWidth", L"iMpColumnWidth", L"iStColumnWidth",
};
const wchar_t* const kBarEnabledOptions[kPetBarCount] = {L"bXpBarEnabled", L"bHpBarEnabled", L"bMpBarEnabled",
                                                         L"bStBarEnabled"};
const wchar_t* const kRatioOptions[kPetBarCount] = {L"iXpColumnWidthRatio", L"iHpColumnWidthRatio",
                                                    L"iMpColumnWidthRatio", L"iStColumnWidthRatio"};
// Indexed like PetBarSettings::colors, bar × 3 + PetBarColor: colMpBarBk stands at 2 × 3 + 1 = 7.
const wchar_t* const kBarColorOptions[kPetBarColorTotal] = {
    L"colXpBar", L"colXpBarBk", L"colXpBarFrame", L"colHpBar", L"colHpBarBk", L"colHpBarFrame",
    L"colMpBar", L"colMpBarBk", L"colMpBarFrame", L"colStBar", L"colStBarBk", L"colStBarFrame",
};
constexpr int kNameMaxChars = 127;

// Indexed by the record's state. States 2, 4 and 6 share one text, as do 7 and 8; state 9 has no
// entry because its text depends on the area.
const TextPair kStateNames[9] = {
    {L"Empty", L"空き"},   {L"Live", L"生存"},    {L"Dead", L"死亡"},    {L"Outside", L"マップ外"}, {L"Dead", L"死亡"},
    {L"----", L"----"},   {L"Dead", L"死亡"},    {L"Standby", L"待機"}, {L"Standby", L"待機"},
};
const std::pair<int32_t, TextPair> kPlaceNames[] = {
    {31, {L"Ranch", L"牧場"}},   {101, {L"Museum", L"博物館"}}, {102, {L"Shop", L"店"}},
    {103, {L"Crop", L"畑"}},     {104, {L"Storage", L"倉庫"}},
};
const TextPair kStandbyElsewhere{L"Standby", L"待機X"};
constexpr int32_t kStateInPlace = 9;

// The option's value as an integer, or the default when the option is missing.
int IntOption(const CZcsvTable& table, const wchar_t* key, int defaultValue)
{
    // A negative index means that the option is missing, and only then is the default returned
    // here.
    int index = table.OptionIndex(key);
    return index < 0 ? defaultValue : ParseZcsvInt(table.GetOptionValue(index));
}

COLORREF ColorOption(const CZcsvTable& table, const wchar_t* key, COLORREF defaultColor)
{
    return ParseColorText(table.GetOptionValue(table.OptionIndex(key)), defaultColor);
}

// The longest int, -2147483648, takes 11 characters, so a pair needs at most 23 with its slash.
std::wstring Number(int value) { return FormatW(16, L"%d", value); }
std::wstring Pair(int value, int maximum) { return FormatW(32, L"%d/%d", value, maximum); }

} // namespace

// Applied on reading and on writing: a stored 12 acts as 9, and -3 as 0.
int LimitPetRatio(int ratio) { return std::clamp(ratio, 0, 9); }

PetWindowSettings ReadPetWindowSettings(const CZcsvTable& table)
{
    // The members' initial values serve as the fallbacks, except for the switch, whose fallback of
    // 1 is written out.
    PetWindowSettings settings;
    settings.filterIndex = IntOption(table, L"iFilterIndex", settings.filterIndex);
    settings.autoAdjust = IntOption(table, L"bAutoAdjustColumn", 1) != 0;
    for (int column = 0; column < kPetColumnCount; ++column)
        settings.widths[column] = IntOption(table, kWidthOptions[column], settings.widths[column]);
    return settings;
}

PetBarSettings ReadPetBarSettings(const CZcsvTable& table)
{
    PetBarSettings settings;
    settings.text = ColorOption(table, L"colText", settings.text);
    settings.background = ColorOption(table, L"colBk", settings.background);
    for (int bar = 0; bar < kPetBarCount; ++bar) {
        settings.enabled[bar] = IntOption(table, kBarEnabledOptions[bar], 1) != 0;
        settings.ratios[bar] = LimitPetRatio(IntOption(table, kRatioOptions[bar], settings.ratios[bar]));
    }
    for (int i = 0; i < kPetBarColorTotal; ++i)
        settings.colors[i] = ColorOption(table, kBarColorOptions[i], settings.colors[i]);
    return settings;
}

void WritePetWindowSettings(CZcsvTable& table, const PetWindowSettings& settings)
{
    table.SetOption(L"bAutoAdjustColumn", Number(settings.autoAdjust ? 1 : 0));
    table.SetOption(L"iFilterIndex", Number(settings.filterIndex));
    for (int column = 0; column < kPetColumnCount; ++column)
        table.SetOption(kWidthOptions[column], Number(settings.widths[column]));
}

void WritePetBarSettings(CZcsvTable& table, const PetBarSettings& settings)
{
    table.SetOption(L"colText", FormatColorText(settings.text));
    table.SetOption(L"colBk", FormatColorText(settings.background));
    for (int bar = 0; bar < kPetBarCount; ++bar) {
        // Stored as 1 or 0; ReadPetBarSettings takes any nonzero number as on.
        table.SetOption(kBarEnabledOptions[bar], Number(settings.enabled[bar] ? 1 : 0));
        table.SetOption(kRatioOptions[bar], Number(LimitPetRatio(settings.ratios[bar])));
        for (int color = 0; color < kBarColorCount; ++color) {
            int index = bar * kBarColorCount + color;
            table.SetOption(kBarColorOptions[index], FormatColorText(settings.colors[index]));
        }
    }
}

int FilterPetRecords(const PetRecordSet& records, int filterIndex, std::array<int, kPetRecordCount>& kept)
{
    int count = 0;
    for (int i = 0; i < kPetRecordCount; ++i) {
        int32_t state = records[i].state;
        // With filter 0, the states 1, 0, 6 in the first three records put 0 and 2 into the kept
        // indexes. Entries past the returned count keep what they held before, so a caller must go
        // by the count.
        bool keep = (filterIndex == 0 && (state == 1 || state == 6)) || (filterIndex == 1 && state != 0);
        if (keep)
            kept[count++] = i;
    }
    return count;
}

PetStateTexts MakePetStateTexts()
{
    // The texts are copied as strings in the language of this moment; a set already made does not
    // follow a later change.
    PetStateTexts texts;
    for (size_t i = 0; i < texts.states.size(); ++i)
        texts.states[i] = kStateNames[i].Current();
    for (const auto& [area, name] : kPlaceNames)
        texts.places.emplace_back(area, name.Current());
    texts.standby = kStandbyElsewhere.Current();
    return texts;
}

std::wstring PetStateText(const PetRecord& record, const PetStateTexts& texts)
{
    // Tested before the table lookup, since state 9 lies past the table's end and would otherwise
    // show as a number. Area 102 gives the shop; an area not in the list, such as 50, gives the
    // standby text.
    if (record.state == kStateInPlace) {
        for (const auto& [area, name] : texts.places) {
            if (area == record.areaWord16)
                return name;
        }
        return texts.standby;
    }
    // The lower bound matters as much as the upper one: -1 would become a huge index in the cast
    // below. It shows as "-1" instead.
    if (record.state >= 0 && record.state < static_cast<int32_t>(texts.states.size()))
        return texts.states[static_cast<size_t>(record.state)];
    return Number(record.state);
}

std::wstring PetNameText(const PetRecord& record)
{
    // The length is bounded by the field, so a name that fills all its bytes without a terminator
    // is not read past its end.
    std::wstring name = AnsiToWide(std::string_view(record.name, strnlen(record.name, kPetNameBytes)));
    if (name.size() > kNameMaxChars)
        name.resize(kNameMaxChars);
    return name;
}

std::vector<PetCellUpdate> PetCellUpdates(const PetRecord* current, const PetRecord* previous, int count,
                                          bool countChanged, const PetStateTexts& texts)
{
    std::vector<PetCellUpdate> updates;
    for (int row = 0; row < count && row < kPetRecordCount; ++row) {
        const PetRecord& now = current[row];
        const PetRecord& before = previous[row];
        // After a change of count every text cell is rewritten, even one equal to the former
        // value. A row that has just come into use was blank on screen, while its former record is
        // all zeros, so a level of 0 would otherwise look unchanged and stay blank.
        bool all = countChanged;
        // The comparison stops at the terminator, so differing bytes behind it cause no rewrite.
        if (all || strncmp(now.name, before.name, kPetNameBytes) != 0)
            updates.push_back({row, kPetNameColumn, PetNameText(now)});
        if (all || now.state != before.state)
            updates.push_back({row, kPetStatColumn, PetStateText(now, texts)});
        if (all || now.level != before.level)
            updates.push_back({row, kPetLevelColumn, Number(now.level)});
        if (all || now.exp != before.exp || now.expNext != before.expNext) {
            // The difference of two game values may leave the 32-bit range; it is shown as the game would wrap it.
            int32_t toNext = static_cast<int32_t>(static_cast<uint32_t>(now.expNext) - static_cast<uint32_t>(now.exp));
            updates.push_back({row, kPetNextExpColumn, Number(toNext)});
        }
        if (all || now.hp != before.hp || now.hpMax != before.hpMax)
            updates.push_back({row, kPetHpColumn, Pair(now.hp, now.hpMax)});
        if (all || now.mp != before.mp || now.mpMax != before.mpMax)
            updates.push_back({row, kPetMpColumn, Pair(now.mp, now.mpMax)});
        if (all || now.st != before.st || now.stMax != before.stMax)
            updates.push_back({row, kPetStColumn, Pair(now.st, now.stMax)});
    }
    return updates;
}

std::array<int, kPetBarCount> AutoAdjustWidths(int listWidth, int scrollBarWidth,
                                               const std::array<int, kPetColumnCount>& widths,
                                               const std::array<int, kPetBarCount>& ratios)
{
    // Kept in 64 bits so that the subtraction and the later product with a ratio cannot overflow.
    // A list 800 wide with a scroll bar of 17 and fixed columns of 50, 160, 80 and 80 leaves 800 -
    // 17 - 4 - 370 = 409.
    int64_t free = static_cast<int64_t>(listWidth) - scrollBarWidth - 4;
    for (int column = 0; column < kPetFixedColumns; ++column)
        free -= widths[column];
    int sum = 0;
    for (int ratio : ratios)
        sum += ratio;
    // When all ratios are 0, this avoids a division by zero and each bar column still gets 0.
    if (sum <= 0)
        sum = 1;
    std::array<int, kPetBarCount> result{};
    if (free <= 0)
        return result; // narrower than the fixed columns: the bars get no room
    // With 409 free, ratios 2, 1, 1, 0 give 204, 102, 102 and 0. Division rounds down, so the sum
    // never exceeds the free width.
    for (int bar = 0; bar < kPetBarCount; ++bar)
        result[bar] = static_cast<int>(ratios[bar] * free / sum);
    return result;
}

PetBarRects PetBarGeometry(const RECT& cell, int32_t value, int32_t maximum)
{
    PetBarRects bar{};
    // A cell from 100 to 220 with its bottom at 40 gets a frame of 102 to 218 by 32 to 38, and a
    // background of 103 to 217, 114 wide. A value of 50 out of 200 then fills 114 × 50 / 200 = 28
    // pixels, from 103 to 131.
    bar.frame = {cell.left + 2, cell.bottom - 2 - 6, cell.right - 2, cell.bottom - 2};
    bar.background = {bar.frame.left + 1, bar.frame.top + 1, bar.frame.right - 1, bar.frame.bottom - 1};
    int64_t width = bar.background.right - bar.background.left;
    // A maximum of 0 counts as 1: 0 of 0 stays empty, and 5 of 0 is cut to a full bar.
    int64_t divisor = maximum == 0 ? 1 : maximum;
    int64_t fill = width * value / divisor;
    // A cell narrower than 6 pixels makes the width negative; the inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires. Negative results become an
    // empty fill.
    fill = std::clamp<int64_t>(fill, 0, std::max<int64_t>(width, 0));
    bar.fill = bar.background;
    bar.fill.right = bar.fill.left + static_cast<LONG>(fill);
    return bar;
}

int ColorIndexFromId(int id)
{
    // The literals 1006, 43 and 11 match kPetBarRowFirstId and kPetBarRowIds in pet_color_dlg.h
    // and must change with them. Id 1025 has offset 19: row 1, position 8, so index 1 × 3 + (8 -
    // 2) / 3 = 5, the HP bar's frame.
    int offset = id - 1006;
    if (offset < 0 || offset > 43)
        return -1;
    int row = offset / 11;
    int position = offset % 11;
    // The check box and the ratio field have no colour of their own and give the index of their
    // row's fill colour.
    if (position < 2)
        return row * kBarColorCount;
    return row * kBarColorCount + (position - 2) / 3;
}
