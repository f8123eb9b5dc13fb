// The overlays drawn for real into memory device contexts in this process, against game arrays
// that the tests fill: the frame dispatcher, the weight graph, the information layer and the
// quest counter with its arrow. The clock is the tests' own.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "common/folders.h"
#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "ingame/game_arrays.h"
#include "ingame/lists/quick_search_colors.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/frame_dispatcher.h"
#include "ingame/overlays/info_layer.h"
#include "ingame/overlays/overlay_gdi.h"
#include "ingame/overlays/quest_arrow.h"
#include "ingame/overlays/weight_graph.h"
#include "tests/support/test_support.h"

namespace {
// The expected positions below are worked out from this 800 by 600 client size, so changing either
// number moves the right and bottom anchored checks with it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Inked takes every other colour as drawn. An overlay pixel of exactly this colour would go
// uncounted.
constexpr COLORREF kBackground = RGB(0, 0, 64);

// Time stands still unless a test assigns or advances this, so frame rates and colour phases come
// out the same on every run.
DWORD testNow = 0;

// Glyph pixels in exactly the text colour: no smoothing.
HFONT TestFont()
{
    // The negative height asks for a character height of 12 pixels, not a cell height. The caller
    // owns the font; when a test stores it in OstrinState.gameFont, TearDown deletes it.
    return CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
}
DWORD TestClock() { return testNow; }

// Words of one game array, handed to the library as a found array.
struct TestArray {
    std::vector<int32_t> words;
    explicit TestArray(size_t count) : words(count, 0) {}
    // Hands out a view, not a copy: the pointer goes straight into words and the size is in bytes,
    // so 1500 words give 6000. The vector must outlive the GameArray and must not be resized while
    // it is in use.
    GameArray Array() const
    {
        GameArray array;
        array.pointer = reinterpret_cast<const uint8_t*>(words.data());
        array.size = static_cast<uint32_t>(words.size() * 4);
        array.state = kArrayFound;
        return array;
    }
    // No bounds check. The record and word must exist in the array as it was sized; the tests put
    // their out-of-range ids in the data, not in these arguments.
    int32_t& Record(size_t record, size_t recordWords, size_t word) { return words[record * recordWords + word]; }
};

// A memory DC of the game's client size over a bitmap of our own.
class TestSurface {
public:
    TestSurface()
    {
        // A fresh memory DC holds a one-pixel monochrome bitmap, so a 32-bit one is made
        // explicitly to keep colours exact. The bitmap it replaces is remembered because the
        // destructor has to put it back.
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        SetBkMode(dc_, TRANSPARENT);
        Clear();
    }
    ~TestSurface()
    {
        // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
        // first one goes back before ours is deleted.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    void Clear()
    {
        HBRUSH brush = CreateSolidBrush(kBackground);
        // FillRect leaves out the right and bottom edges, so this rectangle covers exactly the
        // pixels 0 to 799 and 0 to 599.
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    // Outside the bitmap GetPixel answers CLR_INVALID, which differs from kBackground and would
    // count as ink. Keep coordinates within the surface.
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }
    // Pixels of the rectangle that are not the background.
    int Inked(int left, int top, int right, int bottom) const
    {
        // The right and bottom bounds are exclusive: 0, 0, 800, 20 looks at rows 0 to 19.
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += Pixel(x, y) != kBackground;
        return count;
    }
    // Matches one colour exactly, with the same exclusive right and bottom bounds. Smoothed glyph
    // edges would be missed, which is why text counts need a font without smoothing or only ask
    // for a few pixels.
    int Counted(int left, int top, int right, int bottom, COLORREF color) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += Pixel(x, y) == color;
        return count;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

// The fixture puts the library's global settings, clock and state at known values. A test then
// turns on what it needs, fills the arrays, publishes them with UseGameArrays and drives the
// overlays through Draw, Blit or WeightGraphStage. Back stands for the frame being composed and
// window for the place it is copied to.
class OverlaysTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Searching backwards from position 0 can only match at the start, so this tests for the
        // prefix "en". Numeric settings with such a key are zeroed, and a test sees only the
        // overlays it turns on itself.
        for (const SettingBinding& binding : Settings.Bindings())
            if (binding.number && binding.key.rfind(L"en", 0) == 0)
                *binding.number = 0;
        Settings.iSatietyPos = 0;
        Settings.iWeightGraphPosition_Right = 1;
        // Three pure and different colours, so that a single pixel tells which bar covers it.
        Settings.iWeightGraphColor_Gain = RGB(255, 0, 0);
        Settings.iWeightGraphColor_Current = RGB(0, 255, 0);
        Settings.iWeightGraphColor_Lose = RGB(0, 0, 255);
        OverlayClock = TestClock;
        testNow = 0;
        GameLanguage = 0;
        GameWindow = nullptr;
        COstrinState& state = OstrinState;
        state.clientWidth = kWidth;
        state.clientHeight = kHeight;
        // Text drawn at exactly this point triggers the free-standing overlays; tests use (117,
        // 16) for it and (118, 16) as a near miss.
        state.statusAnchor = StatusAnchor{117, 16};
        state.goldLineY = 495;
        state.variant = GameVariant{};
        state.family = 3;
        // With 13 the graph takes the item's weight off the burden, as in selling. The cargo test
        // changes it to 11, where the weight is added.
        state.subKind = 13;
        state.page = 0;
        state.selectedRow = 0;
        // The list positions below place the weight header at x 40 + 96 and y 80 - 35, which is
        // the point the graph tests pass in. The bar constants further down repeat them as plain
        // numbers and must be kept in step.
        state.listHeaderX = 40;
        state.listHeaderY = 80;
        state.listRowX = 40;
        state.listRow0Y = 60;
        state.weightHeaderY = 60;
        state.polledReloadFlags = 0;
        state.treasureMap = false;
        TheGameArrays = GameArrays{};
        // These modules carry state from one call to the next, such as counted frames, loaded
        // positions and the warning given once per run. Without the resets a result would depend
        // on which tests ran before.
        ResetFrameDispatcher();
        ResetInfoLayer();
        ResetQuestArrow();
    }
    void TearDown() override
    {
        if (OstrinState.gameFont) {
            DeleteObject(OstrinState.gameFont);
            OstrinState.gameFont = nullptr;
        }
        // The global views point into the fixture's own vectors, which are destroyed after this,
        // so they are dropped first.
        TheGameArrays = GameArrays{};
        for (const SettingBinding& binding : Settings.Bindings())
            if (binding.number && binding.key.rfind(L"en", 0) == 0)
                *binding.number = 0;
    }
    // Until this is called the library sees no located arrays, which the new-game test relies on.
    // Since the views share memory with the vectors, values written afterwards are seen at once
    // and need no second call.
    void UseGameArrays()
    {
        TheGameArrays.save[kArrayCdata] = cdata.Array();
        TheGameArrays.save[kArrayGdata] = gdata.Array();
        TheGameArrays.save[kArrayQdata] = qdata.Array();
        TheGameArrays.save[kArrayInv] = inv.Array();
        TheGameArrays.invindex = invindex.Array();
    }
    // Record 0 is the one whose burden is shown and from whose position quest targets are
    // measured; higher records serve as quest clients and recipients.
    int32_t& Character(size_t character, size_t word) { return cdata.Record(character, kCdataRecordWords, word); }
    int32_t& Quest(size_t quest, size_t word) { return qdata.Record(quest, kQdataRecordWords, word); }
    int32_t& Item(size_t item, size_t word) { return inv.Record(item, kInvRecordWords, word); }
    // Copies back to window through the dispatcher. Only a size equal to the client's counts as a
    // whole frame.
    BOOL Blit(int width, int height)
    {
        return DispatchBitBlt(window.Dc(), 0, 0, width, height, back.Dc(), 0, 0, SRCCOPY);
    }
    // Reports a text at a position to the information layer. The layer adds its own overlays but
    // does not draw the text itself, so ink found afterwards belongs to an overlay.
    void Draw(int x, int y, const char* text) { DrawInfoLayer(back.Dc(), x, y, text); }

