// The overlays in the test game, with the library loaded as the launcher loads it: the game draws
// its main view, the library draws over it, and the test reads the back buffer the game dumped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

constexpr uint32_t kArrowBody = 0xFFE020; // the arrow picture's colour, RRGGBB

// The back buffer the game dumped, read as RRGGBB values.
struct Dump {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool Read(const std::wstring& path)
    {
        std::string bytes;
        if (!qvt_test::ReadFileBytes(path, bytes) || bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
            return false;
        uint32_t offset;
        int32_t w, h;
        std::memcpy(&offset, bytes.data() + 10, 4);
        std::memcpy(&w, bytes.data() + 18, 4);
        std::memcpy(&h, bytes.data() + 22, 4);
        size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
        if (w <= 0 || h <= 0 || offset + rowBytes * h > bytes.size())
            return false;
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint8_t*>(bytes.data() + offset + rowBytes * (h - 1 - y));
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] = row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
        }
        return true;
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Text pixels: the game's font may be smoothed, so "white" is every channel at 0xC0 or more.
    int Bright(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += (At(x, y) & 0xC0C0C0) == 0xC0C0C0;
        return count;
    }
    int Count(int left, int top, int right, int bottom, uint32_t color) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += At(x, y) == color;
        return count;
    }
};

struct OverlayRun {
    GameRunResult run;
    Dump dump;  // overlay.bmp, dumped at the scenario's end
    Dump extra; // extra.bmp, when the scenario dumps one
};

OverlayRun RunWithDump(const std::wstring& name, const std::string& scenario, std::vector<std::string> ini)
{
    TempDir folder(name);
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\nfont -12 Arial\ncolor FFFFFF\n"
                       "text 20 20 Ostrin version 1.22\n" +
                       scenario + "dumpbmp overlay.bmp\nexit 5\n";
    ini.insert(ini.begin(), "iLanguage=0");
    options.qvtIni = qvt_test::QvtIni(ini);
    OverlayRun result;
    result.run = RunGame(folder, options);
    result.dump.Read(folder / L"overlay.bmp");
    result.extra.Read(folder / L"extra.bmp");
    return result;
}

// Frames for a little over a second, so the counter has a rate to show.
std::string FramesForASecond()
{
    std::string frames;
    for (int i = 0; i < 40; ++i)
        frames += "frame\npump 30\n";
    return frames + "frame\n";
}

const std::string kSave = "names Aldreth\nsavefiles save\\sav_A 7\nloadsave save\\sav_A\n";

} // namespace

