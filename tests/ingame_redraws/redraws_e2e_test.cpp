// The text and column redraws in the test game, with the library loaded as the launcher loads it
// and the game's trace of what the library draws. The game speaks the test's language: English
// under en, Japanese (Shift-JIS texts) under ja.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/hostgame/game_fixture.h"
#include "tests/hostgame/scenario.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

bool Japanese() { return qvt_test::TestLanguage() == "ja"; }

// The game's texts in the test's language (Shift-JIS bytes for Japanese).
const char* Pick(const char* english, const char* japanese) { return Japanese() ? japanese : english; }

// A text as a scenario argument: bytes outside printable ASCII as \xNN.
std::string Sc(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string Text(int x, int y, const std::string& text)
{
    return "text " + std::to_string(x) + " " + std::to_string(y) + " " + Sc(text) + "\n";
}

// A loaded game in the test's language; the message row at y 560 when `messageRow`; the
// library's drawing traced from here on.
std::string GameStart(bool messageRow = true)
{
    std::string s = "window Ostrin ver 1.22\nplugins\n";
    s += std::string("writefile config.txt language.\\x09\"") + (Japanese() ? "0" : "1") + "\"\\x0d\\x0a\n";
    s += "readfile config.txt\n"
         "pattern 6024 6024 4000\n"
         "names Aldreth\n"
         "savefiles save\\sav_A 7\n"
         "loadsave save\\sav_A\n";
    if (messageRow)
        s += "text 10 560 Welcome to Fake Town. \n";
    s += "drawtrace\n";
    return s;
}

struct GameFile {
    std::wstring folder; // below the game folder
    std::wstring name;
    std::string bytes;
};

GameRunResult RunRedraws(const std::wstring& name, const std::string& scenario, std::vector<std::string> ini,
                  std::vector<std::pair<std::wstring, std::string>> toolFiles = {}, const std::vector<GameFile>& gameFiles = {})
{
    TempDir folder(name);
    for (const GameFile& file : gameFiles) {
        CreateDirectoryW((folder / file.folder).c_str(), nullptr);
        qvt_test::WriteFileBytes(folder / file.folder + L"\\" + file.name, file.bytes);
    }
    GameRunOptions options;
    options.scenario = scenario + "exit 5\n";
    ini.insert(ini.begin(), Japanese() ? "iLanguage=1" : "iLanguage=0");
    options.qvtIni = qvt_test::QvtIni(ini);
    options.toolFiles = std::move(toolFiles);
    options.timeoutMs = 240000;
    return RunGame(folder, options);
}

// "draw text x y <colour> <mode> <background> <text>" lines at (x, y).
std::vector<std::string> DrawnAt(const GameRunResult& run, int x, int y)
{
    return GameRunResult::All(run.result, "draw text " + std::to_string(x) + " " + std::to_string(y) + " ");
}

// The text of a trace line: everything after its seventh blank.
std::string TraceText(const std::string& line)
{
    size_t at = std::string::npos;
    for (int blanks = 0; blanks < 7; ++blanks) {
        at = line.find(' ', at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos)
            return std::string();
    }
    return line.substr(at + 1);
}

// The texts drawn at (x, y), in order, as the trace escapes them.
std::vector<std::string> TextsAt(const GameRunResult& run, int x, int y)
{
    std::vector<std::string> texts;
    for (const std::string& line : DrawnAt(run, x, y))
        texts.push_back(TraceText(line));
    return texts;
}

// The text colour of the one text drawn at (x, y); "" when there is not exactly one.
std::string ColourAt(const GameRunResult& run, int x, int y)
{
    std::vector<std::string> lines = DrawnAt(run, x, y);
    if (lines.size() != 1)
        return "";
    std::string prefix = "draw text " + std::to_string(x) + " " + std::to_string(y) + " ";
    return lines[0].substr(prefix.size(), 6);
}

std::vector<std::string> Escaped(const std::vector<std::string>& texts)
{
    std::vector<std::string> out;
    for (const std::string& text : texts)
        out.push_back(EscapeBytes(text));
    return out;
}

void ExpectRan(const GameRunResult& run)
{
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    ASSERT_EQ(GameRunResult::Find(run.result, "drawtrace "), "drawtrace 1") << run.Dump();
}

// A picture of the back buffer for a person to look at, kept in the build's test folder.
std::wstring PicturePath(const wchar_t* name)
{
    return qvt_test::BuildDir() + L"\\tests\\redraws-" + name + L"-" + (Japanese() ? L"ja" : L"en") + L".bmp";
}

std::string SavePicture(const std::wstring& picture)
{
    std::string escaped;
    for (wchar_t c : picture)
        escaped += c == L'\\' ? std::string("\\\\") : std::string(1, static_cast<char>(c));
    return "savebmp " + escaped + "\n";
}

void ExpectPicture(const GameRunResult& run, const std::wstring& picture)
{
    EXPECT_EQ(GameRunResult::Find(run.result, "savebmp "), "savebmp 1") << run.Dump();
    std::printf("as drawn: %ls\n", picture.c_str());
}

std::string Utf8Zcsv(const std::string& body) { return "#format,zcsv\r\n" + body; }

// Chance 90 and up green, potential 100 and up red, any other potential blue, stock yellow.
const char kListColors[] = "#option,TopDown:1,AddSpace:1\r\n#column,type,threshold,color\r\n"
                           "chance,90,#00ff00\r\npotential,100,#ff0000\r\npotential,0,#0000ff\r\nstock,0,#ffff00\r\n";

} // namespace