    // The sizes set the limits for valid ids: 245 characters, 500 quests and 1200 items. Ids such
    // as 100000 or -2 in the tests lie outside them on purpose.
    TestArray cdata{kCdataRecordWords * 245};
    TestArray gdata{1000};
    TestArray qdata{kQdataRecordWords * 500};
    TestArray inv{kInvRecordWords * 1200};
    TestArray invindex{1500};
    TestSurface back;
    TestSurface window;
};
} // namespace

// ---- frame dispatcher ----

TEST_F(OverlaysTest, FrameCounterCountsWholeFramesOnlyAndDrawsOnceTheFontIsKnown)
{
    Settings.enFrameCounter = 1;
    // A marker pixel in the source, found again in the window surface only if the real copy was
    // made. The ink check further down starts at x 20 to pass it by.
    SetPixel(back.Dc(), 10, 10, RGB(1, 2, 3));
    // 59 whole frames fall inside the first second and one more closes it at 1000 ms, giving 60
    // frames in 1000 ms. The half-width blit in between would make it 61 if it were counted.
    testNow = 500;
    for (int i = 0; i < 59; ++i)
        EXPECT_TRUE(Blit(kWidth, kHeight));
    EXPECT_TRUE(Blit(kWidth / 2, kHeight)) << "part of the window";
    testNow = 1000;
    Blit(kWidth, kHeight);
    EXPECT_STREQ(FrameCounter.text, " 60.0 fps");
    EXPECT_EQ(FrameCounter.frames, 0u) << "a new second began";
    EXPECT_EQ(back.Inked(20, 0, kWidth, 20), 0) << "no font captured yet: nothing drawn";
    EXPECT_EQ(window.Pixel(10, 10), RGB(1, 2, 3)) << "the true blit ran";

    OstrinState.gameFont = TestFont();
    testNow = 1100;
    Blit(kWidth, kHeight);
    // " 60.0 fps" has nine characters with its leading space, at 7 pixels each: 800 - 63 = 737.
    // The box starts one pixel further left, at 736, and is 12 rows high.
    int left = kWidth - 9 * 7;
    EXPECT_EQ(back.Pixel(left - 1, 0), RGB(0, 0, 0)) << "the box";
    EXPECT_EQ(back.Pixel(kWidth - 1, 11), RGB(0, 0, 0));
    EXPECT_EQ(back.Pixel(left - 2, 0), kBackground);
    EXPECT_EQ(back.Pixel(left, 12), kBackground);
    EXPECT_GT(back.Counted(left, 0, kWidth, 12, RGB(255, 255, 255)), 10) << "white text";
    EXPECT_EQ(window.Pixel(left - 1, 0), RGB(0, 0, 0)) << "drawn before the true blit copies the frame";

    back.Clear();
    // One column short of the client width is already a partial blit.
    Blit(kWidth - 1, kHeight);
    EXPECT_EQ(back.Inked(0, 0, kWidth, kHeight), 0) << "a partial blit draws nothing";
}