TEST(OverlaysEndToEnd, MainViewShowsEveryOverlayInItsPlace)
{
    std::string scenario = kSave +
                           // The player: satiety, burden and limit, stamina, wetness, place on the map.
                           "setword cdata 22 1000\nsetword cdata 43 1500 3000\nsetword cdata 52 30 40\n"
                           "setword cdata 259 3\nsetword cdata 0 1 10 10\n"
                           // Character 100 gave quest 3 and stands 3 west, 7 south of the player.
                           "setword cdata 50082 4\nsetword cdata 50001 7 17\n"
                           // Month 4, day 25, last wind in month 2; sleepiness; targets on; quests held.
                           "setword gdata 11 4 25\nsetword gdata 806 2\nsetword gdata 90 5\nsetword gdata 22 1\n"
                           "setword gdata 160 3 4 3 -1 100000\n"
                           // Quest 3: type 1001 on map 7; quest 4: type 1012 on map 7.
                           "setword qdata 61 7\nsetword qdata 63 1001\nsetword qdata 68 1\n"
                           "setword qdata 81 7\nsetword qdata 83 1012\nsetword qdata 88 1\n"
                           "clear\n"
                           "text 10 560 Welcome to Ostrin!\n"
                           "color FFD700\ntext 300 495 1234 gp\ncolor FFFFFF\n";
    for (int i = 0; i < 190; ++i)
        scenario += "text 700 200 .\n"; // a whole cycle of the quest-client refresh
    scenario += "clear\n"
                "text 10 360 Sleepy\ntext 10 380 Wet\ntext 10 400 Burden\ntext 10 420 Hungry\n"
                "text 117 16 Day 25\nframe\ndumpbmp extra.bmp\n"
                // The burden grows by 1500: the change shows beside the percentage.
                "setword cdata 43 3000\nclear\ntext 10 400 Burden\n";
    OverlayRun result = RunWithDump(L"overlays-main-view", scenario,
                                    {"enShowWeight=1", "enShowSleepiness=1", "enShowWet=1", "enShowSatiety=1",
                                     "iSatietyPos=1", "iSatietyFormat=2", "enShowStamina=1", "enQuestCounter=1",
                                     "enQuestNpcDir=1", "enKelvaneAlert=1"});
    ASSERT_EQ(result.run.exitCode, 5) << result.run.Dump();
    ASSERT_EQ(result.dump.width, 800) << result.run.Dump();
    EXPECT_EQ(GameRunResult::Count(result.run.result, "setword -1"), 0) << result.run.Dump();
    const Dump& dump = result.extra;
    ASSERT_EQ(dump.width, 800);
    struct Place {
        const char* what;
        int x, y, width;
    };
    const Place places[] = {
        {"sleepiness 5", 90, 360, 12},  {"wet 3", 90, 380, 12},        {"burden 50.0%", 90, 400, 40},
        {"satiety 1%", 90, 420, 20},    {"ST:30/40", 14, 479, 50},     {"Quest:2(1)", 640, 479, 60},
        {"Kelvane Alert", 229, 34, 80}, {"7  Member100", 536, 452, 80},
    };
    for (const Place& p : places)
        EXPECT_GT(dump.Bright(p.x, p.y, p.x + p.width, p.y + 14), 5) << p.what;
    EXPECT_EQ(dump.Bright(60, 355, 89, 440), 0) << "nothing over the words' own places";
    // Direction 23 (3 west, 7 south): the arrow's yellow body in its 32 x 32 cell.
    EXPECT_GT(dump.Count(500, 443, 532, 475, kArrowBody), 20);

    // "50.0%" ends well before x 135; "100.0% (+1.5s)" reaches past it.
    EXPECT_EQ(dump.Bright(135, 398, 200, 416), 0);
    EXPECT_GT(result.dump.Bright(135, 398, 200, 416), 5) << "(+1.5s)";
}

TEST(OverlaysEndToEnd, FrameCounterAfterASecondAndNewGameSwitchesOffUntilReload)
{
    // The counter: white on black at (800 - 9 x 7, 0) once a second of frames has passed.
    OverlayRun counter = RunWithDump(L"overlays-counter", kSave + FramesForASecond(), {"enFrameCounter=1"});
    ASSERT_EQ(counter.run.exitCode, 5) << counter.run.Dump();
    ASSERT_EQ(counter.dump.width, 800) << counter.run.Dump();
    EXPECT_EQ(counter.dump.At(736, 0), 0u);
    EXPECT_EQ(counter.dump.At(799, 11), 0u);
    EXPECT_GT(counter.dump.Bright(737, 0, 800, 12), 10);

    // A new game (no save loaded): the warning, and the counter stays off until the settings
    // are reloaded through slot 8.
    std::string newGame = "text 117 16 Day 1\n" + FramesForASecond() + "dumpbmp before.bmp\n"
                          "hubset 8 1\npump 100\ntext 10 10 x\n" + FramesForASecond();
    TempDir folder(L"overlays-new-game");
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\nfont -12 Arial\ncolor FFFFFF\n"
                       "text 20 20 Ostrin version 1.22\n" + newGame + "dumpbmp after.bmp\nexit 5\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enFrameCounter=1"});
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    Dump before;
    Dump after;
    ASSERT_TRUE(before.Read(folder / L"before.bmp")) << run.Dump();
    ASSERT_TRUE(after.Read(folder / L"after.bmp")) << run.Dump();
    EXPECT_GT(before.Bright(229, 33, 700, 64), 50) << "the two warning lines";
    EXPECT_EQ(before.Bright(737, 0, 800, 12), 0) << "switched off in memory";
    EXPECT_GT(after.Bright(737, 0, 800, 12), 10) << "read again from Qvt.ini";
}
