// The Pet Information window's logic without windows: settings and their defaults, filters, which
// cells change, state texts, automatic widths, bar rectangles and the colour dialog's ids.
#include <gtest/gtest.h>

#include <cstring>

#include "common/color_text.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "launcher/windows/pet_info.h"

namespace {

CZcsvTable Table(const wchar_t* text)
{
    CZcsvTable table;
    table.Parse(text);
    return table;
}

// The record starts all zero, so a test sets only the fields it cares about and hit points,
// experience and area stay 0.
PetRecord Record(int32_t state, const char* name = "", int32_t level = 1)
{
    PetRecord record{};
    record.state = state;
    // Copies at most kPetNameBytes - 1 characters. strncpy adds no terminator to a name that long,
    // so the zero already in the last byte is what ends it.
    std::strncpy(record.name, name, kPetNameBytes - 1);
    record.level = level;
    return record;
}

TEST(PetSettings, MissingOptionsGiveTheDefaults)
{
    CZcsvTable empty;
    PetWindowSettings window = ReadPetWindowSettings(empty);
    EXPECT_EQ(window.filterIndex, 0);
    EXPECT_TRUE(window.autoAdjust);
    // The first four widths are the fixed columns and the last four the bar columns, which is the
    // split the width test below relies on: 50 + 160 + 80 + 80 = 370.
    EXPECT_EQ(window.widths, (std::array<int, 8>{50, 160, 80, 80, 120, 120, 120, 120}));
    PetBarSettings bars = ReadPetBarSettings(empty);
    EXPECT_EQ(bars.text, RGB(0, 0, 0));
    EXPECT_EQ(bars.background, RGB(255, 255, 255));
    EXPECT_EQ(bars.enabled, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(bars.ratios, (std::array<int, 4>{1, 1, 1, 1}));
    // The bar colours lie in one flat array, three to a bar, so a colour's index is bar * 3 +
    // part. Reordering either set of constants moves every colour.
    EXPECT_EQ(bars.colors[kXpBar * 3 + kBarFill], RGB(255, 255, 255));
    EXPECT_EQ(bars.colors[kHpBar * 3 + kBarFill], RGB(0xff, 0x9b, 0x9b));
    EXPECT_EQ(bars.colors[kMpBar * 3 + kBarFill], RGB(0, 0, 255));
    EXPECT_EQ(bars.colors[kStBar * 3 + kBarFill], RGB(0xaf, 0xff, 0xaf));
    EXPECT_EQ(bars.colors[kStBar * 3 + kBarFrame], RGB(0, 0, 0));
}

TEST(PetSettings, ValuesAreReadRatiosLimitedAndBadColoursDefault)
{
    // Options are spread over several #option lines and one name is in capitals. Automatic
    // adjustment defaults to on, so reading it as off shows that names match whatever their case.
    CZcsvTable table = Table(L"#format,zcsv\r\n"
                             L"#option,iFilterIndex:1,BAUTOADJUSTCOLUMN:0,iNameColumnWidth:222,iStColumnWidth:-5\r\n"
                             L"#option,iXpColumnWidthRatio:12,iHpColumnWidthRatio:-3,iMpColumnWidthRatio:7\r\n"
                             L"#option,colText:#102030,colBk:Nothing,colHpBar:zzz,colMpBarFrame:#0a0b0c,bStBarEnabled:0\r\n");
    PetWindowSettings window = ReadPetWindowSettings(table);
    EXPECT_EQ(window.filterIndex, 1);
    EXPECT_FALSE(window.autoAdjust);
    EXPECT_EQ(window.widths[kPetNameColumn], 222);
    // Widths are taken as they stand, even a negative one; only the ratios are limited.
    EXPECT_EQ(window.widths[kPetStColumn], -5);
    PetBarSettings bars = ReadPetBarSettings(table);
    // Ratios are held to 0 to 9: 12 becomes 9, -3 becomes 0 and 7 stays. The ST ratio is not in
    // the table, so it keeps its default of 1.
    EXPECT_EQ(bars.ratios, (std::array<int, 4>{9, 0, 7, 1}));
    EXPECT_EQ(bars.text, RGB(0x10, 0x20, 0x30));
    // Neither "Nothing" nor "zzz" is a colour, so each option falls back to its own default: white
    // here, the light red fill for the HP bar below.
    EXPECT_EQ(bars.background, RGB(255, 255, 255));
    EXPECT_EQ(bars.colors[kHpBar * 3 + kBarFill], RGB(0xff, 0x9b, 0x9b));
    EXPECT_EQ(bars.colors[kMpBar * 3 + kBarFrame], RGB(0x0a, 0x0b, 0x0c));
    EXPECT_EQ(bars.enabled, (std::array<bool, 4>{true, true, true, false}));
}

TEST(PetSettings, WrittenOptionsReadBackAndOthersStay)
{
    CZcsvTable table = Table(L"#format,zcsv\r\n#option,colText:#112233,Other:keep\r\n");
    PetWindowSettings window;
    window.filterIndex = 1;
    window.autoAdjust = false;
    window.widths = {1, 2, 3, 4, 5, 6, 7, 8};
    WritePetWindowSettings(table, window);
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"iToLvXpColumnWidth")), L"5");
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"bAutoAdjustColumn")), L"0");
    // Writing the window's settings must leave the bars' options in the same table alone, since
    // the two groups are saved by separate calls.
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"colText")), L"#112233");
    PetBarSettings bars;
    bars.enabled[kMpBar] = false;
    bars.ratios = {0, 3, 9, 2};
    bars.colors[kStBar * 3 + kBarBackground] = RGB(1, 2, 3);
    bars.text = kNoColor;
    WritePetBarSettings(table, bars);
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"colText")), L"#ffffff"); // "no colour" is saved white
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"colStBarBk")), L"#010203");
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"bMpBarEnabled")), L"0");
    EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"Other")), L"keep");
    // The table goes out as UTF-8 text and is parsed again, so this covers the saved form and not
    // just the table in memory. The text colour is not compared afterwards: kNoColor was saved as
    // white and cannot come back.
    CZcsvTable reread = Table(Utf8ToWide(table.ToText()).c_str());
    EXPECT_EQ(ReadPetWindowSettings(reread).widths, window.widths);
    PetBarSettings back = ReadPetBarSettings(reread);
    EXPECT_EQ(back.ratios, bars.ratios);
    EXPECT_EQ(back.colors, bars.colors);
    EXPECT_EQ(back.enabled, bars.enabled);
}

