// The window scaler in the test game with the library: the popup's size and place, following the
// game window, input passed on unscaled, and the DWM path against a fake dwmapi.dll and against
// Wine's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

// Wine prefers its own dwmapi.dll; the test game takes one from its folder while this is set.
class NativeDwmForTheGame {
public:
    // Must be in place before RunGame starts the game, as DLL overrides count when the DLL is
    // loaded. The key is that of hostgame.exe, so other programs keep their setting. The sizeof
    // counts bytes with the terminator, as REG_SZ data needs.
    NativeDwmForTheGame()
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"dwmapi", REG_SZ, L"native,builtin", sizeof(L"native,builtin"));
    }
    // Runs on a failed ASSERT's early return too, so later tests in this program get Wine's own
    // dwmapi.dll again.
    ~NativeDwmForTheGame() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"dwmapi"); }

private:
    static constexpr const wchar_t* kKey = L"Software\\Wine\\AppDefaults\\hostgame.exe\\DllOverrides";
};

// The scale is in percent; width and height are the popup's size at that scale.
struct Scale {
    int scale;
    int width;
    int height;
};

// What a 800 x 600 game becomes at `magnification`, from this prefix's own work area and caption.
Scale ExpectedWindowedScale(int magnification)
{
    // Worked out here apart from the library's own code. With a work area of 1920 x 1080 and a
    // 23-pixel caption, fit = min(1920 * 100 / 800, 1057 * 100 / 600) = min(240, 176) = 176.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int areaWidth = work.right - work.left;
    const int areaHeight = work.bottom - work.top - GetSystemMetrics(SM_CYCAPTION);
    const int fit = std::min(areaWidth * 100 / 800, areaHeight * 100 / 600);
    // A setting under 110 becomes 110 without a look at fit; from 110 on, fit is the limit, even
    // where it is below 110. With fit 176: 100 gives 110 (880 x 660), 150 stays (1200 x 900), 200
    // gives 176.
    const int scale = magnification < 110 ? 110 : std::min(magnification, fit);
    return Scale{scale, 800 * scale / 100, 600 * scale / 100};
}

// The tests here pass nearest 1 for the GDI popup and 0 for the DWM path. Windowed is the default.
std::string Ini(int nearest, int magnification, int fullScreen = 0)
{
    return qvt_test::QvtIni({"iLanguage=0", "enOstrinScaler=1", "iOstrinScaler_Nearest=" + std::to_string(nearest),
                             "iOstrinScaler_Magnification=" + std::to_string(magnification),
                             "iOstrinScaler_Fullscreen=" + std::to_string(fullScreen)});
}

// The popup is made in the first full-frame blit.
const char kFirstFrame[] = "window Ostrin scaler test\nplugins\nclear\ntext 10 10 scaler\nframe\n";
// Windowed, the popup's timer then puts it on the game's client area.
const char kPopupInPlace[] = "scalerwait 30000\n";

// Message boxes are read from the watchdog's log, not from the game's result lines; an empty list
// means that none was recorded.
std::vector<std::string> Boxes(const GameRunResult& run) { return GameRunResult::All(run.watchdogLog, "box "); }

} // namespace

