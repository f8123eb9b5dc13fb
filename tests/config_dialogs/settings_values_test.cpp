// What the settings dialogs show for stored values and store for choices, the quick-search pulse
// and the information-layer editor's geometry: pure functions, checked case by case.
#include <gtest/gtest.h>

#include "common/texts.h"
#include "config/dialogs/info_layer/info_layer_geometry.h"
#include "config/dialogs/quick_search/pulse_preview.h"
#include "config/dialogs/settings/setting_values.h"

namespace {

// Both functions pull any stored number into the range of their radio buttons: stock types run
// from 1 to 3 and date formats from 1 to 4. Stored 4 tells the two limits apart, giving stock 3
// but date 4, while 0 and -5 both give 1.
TEST(SettingValues, RadioGroupsClampStoredValues)
{
    struct Case {
        int stored, stock, date;
    } cases[] = {{-5, 1, 1}, {0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 3, 4}, {5, 3, 4}, {7, 3, 4}};
    for (const Case& c : cases) {
        // The trace adds the stored value to a failure message; the expectations share their
        // source lines across all rows, so without it the failing row would not be known.
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(StockTypeFromSetting(c.stored), c.stock);
        EXPECT_EQ(DateFormatFromSetting(c.stored), c.date);
    }
}

TEST(SettingValues, SatietyFormatAndPositionFromTheStore)
{
    // The stored position carries two things: 0x10000 marks "only when hungry" and the rest is the
    // place. So 0x10000 alone still shows place 1, with the mark set. Only a format of exactly 0
    // asks to be stored; -3 and 9 are pulled to 1 and 4 for display and leave formatToStore false.
    struct Case {
        int format, pos;
        int wantFormat, wantPosition;
        bool hungryOnly, formatToStore;
    } cases[] = {
        {0, 0, 4, 1, false, true},           // never chosen: Type B, beside the indicator
        {-3, 1, 1, 1, false, false},
        {2, 2, 2, 2, false, false},
        {9, 0x10002, 4, 2, true, false},     // 65538: below the status, only when hungry
        {3, 0x10000, 3, 1, true, false},
        {1, 7, 1, 2, false, false},          // an unknown place shows as below the status
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.pos);
        SatietyChoice choice = SatietyFromSettings(c.format, c.pos);
        EXPECT_EQ(choice.format, c.wantFormat);
        EXPECT_EQ(choice.position, c.wantPosition);
        EXPECT_EQ(choice.hungryOnly, c.hungryOnly);
        EXPECT_EQ(choice.formatToStore, c.formatToStore);
    }
    // The writing direction must match the reading above: 2 + 65536 = 65538, the same number as
    // the 0x10002 row.
    EXPECT_EQ(SatietyPosSetting(2, true), 65538);
    EXPECT_EQ(SatietyPosSetting(1, false), 1);
}

TEST(SettingValues, ScalerListRunsFrom110To300AndClampsTheSelection)
{
    // Steps of ten with both ends included: (300 - 110) / 10 + 1 = 20 entries, so the last index
    // is 19.
    EXPECT_EQ(kScalerEntries, 20);
    EXPECT_EQ(MagnificationFromScalerIndex(0), 110);
    EXPECT_EQ(MagnificationFromScalerIndex(kScalerEntries - 1), 300);
    // A value between two entries takes the lower one: 155 gives (155 - 110) / 10 = 4, the entry
    // for 150. Values outside the list take its first or last entry.
    struct Case {
        int stored, index;
    } cases[] = {{0, 0}, {100, 0}, {110, 0}, {119, 0}, {150, 4}, {155, 4}, {300, 19}, {400, 19}, {-2000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ScalerIndexFromMagnification(c.stored), c.index);
    }
    // The round trip is exact only for values in the list; 155 would come back as 150.
    EXPECT_EQ(MagnificationFromScalerIndex(ScalerIndexFromMagnification(150)), 150);
}

TEST(SettingValues, BackupValuesOutOfRangeAreCorrected)
{
    // Folders must lie in 5 to 9999 and the interval in 0 to 9999, limits included. An interval of
    // 0 is therefore kept, while 0 folders becomes 5. One changed value is enough for Corrected(),
    // as in the rows with 3 folders or an interval of -1.
    struct Case {
        int folders, interval;
        int wantFolders, wantInterval;
        bool corrected;
    } cases[] = {
        {3, 300, 5, 300, true},    {5, 0, 5, 0, false},        {9999, 9999, 9999, 9999, false},
        {10000, 300, 9999, 300, true}, {20, -1, 20, 0, true},  {20, 10000, 20, 9999, true},
        {0, 0, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folders << " " << c.interval);
        BackupValues values = CheckBackupValues(c.folders, c.interval);
        EXPECT_EQ(values.folders, c.wantFolders);
        EXPECT_EQ(values.interval, c.wantInterval);
        EXPECT_EQ(values.Corrected(), c.corrected);
    }
}

