// The overlays in the test game, with the library loaded as the launcher loads it: the game draws
// its main view or an item list, the library draws over it, and the test reads the game's trace of
// the library's drawing and the back buffer the game dumped. The game speaks the test's language:
// English under en, Japanese (Shift-JIS texts) under ja.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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

// The game's language follows the test's: English under en, Japanese (Shift-JIS texts, a Japanese
// font) under ja. The library's own texts follow it too (iLanguage).
struct GameTexts {
    bool japanese;
    const char* configDigit; // config.txt's language value: "1" English, "0" Japanese
    const char* font;
    int anchorY;  // the status anchor: (117, anchorY)
    int besideDx; // a status word's number lies this far right of the word
    const char* sleepy;
    const char* wet;
    const char* burden;
    const char* hungry;
    const char* questCounter; // the counter's text, UTF-8 escaped as the trace writes it
    const char* kelvane;
    const char* examine; // a list title
    const char* nameHeader;
    const char* sellHeader;
    const char* buyHeader;
    int weightHeaderDx; // the weight header's place: (L + dx, T - above)
    int weightHeaderAbove;
    const char* const* markLabels; // the graph's four marks, UTF-8 escaped
};

const char* const kMarksEn[] = {"50%", "75%", "100%", "200%"};
const char* const kMarksJa[] = {"\\xE9\\x87\\x8D\\xE8\\x8D\\xB7", "\\xE5\\x9C\\xA7\\xE8\\xBF\\xAB",
                                "\\xE8\\xB6\\x85\\xE9\\x81\\x8E", "\\xE6\\xBD\\xB0\\xE3\\x82\\x8C"};

const GameTexts kEnglish{false, "1", "Arial", 16, 80, "Sleepy", "Wet", "Burden", "Hungry", "Quest:2(1)",
                         "Kelvane Alert", "Examine", "Name", "Sell", "Buy", 96, 35, kMarksEn};
const GameTexts kJapanese{
    true, "0", "IPAGothic", 17, 50,
    "\\x90\\x87\\x96\\xb0\\x89\\xc2", // 睡眠可
    "\\x94\\x47\\x82\\xea",           // 濡れ
    "\\x8f\\x64\\x89\\xd7",           // 重荷
    "\\x96\\x9e\\x95\\xa0",           // 満腹
    // 依頼残り:2(1)
    "\\xE4\\xBE\\x9D\\xE9\\xA0\\xBC\\xE6\\xAE\\x8B\\xE3\\x82\\x8A:2(1)",
    "Kelvane \\xE6\\xB3\\xA8\\xE6\\x84\\x8F\\xE5\\xA0\\xB1", // Kelvane 注意報
    "\\x92\\xB2\\x82\\xD7\\x82\\xE9",                       // 調べる
    "\\x83\\x41\\x83\\x43\\x83\\x65\\x83\\x80\\x82\\xcc\\x96\\xbc\\x8f\\xcc", // アイテムの名称
    "\\x94\\x84\\x8B\\x70\\x82\\xB7\\x82\\xE9\\x83\\x41\\x83\\x43\\x83\\x65\\x83\\x80\\x82\\xCC\\x91\\x49\\x91\\xF0", // 売却するアイテムの選択
    "\\x8D\\x77\\x93\\xFC\\x82\\xB7\\x82\\xE9\\x83\\x41\\x83\\x43\\x83\\x65\\x83\\x80\\x82\\xCC\\x91\\x49\\x91\\xF0", // 購入するアイテムの選択
    64, 34, kMarksJa};

const GameTexts& Texts() { return qvt_test::TestLanguage() == "ja" ? kJapanese : kEnglish; }

struct OverlayRun {
    GameRunResult run;
    Dump dump;  // overlay.bmp, dumped at the scenario's end
    Dump extra; // extra.bmp, when the scenario dumps one
};

