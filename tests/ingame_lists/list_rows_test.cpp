// One row of a game list as values: its row number, its item, the marks after the item's name and
// the finder strip's layout, over game arrays laid out here.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "ingame/game_arrays.h"
#include "ingame/lists/list_rows.h"

namespace {

// Arrays of a small game: 8 items, 8 list-index records, 16 characters with names, quests, clock.
struct FakeGame {
    // The vectors are value-initialised, so a word that a test leaves alone reads 0.
    std::vector<int32_t> inv = std::vector<int32_t>(8 * kInvRecordWords);
    std::vector<int32_t> invindex = std::vector<int32_t>(8 * kInvIndexRecordWords);
    std::vector<int32_t> cdata = std::vector<int32_t>(16 * kCdataRecordWords);
    std::vector<int32_t> gdata = std::vector<int32_t>(1100);
    // 40 quest records of 20 words each; quest ids from 40 up lie outside them.
    std::vector<int32_t> qdata = std::vector<int32_t>(40 * 20);
    std::vector<uint32_t> names = std::vector<uint32_t>(kNameBlockSize / 4);
    // The name records hold the addresses of these buffers, so a copied FakeGame would still point
    // at the names of the first one.
    char nameTexts[16][16] = {};
    GameArrays arrays;

    // Publishes the vectors through GameArrays by address. A test may change words afterwards but
    // must not resize a vector, as that could leave its array pointing at freed memory.
    FakeGame()
    {
        // Sizes are in bytes, hence the word counts times 4. The found state marks an array as
        // located; tests change it to simulate one that is not.
        auto set = [](GameArray& array, const void* data, size_t bytes) {
            array = GameArray{static_cast<const uint8_t*>(data), static_cast<uint32_t>(bytes), kArrayFound};
        };
        set(arrays.save[kArrayInv], inv.data(), inv.size() * 4);
        set(arrays.invindex, invindex.data(), invindex.size() * 4);
        set(arrays.save[kArrayCdata], cdata.data(), cdata.size() * 4);
        set(arrays.save[kArrayGdata], gdata.data(), gdata.size() * 4);
        set(arrays.save[kArrayQdata], qdata.data(), qdata.size() * 4);
        set(arrays.cdatan, names.data(), kNameBlockSize);
        // Name records are 10 words apart, and the first word of each holds the address of the
        // text as a 32-bit value.
        for (int i = 0; i < 16; ++i)
            names[static_cast<size_t>(i) * 10] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nameTexts[i]));
    }
    // Returns a reference, so tests write through it. There is no range check: item must be 0 to
    // 7.
    int32_t& Item(int item, int word) { return inv[static_cast<size_t>(item) * kInvRecordWords + static_cast<size_t>(word)]; }
    // The buffer holds 15 characters and the terminator, and the copy does not check the length.
    void Name(int character, const char* name) { std::strcpy(nameTexts[character], name); }
};

// Leaves the japanese switch at its default, which the expected "hr" texts rely on.
ItemRowSwitches AllOn()
{
    ItemRowSwitches switches;
    switches.unappraised = switches.questItem = switches.piggyBank = switches.foodRank = switches.foodTime = true;
    return switches;
}

std::string Suffix(const int32_t* item, bool identified, const QuestTarget* targets, GameClock clock,
                   const ItemRowSwitches& switches, bool* quest = nullptr)
{
    char out[128];
    bool isQuest = false;
    size_t length = ComposeItemSuffix(item, identified, targets, clock, switches, out, isQuest);
    if (quest)
        *quest = isQuest;
    // The returned length must reach exactly to the terminator; the string below is built from
    // that length.
    EXPECT_EQ(std::strlen(out), length);
    return std::string(out, length);
}

} // namespace

// The last argument is the highest row number allowed, not a row count: 19 admits rows 0 to 19.
TEST(ListRows, RowOfAText)
{
    EXPECT_EQ(ListRowAt(124, 124, 19, 19), 0);
    // 57 pixels below the first row at 19 pixels a row is row 3.
    EXPECT_EQ(ListRowAt(124 + 57, 124, 19, 19), 3);
    EXPECT_EQ(ListRowAt(124 + 19 * 19, 124, 19, 19), 19);
    EXPECT_EQ(ListRowAt(124 + 19 * 20, 124, 19, 19), -1);
    EXPECT_EQ(ListRowAt(124 + 19 * 16, 124, 19, 15), -1) << "the equipment list has 16 rows";
    // A text must sit exactly on a row: one pixel off is no row, and it is not rounded.
    EXPECT_EQ(ListRowAt(125, 124, 19, 19), -1);
    EXPECT_EQ(ListRowAt(105, 124, 19, 19), -1);
}

