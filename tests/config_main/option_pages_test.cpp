// The page table and the rule that keeps child rows and "Config" buttons in step with the boxes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/settings_store.h"
#include "config/dialogs/feature_openers.h"
#include "config/option_pages.h"

namespace {

TEST(OptionPages, FortyFiveRowsOnDistinctSwitchesWithTheNamedOpeners)
{
    std::set<std::wstring> keys;
    int rows = 0;
    for (const OptionPageDef& page : kOptionPages) {
        for (size_t i = 0; i < page.rows.size(); ++i) {
            const OptionRowDef& row = page.rows[i];
            ++rows;
            // insert reports false for a key already met on this or an earlier page, so no switch
            // has two boxes.
            EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << testing::PrintToString(std::wstring(row.key));
            EXPECT_EQ(KindOfSettingKey(row.key), SettingKind::Switch);
            EXPECT_NE(Settings.Find(row.key), nullptr);
            // A child row always has a parent row above it.
            EXPECT_TRUE(row.level == 0 || (row.level == 1 && i > 0 && page.rows[i - 1].level == 0));
        }
    }
    EXPECT_EQ(rows, 45);
    // The switches edited elsewhere have no row.
    for (const wchar_t* key : {L"enScreenshotIncludeFrame", L"enMusicVadavuvu_NoReplace", L"enWeightAdjust",
                               L"enDangerCheat", L"enSkillBoost"}) {
        EXPECT_EQ(keys.count(key), 0u);
    }
    // 45 different keys and the five named above make 50.
    EXPECT_EQ(keys.size() + 5, 50u) << "every switch has a row or is one of the five";

    EXPECT_STREQ(kOptionPages[0].english, L"Additional Info Window");
    EXPECT_STREQ(kOptionPages[0].japanese, L"追加の情報ウィンドウ");
    EXPECT_STREQ(kOptionPages[8].english, kOptionPages[8].japanese);
    EXPECT_STREQ(kOptionPages[0].rows[1].key, L"enLogVadavuvu_FullLog");
    EXPECT_EQ(kOptionPages[0].rows[1].level, 1);
    EXPECT_STREQ(kOptionPages[3].rows[1].key, L"enQuestNpcDir");
    EXPECT_EQ(kOptionPages[3].rows[1].level, 1);
    // The blank at the end is part of the text.
    EXPECT_EQ(std::wstring(kOptionPages[4].rows[8].english), L"Hide 'No Party' (for plimo and its variants) ");

    struct Opener {
        const wchar_t* key;
        OptionOpener opener;
    } openers[] = {
        {L"enLogVadavuvu", OpenConfLogExDlg},          {L"enLabel", OpenConfLabelDlg},
        {L"enEnchantFinder", OpenConfEnchantFinderDlg}, {L"enColorizeIdentifiedItem", OpenConfColorizeIdentifiedDlg},
        {L"enColorizeNotOwnedItem", OpenConfColorizeNotOwnedDlg}, {L"enWeightGraph", OpenConfWeightGraphDlg},
        {L"enListVadavuvu", OpenConfFormatDlg},        {L"enStockMK", OpenConfStockDlg},
        {L"enSetInfoPos", OpenConfInfoLayerDlg},       {L"enShowSatiety", OpenConfSatietyFormatDlg},
        {L"enDateFormat", OpenConfDateFormatDlg},      {L"enScreenshot", OpenConfScreenshotDlg},
        {L"enQuickSearch", OpenConfQuickSearchDlg},    {L"enOstrinScaler", OpenConfOstrinScaler},
        {L"enMusicVadavuvu", OpenConfBGMExDlg},        {L"enSaveBackup", OpenConfSaveBackupDlg},
        {L"enCustomRealDate", OpenConfCustomRealDate},
    };
    int withButton = 0;
    for (const OptionPageDef& page : kOptionPages) {
        for (const OptionRowDef& row : page.rows) {
            // A row missing from the list above is expected to have no opener, so a new "Config"
            // button fails here until its key and opener are added.
            OptionOpener expected = nullptr;
            for (const Opener& opener : openers) {
                if (std::wstring(opener.key) == row.key)
                    expected = opener.opener;
            }
            EXPECT_EQ(row.opener, expected) << testing::PrintToString(std::wstring(row.key));
            withButton += row.opener != nullptr;
        }
    }
    // The list has 17 entries; this count catches one whose key matches no row, which the
    // comparison above would not notice.
    EXPECT_EQ(withButton, 17);
}

TEST(OptionPages, ChildRowsAndButtonsFollowTheirBox)
{
    // In these cases a child's box result is the check of the level 0 row above it, and a level 0
    // box is enabled. If a row's third value is true, its button result is the row's own check; if
    // false, it equals the box result. So {1, true, true} under an unchecked parent gives {false,
    // true}: the box is grey, yet the button result stays true.
    struct Case {
        const char* name;
        std::vector<RowCheck> rows;
        std::vector<RowEnable> expected;
    } cases[] = {
        {"parent on", {{0, true, true}, {1, false, false}, {0, false, false}},
         {{true, true}, {true, true}, {true, true}}},
        {"parent off greys the child; the next top row is its own",
         {{0, false, true}, {1, true, false}, {0, true, true}}, {{true, false}, {false, false}, {true, true}}},
        {"two children; the rule stops at the next top row",
         {{0, false, false}, {1, true, false}, {1, true, false}, {0, false, true}},
         {{true, true}, {false, false}, {false, false}, {true, false}}},
        {"a child's own button follows the child's box",
         {{0, false, false}, {1, true, true}}, {{true, true}, {false, true}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RowEnable> got = DependentRowEnables(c.rows);
        // Ends the test before the loop could read past the expected values.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].box, c.expected[i].box) << "row " << i;
            EXPECT_EQ(got[i].button, c.expected[i].button) << "row " << i;
        }
    }
}

} // namespace
