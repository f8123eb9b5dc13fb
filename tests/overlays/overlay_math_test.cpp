// The overlays' arithmetic: texts, places, levels, bar heights, the pulse colour and directions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "ingame/overlays/overlay_math.h"

namespace {
// Copies the text out of the local buffer, so that EXPECT_EQ compares characters and not
// addresses.
std::string Satiety(int format, int satiety)
{
    char text[64];
    FormatSatiety(text, sizeof text, format, satiety);
    return text;
}

std::string Burden(int burden, int limit, double change)
{
    char text[64];
    FormatBurden(text, sizeof text, burden, limit, change);
    return text;
}
} // namespace

TEST(OverlayMath, SatietyFormatsRoundAtTheirThresholds)
{
    struct Case {
        int format;
        int satiety;
        const char* text;
    };
    // From 1000 on, format 2 counts steps of 80 and format 3 steps of 8, starting at 1: 1080 gives
    // 80 / 80 + 1 = 2, and 10007 gives 9007 / 8 + 1 = 1126 with the fraction dropped. Formats 0
    // and 7 use steps of 8 too, but start again at 10000.
    const Case cases[] = {
        {1, 12345, "12345"}, {1, -5, "-5"},
        {2, 999, "0%"},      {2, 1000, "1%"},   {2, 1079, "1%"},  {2, 1080, "2%"},   {2, 9000, "101%"},
        {3, 999, "0"},       {3, 1000, "1"},    {3, 1008, "2"},   {3, 10007, "1126"},
        {0, 999, "0"},       {0, 1000, "1"},    {0, 9999, "1125"}, {0, 10000, "1"},  {0, 10007, "1"},
        {7, 10008, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Satiety(c.format, c.satiety), c.text) << "format " << c.format << " satiety " << c.satiety;
}

TEST(OverlayMath, SatietyLimitBitHidesFrom5000AndTheModeIsTheLowHalf)
{
    // One setting packs two values: bit 0x10000 hides satiety from 5000 up, and the low 16 bits
    // are the position mode. Without the bit even 20000 is shown.
    EXPECT_TRUE(SatietyHidden(0x10001, 5000));
    EXPECT_FALSE(SatietyHidden(0x10001, 4999));
    EXPECT_FALSE(SatietyHidden(0x00001, 20000));
    EXPECT_EQ(SatietyPositionMode(0x10002), 2);
    EXPECT_EQ(SatietyPositionMode(1), 1);
}

TEST(OverlayMath, KelvaneWindowFromMonthDayAndLastWind)
{
    struct Case {
        int month, day, lastWind, days, level;
    };
    // Days count from the month two after the last wind: wind 2 gives month 4, so 4/25 is 25 + (4
    // - 4 - 1) x 30 = -5. The level is 1 from -10 to -1, 2 from 0 to 10, and 0 outside.
    const Case cases[] = {
        {3, 25, 2, -35, 0}, // 25 + (3 - 4 - 1) x 30
        {4, 25, 2, -5, 1},  {4, 20, 2, -10, 1}, {4, 19, 2, -11, 0},
        {5, 1, 2, 1, 2},    {5, 10, 2, 10, 2},  {5, 11, 2, 11, 0}, {4, 30, 2, 0, 2},
        {9, 1, 0, 1, 2},    // no wind yet counts as month 6: (6 + 2) % 12 = 8
        {1, 5, 10, 5, 2},   // (10 + 2) % 12 = 0
    };
    for (const Case& c : cases) {
        int days = KelvaneDays(c.month, c.day, c.lastWind);
        EXPECT_EQ(days, c.days) << c.month << "/" << c.day << " wind " << c.lastWind;
        EXPECT_EQ(KelvaneAlertLevel(days), c.level) << days;
    }
    // Nonsense from the game stays inside the int range.
    EXPECT_EQ(KelvaneAlertLevel(KelvaneDays(INT_MAX, INT_MAX, INT_MAX)), 0);
}

TEST(OverlayMath, AnchorsMeasureFromTheirCorner)
{
    struct Case {
        int anchor;
        int x, y;
        OverlayPoint place;
    };
    // Anchors 2 and 4 measure x from the right edge, 3 and 4 measure y from the bottom: 800 - 100
    // = 700 and 600 - 20 = 580. An unknown anchor such as 9 counts as top left.
    const Case cases[] = {
        {0, 100, 20, {100, 20}}, {1, 100, 20, {100, 20}},  {2, 100, 20, {700, 20}},
        {3, 100, 20, {100, 580}}, {4, 100, 20, {700, 580}}, {9, 100, 20, {100, 20}},
    };
    for (const Case& c : cases) {
        OverlayPoint p = ApplyInfoLayerAnchor(c.anchor, c.x, c.y, 800, 600);
        EXPECT_EQ(p.x, c.place.x) << c.anchor;
        EXPECT_EQ(p.y, c.place.y) << c.anchor;
    }
    OverlayPoint resized = ApplyInfoLayerAnchor(4, 100, 20, 1024, 768);
    EXPECT_EQ(resized.x, 924);
    EXPECT_EQ(resized.y, 748);
}

TEST(OverlayMath, BurdenTextShowsTheChangeAndNothingWithoutALimit)
{
    EXPECT_EQ(Burden(1500, 3000, 0), "50.0%");
    // The change is given in thousandths, so 1500 shows as +1.5s; a change of 0 leaves the
    // brackets out.
    EXPECT_EQ(Burden(3000, 3000, 1500), "100.0% (+1.5s)");
    EXPECT_EQ(Burden(1000, 3000, -500), "33.3% (-0.5s)");
    // The buffer starts with a text so that the check below proves it was emptied, not just left
    // alone.
    char text[64] = "x";
    EXPECT_FALSE(FormatBurden(text, sizeof text, 10, 0, 0));
    EXPECT_STREQ(text, "");
}

TEST(OverlayMath, QuestScoreLinesByType)
{
    wchar_t text[64];
    // The arguments after the size are language, quest type, score, goal and minutes. Type 1006
    // shows thousandths with one decimal, 12345 as 12.3, while type 1009 shows plain numbers. The
    // size counts wide characters, not bytes.
    ASSERT_TRUE(FormatQuestScore(text, 64, 0, 1006, 12345, 20000, 42));
    EXPECT_STREQ(text, L" Score:12.3/20.0 Time:42min");
    ASSERT_TRUE(FormatQuestScore(text, 64, 1, 1006, 12345, 20000, 42));
    EXPECT_STREQ(text, L" 得点:12.3/20.0 残り時間:42分");
    ASSERT_TRUE(FormatQuestScore(text, 64, 0, 1008, 0, 0, 7));
    EXPECT_STREQ(text, L" Time:7min");
    ASSERT_TRUE(FormatQuestScore(text, 64, 0, 1009, 3, 10, 5));
    EXPECT_STREQ(text, L" Score:3/10 Time:5min");
    // A type without a score line also clears the buffer, which still held the previous line.
    EXPECT_FALSE(FormatQuestScore(text, 64, 0, 1007, 3, 10, 5));
    EXPECT_STREQ(text, L"");
}

TEST(OverlayMath, OnlyAWholeWindowBlitIsAFrame)
{
    EXPECT_TRUE(IsFullFrameBlit(0, 0, 800, 600, 0, 0, 800, 600));
    EXPECT_FALSE(IsFullFrameBlit(0, 0, 400, 600, 0, 0, 800, 600)) << "part of the window";
    EXPECT_FALSE(IsFullFrameBlit(1, 0, 800, 600, 0, 0, 800, 600));
    EXPECT_FALSE(IsFullFrameBlit(0, 0, 800, 600, 0, 5, 800, 600));
    EXPECT_FALSE(IsFullFrameBlit(0, 0, 0, 0, 0, 0, 0, 0)) << "a client size of 0";
}

TEST(OverlayMath, FrameRateText)
{
    char text[32];
    // The return value is the length of the text. Numbers below 100 are padded on the left to five
    // characters, so the text keeps its width.
    EXPECT_EQ(FormatFrameRate(text, sizeof text, 60, 1000), 9);
    EXPECT_STREQ(text, " 60.0 fps");
    // 61 frames in 1017 ms are 59.98 per second: the decimal is cut off, not rounded up to 60.0.
    FormatFrameRate(text, sizeof text, 61, 1017);
    EXPECT_STREQ(text, " 59.9 fps");
    FormatFrameRate(text, sizeof text, 1500, 1000);
    EXPECT_STREQ(text, "1500.0 fps");
    FormatFrameRate(text, sizeof text, 3, 1500);
    EXPECT_STREQ(text, "  2.0 fps");
}

TEST(OverlayMath, PulseColourReachesEachQuickSearchColour)
{
    const uint32_t c1 = 0x102030, c2 = 0x405060, c3 = 0xC0D0E0;
    // One cycle lasts 1800 ms and goes from c2 up to c3 at 450, back through c2 at 900 and down to
    // c1 at 1350.
    EXPECT_EQ(QuickSearchPulseColor(0, c1, c2, c3), c2);
    EXPECT_EQ(QuickSearchPulseColor(450, c1, c2, c3), c3);
    EXPECT_EQ(QuickSearchPulseColor(900, c1, c2, c3), c2);
    EXPECT_EQ(QuickSearchPulseColor(1350, c1, c2, c3), c1);
    EXPECT_EQ(QuickSearchPulseColor(1800 * 1000 + 450, c1, c2, c3), c3) << "periodic";
    // With three equal colours the result must be that colour at whatever phase this largest time
    // falls, so a rounding loss or a carry between channels would show.
    EXPECT_EQ(QuickSearchPulseColor(0xFFFFFFFFu, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF), 0xFFFFFFu);
    // Between the ends every channel lies between the two colours it blends.
    uint32_t mid = QuickSearchPulseColor(225, c1, c2, c3);
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t channel = (mid >> shift) & 0xFF;
        EXPECT_GT(channel, (c2 >> shift) & 0xFF);
        EXPECT_LT(channel, (c3 >> shift) & 0xFF);
    }
}