TEST(PetRecords, FiltersKeepTheirStatesInTheOrderReceived)
{
    PetRecordSet records{};
    // Filter 0 keeps states 1 and 6, here at indices 0, 2, 6 and 15. Filter 1 keeps every state
    // but 0. What is stored are indices into the received records, so a list row can be traced
    // back to its record.
    const int32_t states[] = {1, 0, 6, 7, 2, 9, 1, 0, 3, 0, 0, 0, 0, 0, 0, 6};
    for (int i = 0; i < 16; ++i)
        records[i].state = states[i];
    std::array<int, kPetRecordCount> kept{};
    ASSERT_EQ(FilterPetRecords(records, 0, kept), 4);
    EXPECT_EQ((std::vector<int>(kept.begin(), kept.begin() + 4)), (std::vector<int>{0, 2, 6, 15}));
    ASSERT_EQ(FilterPetRecords(records, 1, kept), 8);
    EXPECT_EQ((std::vector<int>(kept.begin(), kept.begin() + 8)), (std::vector<int>{0, 2, 3, 4, 5, 6, 8, 15}));
    // A filter number outside the two known ones keeps nothing.
    EXPECT_EQ(FilterPetRecords(records, 2, kept), 0);
    EXPECT_EQ(FilterPetRecords(records, -1, kept), 0);
    for (PetRecord& record : records)
        record.state = 1;
    // With all sixteen records kept, the result fills the index array to its last slot.
    EXPECT_EQ(FilterPetRecords(records, 0, kept), 16);
}