TEST(SettingValues, JpegQualityNamesAndClamp)
{
    EXPECT_EQ(ClampJpegQuality(250), 100);
    EXPECT_EQ(ClampJpegQuality(-4), 0);
    EXPECT_EQ(ClampJpegQuality(55), 55);
    // The rows sit on both sides of each limit: 80 is still high and 79 normal, 60 normal and 59
    // low, 40 low and 39 very low.
    struct Case {
        int quality;
        const wchar_t* english;
        const wchar_t* japanese;
    } cases[] = {{100, L"(High Quality)", L"（高品質）"},   {80, L"(High Quality)", L"（高品質）"},
                 {79, L"(Normal Quality)", L"（標準品質）"}, {60, L"(Normal Quality)", L"（標準品質）"},
                 {59, L"(Low Quality)", L"（低品質）"},     {40, L"(Low Quality)", L"（低品質）"},
                 {39, L"(Very Low Q.)", L"（超低品質）"},    {0, L"(Very Low Q.)", L"（超低品質）"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(JpegQualityName(c.quality)[0], c.english);
        EXPECT_EQ(JpegQualityName(c.quality)[1], c.japanese);
    }
}

TEST(SettingValues, ScreenshotRangesShowTheirShortNames)
{
    const wchar_t* english[12] = {L"Auto detect", L"Full + Window Frame", L"Full",     L"Character info",
                                  L"Inventory",   L"Wear",                L"Feat",     L"Magic",
                                  L"Ability",     L"Treasure map",        L"Material", L"Dialogue"};
    // The input is the menu's own entry, English in column 0 and Japanese in column 1, so
    // reordering the menu rows breaks this check as well.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ScreenshotShortName(kScreenshotRangeMenu[i][0]), english[i]);
    EXPECT_EQ(ScreenshotShortName(kScreenshotRangeMenu[0][1]), L"自動判定");
    EXPECT_EQ(ScreenshotShortName(kScreenshotRangeMenu[1][1]), L"全体+ウィンドウ枠");
}

TEST(PulsePreview, RedBlackBlueAtTheQuarterPoints)
{
    const COLORREF red = RGB(255, 0, 0), black = RGB(0, 0, 0), blue = RGB(0, 0, 255);
    // One pulse lasts 1800 ms and follows a sine: the positive half goes towards blue, the
    // negative half towards red. 2250 ms is 450 ms into the second pulse and must look the same as
    // the first.
    struct Case {
        DWORD time;
        COLORREF want;
    } cases[] = {{0, black}, {450, blue}, {900, black}, {1350, red}, {1800, black}, {1800 + 450, blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(PulsePreviewColor(c.time, red, black, blue), c.want);
    }
    // Between the points the colour lies between: 150 ms is half way (sin 30 degrees) to blue.
    EXPECT_EQ(GetBValue(PulsePreviewColor(150, red, black, blue)), 127);
}

TEST(InfoLayerGeometry, AnchorsMirrorBothWays)
{
    // In an 800 by 600 area anchors 0 and 1 change nothing, 2 mirrors x, 3 mirrors y and 4 mirrors
    // both. Points outside the area are not clamped: -5 becomes 800 + 5 = 805 and 900 becomes 600
    // - 900 = -300.
    struct Case {
        int anchor, x, y;
        LONG wantX, wantY;
    } cases[] = {{0, 13, 7, 13, 7},   {1, 13, 7, 13, 7},     {2, 100, 20, 700, 20},
                 {3, 100, 50, 100, 550}, {4, 100, 50, 700, 550}, {4, -5, 900, 805, -300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        POINT client = MirrorByAnchor(c.anchor, c.x, c.y, 800, 600);
        EXPECT_EQ(client.x, c.wantX);
        EXPECT_EQ(client.y, c.wantY);
        // Mirroring twice gives the start point again, since 800 - (800 - x) = x, so one function
        // serves both directions.
        POINT back = MirrorByAnchor(c.anchor, client.x, client.y, 800, 600);
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
    }
}

TEST(InfoLayerGeometry, LegacyPositionCodes)
{
    // The decimal digits hold one digit of anchor, four of x and four of y: 201000020 reads as 2,
    // 0100, 0020. Each coordinate can thus reach 9999 at most and cannot be negative.
    struct Case {
        int code, anchor, x, y;
    } cases[] = {{201000020, 2, 100, 20}, {0, 0, 0, 0}, {100120034, 1, 12, 34}, {499999999, 4, 9999, 9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        InfoLayerPlace place = DecodePositionCode(c.code);
        EXPECT_EQ(place.anchor, c.anchor);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
    }
}

TEST(InfoLayerGeometry, DragSnapsToFourPixelsOrOneWithAlt)
{
    // Snapping goes towards zero, not down: -7 becomes -4 and -1 becomes 0. Clearing the low two
    // bits instead would give -8 and -4.
    struct Case {
        POINT point;
        bool alt;
        LONG x, y;
    } cases[] = {{{13, 7}, false, 12, 4}, {{13, 7}, true, 13, 7}, {{-7, -1}, false, -4, 0}, {{16, 3}, false, 16, 0}};
    for (const Case& c : cases) {
        POINT snapped = SnapDragPoint(c.point, c.alt);
        EXPECT_EQ(snapped.x, c.x);
        EXPECT_EQ(snapped.y, c.y);
    }
}

TEST(InfoLayerGeometry, LabelSizeFromBytesWidthAndHeight)
{
    // Width is the byte count times the character width, 10 * 7 = 70. The font height may come in
    // negative, as Windows allows, and only its size counts: -12 gives 12.
    EXPECT_EQ(InfoLayerLabelSize(10, 7, -12, false).cx, 70);
    EXPECT_EQ(InfoLayerLabelSize(10, 7, -12, false).cy, 12);
    // With the last argument true the height doubles, 2 * 12 = 24.
    EXPECT_EQ(InfoLayerLabelSize(30, 7, -12, true).cy, 24);
    EXPECT_EQ(InfoLayerLabelSize(400, 2, 12, false).cx, 510); // at most 255 bytes count
}

} // namespace
