// The list tables as rules: reading them from table texts and evaluating them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/color_text.h"
#include "common/zcsv_table.h"
#include "ingame/lists/list_tables.h"

namespace {

// A rejected text is reported but does not stop the test, so the checks that follow run on
// whatever the table then holds.
CZcsvTable Table(const std::wstring& text)
{
    CZcsvTable table;
    EXPECT_EQ(table.Parse(text), 1) << "fixture table rejected";
    return table;
}

// Supplies the header, so callers pass only data rows in the order keyword, regex, exact, color,
// each ended by \r\n.
CLabelRuleSet Labels(const std::wstring& rows)
{
    CLabelRuleSet set;
    set.Assign(ReadLabelRules(Table(L"#format,zcsv\r\n#column,keyword,regex,exact,color\r\n" + rows)));
    return set;
}

// Passed to CutAtCharacter as its test for lead bytes. The parameter is unsigned because bytes
// from 0x80 up would be negative in a signed char and miss both ranges.
bool ShiftJisLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

} // namespace

TEST(FinderRules, TheThreeFormsInOrderAndEverythingElseIsNone)
{
    struct Case {
        const wchar_t* text;
        int32_t kind, value, min, max;
    };
    // Keywords match in any case, spaces around the fields are allowed, and text after the last
    // number is ignored. The number after "debug" is required but not kept, so value stays 0. A
    // '*' opens that end of the range to the int32_t limit. A flag bit may be negative, an
    // enchantment id may not.
    const Case cases[] = {
        {L"Debug, 3", kFinderDebug, 0, 0, 0},
        {L"  DEBUG,12 <all unknown>", kFinderDebug, 0, 0, 0},
        {L"BIT , -1", kFinderFlagBit, -1, 0, 0},
        {L"bit,5<blessed>", kFinderFlagBit, 5, 0, 0},
        {L"10023,*,*", kFinderEnchant, 10023, INT32_MIN, INT32_MAX},
        {L"10023, 5, 9 <Fire>", kFinderEnchant, 10023, 5, 9},
        {L" 80012 , -3 , * ", kFinderEnchant, 80012, -3, INT32_MAX},
        {L"10023,5", kFinderNone, 0, 0, 0},
        {L"debug", kFinderNone, 0, 0, 0},
        {L"bit,x", kFinderNone, 0, 0, 0},
        {L"-5,1,2", kFinderNone, 0, 0, 0},
        {L"\xFF11\xFF12,1,2", kFinderNone, 0, 0, 0}, // full-width digits are not numbers here
        {L"", kFinderNone, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EnchantFinderRule rule = ParseEnchantFinderRule(c.text, RGB(1, 2, 3));
        EXPECT_EQ(rule.kind, c.kind) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(rule.value, c.value) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(rule.min, c.min) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(rule.max, c.max) << testing::PrintToString(std::wstring(c.text));
        // Text and colour are kept even when the kind is none, so an unusable row still becomes a
        // rule.
        EXPECT_EQ(rule.text, c.text);
        EXPECT_EQ(rule.color, RGB(1, 2, 3));
    }
    // A tail of 100,000 characters is still only a tail.
    EXPECT_EQ(ParseEnchantFinderRule(L"10023,1,2 <" + std::wstring(100000, L'x'), 0).kind, kFinderEnchant);
}

TEST(FinderRules, ReadInFileOrderWithTheirColours)
{
    // The enchantment and bit keywords contain commas, so they are quoted to stay in one column.
    std::vector<EnchantFinderRule> rules = ReadEnchantFinderRules(
        Table(L"#format,zcsv\r\n#column,keyword,color\r\n\"10023,*,*\",#ff0000\r\n#note,Nothing\r\n\"bit,3\",#00ff00\r\n"));
    // The unusable middle row keeps its place, so rule numbers stay in step with the table's rows.
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].kind, kFinderEnchant);
    EXPECT_EQ(rules[0].color, RGB(255, 0, 0));
    EXPECT_EQ(rules[1].kind, kFinderNone) << "a '#' row is a rule too";
    EXPECT_EQ(rules[1].color, kNoColor);
    EXPECT_EQ(rules[2].kind, kFinderFlagBit);
}