TEST(OverlayMath, PulseColourWithoutABackgroundStaysWithout)
{
    const uint32_t none = kNoPulseColor, c1 = 0x102030, c2 = 0x405060, c3 = 0xC0D0E0;
    // The marker lies above the 24 bits of a colour, so it cannot be mistaken for a real expected
    // value.
    const uint32_t blend = 0x1000000; // no colour: the half without -1 blends as ever
    struct Case {
        uint32_t time, color1, color2, color3, expected;
    } cases[] = {
        {0, none, none, none, none},  {225, none, none, none, none}, {1350, none, none, none, none},
        {0, c1, none, c3, none},      {225, c1, none, c3, none},     {450, c1, none, c3, c3},
        {1350, c1, none, c3, c1},     {225, c1, c2, none, none},     {450, c1, c2, none, none},
        {1125, c1, c2, none, blend},  {0, c1, c2, none, c2},         {1125, none, c2, c3, none},
        {225, none, c2, c3, blend},
    };
    for (const Case& c : cases) {
        uint32_t expected = c.expected;
        // The missing colour is replaced by a real one that has no part in this half of the cycle.
        // At 1125 the blend runs between c2 and c1, so a missing color3 must give the same result
        // as c3.
        if (expected == blend)
            expected = QuickSearchPulseColor(c.time, c.color1 == none ? c1 : c.color1, c.color2,
                                             c.color3 == none ? c3 : c.color3);
        EXPECT_EQ(QuickSearchPulseColor(c.time, c.color1, c.color2, c.color3), expected)
            << c.time << " " << std::hex << c.color1 << " " << c.color2 << " " << c.color3;
    }
}

