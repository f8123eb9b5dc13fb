// The enchant finder's rule composer on a small enchantment table: the category list, the entries
// of each kind of category, and the rule text of each kind.
#include <gtest/gtest.h>

#include "common/enchant_table.h"
#include "common/texts.h"
#include "common/zcsv_table.h"
#include "config/dialogs/enchant_finder_rules.h"

namespace {

// Switches the global LanguageIndex for one block. The initializer of saved runs before the
// constructor body, so it holds the earlier value, and scopes can nest: the inner one gives the
// outer one's language back. In these tests 0 gives English texts and 1 Japanese.
struct LanguageScope {
    int saved = LanguageIndex;
    explicit LanguageScope(int index) { LanguageIndex = index; }
    ~LanguageScope() { LanguageIndex = saved; }
};

EnchantTableMaps SmallMaps()
{
    // The gaps are deliberate test data. Categories 20000, 60000 and 70000 have no line and so no
    // name; id 2 is both a status and a flag, which must not mix; invoke3 leads to a magic line
    // and invoke0 to a skill line; invoke7 leads to 999, which exists only as an "other" line.
    CZcsvTable table;
    // This function returns a value, so the check has to be an EXPECT: a fatal ASSERT works only
    // in functions returning void.
    EXPECT_EQ(table.Parse(L"#format,zcsv\r\n"
                          L"#option,invoke0:450,invoke3:404,invoke7:999\r\n"
                          L"#column,type,id,text_en,text_jp\r\n"
                          L"category,10000,Status up,能力上昇\r\n"
                          L"category,30000,Skill level up,スキル上昇\r\n"
                          L"category,80000,Invoke skill,発動効果\r\n"
                          L"category,90000,Special ammo,特殊弾\r\n"
                          L"status,2,Strength,筋力\r\n"
                          L"status,49,Luck,運\r\n"
                          L"attribute,50,Fire,火炎\r\n"
                          L"skill,150,Lock picking,鍵開け\r\n"
                          L"magic,404,Magic dart,魔法の矢\r\n"
                          L"skill,450,Healing,治癒\r\n"
                          L"bullet,3,Rapid,速射\r\n"
                          L"other,7,See invisible,透明視\r\n"
                          L"other,999,Last other,最後\r\n"
                          L"flag,2,Burn proof,耐熱\r\n"
                          L"flag,10,Living weapon,生きている武器\r\n"),
              1);
    EnchantTableMaps maps;
    BuildEnchantTableMaps(table, maps);
    return maps;
}

TEST(FinderRules, TenCategoriesInTheirOrderWithNamesFromTheTable)
{
    LanguageScope scope(0);
    EnchantTableMaps maps = SmallMaps();
    // The table names just four categories, yet ten lines are expected: the list and its order do
    // not depend on the table. A category without a name keeps its number and the trailing space,
    // as in "20000 ".
    EXPECT_EQ(FinderCategoryTexts(maps),
              (std::vector<std::wstring>{L"10000 Status up", L"20000 ", L"30000 Skill level up", L"60000 ",
                                         L"70000 ", L"80000 Invoke skill", L"90000 Special ammo", L"0 Others",
                                         L"bit flag", L"debug ---"}));
    // This nests inside the English scope, and the maps are built anew after the switch so that
    // their names are Japanese.
    LanguageScope japanese(1);
    std::vector<std::wstring> texts = FinderCategoryTexts(SmallMaps());
    EXPECT_EQ(texts[0], L"10000 能力上昇");
    EXPECT_EQ(texts[7], L"0 その他");
    EXPECT_EQ(texts[8], L"bit フラグ");
    EXPECT_EQ(texts[9], L"debug デバッグ");
}

TEST(FinderRules, EntriesOfEachKindOnlyForIdsTheMapsHold)
{
    LanguageScope scope(0);
    EnchantTableMaps maps = SmallMaps();
    // Ids are right-aligned, to four places for status, attribute, skill and other, and to two for
    // invoke, ammo and flags. An invoke entry shows its index but the name of the id behind it:
    // invoke3:404 finds magic 404 and gives " 3 Magic dart", while invoke7:999 finds no skill or
    // magic and gives " 7 " with no name. Category 60000 lists the same status entries as 10000,
    // and an unknown category lists nothing.
    const struct {
        const wchar_t* category;
        std::vector<std::wstring> entries;
    } cases[] = {
        // "10000 " is found before "0 ", which it also contains.
        {L"10000 Status up", {L"   2 Strength", L"  49 Luck"}},
        {L"20000 ", {L"  50 Fire"}},
        {L"30000 Skill level up", {L" 150 Lock picking"}},
        {L"60000 ", {L"   2 Strength", L"  49 Luck"}},
        {L"80000 Invoke skill", {L" 0 Healing", L" 3 Magic dart", L" 7 "}},
        {L"90000 Special ammo", {L" 3 Rapid"}},
        {L"0 Others", {L"   7 See invisible", L" 999 Last other"}},
        {L"bit flag", {L" 2 Burn proof", L"10 Living weapon"}},
        {L"debug ---", {L"Show unknown enchant ID"}},
        {L"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinderEntryTexts(maps, c.category), c.entries) << testing::PrintToString(std::wstring(c.category));
}

TEST(FinderRules, RuleTextOfEachKindFromTheChosenTexts)
{
    EnchantTableMaps maps = SmallMaps();
    {
        LanguageScope scope(0);
        // The number in a rule is the category plus the entry's id: 30000 and 150 give 30150,
        // 80000 and index 3 give 80003. "Others" counts from 0, so id 7 stays 7 and its label has
        // no category part. A nameless category leaves its comma, as in "<,Fire>". The bit and
        // debug rules have their own short form without ",1,*", and an unknown category gives an
        // empty rule.
        const struct {
            const wchar_t* category;
            const wchar_t* entry;
            const wchar_t* rule;
        } cases[] = {
            {L"30000 Skill level up", L" 150 Lock picking", L"30150,1,* <Skill level up,Lock picking>"},
            {L"10000 Status up", L"   2 Strength", L"10002,1,* <Status up,Strength>"},
            {L"20000 ", L"  50 Fire", L"20050,1,* <,Fire>"},
            // An invoke index names the enchantment of the skill or spell it invokes.
            {L"80000 Invoke skill", L" 3 Magic dart", L"80003,1,* <Invoke skill,Magic dart>"},
            {L"90000 Special ammo", L" 3 Rapid", L"90003,1,* <Special ammo,Rapid>"},
            {L"0 Others", L"   7 See invisible", L"7,1,* <See invisible>"},
            {L"bit flag", L"10 Living weapon", L"bit,10 <Living weapon>"},
            {L"debug ---", L"Show unknown enchant ID", L"debug,1 <Show unknown enchant ID>"},
            {L"nothing", L"1 x", L""},
        };
        for (const auto& c : cases)
            EXPECT_EQ(FinderRuleText(maps, c.category, c.entry), c.rule) << testing::PrintToString(std::wstring(c.rule));
    }
    LanguageScope scope(1);
    // The maps are built again under the new language. The numbers and the words "bit" and "debug"
    // in the rules stay as in English; only the label between the angle brackets changes, so a
    // rule keeps its meaning across languages.
    maps = SmallMaps();
    EXPECT_EQ(FinderRuleText(maps, L"debug デバッグ", L"未知のエンチャントID表示"), L"debug,1 <未知のエンチャントID表示>");
    EXPECT_EQ(FinderRuleText(maps, L"30000 スキル上昇", L" 150 鍵開け"), L"30150,1,* <スキル上昇,鍵開け>");
    EXPECT_EQ(FinderRuleText(maps, L"bit フラグ", L" 2 耐熱"), L"bit,2 <耐熱>");
}

} // namespace