TEST(ScalerRun, GdiPopupOverTheGameFollowsItAndPassesInputOn)
{
    // 150 is taken as it is where the screen has room for it; 100 is under the minimum and has to
    // come out as 110.
    for (int magnification : {150, 100}) {
        TempDir folder(L"scaler-gdi-" + std::to_wstring(magnification));
        GameRunOptions options;
        options.qvtIni = Ini(1, magnification);
        // The wait comes before the first scalerinfo, as the popup is not yet in place right after
        // the first frame. The input log is on just around the two posted messages, a left button
        // press at (300, 150) and a press of key 65. After the move, another frame and a second
        // wait let the popup catch up before it is measured again.
        options.scenario = std::string(kFirstFrame) + kPopupInPlace +
                           "scalerinfo\n"
                           "hubget 36\n"
                           "inputlog 1\n"
                           "scalerpost 0x201 1 300 150\n"
                           "scalerpost 0x100 65 0 0\n"
                           "inputlog 0\n"
                           "move 250 140\n"
                           "frame\n" +
                           kPopupInPlace +
                           "scalerinfo\n"
                           "exit 5\n";
        GameRunResult run = RunGame(folder, options);
        ASSERT_EQ(run.exitCode, 5) << run.Dump();
        const Scale want = ExpectedWindowedScale(magnification);

        // One wait before the move and one after it; both have to succeed.
        EXPECT_EQ(GameRunResult::Count(run.result, "scalerwait 1"), 2) << run.Dump();
        const std::vector<std::string> infos = GameRunResult::All(run.result, "scalerinfo ");
        ASSERT_EQ(infos.size(), 2u) << run.Dump();
        for (const std::string& info : infos) {
            char name[64] = {};
            int visible = 0;
            long left = 0, top = 0, width = 0, height = 0, originX = -1, originY = -1;
            // %63s leaves room for the terminator in name. Asking for all 8 fields also rejects
            // the short "scalerinfo none".
            ASSERT_EQ(std::sscanf(info.c_str(), "scalerinfo %63s %d %ld %ld %ld %ld origin %ld %ld", name, &visible, &left,
                                  &top, &width, &height, &originX, &originY),
                      8)
                << info;
            EXPECT_STREQ(name, "OstrinScaler");
            EXPECT_EQ(visible, 1);
            EXPECT_EQ(width, want.width) << magnification;
            EXPECT_EQ(height, want.height) << magnification;
            // The popup stands on the game's client area, also after the game moved.
            EXPECT_EQ(left, originX) << info;
            EXPECT_EQ(top, originY) << info;
        }
        // Slot 36 of the hub holds the scaler's window while there is one, and 0 otherwise.
        EXPECT_NE(GameRunResult::Find(run.result, "hubget 36 "), "hubget 36 0");

        // A click at (300, 150) on the popup reaches the game divided by the scale; keys unchanged.
        const std::string click = "input 0201 1 " + std::to_string(300 * 100 / want.scale) + " " +
                                  std::to_string(150 * 100 / want.scale);
        EXPECT_EQ(GameRunResult::Count(run.result, click), 1) << run.Dump();
        // 65 is a key code and not a position, so it has to arrive undivided.
        EXPECT_EQ(GameRunResult::Count(run.result, "input 0100 65 0 0"), 1) << run.Dump();
        EXPECT_TRUE(Boxes(run).empty()) << run.Dump();
    }
}

// Each frame is shown enlarged, nearest neighbour: the popup's pixel (x, y) is the frame's pixel
// (x * 100 / scale, y * 100 / scale). Points a pixel inside each box's edges, and its middle.
TEST(ScalerRun, GdiPopupShowsEachFrameEnlarged)
{
    TempDir folder(L"scaler-pixels");
    GameRunOptions options;
    options.qvtIni = Ini(1, 150);
    const Scale want = ExpectedWindowedScale(150);
    struct Box {
        int left, top, right, bottom;
    };
    // The four boxes tile the 800 x 600 frame without gaps; right and bottom are exclusive.
    const Box boxes[] = {{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 400, 600}, {400, 300, 800, 600}};
    // Two frames with the colours turned round: the second shows the second, with the popup over the game.
    const char* const colours[2][4] = {{"FF0000", "00FF00", "0000FF", "FFFF00"},
                                       {"00FFFF", "FF00FF", "808080", "FF0000"}};
    // The library knows the game window from its first text.
    std::string scenario = "window Ostrin scaler test\nplugins\ntext 10 10 scaler\n";
    std::vector<std::string> expected;
    // Each round fills the boxes, ends the frame, waits for the popup and then reads 12 pixels.
    // Expected lines are collected in the order of the commands, 24 in all, so the two lists can
    // be compared whole.
    for (int frame = 0; frame < 2; ++frame) {
        for (int b = 0; b < 4; ++b)
            scenario += "fill " + std::to_string(boxes[b].left) + " " + std::to_string(boxes[b].top) + " " +
                        std::to_string(boxes[b].right) + " " + std::to_string(boxes[b].bottom) + " " +
                        colours[frame][b] + "\n";
        scenario += "frame\n" + std::string(kPopupInPlace);
        for (int b = 0; b < 4; ++b) {
            const Box& box = boxes[b];
            // Since right and bottom are exclusive, minus 2 is one pixel inside the last one. Box
            // 0 is read at (1, 1), (200, 150) and (398, 298).
            const int points[3][2] = {{box.left + 1, box.top + 1},
                                      {(box.left + box.right) / 2, (box.top + box.bottom) / 2},
                                      {box.right - 2, box.bottom - 2}};
            for (const auto& point : points) {
                // The middle of the popup's pixels that show this frame pixel.
                const int x = (point[0] * want.scale + want.scale / 2) / 100;
                const int y = (point[1] * want.scale + want.scale / 2) / 100;
                const std::string at = std::to_string(x) + " " + std::to_string(y);
                scenario += "scalerpixel " + at + "\n";
                expected.push_back("scalerpixel " + at + " " + colours[frame][b]);
            }
        }
    }
    options.scenario = scenario + "exit 5\n";
    // Two waits and 24 pixel reads go into this one run, hence a limit of its own of 240 seconds.
    options.timeoutMs = 240000;
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "scalerwait 1"), 2) << run.Dump();
    // Compares number and order of the lines too, so a pixel read that gave no line fails as well.
    EXPECT_EQ(GameRunResult::All(run.result, "scalerpixel "), expected) << run.Dump();
    EXPECT_TRUE(Boxes(run).empty()) << run.Dump();
}