TEST(LabelRules, FirstMatchDecidesAndItsMissingColourStopsTheSearch)
{
    // Both rules match "long sword". File order decides, and the first rule's "Nothing" reads as
    // kNoColor.
    CLabelRuleSet set = Labels(L"sword,,,Nothing\r\nlong,,,#ff0000\r\n");
    EXPECT_EQ(set.FindColor(L"long sword", false), kNoColor) << "'sword' matched first, without a colour";
    EXPECT_EQ(set.FindColor(L"long bow", false), RGB(255, 0, 0));
    // No match gives kNoColor too, so a caller cannot tell it from a match without a colour.
    EXPECT_EQ(set.FindColor(L"dagger", false), kNoColor);
}

TEST(LabelRules, EachKindOfRule)
{
    // The five rules form one set, so a text gets the colour of the first rule it meets; the case
    // texts are chosen to reach one rule each.
    CLabelRuleSet set = Labels(L"(QUEST),,,#000001\r\n"
                               L"^a.c$,ON,,#000002\r\n"
                               L"b.d,ON,ON,#000003\r\n"
                               L"exact name,,ON,#000004\r\n"
                               L"Ring,,,#000005\r\n");
    struct Case {
        const wchar_t* text;
        bool quest;
        COLORREF color;
    };
    // "xbyd" contains "byd", which the pattern b.d would find as a part, but the exact column
    // demands that the whole text match.
    const Case cases[] = {
        {L"anything", true, RGB(0, 0, 1)}, // "(Quest)" in any case matches quest rows only
        {L"(QUEST)", false, kNoColor},     // ... and never by its text
        {L"abc", false, RGB(0, 0, 2)},     // regex, a part
        {L"xbyd", false, kNoColor},        // regex and exact: the whole text
        {L"bzd", false, RGB(0, 0, 3)},
        {L"exact name", false, RGB(0, 0, 4)},
        {L"exact name!", false, kNoColor},
        {L"Ruby Ring", false, RGB(0, 0, 5)}, // plain: a part, case-sensitive
        {L"ruby ring", false, kNoColor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.FindColor(c.text, c.quest), c.color) << testing::PrintToString(std::wstring(c.text));

    // As a pattern the brackets are a group, so it matches the bare text QUEST and loses its link
    // to the quest flag.
    CLabelRuleSet regexQuest = Labels(L"(QUEST),ON,,#0000ff\r\n");
    EXPECT_EQ(regexQuest.FindColor(L"QUEST", false), RGB(0, 0, 255)) << "with regex on it is an ordinary pattern";
    EXPECT_EQ(regexQuest.FindColor(L"other", true), kNoColor);

    CLabelRuleSet empty = Labels(L",,,#00ff00\r\n");
    EXPECT_EQ(empty.FindColor(L"", false), RGB(0, 255, 0)) << "an empty keyword is in every text";
    EXPECT_EQ(empty.FindColor(L"any name", false), RGB(0, 255, 0));
}

// A row is drawn again every frame and its result is kept: the kept result must be the one for
// the same text with the same quest flag under the same rules.
TEST(LabelRules, ARowAskedAgainGetsTheSameAnswerAsAskedFirst)
{
    CLabelRuleSet set = Labels(L"(quest),,,#000001\r\nSword,,,#000002\r\n");
    // The second pass repeats the same questions, so a result kept from the first pass has to
    // agree with it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(set.FindColor(L"Long Sword", false), RGB(0, 0, 2)) << pass;
        // Same text, other flag: the result must depend on both, as the quest rule comes first and
        // applies only here.
        EXPECT_EQ(set.FindColor(L"Long Sword", true), RGB(0, 0, 1)) << pass;
        // One character shorter than the kept text, and no longer contains "Sword".
        EXPECT_EQ(set.FindColor(L"Long Swor", false), kNoColor) << pass;
    }
    // More texts than are kept, then the first ones again.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(set.FindColor(L"Item " + std::to_wstring(i), false), kNoColor);
    // After 200 other texts the answer must be the same, whether it was kept or is worked out
    // again.
    EXPECT_EQ(set.FindColor(L"Long Sword", false), RGB(0, 0, 2));
    EXPECT_EQ(set.FindColor(L"Long Sword", true), RGB(0, 0, 1));

    // New rules: nothing kept from the old ones counts.
    set.Assign(ReadLabelRules(Table(L"#format,zcsv\r\n#column,keyword,regex,exact,color\r\nLong,,,#000003\r\n")));
    // The old rules gave this text colour 2, so a result surviving Assign would show here.
    EXPECT_EQ(set.FindColor(L"Long Sword", false), RGB(0, 0, 3));
    // The new set has no quest rule, so a quest row is judged by its text like the others.
    EXPECT_EQ(set.FindColor(L"Long Sword", true), RGB(0, 0, 3));
    EXPECT_EQ(set.FindColor(L"Item 1", false), kNoColor);
}