TEST(RedrawsEndToEnd, CasinoCountsWinsAndBlacksOutTheTable)
{
    const std::string welcome = Pick("Welcome to the casino, Fortune cookie!",
                                     "\x83J\x83W\x83m\x81s\x83t\x83H\x81[\x83`\x83\x85\x83\x93\x83N\x83" "b\x83L\x81[\x81t"
                                     "\x82\xd6\x82\xe6\x82\xa4\x82\xb1\x82\xbb\x81" "B");
    const std::string win = Pick("Congratulations, you win.", "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x8f\x9f\x82\xbf\x82\xc5\x82\xb7\x81" "B");
    const std::string loss = Pick("You lose.", "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x95\x89\x82\xaf\x82\xc5\x82\xb7\x81" "B");
    std::string s = GameStart();
    s += Text(20, 300, welcome);
    for (int i = 0; i < 3; ++i)
        s += Text(20, 320, win);
    s += Text(20, 320, loss) + Text(20, 320, win);
    // Without the game window in the hub's slot 0 nothing is blacked out.
    s += "hubset 0 0\n" + Text(20, 300, welcome);
    GameRunResult run = RunRedraws(L"redraws-casino", s, {"enCasinoFix=1"});
    ExpectRan(run);

    auto won = [&](int n) {
        return win + (Japanese() ? "(" + std::to_string(n) + "\x98" "A\x8f\x9f)" : "(Wins:" + std::to_string(n) + ")");
    };
    const std::string lost = loss + (Japanese() ? "(3\x98" "A\x8f\x9f\x82\xc5\x83X\x83g\x83" "b\x83v)" : "(Wins:3)");
    EXPECT_EQ(TextsAt(run, 20, 320), Escaped({won(1), won(2), won(3), lost, won(1)})) << run.Dump();
    // The client (800 x 600) less its bottom 88 pixels, once: the second welcome had no slot 0.
    EXPECT_EQ(GameRunResult::All(run.result, "draw fill 0 0 "), std::vector<std::string>{"draw fill 0 0 800 512 000000"})
        << run.Dump();
}

TEST(RedrawsEndToEnd, CreationShowsTheRangeOfEveryRoll)
{
    const std::string locks = Pick("Locks left: 3", "\x8e" "c\x82\xe8\x83\x8d\x83" "b\x83N: 3");
    const std::string locked = Pick("Locked items will not change.",
                                    "\x83\x8d\x83" "b\x83N\x82\xb3\x82\xea\x82\xbd\x94\\\x97\xcd\x82\xcd...");
    // No message row yet: the game has not started.
    std::string s = GameStart(false);
    s += Text(40, 60, locks); // anchor (70, 88)
    for (int roll = 0; roll < 2; ++roll) {
        for (int row = 0; row < 8; ++row)
            s += Text(70, 88 + 23 * row, row == 0 ? (roll == 0 ? "12" : "8") : "10");
        s += Text(40, 400, locked);
    }
    GameRunResult run = RunRedraws(L"redraws-creation", s, {"enCharacterCreateHelper=1"});
    ExpectRan(run);

    EXPECT_EQ(TextsAt(run, 150, 91), (std::vector<std::string>{"(12-12)", "( 8-12)"})) << run.Dump();
    EXPECT_EQ(TextsAt(run, 150, 91 + 23), (std::vector<std::string>{"(10-10)", "(10-10)"}));
    EXPECT_EQ(TextsAt(run, 138, 290), (std::vector<std::string>{"( 82- 82)", "( 78- 82)"}));
    // The sum of the current roll under row 7, in the library's language.
    if (Japanese())
        EXPECT_EQ(TextsAt(run, 18, 287), Escaped({"\x8d\x87\x8cv: 82", "\x8d\x87\x8cv: 78"})) << run.Dump();
    else
        EXPECT_EQ(TextsAt(run, 70, 287), (std::vector<std::string>{"82", "78"})) << run.Dump();
}