// The game window, the game's language read from its config.txt, the font captured from the title
// text; then the scenario, and the back buffer dumped at the end.
OverlayRun RunWithDump(const std::wstring& name, const std::string& scenario, std::vector<std::string> ini)
{
    const GameTexts& texts = Texts();
    TempDir folder(name);
    GameRunOptions options;
    // The game reads its config.txt before it draws anything.
    options.scenario = std::string("window Ostrin ver 1.22\nplugins\n") + "writefile config.txt language.\\x09\"" +
                       texts.configDigit + "\"\\x0d\\x0a\nreadfile config.txt\nfont -12 " + texts.font +
                       "\ncolor FFFFFF\ntext 20 20 Ostrin version 1.22\n" + scenario + "dumpbmp overlay.bmp\nexit 5\n";
    ini.insert(ini.begin(), texts.japanese ? "iLanguage=1" : "iLanguage=0");
    options.qvtIni = qvt_test::QvtIni(ini);
    options.probeLanguage = texts.japanese ? L"ja" : L"en";
    options.timeoutMs = 240000;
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

// A loaded save, with the heap blocks in which the library finds the inventory index (without
// them it reports the index missing in a message box, as it must).
const std::string kSave = "pattern 6024 6024 4000\nnames Aldreth\nsavefiles save\\sav_A 7\nloadsave save\\sav_A\n";

// Scenario commands that save the back buffer and the window as it shows on the screen into the
// build folder, for a person to look at; returns their paths through `pictures`.
std::string SavePictures(const std::wstring& stem, std::vector<std::wstring>& pictures)
{
    std::string commands;
    for (const wchar_t* kind : {L"", L"-screen"}) {
        std::wstring path = qvt_test::BuildDir() + L"\\tests\\" + stem + kind + L"-" +
                            (Texts().japanese ? L"ja" : L"en") + L".bmp";
        std::string escaped;
        for (wchar_t c : path)
            escaped += c == L'\\' ? std::string("\\\\") : std::string(1, static_cast<char>(c));
        commands += (kind[0] ? "windowshot " : "savebmp ") + escaped + "\n";
        pictures.push_back(path);
    }
    return commands;
}

// The library's drawing at (x, y), in the order drawn ("draw text|wtext|fill|line x y ...").
std::vector<std::string> Drawn(const GameRunResult& run, const std::string& kind, int x, int y)
{
    return GameRunResult::All(run.result, "draw " + kind + " " + std::to_string(x) + " " + std::to_string(y) + " ");
}

// The colour field (RRGGBB) of a traced text line, "" for another line.
std::string ColourOf(const std::string& line)
{
    size_t at = 0;
    for (int field = 0; field < 4 && at != std::string::npos; ++field)
        at = line.find(' ', at + 1);
    return at == std::string::npos ? "" : line.substr(at + 1, 6);
}

bool EndsWith(const std::string& line, const std::string& tail)
{
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// An edged text: drawn at (x, y) in `colour` (RRGGBB) and at its four neighbours in black.
void ExpectEdgedText(const GameRunResult& run, const std::string& kind, int x, int y, const std::string& colour,
                     const std::string& text)
{
    struct Spot {
        int dx, dy;
        const char* colour;
    };
    const Spot spots[] = {{0, 0, nullptr}, {0, -1, "000000"}, {-1, 0, "000000"}, {1, 0, "000000"}, {0, 1, "000000"}};
    for (const Spot& spot : spots) {
        std::string seen;
        for (const std::string& line : Drawn(run, kind, x + spot.dx, y + spot.dy))
            if (EndsWith(line, " " + text))
                seen = ColourOf(line);
        EXPECT_EQ(seen, spot.colour ? spot.colour : colour)
            << kind << " '" << text << "' at " << x + spot.dx << ", " << y + spot.dy << "\n" << run.Dump();
    }
}

} // namespace

TEST(OverlaysEndToEnd, MainViewShowsEveryOverlayInItsPlace)
{
    const GameTexts& texts = Texts();
    const std::string anchor = "117 " + std::to_string(texts.anchorY);
    std::string scenario = kSave +
                           // The player: satiety, burden and limit, stamina, wetness, place on the map.
                           "setword cdata 22 1000\nsetword cdata 43 1500 3000\nsetword cdata 52 30 40\n"
                           "setword cdata 259 3\nsetword cdata 0 1 10 10\n"
                           // Character 100 gave quest 3 and stands 3 west, 7 south of the player.
                           "setword cdata 50082 4\nsetword cdata 50001 7 17\n"
                           // Month 4, day 25, last wind in month 2; sleepiness; targets on; quests held.
                           "setword gdata 11 4 25\nsetword gdata 806 2\nsetword gdata 90 5\nsetword gdata 22 1\n"
                           "setword gdata 160 3 4 3 -1 100000\n"
                           // A quest of type 1009 in progress (record 5: goal 12, score 7), 45 minutes left.
                           "setword gdata 70 1009\nsetword gdata 72 5\nsetword gdata 84 45\nsetword qdata 112 12 7\n"
                           // Quest 3: type 1001 on map 7; quest 4: type 1012 on map 7.
                           "setword qdata 61 7\nsetword qdata 63 1001\nsetword qdata 68 1\n"
                           "setword qdata 81 7\nsetword qdata 83 1012\nsetword qdata 88 1\n"
                           "drawtrace\nclear\n"
                           "text 10 560 Welcome to Ostrin!\n"
                           "color FFD700\ntext 300 495 1234 gp\ncolor FFFFFF\n";
    for (int i = 0; i < 190; ++i)
        scenario += "text 700 200 .\n"; // a whole cycle of the quest-client refresh
    scenario += "clear\n";
    scenario += std::string("text 10 360 ") + texts.sleepy + "\ntext 10 380 " + texts.wet + "\ntext 10 400 " +
                texts.burden + "\ntext 10 420 " + texts.hungry + "\n";
    scenario += "text " + anchor + " Day 25\n" + FramesForASecond() + "dumpbmp extra.bmp\n";
    std::vector<std::wstring> pictures;
    scenario += SavePictures(L"overlays-main-view", pictures);
    // The burden grows by 1500: the change shows beside the percentage.
    scenario += std::string("setword cdata 43 3000\nclear\ntext 10 400 ") + texts.burden + "\n";
    OverlayRun result = RunWithDump(L"overlays-main-view", scenario,
                                    {"enShowWeight=1", "enShowSleepiness=1", "enShowWet=1", "enShowSatiety=1",
                                     "iSatietyPos=1", "iSatietyFormat=2", "enShowStamina=1", "enQuestCounter=1",
                                     "enQuestNpcDir=1", "enKelvaneAlert=1", "enQuestStatus=1", "enFrameCounter=1"});
    const GameRunResult& run = result.run;
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    ASSERT_EQ(result.dump.width, 800) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "setword -1"), 0) << run.Dump();
    ASSERT_EQ(GameRunResult::Find(run.result, "drawtrace "), "drawtrace 1") << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.watchdogLog, "box "), "") << "the game's arrays are all found";

    // Each status word's number beside it, white on black: x + 80 in an English game, x + 50 in a
    // Japanese one.
    const int bx = 10 + texts.besideDx;
    ExpectEdgedText(run, "text", bx, 360, "FFFFFF", "5");
    ExpectEdgedText(run, "text", bx, 380, "FFFFFF", "3");
    ExpectEdgedText(run, "text", bx, 400, "FFFFFF", "50.0%");
    ExpectEdgedText(run, "text", bx, 420, "FFFFFF", "1%");
    ExpectEdgedText(run, "text", bx, 400, "FFFFFF", "100.0% (+1.5s)");
    // The library's own texts, wide, in the library's language.
    ExpectEdgedText(run, "text", 14, 479, "FFFFFF", "ST:30/40");
    ExpectEdgedText(run, "wtext", 640, 479, "FFFFFF", texts.questCounter);
    ExpectEdgedText(run, "wtext", 229, texts.anchorY + 18, "FFFFFF", texts.kelvane);
    ExpectEdgedText(run, "wtext", 197, texts.anchorY, "FFFFFF",
                    texts.japanese ? " \\xE5\\xBE\\x97\\xE7\\x82\\xB9:7/12 \\xE6\\xAE\\x8B\\xE3\\x82\\x8A\\xE6\\x99\\x82"
                                     "\\xE9\\x96\\x93:45\\xE5\\x88\\x86" // " 得点:7/12 残り時間:45分"
                                   : " Score:7/12 Time:45min");

    const Dump& dump = result.extra;
    ASSERT_EQ(dump.width, 800);
    struct Place {
        const char* what;
        int x, y, width;
    };
    const Place places[] = {
        {"sleepiness 5", bx, 360, 12},  {"wet 3", bx, 380, 12},        {"burden 50.0%", bx, 400, 40},
        {"satiety 1%", bx, 420, 20},    {"ST:30/40", 14, 479, 50},     {"quest counter", 640, 479, 60},
        {"Kelvane alert", 229, texts.anchorY + 18, 80}, {"7  Member100", 536, 452, 80},
        {"quest score", 197, texts.anchorY, 80},
    };
    for (const Place& p : places)
        EXPECT_GT(dump.Bright(p.x, p.y, p.x + p.width, p.y + 14), 5) << p.what;
    EXPECT_EQ(dump.Bright(bx - 12, 355, bx - 1, 440), 0) << "nothing between the words and their numbers";
    // Direction 23 (3 west, 7 south): the arrow's yellow body in its 32 x 32 cell.
    EXPECT_GT(dump.Count(500, 443, 532, 475, kArrowBody), 20);
    // The frame counter's box, white on black at the top right.
    EXPECT_EQ(dump.At(799, 11), 0u);
    EXPECT_GT(dump.Bright(737, 0, 800, 12), 10);

    // "50.0%" ends well before x + 45; "100.0% (+1.5s)" reaches past it.
    EXPECT_EQ(dump.Bright(bx + 45, 398, bx + 110, 416), 0);
    EXPECT_GT(result.dump.Bright(bx + 45, 398, bx + 110, 416), 5) << "(+1.5s)";
    for (const std::wstring& picture : pictures)
        std::printf("the main view as drawn: %ls\n", picture.c_str());
}