TEST(ScalerRun, PopupGoesWithTheGameWindow)
{
    TempDir folder(L"scaler-gone");
    GameRunOptions options;
    options.qvtIni = Ini(1, 150);
    // The first wait proves that the popup was there; without it, "gone" could succeed for a popup
    // that was never made.
    options.scenario = std::string(kFirstFrame) + kPopupInPlace + "destroywindow\nscalerwait 30000 gone\nexit 5\n";
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "destroywindow "), "destroywindow 1") << run.Dump();
    // Both kinds of wait answer with the same line, so the whole list is checked: first in place,
    // then gone.
    EXPECT_EQ(GameRunResult::All(run.result, "scalerwait "), (std::vector<std::string>{"scalerwait 1", "scalerwait 1"}))
        << run.Dump();
    EXPECT_TRUE(Boxes(run).empty()) << run.Dump();
}

TEST(ScalerRun, FullScreenPopupCoversTheScreenWithThePictureCentred)
{
    TempDir folder(L"scaler-full");
    GameRunOptions options;
    options.qvtIni = Ini(1, 150, 1);
    // No wait for the popup's place here: that step belongs to the windowed popup, which has to
    // find the game's client area.
    options.scenario = std::string(kFirstFrame) +
                       "scalerinfo\n"
                       "inputlog 1\n"
                       "scalerpost 0x201 1 5 5\n"
                       "exit 5\n";
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    RECT desktop{};
    // Measured in the test's own process, which takes the game's popup to be on the same screen.
    GetWindowRect(GetDesktopWindow(), &desktop);
    const std::string info = GameRunResult::Find(run.result, "scalerinfo ");
    long width = 0, height = 0;
    // The starred fields (name, visible, left, top) are skipped and don't count, so 2 means that
    // width and height were both read.
    ASSERT_EQ(std::sscanf(info.c_str(), "scalerinfo %*s %*d %*d %*d %ld %ld", &width, &height), 2) << info;
    EXPECT_EQ(width, desktop.right - desktop.left);
    EXPECT_EQ(height, desktop.bottom - desktop.top);
    // A click on the black border around the picture is not the game's.
    EXPECT_EQ(GameRunResult::Count(run.result, "input 0201"), 0) << run.Dump();
}

TEST(ScalerRun, NoScalerWhileSwitchedOff)
{
    TempDir folder(L"scaler-off");
    GameRunOptions options;
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enOstrinScaler=0"});
    // The same first frame that makes the popup in the other tests; here it must leave neither a
    // popup nor a window in slot 36.
    options.scenario = std::string(kFirstFrame) + "scalerinfo\nhubget 36\nexit 5\n";
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "scalerinfo "), "scalerinfo none");
    EXPECT_EQ(GameRunResult::Find(run.result, "hubget 36 "), "hubget 36 0");
}