TEST(RedrawsEndToEnd, GoldAmountsGetSeparators)
{
    std::string s = GameStart();
    s += "color FFFFFF\n" + Text(300, 41, Pick("Examine", "\x92\xb2\x82\xd7\x82\xe9")) +
         Text(100, 100, Pick("Name", "\x83\x41\x83\x43\x83\x65\x83\x80\x82\xcc\x96\xbc\x8f\xcc"));
    // A price ending at the name x (134) + 512 on row 0, and amounts off the rows.
    s += Text(576, 124, "1234567 gp") + Text(300, 30, "98765 gp") + Text(300, 50, "Total 500 gp") +
         Text(300, 70, "99999999999 gp") + Text(300, 90, "1000 pp") + Text(300, 110, "999 gp") +
         Text(576, 143, "12345 gp"); // row 1, but its end is not at the column's
    // Item names with gold in them, on a screen whose rows the list extender leaves to the game (the
    // spell list while its columns are off): the geometry of the item list still holds.
    s += Text(300, 41, Pick("Spell", "\x96\x82\x96@")) + Text(134, 162, "1000\x96\x87\x82\xcc\x8b\xe0\x89\xdd") +
         Text(134, 181, "\x81\x9a" "12345gold\x82\xcc\x90\xbf\x8b\x81\x8f\x91") + Text(134, 200, "Long Sword");
    GameRunResult run = RunRedraws(L"redraws-commas", s, {"enUseComma=1"});
    ExpectRan(run);
    if (Japanese()) {
        // Converted with the ANSI code page, which is Shift-JIS only under the Japanese locale.
        EXPECT_EQ(GameRunResult::All(run.result, "draw wtext 134 162 "),
                  std::vector<std::string>{"draw wtext 134 162 FFFFFF 1 FFFFFF 1,000\\xE6\\x9E\\x9A\\xE3\\x81\\xAE\\xE9\\x87\\x91\\xE8\\xB2\\xA8"})
            << run.Dump();
        EXPECT_EQ(GameRunResult::All(run.result, "draw wtext 134 181 "),
                  std::vector<std::string>{"draw wtext 134 181 FFFFFF 1 FFFFFF \\xE2\\x98\\x85" "12,345gold\\xE3\\x81\\xAE\\xE8\\xAB\\x8B\\xE6\\xB1\\x82\\xE6\\x9B\\xB8"})
            << run.Dump();
    }
    EXPECT_TRUE(GameRunResult::All(run.result, "draw wtext 134 200 ").empty());

    EXPECT_EQ(TextsAt(run, 562, 124), std::vector<std::string>{"1,234,567 gp"}) << run.Dump();
    EXPECT_EQ(TextsAt(run, 300, 30), std::vector<std::string>{"98,765 gp"});
    EXPECT_TRUE(DrawnAt(run, 300, 50).empty());
    EXPECT_TRUE(DrawnAt(run, 300, 70).empty()) << "past 32 bits: left to the game";
    EXPECT_EQ(TextsAt(run, 300, 90), std::vector<std::string>{"1,000 pp"});
    EXPECT_EQ(TextsAt(run, 300, 110), std::vector<std::string>{"999 gp"});
    EXPECT_EQ(GameRunResult::Count(run.result, "draw text 5"), 1) << "only the price of row 0 is redrawn there";
}

