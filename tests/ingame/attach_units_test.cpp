/*
 * Checks two small hooks directly, without starting a game: the date override on a SYSTEMTIME
 * value, and the entry call's reset of keys in the global Settings, which the test changes and
 * leaves changed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/settings_store.h"
#include "ingame/attach.h"
#include "ingame/small_hooks.h"

namespace {

TEST(CustomRealDate, ReplacesMonthAndDayOnly)
{
    // SYSTEMTIME puts the day of the week before the day: 3 is the weekday and 16 the day of the
    // month.
    SYSTEMTIME clock{2026, 7, 3, 16, 9, 41, 27, 500};
    SYSTEMTIME time = clock;
    ApplyCustomRealDate(time, {0, 12, 24});
    EXPECT_EQ(std::memcmp(&time, &clock, sizeof(time)), 0);
    ApplyCustomRealDate(time, {1, 12, 24});
    EXPECT_EQ(time.wMonth, 12);
    EXPECT_EQ(time.wDay, 24);
    EXPECT_EQ(time.wYear, 2026);
    EXPECT_EQ(time.wDayOfWeek, 3);
    EXPECT_EQ(time.wHour, 9);
    EXPECT_EQ(time.wMinute, 41);
    EXPECT_EQ(time.wSecond, 27);
    ApplyCustomRealDate(time, {5, 0x10005, -1}); // any non-zero switch is on; values cut to 16 bits
    EXPECT_EQ(time.wMonth, 5);
    EXPECT_EQ(time.wDay, 0xFFFF);
}

TEST(EntryCall, ClearsTheThreeCheatKeysOnly)
{
    Settings.enDangerCheat = 1;
    Settings.enWeightAdjust = 1;
    Settings.enSkillBoost = 1;
    Settings.enCustomRealDate = 1;
    OnEveryEntryCall();
    EXPECT_EQ(Settings.enDangerCheat, 0);
    EXPECT_EQ(Settings.enWeightAdjust, 0);
    EXPECT_EQ(Settings.enSkillBoost, 0);
    EXPECT_EQ(Settings.enCustomRealDate, 1);
}

} // namespace