TEST(LabelRules, BadAndHostilePatternsNeverMatchAndNeverExhaustTheStack)
{
    // 100,000 unclosed groups: invalid as a pattern, and deep enough to overflow the stack of a
    // parser that recurses for each bracket.
    std::wstring huge(100000, L'(');
    // An unclosed character class, the unclosed groups, two patterns with nested repeats, and a
    // plain rule last to show that the search gets through to it.
    CLabelRuleSet set = Labels(L"([a-,ON,,#000001\r\n" + huge + L",ON,,#000002\r\n(a*)*b,ON,,#000003\r\n(x+x+)+y,ON,ON,#000004\r\n"
                               L"sword,,,#000005\r\n");
    // Long runs of a with no b, and below of x with no y, make the nested repeats try many ways to
    // split the text before they fail.
    const std::wstring longName(1000, L'a');
    EXPECT_EQ(set.FindColor(longName, false), kNoColor);
    EXPECT_EQ(set.FindColor(std::wstring(5000, L'x'), false), kNoColor);
    EXPECT_EQ(set.FindColor(L"long sword", false), RGB(0, 0, 5)) << "invalid rules are skipped, later ones tried";
    // The nested repeat is a valid pattern and must still match where it fits: aa, then b.
    EXPECT_EQ(set.FindColor(L"aab", false), RGB(0, 0, 3));
    // The same answers when every pattern is compiled for the call.
    EXPECT_EQ(FindLabelColorCompilingEach(set.Rules(), longName, false), kNoColor);
    // Gives the same result as FindColor above, so keeping compiled patterns changes no answer.
    EXPECT_EQ(FindLabelColorCompilingEach(set.Rules(), L"long sword", false), RGB(0, 0, 5));

    // Back-references a backtracking matcher takes exponential time on: the engine gives up on the
    // row, the rule does not match, and the next rules are tried; a row they do match still matches.
    CLabelRuleSet hostile = Labels(L"(.|.)*\\1#,ON,,#000001\r\n(a|a)*\\1b,ON,ON,#000002\r\n(.*)*\\1x,ON,,#000003\r\n"
                                   L"sword,,,#000005\r\n");
    // The second round asks the same texts again, so a rule given up on in the first must not
    // change later answers.
    for (int round = 0; round < 2; ++round) {
        // The first three rules need a #, b or x that this text lacks, so the plain rule decides.
        EXPECT_EQ(hostile.FindColor(std::wstring(30, L'a') + L" sword", false), RGB(0, 0, 5));
        // Runs the patterns on a text of kLabelTextMaxChars characters, where no rule matches.
        EXPECT_EQ(hostile.FindColor(std::wstring(kLabelTextMaxChars, L'a'), false), kNoColor);
        // The group takes the first x, the back-reference the second, then # follows.
        EXPECT_EQ(hostile.FindColor(L"xx#", false), RGB(0, 0, 1));
        // Rule 1 fails for want of a #. Rule 2 takes a, repeats it through the back-reference and
        // ends on b, which covers the whole text as its exact column demands.
        EXPECT_EQ(hostile.FindColor(L"aab", false), RGB(0, 0, 2));
    }
    EXPECT_EQ(FindLabelColorCompilingEach(hostile.Rules(), std::wstring(28, L'a'), false), kNoColor);
}