TEST(RedrawsEndToEnd, GameDateInEachOrder)
{
    struct Case {
        int format;
        int month;
        const char* date;
    };
    const Case cases[] = {{1, 8, "8/12/517"}, {2, 13, "Dec/12/517"}, {3, 8, "12/8/517"}, {4, 8, "12/Aug/517"}, {0, 8, "517/8/12"}};
    for (const Case& c : cases) {
        std::string s = GameStart();
        s += "setword gdata 10 517 " + std::to_string(c.month) + " 12\n";
        // The game draws its date at the status anchor: (117, 16) in English, (117, 17) in Japanese.
        s += Text(117, Japanese() ? 17 : 16, "517/8/12");
        GameRunResult run = RunRedraws(L"redraws-date", s, {"enDateFormat=1", "iDateFormat=" + std::to_string(c.format)});
        ExpectRan(run);
        if (Japanese()) {
            EXPECT_TRUE(DrawnAt(run, 117, 17).empty()) << "a Japanese game keeps its date\n" << run.Dump();
            break;
        }
        EXPECT_EQ(TextsAt(run, 117, 16), std::vector<std::string>{c.date}) << c.format << "\n" << run.Dump();
    }
}

TEST(RedrawsEndToEnd, SpellColumnsInShortNotationAndColoured)
{
    struct Config {
        std::vector<std::string> ini;
        std::vector<std::pair<int, std::string>> stocks; // stock, shown
    };
    const Config configs[] = {
        {{"enStockMK=1", "iStockMK=2"}, {{12345, "12.3k"}, {1234567, "1.23m"}, {999, "  999"}}},
        {{"enStockMK=1", "iStockMK=3"}, {{123456, " 123k"}}},
        {{"enStockMK=0", "iStockMK=2"}, {{123456, " 123k"}}}, // not cut to "12345"
    };
    for (const Config& config : configs) {
        std::string s = GameStart();
        s += "color FFFFFF\n" + Text(300, 41, Pick("Spell", "\x96\x82\x96@"));
        // The header puts the spell names at x 242, row 0 at y 124.
        s += Japanese() ? Text(208, 100, "\x96\x82\x96@\x82\xcc\x96\xbc\x8f\xcc") : Text(400, 100, "Cost(Stock) Lv/Chance");
        for (size_t row = 0; row < config.stocks.size(); ++row) {
            const int y = 124 + 19 * static_cast<int>(row);
            s += Text(242, y, "Fire Bolt") + Text(390, y, "5 (" + std::to_string(config.stocks[row].first) + ")") +
                 Text(480, y, "12/95%") + Text(560, y, "3.456(80%)");
        }
        const std::wstring picture = PicturePath(L"spells");
        const bool first = &config == &configs[0];
        if (first)
            s += SavePicture(picture);
        std::vector<std::string> ini = config.ini;
        ini.push_back("enListVadavuvu=1");
        GameRunResult run = RunRedraws(L"redraws-spells", s, ini, {{L"ListColor.zcsv", Utf8Zcsv(kListColors)}});
        ExpectRan(run);
        if (first)
            ExpectPicture(run, picture);
        for (size_t row = 0; row < config.stocks.size(); ++row) {
            const int y = 124 + 19 * static_cast<int>(row);
            EXPECT_EQ(TextsAt(run, 384, y), std::vector<std::string>{"    5 ("}) << run.Dump();
            EXPECT_EQ(TextsAt(run, 433, y), std::vector<std::string>{config.stocks[row].second}) << run.Dump();
            EXPECT_EQ(ColourAt(run, 433, y), "FFFF00");
            EXPECT_EQ(TextsAt(run, 468, y), std::vector<std::string>{")"});
            EXPECT_EQ(TextsAt(run, 487, y), std::vector<std::string>{"  12/"});
            EXPECT_EQ(TextsAt(run, 522, y), std::vector<std::string>{" 95%"});
            EXPECT_EQ(ColourAt(run, 522, y), "00FF00") << "the chance step's colour";
            EXPECT_EQ(TextsAt(run, 574, y), std::vector<std::string>{"   3.456 ("});
            EXPECT_EQ(TextsAt(run, 644, y), std::vector<std::string>{" 80%"});
            EXPECT_EQ(ColourAt(run, 644, y), "0000FF");
            EXPECT_EQ(TextsAt(run, 672, y), std::vector<std::string>{")"});
        }
        // The name stays the game's; the game's own column texts are not drawn by the library.
        EXPECT_TRUE(DrawnAt(run, 242, 124).empty());
        EXPECT_TRUE(DrawnAt(run, 390, 124).empty());
    }
}