TEST(PetRecords, StateTextsInBothLanguages)
{
    struct Case {
        int32_t state;
        int32_t area;
        const wchar_t* english;
        const wchar_t* japanese;
    };
    // The area number matters for state 9: 31, 101, 102, 103 and 104 give their own texts, and
    // area 5 falls back to standby. State 7 stays standby even with area 31. States 10 and -1 have
    // no text and show as their number.
    const Case cases[] = {
        {0, 0, L"Empty", L"空き"},      {1, 0, L"Live", L"生存"},       {2, 0, L"Dead", L"死亡"},
        {3, 0, L"Outside", L"マップ外"}, {5, 0, L"----", L"----"},       {7, 31, L"Standby", L"待機"},
        {9, 31, L"Ranch", L"牧場"},     {9, 101, L"Museum", L"博物館"}, {9, 102, L"Shop", L"店"},
        {9, 103, L"Crop", L"畑"},       {9, 104, L"Storage", L"倉庫"},  {9, 5, L"Standby", L"待機X"},
        {10, 0, L"10", L"10"},          {-1, 0, L"-1", L"-1"},
    };
    const int saved = LanguageIndex;
    for (int language = 0; language < 2; ++language) {
        LanguageIndex = language;
        // Made inside the loop, after the language is set, so the texts are those of the language
        // being checked.
        PetStateTexts texts = MakePetStateTexts();
        for (const Case& c : cases) {
            PetRecord record = Record(c.state);
            record.areaWord16 = c.area;
            EXPECT_EQ(PetStateText(record, texts), language ? c.japanese : c.english) << c.state << " " << c.area;
        }
    }
    // The language is a global shared with other tests. The loop uses EXPECT, not ASSERT, so a
    // failed case still reaches this line.
    LanguageIndex = saved;
}

TEST(PetRecords, CellsChangeOnlyWhereValuesDoUnlessTheCountChanged)
{
    PetStateTexts texts = MakePetStateTexts();
    PetRecord before[2] = {Record(1, "Pochi", 3), Record(1, "Tama", 5)};
    before[0].exp = 10;
    before[0].expNext = 25;
    before[0].hp = 7;
    before[0].hpMax = 9;
    PetRecord now[2] = {before[0], before[1]};

    // With the count-changed flag set, every cell is returned although both sets are equal: 2 rows
    // of 7 columns. The eighth column, the first in the list, gets no text update.
    std::vector<PetCellUpdate> all = PetCellUpdates(now, before, 2, true, texts);
    ASSERT_EQ(all.size(), 14u);
    EXPECT_EQ(all[0].column, kPetNameColumn);
    EXPECT_EQ(all[0].text, L"Pochi");
    EXPECT_EQ(all[3].column, kPetNextExpColumn);
    // The column shows what is still to earn: expNext - exp = 25 - 10 = 15.
    EXPECT_EQ(all[3].text, L"15");
    EXPECT_EQ(all[4].text, L"7/9");

    EXPECT_TRUE(PetCellUpdates(now, before, 2, false, texts).empty());

    now[1].hpMax = 99;
    now[0].expNext = 30;
    now[1].state = 6;
    // Updates come row by row and by column within a row, not in the order the fields were changed
    // above. A new hpMax alone redraws the whole "hp/hpMax" cell.
    std::vector<PetCellUpdate> some = PetCellUpdates(now, before, 2, false, texts);
    ASSERT_EQ(some.size(), 3u);
    EXPECT_EQ(some[0].row, 0);
    EXPECT_EQ(some[0].column, kPetNextExpColumn);
    EXPECT_EQ(some[0].text, L"20");
    EXPECT_EQ(some[1].row, 1);
    EXPECT_EQ(some[1].column, kPetStatColumn);
    EXPECT_EQ(some[2].column, kPetHpColumn);
    EXPECT_EQ(some[2].text, L"0/99");

    // Only the rows kept are looked at.
    EXPECT_EQ(PetCellUpdates(now, before, 1, false, texts).size(), 1u);
}