TEST_F(OverlaysTest, FrameCounterFollowsItsInformationLayerItem)
{
    qvt_test::TempDir tools(L"overlay-frame-item");
    std::wstring savedTools = Folders.toolFolder;
    Folders.toolFolder = tools.Path();
    // Anchor 4 measures from the bottom right corner, so offsets 100 and 20 put the text at x 800
    // - 100 = 700 and y 600 - 20 = 580. The box again begins one pixel to its left, at 699.
    ASSERT_TRUE(qvt_test::WriteFileBytes(tools / L"InfoLayer.zcsv",
                                         "#format,zcsv\r\n#option,Frame_anchor:4,Frame_x:100,Frame_y:20\r\n"
                                         "#column,Dummy\r\n"));
    Settings.enSetInfoPos = 1;
    Settings.enFrameCounter = 1;
    // Neither the text nor the place matters here: the call makes the layer read the table while
    // toolFolder still points to it. The folder can be put back straight after, as the later blit
    // uses the positions already loaded.
    Draw(0, 0, "load the table");
    Folders.toolFolder = savedTools;
    OstrinState.gameFont = TestFont();
    testNow = 1000;
    Blit(kWidth, kHeight);
    EXPECT_EQ(back.Pixel(699, 580), RGB(0, 0, 0));
    EXPECT_GT(back.Counted(700, 580, 763, 592, RGB(255, 255, 255)), 10);
    EXPECT_EQ(back.Inked(0, 0, kWidth, 20), 0) << "not at the top right";
}

TEST_F(OverlaysTest, MarkColourPulsesOnWholeFrames)
{
    QuickSearchBkColors[0] = RGB(10, 20, 30);
    QuickSearchBkColors[1] = RGB(100, 110, 120);
    QuickSearchBkColors[2] = RGB(200, 210, 220);
    struct Case {
        DWORD now;
        COLORREF color;
    };
    // The times fit one wave of 1800 ms: the middle colour at its start, the highest a quarter in
    // at 450 and the lowest three quarters in at 1350.
    for (const Case& c : {Case{0, QuickSearchBkColors[1]}, Case{450, QuickSearchBkColors[2]},
                          Case{1350, QuickSearchBkColors[0]}}) {
        testNow = c.now;
        Blit(kWidth, kHeight);
        EXPECT_EQ(QuickSearchMarkColor, c.color) << c.now;
    }
    // A whole frame at 450 ms would choose colour 2. The mark still holds colour 0 from the last
    // case, so an update by the partial blit would show.
    testNow = 450;
    Blit(kWidth, kHeight - 1);
    EXPECT_EQ(QuickSearchMarkColor, QuickSearchBkColors[0]) << "a partial blit leaves it";
}