TEST(RedrawsEndToEnd, SkillLevelsRealignedWithTheBonus)
{
    std::string s = GameStart();
    s += "color FFFFFF\n" + Text(300, 41, Pick("Chara", "\x8F\xEE\x95\xF1"));
    s += Text(100, 100, Pick("Name", "\x94\\\x97\xcd\x82\xcc\x96\xbc\x8f\xcc")) +
         Text(300, 100, Pick("Lv(Potential)", "Lv(\x90\xf6\x8d\xdd)")); // skill names at 134, row 0 at 124
    // Row 0 has a bonus before any plain level has shown where the column lies.
    s += Text(134, 124, "Cooking") + Text(250, 124, "12.345+3(150%)") + Text(330, 124, "*");
    s += Text(134, 143, "Mining") + Text(250, 143, "12.345(80%)");
    s += Text(134, 162, "Fishing") + Text(250, 162, "12.345+3(150%)") + Text(330, 162, "*");
    // A level of none of the three forms after a row with a bonus: its own row has no bonus.
    s += Text(134, 181, "Smithing") + Text(250, 181, "12.345") + Text(330, 181, "*");
    GameRunResult run = RunRedraws(L"redraws-skills", s, {"enListVadavuvu=1"}, {{L"ListColor.zcsv", Utf8Zcsv(kListColors)}});
    ExpectRan(run);

    EXPECT_EQ(TextsAt(run, 250, 124), std::vector<std::string>{"12.345+3(150%)"}) << "drawn as it is, where it is\n"
                                                                                  << run.Dump();
    EXPECT_EQ(TextsAt(run, 330, 124), std::vector<std::string>{"+   3"});
    EXPECT_TRUE(GameRunResult::All(run.result, "draw text 0 ").empty() && GameRunResult::All(run.result, "draw text 7 ").empty());
    // The column lies 7 x (11 - 15) left of the first plain level.
    EXPECT_EQ(TextsAt(run, 222, 143), std::vector<std::string>{"  12.345 ("}) << run.Dump();
    EXPECT_EQ(TextsAt(run, 292, 143), std::vector<std::string>{" 80%"});
    EXPECT_EQ(ColourAt(run, 292, 143), "0000FF");
    EXPECT_EQ(TextsAt(run, 320, 143), std::vector<std::string>{")"});
    EXPECT_EQ(TextsAt(run, 222, 162), std::vector<std::string>{"  12.345 ("});
    EXPECT_EQ(TextsAt(run, 292, 162), std::vector<std::string>{"150%"});
    EXPECT_EQ(ColourAt(run, 292, 162), "FF0000");
    EXPECT_EQ(TextsAt(run, 330, 162), std::vector<std::string>{"+   3"});
    EXPECT_TRUE(DrawnAt(run, 250, 162).empty());
    EXPECT_TRUE(DrawnAt(run, 250, 181).empty()) << "a level of no form is not drawn";
    EXPECT_EQ(TextsAt(run, 330, 181), std::vector<std::string>{"*"}) << "no bonus left from the row before";
}

TEST(RedrawsEndToEnd, SheetPageOpensWithEndAndShowsLuck)
{
    const std::string explain = "\x90\xe0\x96\xbe: press";
    std::string s = GameStart();
    s += "setword sdata 19 42\nsetword sdata 619 15000120\nsetword sdata 181 5\nsetword cdata 62 300\nsetword gdata 851 7\n";
    s += "color FFFFFF\n" + Text(300, 41, Pick("Chara", "\x8F\xEE\x95\xF1")) + "color 000000\nfont -12\n";
    s += Text(100, 100, Pick("Name", "\x96\xbc\x91O")); // the sheet's anchor
    // Slot 0's attributes as the save files hold them: sdata 610 + k / 1000000 = 100.
    for (int k = 0; k < 8; ++k)
        s += Text(200, 130 + 16 * k, "(100)");
    s += Text(40, 400, explain);
    s += "key 35 down\n" + Text(40, 400, explain) + "key 35 up\n";
    s += "setword sdata 619 15000000\n" + Text(40, 400, explain);
    s += "setword sdata 619 15000260\n" + Text(40, 400, explain);
    const std::wstring picture = PicturePath(L"sheet");
    s += SavePicture(picture);
    GameRunResult run = RunRedraws(L"redraws-sheet", s, {});
    ExpectRan(run);
    ExpectPicture(run, picture);
    ASSERT_EQ(GameRunResult::Find(run.result, "key 35 down"), "key 35 down 1 1") << run.Dump();

    // The button before the key, on its shadow; then the page.
    EXPECT_EQ(TextsAt(run, 694, 388), std::vector<std::string>{"+ Click"}) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "draw fill 694 388 758 404 000000"), 1);
    EXPECT_EQ(TextsAt(run, 246, 351), (std::vector<std::string>{"42 (15)  Good", "42 (15)  Hopeless", "42 (15)  Superb"}))
        << run.Dump();
    EXPECT_EQ(TextsAt(run, 246, 367).size(), 3u);
    EXPECT_EQ(TextsAt(run, 246, 367)[0], "300/500");
    EXPECT_EQ(TextsAt(run, 246, 383)[0], "7");
    EXPECT_EQ(GameRunResult::Count(run.result, "draw fill 90 336 758 404 000000"), 3);
}