TEST(OverlayMath, BurdenLevels)
{
    struct Case {
        int64_t value, maximum;
        int level;
    };
    // The upper bounds 50, 75, 100 and 200 % belong to the lower level. With a maximum of 0, a
    // value of 0 is level 0 and 1 is already level 4.
    const Case cases[] = {
        {50, 100, 0}, {51, 100, 1}, {75, 100, 1}, {76, 100, 2}, {100, 100, 2},
        {101, 100, 3}, {200, 100, 3}, {201, 100, 4}, {INT_MAX, INT_MAX, 2}, {0, 0, 0}, {1, 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BurdenLevel(c.value, c.maximum), c.level) << c.value << "/" << c.maximum;
}

TEST(OverlayMath, BarHeightsFollowThePiecewiseScale)
{
    struct Case {
        int64_t value, maximum;
        int height;
    };
    // The scale bends at 50, 100 and 200 %, at heights 80, 240 and 320, and stops at 400. 80 %
    // lies 30 points into the second part, at 3.2 px per point: 80 + 96 = 176.
    const Case cases[] = {
        {0, 100, 0},     {-10, 100, 0},   {25, 100, 40},  {50, 100, 80},    {75, 100, 160},
        {80, 100, 176},  {100, 100, 240}, {150, 100, 280}, {200, 100, 320}, {300, 100, 360},
        {400, 100, 400}, {10000, 100, 400}, {INT_MAX, 100, 400}, {5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeightBarHeight(c.value, c.maximum), c.height) << c.value << "/" << c.maximum;
}

TEST(OverlayMath, BurdenAfterTheListsAction)
{
    EXPECT_EQ(WeightSignOfSubKind(13), -1);
    // 1 stands for lists that add weight, -1 for those that take it away and 0 for those that
    // leave the burden as it is.
    for (int kind : {11, 12, 16})
        EXPECT_EQ(WeightSignOfSubKind(kind), 1) << kind;
    for (int kind : {2, 3, 5, 9, 10, 13, 14, 15})
        EXPECT_EQ(WeightSignOfSubKind(kind), -1) << kind;
    for (int kind : {0, 1, 4, 6, 7, 8, 17})
        EXPECT_EQ(WeightSignOfSubKind(kind), 0) << kind;

    EXPECT_EQ(BurdenAfterAction(100, 2, 10, -1), 80) << "selling 10 of weight 2";
    EXPECT_EQ(BurdenAfterAction(100, -2, 10, 1), 120) << "the weight's size counts";
    EXPECT_EQ(BurdenAfterAction(100, 2, 0, 1), 100);
    EXPECT_EQ(BurdenAfterAction(100, 2, -3, 1), 100);
    EXPECT_EQ(BurdenAfterAction(100, 2, 5, 0), 100);
    // The size of INT_MIN does not fit an int, so the sum needs a wider type. A result outside the
    // int range becomes INT_MAX, even one below it as in the last case.
    EXPECT_EQ(BurdenAfterAction(0, INT_MIN, 2, 1), INT_MAX);
    EXPECT_EQ(BurdenAfterAction(10, 100000, 100000, 1), INT_MAX);
    EXPECT_EQ(BurdenAfterAction(INT_MIN, 1, 1, -1), INT_MAX);
}

TEST(OverlayMath, WeightHeaderAndRowPlaces)
{
    const int L = 100, T = 200;
    // Language 0 has its header 35 above T at one of four offsets. Language 1 has it 34 above, at
    // 64 without the last flag and at 52 or 44 with it.
    for (int dx : {96, 104, 108, 112})
        EXPECT_TRUE(IsWeightHeaderAt(L + dx, T - 35, L, T, 0, false)) << dx;
    EXPECT_FALSE(IsWeightHeaderAt(L + 96, T - 34, L, T, 0, false));
    EXPECT_FALSE(IsWeightHeaderAt(L + 100, T - 35, L, T, 0, false));
    EXPECT_TRUE(IsWeightHeaderAt(L + 64, T - 34, L, T, 1, false));
    EXPECT_FALSE(IsWeightHeaderAt(L + 64, T - 34, L, T, 1, true));
    EXPECT_TRUE(IsWeightHeaderAt(L + 52, T - 34, L, T, 1, true));
    EXPECT_TRUE(IsWeightHeaderAt(L + 44, T - 34, L, T, 1, true));
    EXPECT_FALSE(IsWeightHeaderAt(L + 44, T - 34, L, T, 1, false));

    // The row's y must match exactly, while x may lie anywhere strictly between the list's left
    // edge and 400 px to its right.
    EXPECT_TRUE(IsWeightRowAt(101, 50, 100, 50));
    EXPECT_TRUE(IsWeightRowAt(499, 50, 100, 50));
    EXPECT_FALSE(IsWeightRowAt(100, 50, 100, 50));
    EXPECT_FALSE(IsWeightRowAt(500, 50, 100, 50));
    EXPECT_FALSE(IsWeightRowAt(200, 51, 100, 50));
}

TEST(OverlayMath, RowCountFromTheRowText)
{
    int count = 0;
    // Without the flag a number counts only when a bracket follows it, which keeps "10" and item
    // names out. With the flag a bare number is enough.
    EXPECT_TRUE(ReadRowCount("10(12)", false, count));
    EXPECT_EQ(count, 10);
    EXPECT_FALSE(ReadRowCount("10", false, count));
    EXPECT_FALSE(ReadRowCount("Sword", false, count));
    EXPECT_TRUE(ReadRowCount("7", true, count));
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(ReadRowCount("", true, count));
    EXPECT_EQ(count, 1) << "a missing number counts one";
    // Only the bytes the game drew: the rest of its buffer is not part of the text.
    EXPECT_FALSE(ReadRowCount(std::string_view("10(12)", 2), false, count));
    EXPECT_TRUE(ReadRowCount(std::string_view("345", 1), true, count));
    EXPECT_EQ(count, 3);
    const std::string longRow = "25(30)" + std::string(500, ' ');
    EXPECT_TRUE(ReadRowCount(longRow, false, count));
    EXPECT_EQ(count, 25);
}

TEST(OverlayMath, AngleTableIsTheSinglePrecisionArcTangent)
{
    // The table holds angles in steps of 1/32 turn for slopes i/32. The short 3.14159 is part of
    // the result: slope 1 lands just above 4, so the cast gives 4 and not 3.
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(ArrowAngleTable[i], static_cast<int>(std::atan(i / 32.0f) * 16 / 3.14159f)) << i;
}

TEST(OverlayMath, ArrowDirections)
{
    struct Case {
        int64_t dx, dy;
        int direction;
    };
    // Directions run in 32 steps from 0 at the right through 8 up, 16 left and 24 down; y grows
    // downwards. The smaller distance x 32 / the larger one is the table index, and its angle is
    // added to or taken from the nearest axis: (-3, 7) gives 96 / 7 = 13 and 24 - 1 = 23.
    const Case cases[] = {
        {5, -1, 0},   {5, -5, 4},   {0, -7, 8},    {0, 7, 24},   {1, 20, 24},
        {10, 0, 0},   {-10, 0, 16}, {-5, -5, 12},  {-5, 5, 20},  {5, 5, 28},
        {3, -1, 1},   // 32 x 1 / 3 = 10: T[10] = 1
        {-1, -3, 9},  {-3, -1, 15}, {-3, 1, 17},   {-1, 3, 23},  {1, 3, 25},   {3, 1, 31},
        {-3, 7, 23},  {0, 0, 0},    // 24 - T[13]
        {INT32_MAX, INT32_MIN, 5}, // far away in both, no overflow: 8 - T[31]
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrowDirection(c.dx, c.dy), c.direction) << c.dx << ", " << c.dy;
}