TEST_F(OverlaysTest, TreasureMapNoticeIsPostedOnceAndTheByteClearsWithoutAWindow)
{
    OstrinState.treasureMap = true;
    // Even a 10 by 10 blit handles the flag; unlike the frame counter, the notice does not wait
    // for a whole frame.
    Blit(10, 10);
    EXPECT_FALSE(OstrinState.treasureMap) << "no window: just cleared";

    // The dispatcher has to find the companion's window by itself, so the one made here carries
    // the same class and caption. It is never shown.
    std::wstring caption = CompanionCaption(CompanionWindowTitles::TreasureMap);
    HWND map = CreateWindowW(CompanionWindowTitles::kDialogClass, caption.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(map, nullptr);
    OstrinState.treasureMap = true;
    // The first blit posts the notice and clears the flag, so the second finds nothing to do.
    // Posting on both would give two messages below.
    Blit(10, 10);
    Blit(10, 10);
    EXPECT_FALSE(OstrinState.treasureMap);
    int notices = 0;
    MSG message;
    // The window belongs to this thread, so its posted messages land in this thread's queue. The
    // filter takes out hotkey messages for this window alone and leaves the rest.
    while (PeekMessageW(&message, map, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
        EXPECT_EQ(message.wParam, static_cast<WPARAM>(HOTKEY_TREASURE_MAP));
        ++notices;
    }
    EXPECT_EQ(notices, 1);
    DestroyWindow(map);
}

// ---- weight graph ----

namespace {
constexpr int kBarLeft = 40 + 566 + 4; // row x + u + 4
constexpr int kBarBottom = 60 + 348;   // row 0 y + 348
} // namespace

TEST_F(OverlaysTest, SellingShowsTheLoseBarBehindTheCurrentOne)
{
    // The first word of the index belongs to page 0, row 0 and names item 5. Selling its 10 pieces
    // of weight 2 takes 20 off the burden of 100, leaving 80 of a limit of 100.
    invindex.words[0] = 5;
    Item(5, 0) = 10; // pieces
    Item(5, 7) = 2;  // weight
    Character(0, 43) = 100;
    Character(0, 44) = 100;
    UseGameArrays();
    TextCall header{back.Dc(), 40 + 96, 80 - 35, "Weight", 6};
    LONG result = 0;
    EXPECT_EQ(WeightGraphStage(header, result), 1) << "the text is still the game's";
    EXPECT_EQ(WeightAfterAction, 80);
    // A column inside the 16-pixel bar, clear of its edges. kBarBottom is exclusive: the lowest
    // row is kBarBottom - 1, and a bar of 176 pixels ends at kBarBottom - 176. The scale is not
    // linear, as 80 % of 240 would be 192.
    int x = kBarLeft + 8;
    EXPECT_EQ(back.Pixel(x, kBarBottom - 1), RGB(0, 255, 0));
    EXPECT_EQ(back.Pixel(x, kBarBottom - 176), RGB(0, 255, 0)) << "80 %: 176 pixels";
    EXPECT_EQ(back.Pixel(x, kBarBottom - 177), RGB(0, 0, 255));
    EXPECT_EQ(back.Pixel(x, kBarBottom - 239), RGB(0, 0, 255)) << "100 %: 240 pixels, topped by the 100 % mark";
    EXPECT_EQ(back.Pixel(x, kBarBottom - 240), RGB(0xBF, 0xBF, 0xBF));
    EXPECT_EQ(back.Pixel(x, kBarBottom - 241), kBackground);
    EXPECT_GT(back.Inked(40 + 594, 60 + 268 - 6 - 240, 40 + 594 + 40, 60 + 268 + 12), 20) << "labels";

    back.Clear();
    // Same text and row but 4 pixels to the right, so the position decides and not the word.
    TextCall nothing{back.Dc(), 40 + 100, 80 - 35, "Weight", 6};
    WeightGraphStage(nothing, result);
    EXPECT_EQ(back.Inked(0, 0, kWidth, kHeight), 0) << "not the header's place";
}

// The configuration program's colour change reaches the next graph drawn; keys not in the file keep
// the colours in use.
TEST_F(OverlaysTest, TheGraphTakesItsColoursAnewWhenAsked)
{
    qvt_test::TempDir dir(L"overlays-graph-reload");
    const std::wstring ini = dir / L"Qvt.ini";
    // The colours are stored as decimal COLORREF values with red in the lowest byte: 16711935 is
    // 0xFF00FF, red and blue, and 65535 is 0x00FFFF, red and green.
    ASSERT_TRUE(qvt_test::WriteFileBytes(ini, "[OstrinVadavuvu_v5]\r\niWeightGraphColor_Current=16711935\r\n"
                                              "iWeightGraphColor_Lose=65535\r\n"));
    // The settings object is shared by all tests, so its section and path are kept here and put
    // back right after the one call that reads the temporary file.
    const std::wstring section = Settings.Section();
    const std::wstring path = Settings.IniPath();
    Settings.SetLocation(kSettingsSection, ini);
    invindex.words[0] = 5;
    Item(5, 0) = 10;
    Item(5, 7) = 2;
    Character(0, 43) = 100;
    Character(0, 44) = 100;
    UseGameArrays();
    // The request is a bit in the polled flags. The stage reads the colours, clears the bit and
    // draws with the new values in the same call, as the pixel checks show.
    OstrinState.polledReloadFlags = RELOAD_WEIGHTGRAPH;
    LONG result = 0;
    WeightGraphStage(TextCall{back.Dc(), 40 + 96, 80 - 35, "Weight", 6}, result);
    Settings.SetLocation(section, path);
    EXPECT_EQ(Settings.iWeightGraphColor_Current, RGB(255, 0, 255));
    EXPECT_EQ(Settings.iWeightGraphColor_Lose, RGB(255, 255, 0));
    EXPECT_EQ(Settings.iWeightGraphColor_Gain, RGB(255, 0, 0)) << "not in the file";
    EXPECT_EQ(Settings.iWeightGraphPosition_Right, 1) << "not in the file";
    EXPECT_EQ(OstrinState.polledReloadFlags & RELOAD_WEIGHTGRAPH, 0);
    const int x = kBarLeft + 8;
    EXPECT_EQ(back.Pixel(x, kBarBottom - 1), RGB(255, 0, 255));
    EXPECT_EQ(back.Pixel(x, kBarBottom - 239), RGB(255, 255, 0));
}

TEST_F(OverlaysTest, CargoUsesTheCargoBurdenAndHugeAmountsFillTheBar)
{
    invindex.words[3] = 7; // row 1 of page 0
    OstrinState.selectedRow = 1;
    Item(7, 0) = 10;
    // A negative weight marks cargo: its size still counts as 3, but burden and limit come from
    // gdata words 80 and 82. The character's 999 of 1000 is there so that using the wrong pair
    // would show at once.
    Item(7, 7) = -3;
    gdata.words[80] = 50;
    gdata.words[82] = 200;
    Character(0, 43) = 999;
    Character(0, 44) = 1000;
    UseGameArrays();
    LONG result = 0;
    WeightGraphStage(TextCall{back.Dc(), 40 + 96, 80 - 35, "Weight", 6}, result);
    EXPECT_EQ(WeightAfterAction, 20) << "50 - 10 x 3";
    EXPECT_EQ(back.Pixel(kBarLeft, kBarBottom - 30), RGB(0, 0, 255)) << "25 % of the cargo limit: 40 pixels";
    EXPECT_EQ(back.Pixel(kBarLeft, kBarBottom - 41), kBackground);

    // Buying a huge number: the sum stops at INT_MAX and the bar at 400 pixels.
    back.Clear();
    OstrinState.subKind = 11;
    // 100000000 pieces of weight 100 make 10000000000, far beyond 32 bits, so the product has to
    // be limited as well as the sum. The positive weight also brings back the character's burden
    // of 999.
    Item(7, 7) = 100;
    WeightGraphStage(TextCall{back.Dc(), 200, 60, "100000000(5)", 12}, result);
    EXPECT_EQ(WeightAfterAction, INT_MAX);
    EXPECT_EQ(back.Pixel(kBarLeft, kBarBottom - 400), RGB(255, 0, 0));
    EXPECT_EQ(back.Pixel(kBarLeft, kBarBottom - 401), kBackground);

    back.Clear();
    // Calls the bar routine directly with offset 0 from the row's x, so the bar covers x 44 to 59.
    // 300 of 100 gives 360 pixels, still under the cap of 400.
    FillWeightBar(back.Dc(), 0, 300, 100, RGB(255, 255, 0));
    EXPECT_EQ(back.Pixel(40 + 4, kBarBottom - 360), RGB(255, 255, 0));
    EXPECT_EQ(back.Pixel(40 + 4, kBarBottom - 361), kBackground);
    EXPECT_EQ(back.Pixel(40 + 20, kBarBottom - 100), kBackground) << "16 pixels wide";
}

TEST_F(OverlaysTest, APageBeyondTheIndexDrawsNoGraph)
{
    invindex.words[0] = 5;
    Character(0, 43) = 100;
    Character(0, 44) = 100;
    UseGameArrays();
    // The index has 1500 words; this page starts far past its end and the next one lies before its
    // start. Both must be turned away before anything is read through them.
    OstrinState.page = 100000;
    LONG result = 0;
    WeightGraphStage(TextCall{back.Dc(), 40 + 96, 80 - 35, "Weight", 6}, result);
    OstrinState.page = -3;
    WeightGraphStage(TextCall{back.Dc(), 40 + 96, 80 - 35, "Weight", 6}, result);
    EXPECT_EQ(back.Inked(0, 0, kWidth, kHeight), 0);
}

// ---- information layer ----

TEST_F(OverlaysTest, StatusWordsGetTheirNumbersBesideThem)
{
    Settings.enShowWeight = 1;
    Settings.enShowSleepiness = 1;
    Settings.enShowWet = 1;
    Settings.enShowSatiety = 1;
    Settings.iSatietyPos = 1;
    Settings.iSatietyFormat = 2;
    Character(0, 43) = 1500;
    Character(0, 44) = 3000;
    Character(0, 22) = 1000;
    Character(0, 259) = 3;
    gdata.words[90] = 12;
    UseGameArrays();
    struct Case {
        int gameLanguage;
        const char* word;
        int beside;
    };
    // The last number is the distance from the word's x to its number: 80 pixels in language 0 and
    // 50 in language 1. The checks begin one pixel earlier to leave room for the edge around the
    // digits.
    const Case cases[] = {
        {0, "Burden", 80},         {0, "Sleepy", 80},        {0, "Wet", 80},
        {0, "Hungry", 80},         {1, "\x8f\x64\x89\xd7", 50}, {1, "\x96\x9e\x95\xa0", 50},
        {1, "\x94\x47\x82\xea", 50},
    };
    for (const Case& c : cases) {
        back.Clear();
        GameLanguage = c.gameLanguage;
        Draw(10, 400, c.word);
        EXPECT_GT(back.Inked(10 + c.beside - 1, 398, 10 + c.beside + 60, 420), 10) << c.word;
        EXPECT_EQ(back.Inked(0, 0, 10 + c.beside - 1, kHeight), 0) << c.word;
    }
    back.Clear();
    GameLanguage = 0;
    // The word must match as a whole, and only at its place at the left: "Burdened" merely begins
    // with it, and x 60 is too far right.
    Draw(10, 400, "Burdened");
    Draw(60, 400, "Burden");
    EXPECT_EQ(back.Inked(0, 0, kWidth, kHeight), 0) << "another word, or not at the left";

    // This variant has a longer form of the word, so its number moves from 50 to 64 pixels.
    OstrinState.variant.ostrinPlus = true;
    GameLanguage = 1;
    Draw(10, 400, "\x8f\x64\x81\x40\x89\xd7");
    EXPECT_EQ(back.Inked(0, 0, 10 + 64 - 1, kHeight), 0);
    EXPECT_GT(back.Inked(10 + 64 - 1, 398, 10 + 64 + 60, 420), 10);
}

TEST_F(OverlaysTest, FreeStandingOverlaysAtTheirPlacesWhenTheAnchorTextIsDrawn)
{
    Settings.enShowStamina = 1;
    Settings.enKelvaneAlert = 1;
    Settings.enQuestCounter = 1;
    Character(0, 52) = 30;
    Character(0, 53) = 40;
    gdata.words[11] = 4;
    gdata.words[12] = 25;
    gdata.words[806] = 2;
    gdata.words[kGdataMapWord] = 7;
    // The ids of the quests held start at gdata word 160. Both are taken and on map 7, but type
    // 1012 never counts as here, which gives the 2(1) expected below.
    gdata.words[160] = 3;
    gdata.words[161] = 4;
    Quest(3, 3) = 1001;
    Quest(3, 8) = 1;
    Quest(3, 1) = 7;
    Quest(4, 3) = 1012;
    Quest(4, 8) = 1;
    Quest(4, 1) = 7;
    UseGameArrays();
    Draw(118, 16, "not the anchor");
    EXPECT_EQ(back.Inked(0, 0, kWidth, kHeight), 0);
    Draw(117, 16, "Day 25");
    EXPECT_GT(back.Inked(13, 495 - 17, 80, 495 - 16 + 14), 10) << "ST:30/40";
    EXPECT_GT(back.Inked(117 + 111, 16 + 17, 117 + 200, 16 + 18 + 14), 10) << "Kelvane Alert";
    EXPECT_GT(back.Inked(kWidth - 161, 495 - 17, kWidth - 60, 495 - 16 + 14), 10) << "Quest:2(1)";
    EXPECT_EQ(back.Inked(0, 0, kWidth, 16 + 17), 0);

    back.Clear();
    // Only this word changes for the alert. With stamina and the quest counter switched off as
    // well, any ink left would have to come from it.
    gdata.words[11] = 3;
    Settings.enShowStamina = 0;
    Settings.enQuestCounter = 0;
    Draw(117, 16, "Day 25");
    EXPECT_EQ(back.Inked(0, 0, kWidth, kHeight), 0) << "35 days before the wind: no alert";
}

TEST_F(OverlaysTest, ItemsFromTheTableAreAnchoredToTheClientSize)
{
    qvt_test::TempDir tools(L"overlay-items");
    std::wstring savedTools = Folders.toolFolder;
    Folders.toolFolder = tools.Path();
    ASSERT_TRUE(qvt_test::WriteFileBytes(
        tools / L"InfoLayer.zcsv", "#format,zcsv\r\n#option,Stamina_anchor:4,Stamina_x:100,Stamina_y:20,"
                                   "Stamina_colFore:#ff0000,Stamina_colBack:#00ff00\r\n#column,Dummy\r\n"));
    Settings.enSetInfoPos = 1;
    Settings.enShowStamina = 1;
    Character(0, 52) = 30;
    Character(0, 53) = 40;
    UseGameArrays();
    Draw(117, 16, "Day 25");
    Folders.toolFolder = savedTools;
    EXPECT_EQ(InfoLayerItems[kInfoStamina].anchor, 4);
    // An item without a colour in the table holds -1, which no RGB value can equal, so it cannot
    // be mistaken for black.
    EXPECT_EQ(InfoLayerItems[kInfoSatiety].colFore, static_cast<COLORREF>(-1)) << "absent: no colour";
    EXPECT_GT(back.Counted(700, 580, 760, 596, RGB(255, 0, 0)), 5);
    EXPECT_GT(back.Counted(699, 579, 761, 597, RGB(0, 255, 0)), 5) << "the edge";
    EXPECT_EQ(back.Inked(0, 0, 698, kHeight), 0);

    // The client grew: the same item follows its corner.
    back.Clear();
    // The table's folder has been put back by now, so the new place must come from the stored
    // offsets: 700 - 100 = 600, with y unchanged at 580.
    OstrinState.clientWidth = 700;
    Draw(117, 16, "Day 25");
    EXPECT_GT(back.Counted(600, 580, 660, 596, RGB(255, 0, 0)), 5);
}

TEST_F(OverlaysTest, NewGameWarnsAndSwitchesTheArrayFeaturesOffOnce)
{
    Settings.enLabel = 1;
    Settings.enWeightGraph = 1;
    Settings.enShowRestock = 1;
    Settings.enShowSleepiness = 1;
    Settings.enFrameCounter = 1;
    // UseGameArrays has not been called, so gdata is not located. The layer takes that as a new
    // game when the anchor text is drawn.
    Draw(117, 16, "Day 1");
    EXPECT_GT(back.Inked(117 + 111, 16 + 17, kWidth, 16 + 34 + 14), 50) << "two lines";
    EXPECT_EQ(Settings.enLabel, 0);
    EXPECT_EQ(Settings.enWeightGraph, 0);
    EXPECT_EQ(Settings.enShowRestock, 0);
    EXPECT_EQ(Settings.enFrameCounter, 0);
    EXPECT_EQ(Settings.enShowSleepiness, 1) << "not one of the seventeen";

    // A second switch-off would undo what the user has turned on again, so the setting has to
    // survive the next anchor text.
    Settings.enLabel = 1; // as a reload of the settings would
    Draw(117, 16, "Day 1");
    EXPECT_EQ(Settings.enLabel, 1) << "switched off once per run";
    UseGameArrays();
    back.Clear();
    Draw(117, 16, "Day 1");
    EXPECT_EQ(back.Inked(0, 0, kWidth, kHeight), 0) << "gdata located: no warning";
}

// ---- quest counter and arrow ----

TEST_F(OverlaysTest, QuestsCountOnceAndOnlyValidIdsAreUsed)
{
    Settings.enQuestNpcDir = 1;
    gdata.words[kGdataMapWord] = 7;
    gdata.words[22] = 1;
    // Of these five entries quests 3 and 9 count, the repeat of 3 is ignored, and 100000 and -2
    // are dropped before they can index the table. That leaves two taken.
    gdata.words[160] = 3;
    gdata.words[161] = 3;      // the same quest twice
    gdata.words[162] = 100000; // outside the quest table
    gdata.words[163] = -2;
    gdata.words[164] = 9;
    Quest(3, 3) = 1006;
    Quest(3, 8) = 1;
    Quest(3, 1) = 7;
    Quest(9, 3) = 1012;
    Quest(9, 8) = 1;
    Quest(9, 1) = 7;
    // Word 82 holds the quest id plus one, so the zero in an untouched record names no quest. The
    // client index uses the same number, hence entry[4] for quest 3.
    Character(60, 82) = 4; // the client of quest 3
    Character(60, 1) = 13;
    Character(60, 2) = 2;
    Character(0, 1) = 10;
    Character(0, 2) = 9;
    UseGameArrays();
    // The index is filled over many calls rather than in one, so the tests repeat the refresh
    // until the clients they need are in it.
    for (int i = 0; i < 188; ++i)
        RefreshQuestClientIndex(TheGameArrays);
    EXPECT_EQ(QuestClientIndex.entry[4], 60);

    // Besides returning the counts, the tally sets NearestQuestTarget. Its offsets are target
    // minus player: 13 - 10 = 3 and 2 - 9 = -7.
    QuestTally tally = TallyQuests(TheGameArrays);
    EXPECT_EQ(tally.taken, 2);
    EXPECT_EQ(tally.here, 1) << "1012 is never here";
    EXPECT_EQ(NearestQuestTarget.character, 60);
    EXPECT_EQ(NearestQuestTarget.dx, 3);
    EXPECT_EQ(NearestQuestTarget.dy, -7);

    wchar_t text[96];
    FormatQuestTargetText(text, 96, TheGameArrays, NearestQuestTarget);
    EXPECT_EQ(std::wstring(text).substr(0, 3), L"7  ");
    // A 2 in word 0 marks the character as dead; the text then shows that after the distance.
    Character(60, 0) = 2;
    FormatQuestTargetText(text, 96, TheGameArrays, NearestQuestTarget);
    EXPECT_EQ(std::wstring(text), std::wstring(L"7  ") + PickLanguageText(L"(dead)", L"（死亡）"));

    gdata.words[22] = 0;
    TallyQuests(TheGameArrays);
    EXPECT_EQ(NearestQuestTarget.distanceSquared, kNoQuestTarget) << "no targets unless word 22 is 1";
}

TEST_F(OverlaysTest, EachQuestTypeIsHereByItsOwnMap)
{
    Settings.enQuestNpcDir = 1;
    gdata.words[kGdataMapWord] = 7;
    gdata.words[22] = 1;
    const int32_t held[] = {10, 11, 12, 13, 14};
    for (size_t k = 0; k < 5; ++k)
        gdata.words[160 + k] = held[k];
    // Sets the three words the tally looks at first: type, the mark for taken, and map.
    auto quest = [&](int32_t id, int32_t type, int32_t map) {
        Quest(id, 3) = type;
        Quest(id, 8) = 1;
        Quest(id, 1) = map;
    };
    quest(10, 1002, 3); // here when the quest it refers to is on this map
    Quest(10, 10) = 20;
    Quest(20, 1) = 7;
    quest(11, 1007, 3); // here by its word 12
    Quest(11, 12) = 7;
    quest(12, 1005, 7); // taken, never here
    quest(13, 1003, 8); // another map
    quest(14, 900, 7);  // not a quest type the counter knows
    // Word 82 is 21, the id 20 plus one. Quest 10 itself has no client here, so the target can
    // only be found through the quest it refers to.
    Character(90, 82) = 21; // the client of quest 20
    Character(90, 1) = 2;
    UseGameArrays();
    for (int i = 0; i < 188; ++i)
        RefreshQuestClientIndex(TheGameArrays);

    QuestTally tally = TallyQuests(TheGameArrays);
    // Quests 10 to 13 are taken, while 14 is left out for its type. Of the four, 10 is here
    // through quest 20 and 11 through its word 12.
    EXPECT_EQ(tally.taken, 4);
    EXPECT_EQ(tally.here, 2);
    EXPECT_EQ(NearestQuestTarget.character, 90);

    Quest(10, 10) = 100000; // a related id outside the table
    tally = TallyQuests(TheGameArrays);
    // Quest 10 no longer counts as here, which leaves quest 11. That one has no client in the
    // index, so there is no target either.
    EXPECT_EQ(tally.here, 1);
    EXPECT_EQ(NearestQuestTarget.distanceSquared, kNoQuestTarget);
}

TEST_F(OverlaysTest, DeliveryQuestPointsToItsClientThenToTheRecipient)
{
    Settings.enQuestNpcDir = 1;
    gdata.words[kGdataMapWord] = 7;
    gdata.words[22] = 1;
    gdata.words[160] = 5;
    Quest(5, 3) = 1011;
    Quest(5, 8) = 1;
    Quest(5, 1) = 7;
    Quest(5, 10) = 70;  // the character to bring it to
    Quest(5, 11) = 321; // the item wanted
    Character(80, 82) = 6;
    Character(80, 1) = 5;
    Character(70, 1) = -3;
    Character(70, 2) = 7;
    // One piece of item 321, the one the quest names in its word 11. While it is held the arrow
    // leads to the client, character 80.
    Item(150, 0) = 1;
    Item(150, 3) = 321;
    UseGameArrays();
    for (int i = 0; i < 188; ++i)
        RefreshQuestClientIndex(TheGameArrays);

    TallyQuests(TheGameArrays);
    EXPECT_EQ(NearestQuestTarget.character, 80) << "the item is held";
    // With no pieces left the target changes to the character in the quest's word 10. The player
    // stands at 0, 0, so the offsets equal that character's position.
    Item(150, 0) = 0;
    QuestTally tally = TallyQuests(TheGameArrays);
    EXPECT_EQ(tally.here, 1);
    EXPECT_EQ(NearestQuestTarget.character, 70) << "the item is gone";
    EXPECT_EQ(NearestQuestTarget.dx, -3);
    EXPECT_EQ(NearestQuestTarget.dy, 7);
}

// ---- drawing objects ----

TEST_F(OverlaysTest, FramesMakeNoNewDrawingObjectsOnceTheKeptOnesExist)
{
    Settings.enFrameCounter = 1;
    Settings.enQuestCounter = 1;
    Settings.enQuestNpcDir = 1;
    OstrinState.gameFont = TestFont();
    invindex.words[0] = 5;
    Item(5, 0) = 10;
    Item(5, 7) = 2;
    Character(0, 43) = 100;
    Character(0, 44) = 100;
    gdata.words[kGdataMapWord] = 7;
    gdata.words[22] = 1;
    gdata.words[160] = 3;
    Quest(3, 3) = 1001;
    Quest(3, 8) = 1;
    Quest(3, 1) = 7;
    Character(60, 82) = 4;
    Character(60, 1) = 4;
    UseGameArrays();
    auto frame = [&] {
        // 300 frames of 16 ms cover 4800 ms, so the frame counter renews its text several times
        // and the mark colour runs through its wave during the count.
        testNow += 16;
        Draw(117, 16, "Day 25");
        LONG result = 0;
        WeightGraphStage(TextCall{back.Dc(), 40 + 96, 80 - 35, "Weight", 6}, result);
        Blit(kWidth, kHeight);
    };
    // Fills the client index beforehand, so the first frame already has a quest target and creates
    // what the arrow needs.
    for (int i = 0; i < 200; ++i)
        RefreshQuestClientIndex(TheGameArrays);
    frame();
    // The baseline is copied after one full frame, when the kept objects exist. Comparing both
    // counts also catches an object made and deleted within each frame, which a count of live
    // objects would miss.
    OverlayGdiCounts first = OverlayGdi;
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_EQ(OverlayGdi.created, first.created);
    EXPECT_EQ(OverlayGdi.deleted, first.deleted);
    // Shows that a quest target was present in the measured frames; without one the counts could
    // stay level simply because there was no arrow to draw.
    EXPECT_NE(NearestQuestTarget.distanceSquared, kNoQuestTarget);
}
