// The companions' pure logic: the item-information rows, the quick-search keywords and the
// treasure-map geometry.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "common/zcsv_table.h"
#include "launcher/windows/item_info_rows.h"
#include "launcher/windows/quick_search_dlg.h"
#include "launcher/windows/treasure_map_geometry.h"

namespace {

// A key left out of a map stands for a gap in the table, such as category 30000 or invoke index
// 99. Category 40000 does have a text, yet the row expected for 40005 is only "[Sword]", which
// shows that this name is dropped.
EnchantTableMaps SmallTable()
{
    EnchantTableMaps maps;
    // Invoke ids take one step more than the others: 80003 is category 80000 with index 3, this
    // map turns 3 into 434, and enchant 434 is Firebolt. Looking up 3 directly would give
    // Strength.
    maps.invoke = {{3, 434}};
    maps.category = {{10000, L"Status up"}, {40000, L"Never shown"}, {80000, L"Invoke skill"},
                     {90000, L"Special ammo"}};
    maps.flag = {{1, L"Acid proof"}, {2, L"Burn proof"}, {10, L"Living weapon"}};
    maps.enchant = {{0, L""}, {3, L"Strength"}, {5, L"Sword"}, {434, L"Firebolt"}};
    maps.other = {{21, L"Lucky"}};
    maps.bullet = {{2, L"piercing"}};
    return maps;
}

// Fills the slots from 0 in the order given; the rest keep id 0 and so give no row. Pass at most
// kItemEnchantCount entries, since slot runs on with the list.
ItemInfoRecord Record(int flagBits, std::initializer_list<ItemEnchant> enchants)
{
    ItemInfoRecord record{};
    record.flagBits = flagBits;
    int slot = 0;
    for (const ItemEnchant& enchant : enchants)
        record.enchant[slot++] = enchant;
    return record;
}

// One enchantment and the two texts expected for it; what names the case in a failure trace.
struct EffectCase {
    const char* what;
    int id;
    int value;
    const wchar_t* effect;
    const wchar_t* valueText;
};

// An id of 10000 or more splits into a category and a sub id: 10003 is category 10000 with sub id
// 3, shown as "Status up[Strength]". The brackets stay even when the sub id has no text, while an
// id without a category is shown as its bare text.
TEST(ItemInfoRows, OneEnchantmentInWords)
{
    const EffectCase cases[] = {
        {"category with its name", 10003, 15, L"Status up[Strength]", L"(15)"},
        {"category without a name", 40005, 2, L"[Sword]", L"(2)"},
        {"category missing from the table", 30003, 1, L"[Strength]", L"(1)"},
        {"invoke through its option", 80003, 7, L"Invoke skill[Firebolt]", L"(7)"},
        {"invoke index missing", 80099, 1, L"Invoke skill[]", L"(1)"},
        {"special ammunition", 90002, 4, L"Special ammo[piercing]", L"(4)"},
        {"no category: the other text alone", 21, -3, L"Lucky", L"(-3)"},
        {"no category, unknown", 22, 0, L"", L"(0)"},
        {"sub id unknown", 10099, 1, L"Status up[]", L"(1)"},
    };
    const EnchantTableMaps maps = SmallTable();
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ItemInfoRow> rows = BuildItemInfoRows(Record(0, {{c.id, c.value}}), maps);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].id, std::to_wstring(c.id));
        EXPECT_EQ(rows[0].effect, c.effect);
        EXPECT_EQ(rows[0].value, c.valueText);
    }
}

// Flag rows all carry the id 1 and an empty value, so their order can be told only from the effect
// text. A slot with id 0 is skipped whatever its value, as {0, 9} shows.
TEST(ItemInfoRows, FlagsComeFirstInBitOrderThenTheSlotsInOrder)
{
    const EnchantTableMaps maps = SmallTable();
    // Bits 10 and 2, and bit 3, which the window does not explain.
    std::vector<ItemInfoRow> rows =
        BuildItemInfoRows(Record((1 << 10) | (1 << 3) | (1 << 2), {{0, 9}, {90002, 1}, {0, 0}, {10003, 2}}), maps);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, L"1");
    EXPECT_EQ(rows[0].effect, L"Burn proof");
    EXPECT_EQ(rows[0].value, L"");
    EXPECT_EQ(rows[1].id, L"1");
    EXPECT_EQ(rows[1].effect, L"Living weapon");
    EXPECT_EQ(rows[2].effect, L"Special ammo[piercing]"); // the empty slot before it is skipped
    EXPECT_EQ(rows[3].effect, L"Status up[Strength]");

    // A bit outside the explained set gives no row at all, unlike an explained bit without a text,
    // which gives a row with an empty effect.
    EXPECT_TRUE(BuildItemInfoRows(Record(1 << 3, {}), maps).empty());
    // A flag the table does not name still gets its row.
    rows = BuildItemInfoRows(Record(1 << 1, {}), EnchantTableMaps{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].effect, L"");
    // The sign bit is a bit like any other: not shown, and nothing else is.
    EXPECT_TRUE(BuildItemInfoRows(Record(static_cast<int>(0x80000000u), {}), maps).empty());
}

