#include <gtest/gtest.h>

#include "ingame/library_settings.h"
#include "ingame/small_hooks.h"
#include "ingame/version_label.h"
#include "tests/support/test_support.h"

namespace {

TEST(VersionLabel, BothLanguagesAndSuffixes)
{
    struct Case {
        int language, year, month, day;
        const wchar_t* suffix;
        const wchar_t* expected;
    } cases[] = {
        {0, 2024, 4, 20, L"", L"[Apr 20, 2024]"},
        {1, 2024, 4, 20, L"", L"[2024/04/20]"},
        {0, 2026, 12, 3, L" (beta)", L"[Dec 3, 2026 (beta)]"},
        {1, 2026, 1, 5, L" (test)", L"[2026/01/05 (test)]"},
        {0, 2024, 13, 1, L"", L"[--- 1, 2024]"}, // a month outside the table
        {0, 2024, 1, 1, nullptr, L"[Jan 1, 2024]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVersionLabel(c.language, c.year, c.month, c.day, c.suffix), c.expected);
}

TEST(CustomRealDate, ReplacesMonthAndDayOnly)
{
    SYSTEMTIME clock{2026, 7, 3, 16, 9, 41, 27, 500};
    SYSTEMTIME time = clock;
    ApplyCustomRealDate(time, false, 12, 24);
    EXPECT_EQ(memcmp(&time, &clock, sizeof(time)), 0);
    ApplyCustomRealDate(time, true, 12, 24);
    EXPECT_EQ(time.wMonth, 12);
    EXPECT_EQ(time.wDay, 24);
    EXPECT_EQ(time.wYear, 2026);
    EXPECT_EQ(time.wDayOfWeek, 3);
    EXPECT_EQ(time.wHour, 9);
    EXPECT_EQ(time.wMinute, 41);
    ApplyCustomRealDate(time, true, 0x10005, -1); // cut to 16 bits
    EXPECT_EQ(time.wMonth, 5);
    EXPECT_EQ(time.wDay, 0xFFFF);
}

TEST(LibraryFolders, ToolFolderBesideTheGameProgram)
{
    LibraryFolders folders;
    ASSERT_TRUE(DeriveLibraryFolders(L"C:\\Games\\Ostrin\\Ostrin.exe", folders));
    EXPECT_EQ(folders.tool, L"C:\\Games\\Ostrin\\OstrinVadavuvu");
    EXPECT_EQ(folders.game, L"C:\\Games\\Ostrin");
    EXPECT_EQ(folders.iniPath, L"C:\\Games\\Ostrin\\OstrinVadavuvu\\Qvt.ini");
    ASSERT_TRUE(DeriveLibraryFolders(L"C:\\Ostrin.exe", folders));
    EXPECT_EQ(folders.game, L"C:");
    EXPECT_FALSE(DeriveLibraryFolders(L"Ostrin.exe", folders)); // no folder at all: not installed
}

TEST(LibrarySettings, PresetsDefaultsAndLocaleRule)
{
    qvt_test::TempDir dir(L"library-settings");
    std::wstring ini = dir / L"Qvt.ini";
    struct Case {
        std::string text;
        LCID locale;
        int language, gain, current, lose, customDate, month, day;
    } cases[] = {
        {"", 0x409, 0, 0x9B9BFF, 0xAFFFFF, 0xAFFFAF, 0, 0, 0},
        {"", 0x411, 1, 0x9B9BFF, 0xAFFFFF, 0xAFFFAF, 0, 0, 0},
        {"[OstrinVadavuvu_v5]\r\niLanguage=-1\r\niWeightGraphColor_Gain=-1\r\n", 0x411, 1, 0x9B9BFF, 0xAFFFFF,
         0xAFFFAF, 0, 0, 0},
        {"[OstrinVadavuvu_v5]\r\niLanguage=0\r\niWeightGraphColor_Lose=255\r\nenCustomRealDate=5\r\n"
         "iCustomRealDate_Month=12\r\niCustomRealDate_Day=24\r\n",
         0x411, 0, 0x9B9BFF, 0xAFFFFF, 255, 5, 12, 24},
        {"[OtherSection]\r\niLanguage=0\r\n", 0x411, 1, 0x9B9BFF, 0xAFFFFF, 0xAFFFAF, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DeleteFileW(ini.c_str());
        if (!c.text.empty()) {
            ASSERT_TRUE(qvt_test::WriteFileBytes(ini, c.text));
        }
        LibrarySettings settings;
        LoadLibrarySettings(settings, ini, c.locale);
        EXPECT_EQ(settings.iLanguage, c.language) << c.text;
        EXPECT_EQ(settings.iWeightGraphColor_Gain, c.gain) << c.text;
        EXPECT_EQ(settings.iWeightGraphColor_Current, c.current) << c.text;
        EXPECT_EQ(settings.iWeightGraphColor_Lose, c.lose) << c.text;
        EXPECT_EQ(settings.enCustomRealDate, c.customDate) << c.text;
        EXPECT_EQ(settings.iCustomRealDate_Month, c.month) << c.text;
        EXPECT_EQ(settings.iCustomRealDate_Day, c.day) << c.text;
    }
}

TEST(LibrarySettings, CheatKeysLastOnlyUntilTheNextEntryCall)
{
    qvt_test::TempDir dir(L"library-cheats");
    std::wstring ini = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(
        ini, "[OstrinVadavuvu_v5]\r\nenDangerCheat=1\r\nenWeightAdjust=1\r\nenSkillBoost=1\r\nenCustomRealDate=1\r\n"));
    LibrarySettings settings;
    LoadLibrarySettings(settings, ini, 0x409);
    EXPECT_EQ(settings.enSkillBoost, 1);
    ClearCheatSettings(settings);
    EXPECT_EQ(settings.enDangerCheat, 0);
    EXPECT_EQ(settings.enWeightAdjust, 0);
    EXPECT_EQ(settings.enSkillBoost, 0);
    EXPECT_EQ(settings.enCustomRealDate, 1);
}

} // namespace