TEST(ListRows, ItemsOfListIndexesAndUnlocatedArrays)
{
    FakeGame game;
    // A list-index record is 3 words long and its first word is the item number, so this gives
    // list index 2 item 5.
    game.invindex[3 * 2] = 5;
    game.Item(5, 3) = 777;
    EXPECT_EQ(ListItemAt(game.arrays, 2), 5);
    EXPECT_EQ(ListItemAt(game.arrays, 8), -1) << "past the list index";
    EXPECT_EQ(ListItemAt(game.arrays, -1), -1);
    int32_t words[kItemWords];
    ReadItemWords(game.arrays, 5, words);
    EXPECT_EQ(words[3], 777);
    ReadItemWords(game.arrays, 1000, words);
    // Item 1000 is past the 8 items. The 777 left by the read before must be overwritten with 0,
    // not kept.
    EXPECT_EQ(words[3], 0);

    game.arrays.invindex.state = kArraySearchFailed;
    EXPECT_EQ(ListItemAt(game.arrays, 2), -1);
    ReadItemWords(game.arrays, 5, words);
    EXPECT_EQ(words[3], 0) << "item words read 0 until both arrays are located";
}

// The lookup goes from list index to character word, then to that word in the owner's record. The
// value there holds the item number plus 1 in its last four digits.
TEST(ListRows, EquippedItemOfTheOwnersRecord)
{
    FakeGame game;
    game.Name(2, "Lomna");
    game.Name(3, "Lomna"); // the first member of that name owns the list
    game.invindex[1 * 3] = 100;       // list index 1 names character word 100
    game.cdata[0 * kCdataRecordWords + 100] = 20006;
    game.cdata[2 * kCdataRecordWords + 100] = 10004;
    // Would give item 4, so the expected 3 for "Lomna" shows that record 2 was used.
    game.cdata[3 * kCdataRecordWords + 100] = 10005;
    EXPECT_EQ(EquippedItemOf(game.arrays, "", 1), 5) << "the player: 20006 % 10000 - 1";
    EXPECT_EQ(EquippedItemOf(game.arrays, "Lomna", 1), 3);
    EXPECT_EQ(EquippedItemOf(game.arrays, "Nobody", 1), -1);
    // List index 0 was never filled in, so it names character word 0, which is 0 here.
    EXPECT_EQ(EquippedItemOf(game.arrays, "", 0), -1) << "word 0 holds nothing equipped";
    game.invindex[1 * 3] = -4;
    EXPECT_EQ(EquippedItemOf(game.arrays, "", 1), -1) << "a bad word index reads 0";
    game.arrays.save[kArrayInv].state = kArrayNotFound;
    EXPECT_EQ(EquippedItemOf(game.arrays, "", 1), -1);
}

TEST(ListRows, QuestTargetsAndQuestItems)
{
    FakeGame game;
    // Puts quest q into a slot: the slot's id goes into gdata from word 160 on, and the rest into
    // the quest's own 20-word record.
    auto quest = [&](int slot, int q, int type, int w11, int w12, int w13, int active) {
        game.gdata[160 + static_cast<size_t>(slot)] = q;
        int32_t* record = &game.qdata[static_cast<size_t>(q) * 20];
        record[3] = type;
        record[8] = active;
        record[11] = w11;
        record[12] = w12;
        record[13] = w13;
    };
    quest(0, 4, 1002, 555, 0, 0, 1);
    quest(1, 6, 1003, 0, 7, 42, 1);
    quest(2, 7, 1011, 556, 0, 0, 0); // not active
    game.gdata[163] = 100000;         // a quest id outside the records
    QuestTarget targets[kQuestSlots];
    RefreshQuestTargets(game.arrays, targets);
    EXPECT_EQ(targets[0].type, 1002);
    EXPECT_EQ(targets[0].target, 555);
    // A dish quest packs its two words into one key: 7 * 1000 + 42 = 7042.
    EXPECT_EQ(targets[1].target, 7042);
    // An inactive quest leaves its slot at type 0, even though its record holds a target.
    EXPECT_EQ(targets[2].type, 0);
    EXPECT_EQ(targets[3].type, 0);

    int32_t item[kItemWords] = {};
    item[3] = 555;
    EXPECT_TRUE(IsQuestItem(item, targets));
    item[3] = 556;
    EXPECT_FALSE(IsQuestItem(item, targets));
    // 7123 / 1000 gives kind 7 and the remainder 123 is ignored, so with word 26 the key is 7 *
    // 1000 + 42 = 7042. Word 3 still holds 556, which matches no target.
    item[25] = 7123; // kind 7 (x 1000), rank 42
    item[26] = 42;
    EXPECT_TRUE(IsQuestItem(item, targets)) << "a dish quest is met by the key alone";
}