TEST(PetRecords, NamesComeFromTheAnsiCodePageAndEndWithinTheirField)
{
    PetRecord record{};
    std::memset(record.name, 'n', sizeof record.name); // a decoded record always ends here
    record.name[kPetNameBytes - 1] = 0;
    EXPECT_EQ(PetNameText(record), std::wstring(63, L'n'));
    // The old n's remain behind the new terminator, so this also checks that reading stops at the
    // first zero.
    std::strcpy(record.name, "Pochi");
    EXPECT_EQ(PetNameText(record), L"Pochi");
}

TEST(PetGeometry, BarColumnsShareTheFreeWidth)
{
    struct Case {
        int listWidth;
        std::array<int, 4> ratios;
        std::array<int, 4> expected;
    };
    const std::array<int, 8> widths{50, 160, 80, 80, 999, 999, 999, 999};
    // Free width = list - 17 (scroll bar) - 370 - 4.
    const Case cases[] = {
        {791, {1, 1, 1, 1}, {100, 100, 100, 100}},
        {791, {2, 1, 1, 0}, {200, 100, 100, 0}},
        {792, {1, 1, 1, 0}, {133, 133, 133, 0}},
        {791, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {391, {1, 1, 1, 1}, {0, 0, 0, 0}}, // no free width
        {300, {1, 2, 3, 4}, {0, 0, 0, 0}}, // narrower than the fixed columns
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoAdjustWidths(c.listWidth, 17, widths, c.ratios), c.expected) << c.listWidth;
}

TEST(PetGeometry, BarsSitAtTheCellsBottomAndFillByTheirValue)
{
    const RECT cell{100, 10, 204, 50}; // the background is 98 pixels wide
    struct Case {
        int32_t value;
        int32_t maximum;
        LONG fillWidth;
    };
    // The fill is 98 * value / maximum, rounded down and held to 0 to 98: 1 of 2 gives 49, 5 of 2
    // gives 98. For 2000000000 of 2000000001 it is 97, a product far too large for 32 bits.
    const Case cases[] = {
        {1, 2, 49},      {2, 2, 98},     {5, 2, 98},           {-5, 2, 0},          {3, 0, 98}, // maximum 0: value / 1
        {0, 0, 0},       {2000000000, 2000000001, 97},           {INT32_MAX, INT32_MAX, 98}, {7, -2, 0},
    };
    for (const Case& c : cases) {
        // The frame lies 2 pixels inside the cell's left, right and bottom edges and is 6 high;
        // the background lies 1 pixel inside the frame, from 103 to 201.
        PetBarRects bar = PetBarGeometry(cell, c.value, c.maximum);
        EXPECT_EQ(bar.frame.left, 102);
        EXPECT_EQ(bar.frame.right, 202);
        EXPECT_EQ(bar.frame.bottom, 48);
        EXPECT_EQ(bar.frame.top, 42);
        EXPECT_EQ(bar.background.left, 103);
        EXPECT_EQ(bar.background.top, 43);
        EXPECT_EQ(bar.background.bottom, 47);
        EXPECT_EQ(bar.fill.left, 103);
        EXPECT_EQ(bar.fill.right - bar.fill.left, c.fillWidth) << c.value << "/" << c.maximum;
    }
    // A cell too narrow for a bar gets no fill.
    PetBarRects narrow = PetBarGeometry(RECT{0, 0, 3, 20}, 5, 5);
    EXPECT_EQ(narrow.fill.right, narrow.fill.left);
}

TEST(PetColorIds, RowsOfElevenIdsMapToTheirColours)
{
    struct Case {
        int id;
        int index;
    };
    // Each bar has eleven ids from 1006 on, holding three colours. 1038 is 32 above 1006, so row
    // 2, offset 10, the third colour: 2 * 3 + 2 = 8. Four rows end at 1049, and ids outside them
    // give -1.
    const Case cases[] = {
        {1006, 0}, {1007, 0}, {1008, 0}, {1009, 0}, {1010, 0}, {1011, 1}, {1013, 1}, {1014, 2}, {1016, 2},
        {1017, 3}, {1019, 3}, {1022, 4}, {1027, 5}, {1028, 6}, {1038, 8}, {1041, 9}, {1049, 11},
        {1005, -1}, {1050, -1}, {0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorIndexFromId(c.id), c.index) << c.id;
}

} // namespace