// The weight graph beside an item list: header at (200, 100), so the rows are at x 234 from y 124
// and the graph's bar (left of the list) fills x 110..125 up from y 472, its labels at x 76.
TEST(OverlaysEndToEnd, WeightGraphBesideAnItemList)
{
    const GameTexts& texts = Texts();
    const int headerY = 100 - texts.weightHeaderAbove;
    const std::string weightHeader = "text " + std::to_string(200 + texts.weightHeaderDx) + " " +
                                     std::to_string(headerY) + " 12.3s\n";
    // One list screen: the title, the column header, rows, then what the case needs.
    auto screen = [&](const std::string& then) {
        std::string s = std::string("clear\ncolor FFFFFF\ntext 300 41 ") + texts.examine + "\ntext 200 100 " +
                        texts.nameHeader + "\n";
        const char* rows[] = {"Long Sword", "Ruby Ring", "Bolt of Fire", "Iron Ore", "Apple"};
        for (int r = 0; r < 5; ++r)
            s += "text 234 " + std::to_string(124 + 19 * r) + " " + rows[r] + "\n";
        return s + then;
    };
    // Left of the weight header, clear of the graph's frame (x 106..129).
    auto listHeader = [&](const char* header) { return "text 132 " + std::to_string(headerY) + " " + header + "\n"; };
    std::string s = kSave + "text 10 560 Welcome to Fake Town. \n";
    for (int p = 0; p < 4; ++p)
        s += "listindex " + std::to_string(p) + " " + std::to_string(10 + p) + "\n";
    // The selected row names item 10: 10 pieces of weight 2. Burden 100 of 100.
    s += "setword inv 700 10\nsetword inv 707 2\nsetword cdata 43 100 100\ndrawtrace\n";
    // a. Selling (weight header): 100 before, 80 after.
    s += screen(listHeader(texts.sellHeader) + weightHeader) + "frame\ndumpbmp extra.bmp\n";
    std::vector<std::wstring> pictures;
    s += SavePictures(L"overlays-weight-graph", pictures);
    // b. Buying 30 (the count line): 160 after, past the 100 % mark.
    s += screen(listHeader(texts.buyHeader) + "text 300 259 30(40)\n");
    // c. Examining, burden 300 of 100: no change.
    s += "setword cdata 43 300\n" + screen(weightHeader);
    // d. A cargo item: the cargo's 150 of 100 instead of the player's burden.
    s += "setword inv 707 -5\nsetword gdata 80 150 0 100\n" + screen(weightHeader);
    // e. Buying all of an endless stack: the sum stops at the largest number.
    s += "setword inv 700 2147483647\nsetword inv 707 2\nsetword cdata 43 100\n" +
         screen(listHeader(texts.buyHeader) + weightHeader);
    OverlayRun result = RunWithDump(L"overlays-weight-graph", s, {"enWeightGraph=1"});
    const GameRunResult& run = result.run;
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    ASSERT_EQ(GameRunResult::Find(run.result, "drawtrace "), "drawtrace 1") << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "setword -1"), 0) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.watchdogLog, "box "), "") << "the game's arrays are all found";

    // The bars of the five screens in order: bottom 472; 80 px per step up to 100 %, then 80 px per
    // 100 % up to 200 %, 80 px per 200 % up to 400 %.
    const std::string gain = "FF9B9B", current = "FFFFAF", lose = "AFFFAF"; // the default colours
    const std::vector<std::string> expected = {
        "110 232 126 472 " + lose,    "110 296 126 472 " + current, // a. 100 %, 80 %
        "110 184 126 472 " + gain,    "110 232 126 472 " + current, // b. 160 %, 100 %
        "110 112 126 472 " + current,                                // c. 300 %: 360 px
        "110 192 126 472 " + current,                                // d. 150 %
        "110 72 126 472 " + gain,     "110 232 126 472 " + current, // e. the whole 400 px
    };
    std::vector<std::string> bars;
    for (const std::string& line : GameRunResult::All(run.result, "draw fill "))
        bars.push_back(line.substr(10));
    EXPECT_EQ(bars, expected) << run.Dump();

    // The marks at 50 %, 75 %, 100 %, 200 %: a grey line each and its label, white, but the level a
    // purchase reaches in the gain colour: 100 % in b., 200 % in e.
    const std::string grey = "BFBFBF";
    for (int i = 0; i < 4; ++i) {
        const int y = 392 - 80 * i;
        EXPECT_EQ(Drawn(run, "line", 110, y).size(), 5u) << y;
        for (const std::string& line : Drawn(run, "line", 110, y))
            EXPECT_EQ(line, "draw line 110 " + std::to_string(y) + " 126 " + std::to_string(y) + " " + grey);
        std::vector<std::string> labels;
        for (const std::string& line : Drawn(run, "wtext", 76, y - 6))
            labels.push_back(ColourOf(line));
        std::vector<std::string> colours(5, "FFFFFF");
        if (i == 2)
            colours[1] = gain;
        if (i == 3)
            colours[4] = gain;
        EXPECT_EQ(labels, colours) << y;
        ExpectEdgedText(run, "wtext", 76, y - 6, colours[4], texts.markLabels[i]);
    }

    // The back buffer of a.: the frame (grey border, dark grey, black inside) and the bars as filled.
    const Dump& dump = result.extra;
    ASSERT_EQ(dump.width, 800) << run.Dump();
    EXPECT_EQ(dump.At(106, 68), 0xC8C8C8u);
    EXPECT_EQ(dump.At(107, 69), 0x404040u);
    EXPECT_EQ(dump.At(118, 100), 0u);
    EXPECT_EQ(dump.At(118, 250), 0xAFFFAFu) << "lose";
    EXPECT_EQ(dump.At(118, 350), 0xFFFFAFu) << "current";
    EXPECT_EQ(dump.At(118, 312), 0xBFBFBFu) << "the 75 % mark over the bar";
    EXPECT_EQ(dump.At(118, 473), 0x404040u) << "below the bar: the frame";
    EXPECT_GT(dump.Bright(76, 386, 104, 400), 5) << "a label";
    for (const std::wstring& picture : pictures)
        std::printf("the weight graph as drawn: %ls\n", picture.c_str());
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