TEST(ListColors, StepsSearchedInTheirDirection)
{
    // The same three steps in both orders, because the result depends on the order of the list as
    // well as on the values.
    const std::vector<ListColorStep> up = {{30, 1}, {60, 2}, {90, 3}};
    const std::vector<ListColorStep> down = {{90, 3}, {60, 2}, {30, 1}};
    struct Case {
        const std::vector<ListColorStep>* steps;
        bool topDown;
        int32_t value;
        COLORREF color;
    };
    // With topDown the search runs from the first step to one whose threshold lies below the
    // value: down with 95 stops at 90, colour 3. Without it the search runs from the last step to
    // one whose threshold lies above the value: up with 50 stops at 90, colour 3, while down with
    // 50 passes 30 and stops at 60, colour 2.
    const Case cases[] = {
        {&up, true, 50, 1},   {&up, true, 10, kNoColor}, {&up, false, 50, 3},   {&up, false, 95, kNoColor},
        {&down, false, 50, 2}, {&down, false, 10, 1},    {&down, false, 95, kNoColor}, {&down, true, 95, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickStepColor(*c.steps, c.value, c.topDown), c.color) << c.value << " topDown " << c.topDown;
    EXPECT_EQ(PickStepColor({}, 5, true), kNoColor);
}

TEST(ListColors, OptionsDefaultsAndStepLists)
{
    // A table with only its format line has no options and no steps, so these are the built-in
    // values.
    ListColorTable defaults = ReadListColorTable(Table(L"#format,zcsv\r\n"));
    EXPECT_FALSE(defaults.topDown);
    EXPECT_EQ(defaults.identifiedColor, RGB(0, 0, 191));
    EXPECT_EQ(defaults.notOwnedColor, RGB(127, 127, 127));

    // Row types are matched in any case: Stock, POTENTIAL and chance each reach their own list.
    ListColorTable read = ReadListColorTable(Table(
        L"#format,zcsv\r\n#option,TopDown:1,AddSpace:0,IdentifiedItemColor:Nothing,NotOwnedItem:\r\n"
        L"#column,type,threshold,color\r\nStock,100,#010203\r\nspeed,5,#ffffff\r\nPOTENTIAL,-7,bad\r\nchance,40,#0a0b0c\r\n"));
    EXPECT_TRUE(read.topDown);
    EXPECT_FALSE(read.addSpace);
    EXPECT_EQ(read.identifiedColor, kNoColor) << "\"Nothing\" switches the colour off";
    EXPECT_EQ(read.notOwnedColor, RGB(127, 127, 127)) << "an empty option keeps the default";
    ASSERT_EQ(read.stockSteps.size(), 1u);
    EXPECT_EQ(read.stockSteps[0].threshold, 100);
    EXPECT_EQ(read.stockSteps[0].color, RGB(1, 2, 3));
    ASSERT_EQ(read.potentialSteps.size(), 1u);
    EXPECT_EQ(read.potentialSteps[0].threshold, -7);
    // A colour that cannot be read does not drop the step; it keeps its threshold and has no
    // colour.
    EXPECT_EQ(read.potentialSteps[0].color, kNoColor);
    EXPECT_EQ(read.chanceSteps.size(), 1u) << "the 'speed' row is skipped";
}

TEST(QuickSearchColors, ThreeOptionsEachMayBeMissing)
{
    // Starting values other than kNoColor show that the reader overwrites all three entries,
    // including the one whose option is missing.
    COLORREF colors[3] = {1, 2, 3};
    ReadQuickSearchColors(Table(L"#format,zcsv\r\n#option,BkColor1:#102030,BkColor3:Nothing\r\n#column,keyword\r\nx\r\n"),
                          colors);
    EXPECT_EQ(colors[0], RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(colors[1], kNoColor);
    EXPECT_EQ(colors[2], kNoColor);
}

TEST(EnchantTexts, EachIdRangeAndEachRuleKind)
{
    EnchantTableMaps wide;
    // An invoke entry leads to an enchantment number, not to a text: 12 gives 34, which is named
    // "Heal".
    wide.invoke[12] = 34;
    wide.enchant = {{34, L"Heal"}, {1, L"Strength"}};
    wide.bullet[3] = L"Fire Shot";
    wide.other[57] = L"Speed";
    // Brackets are looked up by the id divided by 10000, so 8 serves ids such as 80012. There is
    // no entry for 0, so small ids get none.
    wide.prefix = {{2, L"["}, {8, L"<"}, {9, L"{"}};
    wide.suffix = {{2, L"]"}, {8, L">"}, {9, L"}"}};
    // Bit 31 has two names, one under its number and one under -1; the rule's own value selects
    // which is shown.
    wide.flag[31] = L"Blessed";
    wide.flag[-1] = L"Cursed";
    NarrowEnchantMaps narrow;
    BuildNarrowEnchantMaps(wide, narrow);

    int32_t item[kItemWords] = {};
    // An enchantment slot is two words, the id and then its power.
    auto slot = [&](int i, int32_t id, int32_t power) {
        item[kItemEnchantFirstWord + 2 * i] = id;
        item[kItemEnchantFirstWord + 2 * i + 1] = power;
    };
    // 80012 is range 8, number 12: invoke 12 gives enchantment 34, shown as <Heal>.
    slot(0, 80012, 5);
    // 90003 is range 9, number 3, looked up among the bullet names.
    slot(1, 90003, 1);
    slot(2, 57, 1);
    // The same id twice with powers 2 and 9, so that a rule's range can pass over the first slot
    // and take the second.
    slot(3, 20001, 2);
    slot(4, 20001, 9);
    // Sets bit 31 alone, so the rule for bit 30 finds nothing.
    item[kItemFlagWord] = static_cast<int32_t>(0x80000000u);

    struct Case {
        const wchar_t* rule;
        const char* text;
    };
    // The range 10 to * admits neither power of id 20001, so the text is empty. The debug case
    // also shows that an empty slot, with id 0, is not reported as unknown.
    const Case cases[] = {
        {L"80012,*,*", "<Heal>"},
        {L"90003,*,*", "{Fire Shot}"},
        {L"57,*,*", "Speed"},
        {L"20001,*,*", "[Strength]"},
        {L"20001,5,9", "[Strength]"},   // the first slot in range, not the first with the id
        {L"20001,10,*", ""},
        {L"12345,*,*", ""},
        {L"bit,-1", "Cursed"},          // bit 31 of word 35, the name under -1
        {L"bit,31", "Blessed"},
        {L"bit,30", ""},
        {L"debug,0", ""},                // every enchantment here is named
        {L"10023,5", ""},                // kind 0 never shows anything
    };
    char out[kNarrowTextMaxBytes + 1];
    for (const Case& c : cases) {
        size_t length = DecodeEnchantText(ParseEnchantFinderRule(c.rule, 0), item, wide, narrow, out);
        EXPECT_EQ(std::string(out, length), c.text) << testing::PrintToString(std::wstring(c.rule));
    }

    // The debug rule shows the first enchantment without a name. Slots 0 to 4 are named, so slot 5
    // decides here and in the checks below. 30077 gives number 77, which has no name.
    slot(5, 30077, 1);
    EXPECT_EQ(std::string(out, DecodeEnchantText(ParseEnchantFinderRule(L"debug,1", 0), item, wide, narrow, out)),
              "<UnknownEnc:77>");
    // Invoke has no entry for 99, so the full id is shown instead of the number within its range.
    slot(5, 80099, 1);
    EXPECT_EQ(std::string(out, DecodeEnchantText(ParseEnchantFinderRule(L"debug,1", 0), item, wide, narrow, out)),
              "<UnknownInvoke:80099>");
    // Now the invoke entry exists, but enchantment 55 has no name. Only the wide maps are changed
    // and the narrow ones are not rebuilt, so the invoke link is read from the wide maps.
    wide.invoke[99] = 55;
    EXPECT_EQ(std::string(out, DecodeEnchantText(ParseEnchantFinderRule(L"debug,1", 0), item, wide, narrow, out)),
              "<UnknownInvokedEnc:55>");
    slot(5, 90008, 1);
    EXPECT_EQ(std::string(out, DecodeEnchantText(ParseEnchantFinderRule(L"debug,1", 0), item, wide, narrow, out)),
              "<UnknownBullet:8>");
    // Ids below 10000 are looked up whole among the other names; 57 is there, 58 is not.
    slot(5, 58, 1);
    EXPECT_EQ(std::string(out, DecodeEnchantText(ParseEnchantFinderRule(L"debug,1", 0), item, wide, narrow, out)),
              "<UnknownOtherEnc:58>");
}

TEST(EnchantTexts, LongNamesAreCutTo255Bytes)
{
    EnchantTableMaps wide;
    wide.enchant[1] = std::wstring(300, L'e');
    wide.prefix[2] = std::wstring(200, L'p');
    wide.suffix[2] = L"!";
    NarrowEnchantMaps narrow;
    BuildNarrowEnchantMaps(wide, narrow);
    // The first cut comes when the narrow maps are built, before any prefix is added.
    EXPECT_EQ(narrow.enchant[1].size(), 255u);
    int32_t item[kItemWords] = {};
    item[kItemEnchantFirstWord] = 20001;
    char out[kNarrowTextMaxBytes + 1];
    size_t length = DecodeEnchantText(ParseEnchantFinderRule(L"20001,*,*", 0), item, wide, narrow, out);
    // The second cut comes when the parts are joined: 200 bytes of prefix leave 55 for the name
    // and none for the suffix.
    EXPECT_EQ(length, 255u);
    EXPECT_EQ(std::string(out, 201), std::string(200, 'p') + "e");
    EXPECT_EQ(out[255], '\0');
}

TEST(CutAtCharacter, NeverSplitsADoubleByteCharacter)
{
    // "ab" then three Shift-JIS characters.
    const char text[] = "ab\x83\x41\x83\x43\x83\x65";
    struct Case {
        size_t max, cut;
    };
    // A limit inside a character falls back to its start: 3 would split the first pair, so the cut
    // is 2. A limit past the end, such as 24, gives the text's length of 8.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {8, 8}, {24, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(CutAtCharacter(text, 8, c.max, ShiftJisLead), c.cut) << c.max;
    // A trail byte that looks like a lead byte is never classed as one.
    const char trails[] = "\x83\x83\x83\x83" "a";
    // Bytes 0 and 1 form one character and byte 2 starts the next, so a limit of 3 falls back to
    // 2. The byte value alone cannot tell lead from trail here; only the position counted from the
    // start can.
    EXPECT_EQ(CutAtCharacter(trails, 5, 3, ShiftJisLead), 2u);
    EXPECT_EQ(CutAtCharacter(trails, 5, 5, ShiftJisLead), 5u);
}
