// Which area each screenshot mode takes, how requests resolve, the popup's auto-detect item and
// the picture names.
#include <gtest/gtest.h>

#include "common/texts.h"
#include "launcher/screenshots/screenshot_area.h"

namespace {

struct AreaCase {
    int mode;
    int clientWidth;
    int clientHeight;
    RECT want;
};

} // namespace

TEST(ScreenshotArea, CentredAreasOnTheGameGrid)
{
    // top = dy + ((ch + 4) / 48) * 24 - h / 2; left = dx + (cw - w) / 2; never clipped.
    const AreaCase cases[] = {
        {3, 800, 600, {50, 86, 750, 486}},     // character info: (604 / 48) * 24 = 288
        {4, 800, 600, {81, 72, 719, 504}},     // inventory
        {5, 800, 600, {54, 74, 742, 502}},     // wear
        {6, 800, 600, {34, 76, 758, 500}},     // feat
        {7, 800, 600, {38, 70, 758, 502}},     // magic
        {8, 800, 600, {98, 70, 698, 502}},     // ability
        {9, 800, 600, {196, 140, 604, 452}},   // treasure map: 8 pixels below the centre line
        {10, 800, 600, {98, 84, 702, 492}},    // material
        {11, 800, 600, {104, 92, 704, 468}},   // dialogue
        {9, 1024, 768, {308, 236, 716, 548}},  // (772 / 48) * 24 = 384
        {4, 600, 400, {-19, -24, 619, 408}},   // larger than the client: reaches past it
        {9, 401, 43, {-3, -148, 405, 164}},    // (47 / 48) * 24 = 0; -7 / 2 truncates to -3
    };
    for (const AreaCase& c : cases) {
        CentredArea area{};
        ASSERT_TRUE(CentredAreaOf(c.mode, area)) << c.mode;
        RECT got = CentredCaptureRect(area, c.clientWidth, c.clientHeight);
        EXPECT_EQ(got.left, c.want.left) << "mode " << c.mode << " client " << c.clientWidth;
        EXPECT_EQ(got.top, c.want.top) << "mode " << c.mode << " client " << c.clientWidth;
        EXPECT_EQ(got.right, c.want.right) << "mode " << c.mode << " client " << c.clientWidth;
        EXPECT_EQ(got.bottom, c.want.bottom) << "mode " << c.mode << " client " << c.clientWidth;
    }
    CentredArea none{};
    for (int mode : {-1, 0, 1, 2, 12, 200})
        EXPECT_FALSE(CentredAreaOf(mode, none)) << mode;
}

TEST(ScreenshotArea, RequestsResolveByModeAndScreenKind)
{
    struct Case {
        int mode;
        long screenKind;
        bool includeFrame;
        int want;
    } const cases[] = {
        {0, 9, false, 9},    // auto: the library's screen kind
        {0, 4, true, 4},     // the frame option only matters on the main view
        {0, 2, true, 1},     // main view with its frame
        {0, 2, false, 2},    // main view, client area
        {0, 0, false, 0},    // before the library attached: no picture
        {0, 12, false, 0},   // a kind outside the table
        {0, -5, true, 0},
        {0, 200, false, 0},
        {1, 9, false, 1},    // an explicit mode ignores the slot
        {11, 0, false, 11},
        {12, 4, false, 0},   // modes above 11 do nothing
        {99, 4, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveScreenshotMode(c.mode, c.screenKind, c.includeFrame), c.want)
            << "mode " << c.mode << " kind " << c.screenKind << " frame " << c.includeFrame;
}

TEST(ScreenshotArea, ShortNames)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Inventory (&I)", L"Inventory"},
        {L"所持品 (&I)", L"所持品"},
        {L"Full + Window Frame (&W)", L"Full + Window Frame"},
        {L"(&D) only", L"(&D) only"},          // a "(" that starts the label is kept
        {L"&Map &", L"Map"},                   // "&" off both ends
        {L"a (b) (c)", L"a (b)"},              // cut at the last "("
        {L"plain", L"plain"},
        {L"", L""},
    };
    for (const auto& [label, want] : cases)
        EXPECT_EQ(ScreenshotShortName(label), want);
}

TEST(ScreenshotArea, AutoDetectItemNamesTheReportedScreen)
{
    const int saved = LanguageIndex;
    for (int language : {0, 1}) {
    LanguageIndex = language;
    const bool ja = language != 0;
    EXPECT_EQ(AutoDetectMenuText(4), ja ? L"自動判定 [所持品] (&D)" : L"Auto &detect [Inventory]");
    EXPECT_EQ(AutoDetectMenuText(9), ja ? L"自動判定 [宝の地図] (&D)" : L"Auto &detect [Treasure map]");
    EXPECT_EQ(AutoDetectMenuText(0), ja ? L"自動判定 [自動判定] (&D)" : L"Auto &detect [Auto detect]");
    // Values the library never writes leave the brackets empty.
    for (long kind : {-1L, 12L, 200L, 0x7fffffffL})
        EXPECT_EQ(AutoDetectMenuText(kind), ja ? L"自動判定 [] (&D)" : L"Auto &detect []") << kind;
    }
    LanguageIndex = saved;
}

TEST(ScreenshotArea, FileNamesFromTheLocalTime)
{
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 7;
    time.wHour = 9;
    time.wMinute = 5;
    time.wSecond = 1;
    EXPECT_EQ(ScreenshotFileName(L"C:\\g\\OstrinVadavuvu\\screenshot", time, L"png"),
              L"C:\\g\\OstrinVadavuvu\\screenshot\\26-03-07 09_05_01.png");
    time.wYear = 2100;
    time.wHour = 23;
    EXPECT_EQ(ScreenshotFileName(L"D:", time, L"jpg"), L"D:\\00-03-07 23_05_01.jpg");
}