TEST(ScalerRun, DwmThumbnailWithTheFake)
{
    // Held for the whole test, so that each of the three game runs loads the fake.
    NativeDwmForTheGame native;
    struct Case {
        const wchar_t* failFile; // null: both calls succeed
        const char* box;         // the one message, or null
    } const cases[] = {
        {nullptr, nullptr},
        {L"dwmapi-fail-register", "サムネイルの取得に失敗しました"},
        {L"dwmapi-fail-update", "サムネイルの更新に失敗しました"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A folder for each case keeps the marker file and the log of one run out of the next.
        TempDir folder(L"scaler-dwm-" + std::to_wstring(index++));
        // The fake has to lie in the game's folder under the real DLL's name to be picked up
        // through the override.
        ASSERT_TRUE(CopyFileW((qvt_test::BuildDir() + L"\\tests\\scaler\\fakes\\dwmapi.dll").c_str(),
                              (folder / L"dwmapi.dll").c_str(), FALSE));
        // Goes beside the DLL, where the fake looks for it; the content doesn't matter.
        if (c.failFile)
            qvt_test::WriteFileBytes(folder / c.failFile, "");
        GameRunOptions options;
        options.qvtIni = Ini(0, 150);
        // Three frames in all. The counts of one below therefore also show that later frames
        // neither register nor update again, and that a failure isn't retried or reported a second
        // time.
        options.scenario = std::string(kFirstFrame) + "frame\nframe\nhubget 36\nexit 5\n";
        GameRunResult run = RunGame(folder, options);
        ASSERT_EQ(run.exitCode, 5) << run.Dump();
        const std::vector<std::string> log = qvt_test::ReadLines(folder / L"dwmapi.log");
        // Drops the 10 characters of "hubget 36 ", leaving the popup's handle in the form in which
        // the fake logs it.
        const std::string scaler = GameRunResult::Find(run.result, "hubget 36 ").substr(10);
        const Scale want = ExpectedWindowedScale(150);

        ASSERT_FALSE(log.empty()) << "the fake dwmapi.dll was not used\n" << run.Dump();
        EXPECT_EQ(GameRunResult::Count(log, "register "), 1);
        // rfind from position 0 tests for a prefix: the first call logged must register a
        // thumbnail with the popup as its destination.
        EXPECT_EQ(log[0].rfind("register " + scaler + " ", 0), 0u) << log[0];
        // An update is expected unless registering failed; the fake logs it before it returns its
        // own failure.
        if (c.failFile == nullptr || std::wstring(c.failFile) == L"dwmapi-fail-update") {
            // 1 is the first handle the fake gives out. The text stops before the closing "ok" or
            // "fail", so it fits both the working case and the failing update.
            const std::string update = "update 1 flags 0x1f destination 0 0 " + std::to_string(want.width) + " " +
                                       std::to_string(want.height) +
                                       " source 0 0 800 600 opacity 255 visible 1 client 1 ";
            EXPECT_EQ(GameRunResult::Count(log, update), 1) << (log.size() > 1 ? log[1] : "");
        } else {
            // Without a thumbnail handle there is nothing to update.
            EXPECT_EQ(GameRunResult::Count(log, "update "), 0);
        }
        const std::vector<std::string> boxes = Boxes(run);
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.empty()) << run.Dump();
        } else {
            ASSERT_EQ(boxes.size(), 1u) << run.Dump();
            EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        }
    }
}

TEST(ScalerRun, WinesOwnDwmSaysOnceAndTheGameGoesOn)
{
    TempDir folder(L"scaler-dwm-wine");
    GameRunOptions options;
    options.qvtIni = Ini(0, 150);
    // No override and no fake in the folder, so the game gets Wine's dwmapi.dll. The text expected
    // below is the one for a failed registration, and three frames must bring it up just once.
    options.scenario = std::string(kFirstFrame) + "frame\nframe\nscalerinfo\nexit 5\n";
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    const std::vector<std::string> boxes = Boxes(run);
    ASSERT_EQ(boxes.size(), 1u) << run.Dump();
    EXPECT_NE(boxes[0].find("サムネイルの取得に失敗しました"), std::string::npos) << boxes[0];
    // The popup stays, black.
    EXPECT_EQ(GameRunResult::Find(run.result, "scalerinfo OstrinScaler 1 ").empty(), false) << run.Dump();
}
