// The pure rules behind the table dialogs: range labels, the sorted insert and the stable
// order, volumes, switch cells, pattern checks, the new rule's colour, the font text and the
// sound menu's ids and columns.
#include <gtest/gtest.h>

#include "config/dialogs/list_format_rules.h"
#include "config/dialogs/rule_cells.h"
#include "config/dialogs/sound_menu.h"

namespace {
// The space after the escape also ends it: a hex escape takes in each hex digit that follows.
const std::wstring T = L" \xFF5E ";
}

TEST(ListFormatRules, RangeLabelsInBothModes)
{
    // Bottom-up, a threshold is the top of its range and the range starts one above the next row's
    // threshold, or at 0 in the last row: 30 in {50, 30, 10} covers 11 to 30. Top-down it is the
    // bottom, the range ends one below the previous row's threshold, and the first row is open: 30
    // covers 30 to 49.
    struct Case {
        std::vector<int> thresholds;
        bool topDown;
        std::vector<std::wstring> labels;
    } cases[] = {
        {{50, 30, 10}, false, {L"50 w (31" + T + L"50)", L"30 w (11" + T + L"30)", L"10 w (0" + T + L"10)"}},
        {{50, 30, 10}, true, {L"50 w (50" + T + L")", L"30 w (30" + T + L"49)", L"10 w (10" + T + L"29)"}},
        {{20}, false, {L"20 w (0" + T + L"20)"}},
        {{20}, true, {L"20 w (20" + T + L")"}},
        {{}, false, {}},
        // Extreme values do not wrap.
        {{2147483647, -2147483647 - 1}, true, {L"2147483647 w (2147483647" + T + L")",
                                               L"-2147483648 w (-2147483648" + T + L"2147483646)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangeLabels(c.thresholds, c.topDown, L"w"), c.labels);
}

TEST(ListFormatRules, SortedInsertGoesAfterEqualsAndTheOrderIsStable)
{
    // An equal value goes behind the one already there: 30 matches index 1, so the new row gets
    // index 2.
    EXPECT_EQ(SortedInsertIndex({50, 30, 10}, 30), 2);
    EXPECT_EQ(SortedInsertIndex({50, 30, 10}, 60), 0);
    EXPECT_EQ(SortedInsertIndex({50, 30, 10}, 5), 3);
    EXPECT_EQ(SortedInsertIndex({}, 5), 0);
    // The result holds source indices: the two 50s (1 and 3) and the two 10s (0 and 4) keep their
    // relative order around the 30 at index 2.
    EXPECT_EQ(DescendingOrder({10, 50, 30, 50, 10}), (std::vector<int>{1, 3, 2, 0, 4}));
}

TEST(RuleCells, VolumesSwitchesPatternsColoursAndFontText)
{
    // Master volume: absent 100; else unsigned, held to 50..100.
    EXPECT_EQ(ClampMasterVolume(false, 0), 100);
    // A value that is present but 0 is raised to 50, unlike an absent one. Read as unsigned, -5 is
    // huge and ends at 100.
    for (auto [value, expected] : std::vector<std::pair<int, int>>{{30, 50}, {0, 50}, {75, 75}, {250, 100}, {-5, 100}})
        EXPECT_EQ(ClampMasterVolume(true, value), expected) << value;
    // Here "0", an empty cell and text that is no number all mean full volume, while 7 is raised
    // to 50.
    for (auto [cell, expected] : std::vector<std::pair<std::wstring, int>>{
             {L"0", 100}, {L"", 100}, {L"abc", 100}, {L"7", 50}, {L"49", 50}, {L"50", 50}, {L"100", 100}, {L"101", 100},
             {L"-3", 100}, {L"70", 70}})
        EXPECT_EQ(ItemDialogVolume(cell), expected) << cell.size();

    EXPECT_TRUE(SwitchCellOn(L"ON"));
    EXPECT_TRUE(SwitchCellOn(L"1"));
    EXPECT_FALSE(SwitchCellOn(L"0"));
    EXPECT_FALSE(SwitchCellOn(L""));
    // The flag asks for the exact letter case. Without it case is ignored, but the whole text must
    // still match, so "ONE" fails.
    EXPECT_TRUE(IsOnText(L"ON", true));
    EXPECT_FALSE(IsOnText(L"on", true));
    EXPECT_TRUE(IsOnText(L"oN", false));
    EXPECT_FALSE(IsOnText(L"ONE", false));

    // Light backgrounds give black text, dark ones white. Equal channels show that the luma
    // weights add up to 1000: 128 gives 128000 and 127 gives 127000, one on each side of the
    // limit.
    EXPECT_EQ(NewRuleColorText(0x00FFFFFF), L"#000000");
    EXPECT_EQ(NewRuleColorText(0x00312A25), L"#ffffff");
    EXPECT_EQ(NewRuleColorText(0x00808080), L"#000000"); // luma 128000
    EXPECT_EQ(NewRuleColorText(0x007F7F7F), L"#ffffff"); // luma 127000

    EXPECT_EQ(FontDescription(L"Arial", 9, FontStyleText(false, false, L"Bold", L"Italic", L"Normal")),
              L"Arial [9pt, Normal]");
    EXPECT_EQ(FontDescription(L"Meiryo UI", 12, FontStyleText(true, true, L"Bold", L"Italic", L"Normal")),
              L"Meiryo UI [12pt, Bold Italic]");
    EXPECT_EQ(FontStyleText(false, true, L"B", L"I", L"N"), L"I");
}

TEST(SoundMenu, GroupsKeepTheirIdsAndStartColumns)
{
    // Ids start at group index times 10000 plus 1, so empty groups add no entries yet keep their
    // ranges: group 2 starts at 20001 and group 4 at 40001. The 25 + 1 + 1 names make 27 entries.
    // Index 20 opens a new column because 20 names of its group precede it.
    std::array<std::vector<std::wstring>, 5> groups;
    for (int i = 0; i < 25; ++i)
        groups[0].push_back(L"m" + std::to_wstring(i));
    groups[2] = {L"g"};
    groups[4] = {L"s.lnk"};
    std::vector<SoundMenuEntry> entries = BuildSoundMenuModel(groups);
    ASSERT_EQ(entries.size(), 27u);
    EXPECT_EQ(entries[0].id, 1u);
    EXPECT_TRUE(entries[0].newColumn);
    EXPECT_FALSE(entries[19].newColumn);
    EXPECT_TRUE(entries[20].newColumn);
    EXPECT_EQ(entries[20].id, 21u);
    EXPECT_EQ(entries[25].id, 20001u);
    EXPECT_TRUE(entries[25].newColumn);
    EXPECT_EQ(entries[26].id, 40001u);
    EXPECT_EQ(entries[26].text, L"s.lnk");
    EXPECT_TRUE(BuildSoundMenuModel({}).empty());
}