namespace {

// A 24-bit picture of 144 x 376 whose part at (120, 360), 24 x 16, is a red square on black.
std::string InterfaceBitmap()
{
    const int width = 144, height = 376;
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string pixels(static_cast<size_t>(stride) * height, '\0');
    for (int y = 364; y < 372; ++y) {
        for (int x = 128; x < 136; ++x)
            pixels[static_cast<size_t>(height - 1 - y) * stride + x * 3 + 2] = '\xff';
    }
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    return std::string(reinterpret_cast<const char*>(&file), sizeof file) +
           std::string(reinterpret_cast<const char*>(&info), sizeof info) + pixels;
}

} // namespace

TEST(RedrawsEndToEnd, ShopShowsTheNextRestockAndHidesTheGamesOwn)
{
    const int restock = ((1 * 12 + 2) * 30 + 3) * 24 + 4; // month 2, day 3, 4h of year 1
    std::string s = GameStart();
    // The player at (10, 20); character 16 keeps the shop there; the clock 30 hours before.
    s += "setword cdata 3 10 20\nsetword cdata 8001 10 20\nsetword cdata 8154 " + std::to_string(restock) + "\n";
    s += "setword gdata 10 1 2 1 22\n";
    s += "color FFFFFF\n" + Text(300, 200, Pick("Shop Rank: 3", "\x93\x58\x82\xCC\x8B\x4B\x96\xCD\x3A 3"));
    s += Text(400, 250, Pick("Attract", "\x8b\xbb\x96\xa1"));
    s += "gamewindow\n";
    const std::string restockText = Pick("Restock in a while", "\x8e\x9f\x89\xf1\x93\xfc\x89\xd7...");
    s += Text(300, 300, restockText) + Text(300, 320, "3 days") + Text(300, 340, "Goods");
    const std::wstring picture = PicturePath(L"shop");
    s += SavePicture(picture);
    GameRunResult run = RunRedraws(L"redraws-shop", s, {"enShowRestock=1"}, {}, {{L"graphic", L"interface.bmp", InterfaceBitmap()}});
    ExpectRan(run);
    ExpectPicture(run, picture);

    // Y = 250 + 45.
    EXPECT_EQ(TextsAt(run, 400, 295), Escaped({Pick("Restock", "\x8e\x9f\x89\xf1\x93\xfc\x89\xd7")})) << run.Dump();
    EXPECT_EQ(TextsAt(run, 383, 315), Escaped({Pick(" 2/ 3  4:00", " 2\x8c\x8e 3\x93\xfa  4\x8e\x9e")}));
    EXPECT_EQ(TextsAt(run, 383, 331), Escaped({Pick("(in 1D  6Hr)", "(1\x93\xfa 6\x8e\x9e\x8a\xd4\x8c\xe3)")}));

    // The game's own restock text and the text after it are not drawn (width 0); the third is.
    size_t marker = 0;
    while (marker < run.result.size() && run.result[marker].rfind("gamewindow ", 0) != 0)
        ++marker;
    std::vector<std::string> widths;
    for (size_t i = marker; i < run.result.size() && widths.size() < 3; ++i) {
        if (run.result[i].rfind("text ", 0) == 0)
            widths.push_back(run.result[i]);
    }
    ASSERT_EQ(widths.size(), 3u) << run.Dump();
    EXPECT_EQ(widths[0], "text 0");
    EXPECT_EQ(widths[1], "text 0");
    EXPECT_NE(widths[2], "text 0");
}