TEST(ListRows, SuffixesOfItemNames)
{
    // Only the first slot is given; the others start zeroed.
    QuestTarget targets[kQuestSlots] = {{1002, 555}};
    const GameClock clock{1, 2, 3, 4};
    // The clock as hours, with 12 months of 30 days: (14 * 30 + 3) * 24 + 4 = 10156. A food's word
    // 27 is compared on this scale, so now + 30 shows as 30hr.
    const int64_t now = ((1 * 12 + 2) * 30 + 3) * 24 + 4;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int32_t>> words;
        bool identified;
        const char* suffix;
    };
    // The suffix starts with six columns, either "(?)   " or six spaces, and the other marks
    // follow. A cooked dish shows word 23 plus 1, so 2 gives Rank:3, while other food shows word
    // 26 as it is. An expiry equal to the present hour shows no time.
    const std::vector<Case> cases = {
        {"plain", {{8, 5}}, false, "      "},
        {"unappraised", {{8, 2}}, false, "(?)   "},
        {"kind identified", {{8, 2}}, true, "      "},
        {"quest", {{8, 5}, {3, 555}}, false, "      (Quest)"},
        {"piggy bank", {{8, 5}, {19, 11}, {25, 1234567}}, false, "      (1,234,567)"},
        {"cooked dish", {{8, 5}, {21, 4}, {23, 2}}, false, "      (Rank:3)"},
        {"cooked dish without rank", {{8, 5}, {21, 4}, {23, -1}}, false, "      "},
        {"food rank", {{8, 5}, {24, 35}, {26, 4}}, false, "      (Rank:4)"},
        {"food by id", {{8, 5}, {3, 260}, {26, 2}}, false, "      (Rank:2)"},
        {"food expiring", {{8, 5}, {24, 35}, {27, static_cast<int32_t>(now + 30)}}, false, "      (30hr)"},
        {"food expired", {{8, 5}, {24, 35}, {27, static_cast<int32_t>(now)}}, false, "      "},
        {"not food", {{8, 5}, {24, 34}, {26, 4}, {27, static_cast<int32_t>(now + 30)}}, false, "      "},
    };
    for (const Case& c : cases) {
        // A fresh zeroed item for each case, so that no word carries over from the case before.
        int32_t item[kItemWords] = {};
        for (auto [word, value] : c.words)
            item[word] = value;
        bool quest = false;
        EXPECT_EQ(Suffix(item, c.identified, targets, clock, AllOn(), &quest), c.suffix) << c.name;
        // The quest flag must be set for the "quest" case and clear for the rest.
        EXPECT_EQ(quest, std::string(c.name) == "quest") << c.name;
    }

    int32_t item[kItemWords] = {};
    item[8] = 1;
    item[3] = 555;
    item[24] = 35;
    item[27] = static_cast<int32_t>(now + 30);
    // This item qualifies for the unappraised, quest and time marks; with the switches off only
    // the six blank columns remain.
    EXPECT_EQ(Suffix(item, false, targets, clock, ItemRowSwitches{}), "      ") << "every switch off";
    ItemRowSwitches japanese = AllOn();
    japanese.japanese = true;
    // Also fixes the order of the marks: unappraised, quest, time. The unit is written as byte
    // escapes, so the test does not depend on the encoding of the source file.
    EXPECT_EQ(Suffix(item, false, targets, clock, japanese), "(?)   (Quest)(30\x8e\x9e\x8a\xd4)");
}

TEST(ListRows, ComposedNamesStayWithin255Bytes)
{
    char out[kComposedNameMaxBytes + 1];
    EXPECT_EQ(ComposeName("Sword", 5, "(?)   ", 6, out), 11u);
    EXPECT_STREQ(out, "Sword(?)   ");
    std::string longName(300, 'n');
    // The name alone fills the 255 bytes, so none of the suffix gets in.
    EXPECT_EQ(ComposeName(longName.c_str(), longName.size(), "      ", 6, out), 255u);
    // Building the string from out reads up to the terminator, so this also checks that byte 255
    // is 0.
    EXPECT_EQ(std::string(out), std::string(255, 'n'));
}

TEST(ListRows, FinderStripKeepsToFortyCharacters)
{
    FinderStrip strip(100);
    RECT fill;
    ASSERT_TRUE(strip.Add("abc", 3, 50, fill));
    EXPECT_EQ(fill.left, 288);
    EXPECT_EQ(fill.top, 50);
    // Characters are 7 pixels wide. The text starts at 289 and the fill reaches one pixel past it
    // on both sides: 289 + 3 * 7 + 1 = 311.
    EXPECT_EQ(fill.right, 289 + 21 + 1);
    EXPECT_EQ(fill.bottom, 64);
    EXPECT_FALSE(strip.Add("", 0, 50, fill)) << "an empty text takes no room";
    const std::string text31(31, 'x'); // 4 + 32 = 36 used
    ASSERT_TRUE(strip.Add(text31.c_str(), 31, 50, fill));
    // "abc" and its separating space took 4 characters, so the next text starts 4 * 7 = 28 pixels
    // further on.
    EXPECT_EQ(fill.left, 289 + 28 - 1);
    EXPECT_FALSE(strip.Add("0123456789", 10, 50, fill)) << "36 + 10 is past 40";
    // The refused text used no room: 36 + 3 + 1 for the space makes exactly 40.
    ASSERT_TRUE(strip.Add("def", 3, 50, fill)) << "a shorter text still fits";
    EXPECT_EQ(std::string(strip.Line()), "abc " + text31 + " def ");
    // With 40 characters used, even a single one is refused.
    EXPECT_FALSE(strip.Add("g", 1, 50, fill));
}