TEST(ItemInfoRows, FifteenSlotsAndNoTableAtAll)
{
    ItemInfoRecord record{};
    // Slot 1 gets 10001, slot 9 gets 90009 and slot 14 gets 40014. Slot 10 gets plain 10, because
    // 10 % 10 is 0, and is the one row here without a category.
    for (int i = 0; i < kItemEnchantCount; ++i)
        record.enchant[i] = {10000 * (i % 10) + i, i};
    std::vector<ItemInfoRow> rows = BuildItemInfoRows(record, EnchantTableMaps{});
    ASSERT_EQ(rows.size(), 14u); // slot 0 holds id 0
    for (const ItemInfoRow& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.id));
        // Without any table the enchantments keep their brackets and values.
        if (row.id.size() > 2)
            EXPECT_EQ(row.effect, L"[]");
        else
            EXPECT_EQ(row.effect, L"");
        EXPECT_EQ(row.value.front(), L'(');
    }
    EXPECT_EQ(rows.back().value, L"(14)");
}

// An all-zero record still gives a full view: the numbers read "0" and are not left blank. The
// second record checks that negative and largest int values are written out unchanged.
TEST(ItemInfoRows, ViewOfANoItemRecord)
{
    ItemInfoRecord zeros{};
    ItemInfoView view = BuildItemInfoView(zeros, SmallTable());
    EXPECT_EQ(view.name, L"");
    EXPECT_EQ(view.chipId, L"0");
    EXPECT_EQ(view.itemId, L"0");
    EXPECT_TRUE(view.rows.empty());

    ItemInfoRecord sword{};
    SetItemInfoName(sword, L"ロングソード +2");
    sword.chipId = -12;
    sword.itemId = 2147483647;
    view = BuildItemInfoView(sword, SmallTable());
    EXPECT_EQ(view.name, L"ロングソード +2");
    EXPECT_EQ(view.chipId, L"-12");
    EXPECT_EQ(view.itemId, L"2147483647");
}

TEST(QuickSearchKeywordList, KeywordCellsInFileOrder)
{
    CZcsvTable table;
    ASSERT_EQ(table.Parse(L"#format,zcsv\r\n#option,BkColor1:#ff0000\r\n#column,comment,keyword\r\n"
                          L"a,zebra\r\nb,剣\r\nc\r\nd,apple\r\n"),
              1);
    // The row "c" stops before the keyword column and still gives an entry, an empty one, so
    // entries keep matching the table's rows by position.
    EXPECT_EQ(QuickSearchKeywords(table), (std::vector<std::wstring>{L"zebra", L"剣", L"", L"apple"}));

    CZcsvTable noColumn;
    ASSERT_EQ(noColumn.Parse(L"#format,zcsv\r\n#column,word\r\nx\r\ny\r\n"), 1);
    // Without a keyword column there is still one empty entry for each of the two rows; only a
    // table without rows gives an empty list.
    EXPECT_EQ(QuickSearchKeywords(noColumn), (std::vector<std::wstring>{L"", L""}));
    EXPECT_TRUE(QuickSearchKeywords(CZcsvTable{}).empty());

    EXPECT_EQ(QuickSearchStripColor(true), RGB(0, 0, 223));
    EXPECT_EQ(QuickSearchStripColor(false), RGB(127, 127, 127));
}

TEST(TreasureMapGeometry, CapturePlans)
{
    struct Case {
        const char* what;
        int gameWidth, gameHeight, renderHeight;
        bool capture;
        int left, top, percent, width, height;
    };
    // The percent is renderHeight * 100 / gameHeight without its fraction: 900 over 600 gives 150,
    // so 408 x 312 becomes 612 x 468, and 601 over 600 stays at 100. The left edge centres the 408
    // wide area, (1024 - 408) / 2 = 308, and the source position does not grow with the scaler. A
    // render height of 5 comes to 0 percent, which means no capture.
    const Case cases[] = {
        {"800 x 600 at 100 %", 800, 600, 600, true, 196, 140, 100, 408, 312},
        {"scaler twice as high", 800, 600, 1200, true, 196, 140, 200, 816, 624},
        {"scaler at 150 %", 800, 600, 900, true, 196, 140, 150, 612, 468},
        {"percent rounds down", 800, 600, 601, true, 196, 140, 100, 408, 312},
        {"a larger game", 1024, 768, 768, true, 308, 236, 100, 408, 312},
        {"minimised game", 800, 0, 600, false, 0, 0, 0, 0, 0},
        {"no render height", 800, 600, 0, false, 0, 0, 0, 0, 0},
        {"too small to show", 800, 600, 5, false, 196, 140, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapCapturePlan plan = PlanMapCapture(c.gameWidth, c.gameHeight, c.renderHeight);
        EXPECT_EQ(plan.capture, c.capture);
        // A plan without a capture is judged by its flag alone; its other numbers are not
        // compared.
        if (!c.capture)
            continue;
        EXPECT_EQ(plan.sourceLeft, c.left);
        EXPECT_EQ(plan.sourceTop, c.top);
        EXPECT_EQ(plan.percent, c.percent);
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
    }
}

// The limit is the desktop width less the window width, 1280 - 420 = 860. A smaller left edge is
// kept as it is and a larger one is pulled back to 860, even if the map then covers part of the
// game.
TEST(TreasureMapGeometry, WindowStaysOnTheDesktop)
{
    EXPECT_EQ(MapWindowLeft(808, 420, 1280), 808);  // room beside the game
    EXPECT_EQ(MapWindowLeft(860, 420, 1280), 860);  // exactly at the edge
    EXPECT_EQ(MapWindowLeft(861, 420, 1280), 860);  // one pixel too far
    EXPECT_EQ(MapWindowLeft(1388, 420, 1280), 860); // a game at the right edge: overlapping it
}

} // namespace
