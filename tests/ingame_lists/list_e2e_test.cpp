// The list extender in the test game, with the library loaded as the launcher loads it, the probe
// playing the launcher's windows and the game's trace of what the library draws. The game speaks
// the test's language: English under en, Japanese (Shift-JIS texts) under ja.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/records.h"
#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

struct GameTexts {
    bool japanese;
    const char* language; // config.txt value: "0" Japanese, "1" English
    const char* itemTitle;
    const char* itemHeader;
    const char* detailTitle;
    const char* equipTitle;
    const char* equipHeader;
    const char* hours;
};

const GameTexts kEnglish{false, "1", "Examine", "Name", "Item Detail", "Wear", "Category/Name", "hr"};
const GameTexts kJapanese{true, "0", "\\x92\\xb2\\x82\\xd7\\x82\\xe9", "\\x83\\x41\\x83\\x43\\x83\\x65\\x83\\x80\\x82\\xcc\\x96\\xbc\\x8f\\xcc",
                          "\\x83\\x41\\x83\\x43\\x83\\x65\\x83\\x80\\x82\\xcc\\x92\\x6d\\x8e\\xaf", "\\x91\\x95\\x94\\xf5",
                          "\\x95\\x94\\x88\\xca\\x2f\\x91\\x95\\x94\\xf5\\x95\\x69\\x96\\xbc\\x8f\\xcc", "\\x8E\\x9E\\x8A\\xD4"};

const GameTexts& Texts() { return qvt_test::TestLanguage() == "ja" ? kJapanese : kEnglish; }

// A loaded game in the test's language with its list index (p -> item 10 + p), the message row at
// y 560 and the library's drawing traced.
std::string GameStart(const GameTexts& texts)
{
    std::string s = "window Ostrin ver 1.22\nplugins\n";
    s += std::string("writefile config.txt language.\\x09\"") + texts.language + "\"\\x0d\\x0a\n";
    s += "readfile config.txt\n"
         "pattern 6024 6024 4000\n"
         "names Aldreth\n"
         "savefiles save\\sav_A 7\n"
         "loadsave save\\sav_A\n"
         "text 10 560 Welcome to Fake Town. \n";
    for (int p = 0; p < 16; ++p) {
        char line[48];
        std::snprintf(line, sizeof line, "listindex %d %d\n", p, 10 + p);
        s += line;
    }
    s += "drawtrace\n";
    return s;
}

std::string ItemListTitle(const GameTexts& texts)
{
    return std::string("color FFFFFF\ntext 300 41 ") + texts.itemTitle + "\ntext 100 100 " + texts.itemHeader +
           "\ntext 100 480 Page.1\n";
}

// Word w of item i as the scenario sets it.
std::string ItemWord(int item, int word, long long value)
{
    return "setword inv " + std::to_string(item * 70 + word) + " " + std::to_string(value) + "\n";
}

std::string Utf8Zcsv(const std::string& body) { return "#format,zcsv\r\n" + body; }

// Rows of the item list at row 15 until the library's list watcher has looked at Ctrl and the
// quick-search field since this line: the rows after it see what is pressed and typed now.
const char kListWait[] = "listwait 134 409 Probe\n";

GameRunResult RunLists(const std::wstring& name, const std::string& scenario, std::vector<std::string> ini,
                  std::vector<std::pair<std::wstring, std::string>> files = {}, const std::wstring& searchWord = L"")
{
    TempDir folder(name);
    GameRunOptions options;
    options.scenario = scenario + "exit 5\n";
    ini.insert(ini.begin(), Texts().japanese ? "iLanguage=1" : "iLanguage=0");
    options.qvtIni = qvt_test::QvtIni(ini);
    options.toolFiles = std::move(files);
    options.probeSearchWord = searchWord;
    options.timeoutMs = 240000;
    return RunGame(folder, options);
}

// The library's drawing at (x, y): "draw text x y ..." lines, or fills whose top-left is there.
std::vector<std::string> Drawn(const GameRunResult& run, const std::string& kind, int x, int y)
{
    return GameRunResult::All(run.result, "draw " + kind + " " + std::to_string(x) + " " + std::to_string(y) + " ");
}

std::vector<std::string> ItemRecords(const GameRunResult& run)
{
    return GameRunResult::All(run.probeLog, "copydata iteminfo ");
}

std::string HexOf(const void* data, size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    auto bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// savefiles fills word w of the inventory with 7 x 0x1000000 + w.
int32_t SaveWord(int item, int word) { return 7 * 0x1000000 + item * 70 + word; }

const char kLabels[] = "#column,keyword,regex,exact,color\r\n"
                       "Bow,,,Nothing\r\n"
                       "Sword,,,#ff0000\r\n"
                       "Ruby Ring,,ON,#00ff00\r\n"
                       "^Bolt.*Fire$,ON,ON,#0000ff\r\n"
                       "(Quest),,,#ffff00\r\n"
                       "Long,,,#ff00ff\r\n";

} // namespace

TEST(ListEndToEnd, ItemListBarsColoursSuffixesAndTheSelectedItem)
{
    const GameTexts& texts = Texts();
    std::string s = GameStart(texts);
    // A quest for item id 555 (quest 2, type 1002); the game clock at 1/2/3 4h.
    s += "setword gdata 160 2\nsetword gdata 10 1 2 3 4\nsetword qdata 43 1002\nsetword qdata 48 1\nsetword qdata 51 555\n";
    s += ItemWord(13, 3, 555);
    s += ItemWord(15, 19, 11) + ItemWord(15, 25, 1234567);
    s += ItemWord(16, 24, 35) + ItemWord(16, 26, 0) + ItemWord(16, 27, ((1 * 12 + 2) * 30 + 3) * 24 + 4 + 30);
    s += ItemWord(17, 8, 0) + ItemWord(17, 3, 5);
    s += ItemWord(10, 21, 1);
    s += ItemListTitle(texts);
    for (int frame = 0; frame < 2; ++frame) {
        // Row 1 is the selected one: the game sizes its highlight for it right before its text.
        s += "color FFFFFF\ngfini 0 93 0 0\ntext 134 143 Ruby Ring\n";
        s += "color 0A2878\ntext 134 124 Long Sword\ncolor FFFFFF\n";
        s += "text 134 162 Bolt of Fire\ntext 134 181 Quest Letter\ntext 134 200 Long Bow\n"
             "text 134 219 Piggy Bank\ntext 134 238 Apple\ntext 134 257 Potion\n";
    }
    s += "frame\n";
    GameRunResult run = RunLists(L"lists-items", s,
                            {"enLabel=1", "enItemInfo=1", "enColorizeIdentifiedItem=1", "enShowQuestItem=1",
                             "enShowPiggyBank=1", "enShowFoodRemainingTime=1", "enShowUnappraised=1"},
                            {{L"Label.zcsv", Utf8Zcsv(kLabels)}});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    ASSERT_EQ(GameRunResult::Find(run.result, "drawtrace "), "drawtrace 1") << run.Dump();

    // Bars, from x - 7 to x - 3, in each rule's colour.
    struct Bar {
        int y;
        const char* fill; // empty: no bar
    };
    const Bar bars[] = {{124, "127 122 131 138 FF0000"}, {143, "127 141 131 157 00FF00"}, {162, "127 160 131 176 0000FF"},
                        {181, "127 179 131 195 FFFF00"}, {200, ""}};
    for (const Bar& bar : bars) {
        std::vector<std::string> fills = Drawn(run, "fill", 127, bar.y - 2);
        if (bar.fill[0] == '\0') {
            EXPECT_TRUE(fills.empty()) << "'Bow' has no colour and ends the search\n" << run.Dump();
        } else {
            ASSERT_FALSE(fills.empty()) << bar.y << "\n" << run.Dump();
            EXPECT_EQ(fills[0], std::string("draw fill ") + bar.fill);
        }
    }

    // Names drawn by the library, with their marks; identified names in IdentifiedItemColor.
    struct Name {
        int y;
        std::string line;
    };
    const std::string blanks = "      ";
    const std::vector<Name> names = {
        {124, "0000BF 1 FFFFFF Long Sword" + blanks},
        {143, "FFFFFF 1 FFFFFF Ruby Ring" + blanks},
        {181, "FFFFFF 1 FFFFFF Quest Letter" + blanks + "(Quest)"},
        {219, "FFFFFF 1 FFFFFF Piggy Bank" + blanks + "(1,234,567)"},
        {238, std::string("FFFFFF 1 FFFFFF Apple") + blanks + "(30" + texts.hours + ")"},
        {257, "FFFFFF 1 FFFFFF Potion(?)   "},
    };
    for (const Name& name : names) {
        std::vector<std::string> lines = Drawn(run, "text", 134, name.y);
        ASSERT_EQ(lines.size(), 2u) << name.y << "\n" << run.Dump();
        EXPECT_EQ(lines[0], "draw text 134 " + std::to_string(name.y) + " " + name.line);
    }

    // The selected item's record, byte for byte, once although it was selected in two frames.
    ItemInfoRecord record{};
    SetItemInfoName(record, L"Ruby Ring");
    record.chipId = SaveWord(11, 2);
    record.itemId = SaveWord(11, 3);
    record.flagBits = SaveWord(11, 35);
    for (int i = 0; i < kItemEnchantCount; ++i)
        record.enchant[i] = {SaveWord(11, 40 + 2 * i), SaveWord(11, 41 + 2 * i)};
    std::vector<std::string> records = ItemRecords(run);
    ASSERT_EQ(records.size(), 1u) << run.Dump();
    EXPECT_EQ(records[0], "copydata iteminfo 0 260 " + HexOf(&record, sizeof record));
}

TEST(ListEndToEnd, PickUpListGreysItemsNotOwned)
{
    const GameTexts& texts = Texts();
    std::string s = GameStart(texts) + ItemWord(10, 21, 1) + ItemListTitle(texts);
    if (texts.japanese) {
        s += "text 10 560 \\x82\\xc7\\x82\\xcc\\x83\\x41\\x83\\x43\\x83\\x65\\x83\\x80\\x82\\xf0\\x8f\\x45\\x82\\xa4\\x81\\x48 \n";
    } else {
        for (const char* word : {"Which ", "item ", "do ", "you ", "want ", "to ", "pick ", "up? "})
            s += std::string("text 10 560 ") + word + "\n";
    }
    s += "color FFFFFF\ntext 134 124 Long Sword\ntext 134 143 Dagger\n";
    GameRunResult run = RunLists(L"lists-pickup", s, {"enColorizeNotOwnedItem=1"},
                            {{L"ListColor.zcsv", Utf8Zcsv("#option,NotOwnedItem:#7f7f7f\r\n")}});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    ASSERT_EQ(Drawn(run, "text", 134, 124).size(), 1u) << run.Dump();
    EXPECT_EQ(Drawn(run, "text", 134, 124)[0], "draw text 134 124 7F7F7F 1 FFFFFF Long Sword      ");
    EXPECT_EQ(Drawn(run, "text", 134, 143)[0], "draw text 134 143 FFFFFF 1 FFFFFF Dagger      ");
}

TEST(ListEndToEnd, CtrlTogglesTheFinderStripAndCutsTheNames)
{
    const GameTexts& texts = Texts();
    // A 30-byte name; under Japanese its 24th byte starts a double-byte character.
    const std::string longName = texts.japanese ? "Abcdefghijklmnopqrstuvw\\x83\\x41xyzxyz" : "Abcdefghijklmnopqrstuvwxyz1234";
    const std::string cut = texts.japanese ? "Abcdefghijklmnopqrstuvw" : "Abcdefghijklmnopqrstuvwx";
    std::string s = GameStart(texts) + ItemWord(10, 35, 8) + ItemWord(10, 40, 10023) + ItemWord(10, 41, 5);
    s += ItemListTitle(texts) + kListWait;
    const std::string row = "text 134 124 " + longName + "\n";
    s += row;                                        // off
    s += "key 17 down\n" + (kListWait + row) + row;  // pressed: on, held: stays on
    s += "key 17 up\n" + (kListWait + row);          // released: still on
    s += "key 17 down\n" + (kListWait + row);        // pressed again: off
    s += "key 17 up\n";
    GameRunResult run = RunLists(L"lists-finder", s, {"enEnchantFinder=1"},
                            {{L"EnchantFinder.zcsv", Utf8Zcsv("#column,keyword,color\r\n\"bit,3\",#008000\r\n\"10023,1,9\",#000080\r\n"
                                                              "\"10023,10,*\",#800000\r\n")},
                             {L"EnchantTable.zcsv",
                              Utf8Zcsv("#column,type,id,text_en,text_jp\r\nflag,3,Blessed,Blessed\r\nstatus,23,FireRes,FireRes\r\n")}});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    ASSERT_EQ(GameRunResult::Count(run.result, "key 17 down 1 1"), 2) << "the key state must follow\n" << run.Dump();
    ASSERT_EQ(GameRunResult::Count(run.result, "listwait 1"), 4) << run.Dump();

    std::vector<std::string> names = Drawn(run, "text", 134, 124);
    ASSERT_EQ(names.size(), 5u) << run.Dump();
    EXPECT_EQ(names[1], "draw text 134 124 FFFFFF 1 FFFFFF " + cut);
    EXPECT_EQ(names[2], names[1]);
    EXPECT_EQ(names[3], names[1]);
    EXPECT_NE(names[0], names[1]) << "off: the whole name with its blanks";
    EXPECT_EQ(names[4], names[0]);

    // The strip: each find on its colour, shadow then text, three times (on for three rows).
    EXPECT_EQ(Drawn(run, "fill", 322, 124), (std::vector<std::string>(3, "draw fill 322 124 373 138 008000")));
    EXPECT_EQ(Drawn(run, "fill", 378, 124), (std::vector<std::string>(3, "draw fill 378 124 429 138 000080")));
    EXPECT_EQ(Drawn(run, "text", 324, 125), (std::vector<std::string>(3, "draw text 324 125 000000 1 FFFFFF Blessed FireRes ")));
    EXPECT_EQ(Drawn(run, "text", 323, 124), (std::vector<std::string>(3, "draw text 323 124 FFFFFF 1 FFFFFF Blessed FireRes ")));
}

TEST(ListEndToEnd, TheRowHoldingTheSearchWordIsDrawnInTheMarkColour)
{
    const GameTexts& texts = Texts();
    std::string s = GameStart(texts) + ItemListTitle(texts) + kListWait;
    s += "text 134 124 Long Sword\ntext 134 143 Dagger\n";
    GameRunResult run = RunLists(L"lists-search", s, {},
                            {{L"QuickSearch.zcsv", Utf8Zcsv("#option,BkColor1:#000000,BkColor2:#c06000,BkColor3:#ffffff\r\n")}},
                            L"Sword");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    ASSERT_FALSE(GameRunResult::Find(run.probeLog, "window quicksearch ").empty()) << run.Dump();
    ASSERT_EQ(GameRunResult::Find(run.result, "listwait "), "listwait 1") << run.Dump();
    ASSERT_EQ(Drawn(run, "text", 134, 124).size(), 1u) << run.Dump();
    EXPECT_EQ(Drawn(run, "text", 134, 124)[0], "draw text 134 124 FFFFFF 2 C06000 Long Sword      ");
    EXPECT_EQ(Drawn(run, "text", 134, 143)[0], "draw text 134 143 FFFFFF 1 FFFFFF Dagger      ");
}

TEST(ListEndToEnd, WithoutMarkColoursTheMarkedRowStaysWithoutABackgroundAfterFrames)
{
    // The three colours "no background": the file missing, or each one "Nothing". A full frame
    // blends the mark colour from them before the row is drawn.
    const std::vector<std::vector<std::pair<std::wstring, std::string>>> tables = {
        {}, {{L"QuickSearch.zcsv", Utf8Zcsv("#option,BkColor1:Nothing,BkColor2:Nothing,BkColor3:Nothing\r\n")}}};
    for (const auto& files : tables) {
        const GameTexts& texts = Texts();
        std::string s = GameStart(texts) + ItemListTitle(texts) + kListWait;
        s += "frame\ntext 134 124 Long Sword\nframe\ntext 134 124 Long Sword\n";
        GameRunResult run = RunLists(L"lists-search-none", s, {}, files, L"Sword");
        ASSERT_EQ(run.exitCode, 5) << run.Dump();
        ASSERT_FALSE(GameRunResult::Find(run.probeLog, "window quicksearch ").empty()) << run.Dump();
        EXPECT_EQ(Drawn(run, "text", 134, 124),
                  std::vector<std::string>(2, "draw text 134 124 FFFFFF 1 FFFFFF Long Sword      "))
            << files.size() << "\n" << run.Dump();
    }
}

TEST(ListEndToEnd, AnIdentifiedEquipmentRowLeavesTheGamesColourForItsNextTexts)
{
    const GameTexts& texts = Texts();
    std::string s = GameStart(texts);
    // List index 0 names the player's character word 120, which holds item 7.
    s += "setword cdata 120 10008\nlistindex 0 120\n";
    s += "color FFFFFF\ntext 300 41 " + std::string(texts.equipTitle) + "\n";
    s += "text 40 80 " + std::string(texts.equipHeader) + "\n"; // rows at x 134, from y 104
    s += "clear\ncolor 0A2878\ntext 134 104 HHHH\ntextcolor\n";
    // The game drew the name in the identified colour: some pixel of its letters shows it.
    for (int y = 106; y < 118; ++y)
        for (int x = 134; x < 150; ++x)
            s += "pixel " + std::to_string(x) + " " + std::to_string(y) + "\n";
    GameRunResult run = RunLists(L"lists-equipment-colour", s, {"enItemInfo=1", "enColorizeIdentifiedItem=1"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "textcolor "), "textcolor 0A2878") << run.Dump();
    int identified = 0;
    for (const std::string& line : GameRunResult::All(run.result, "pixel "))
        identified += line.size() > 6 && line.compare(line.size() - 6, 6, "0000BF") == 0;
    EXPECT_GT(identified, 0) << run.Dump();
}

TEST(ListEndToEnd, EquipmentOfThePartyMemberNamedAboveTheList)
{
    // Japanese owner line at T - 32: the game must be Japanese.
    const GameTexts& texts = kJapanese;
    std::string s = GameStart(texts);
    // Member 3 is "ロミ" (4 bytes); list index 1 names its character word 120, which holds item 7.
    s += "charname 3 \\x83\\x8d\\x83\\x7e\n";
    s += "setword cdata " + std::to_string(3 * 500 + 120) + " 10008\n";
    s += "listindex 1 120\n";
    s += "color FFFFFF\ntext 300 41 " + std::string(texts.equipTitle) + "\n";
    s += "text 40 80 " + std::string(texts.equipHeader) + "\n"; // rows at x 134, from y 104; T = 78
    s += "text 40 46 \\x83\\x8d\\x83\\x7e\\x82\\xcc\\x91\\x95\\x94\\xf5\\x95\\x69\n"; // ロミの装備品 at T - 32
    // The selected row as the game's state finds it: at the item list's x (0) and rows (from y 100).
    s += "gfini 0 58 0 0\ntext 0 121 Helm\n";
    s += "text 134 123 Helm\n";
    GameRunResult run = RunLists(L"lists-equipment", s, {"enItemInfo=1"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    std::vector<std::string> records = ItemRecords(run);
    ASSERT_EQ(records.size(), 1u) << run.Dump();
    ItemInfoRecord record{};
    SetItemInfoName(record, L"Helm");
    record.chipId = SaveWord(7, 2);
    record.itemId = SaveWord(7, 3);
    record.flagBits = SaveWord(7, 35);
    for (int i = 0; i < kItemEnchantCount; ++i)
        record.enchant[i] = {SaveWord(7, 40 + 2 * i), SaveWord(7, 41 + 2 * i)};
    EXPECT_EQ(records[0], "copydata iteminfo 0 260 " + HexOf(&record, sizeof record));
}

TEST(ListEndToEnd, ItemDetailRowsGetTheirBars)
{
    const GameTexts& texts = Texts();
    std::string s = GameStart(texts) + ItemListTitle(texts);
    s += "text 200 60 " + std::string(texts.detailTitle) + "\n"; // y < T (100): the item detail
    s += "text 134 160 Short Sword\n";                              // 124 + 2 x 18
    GameRunResult run = RunLists(L"lists-detail", s, {"enLabel=1"}, {{L"Label.zcsv", Utf8Zcsv(kLabels)}});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(Drawn(run, "fill", 127, 158), std::vector<std::string>{"draw fill 127 158 131 174 FF0000"}) << run.Dump();
    EXPECT_TRUE(Drawn(run, "text", 134, 160).empty()) << "the game draws detail rows itself";
}

TEST(ListEndToEnd, ReloadBitsRereadTheirTablesAndHostileKeywordsLeaveTheGameRunning)
{
    const GameTexts& texts = Texts();
    std::string s = GameStart(texts) + ItemListTitle(texts);
    s += "text 134 124 Long Sword\n";
    // The configuration program rewrites Label.zcsv, removes EnchantFinder.zcsv and sets 0x10, 0x20
    // and the music bit 0x4 (not the library's).
    std::string labels = "#format,zcsv\\x0d\\x0a#column,keyword,regex,color\\x0d\\x0a"
                         "(a*)*b,ON,#111111\\x0d\\x0a" + std::string(100000, '(') + ",ON,#222222\\x0d\\x0a"
                         "Sword,,#00ffff\\x0d\\x0a";
    s += "writefile OstrinVadavuvu\\Label.zcsv " + labels + "\n";
    s += "deletefile OstrinVadavuvu\\EnchantFinder.zcsv\n";
    s += "hubset 8 52\nhubwait 8 4 10000 134 124 " + std::string(60, 'a') + "\n";
    s += "key 17 down\n" + std::string(kListWait) + "text 134 124 Long Sword\nkey 17 up\n";
    s += "hubget 8\n";
    GameRunResult run = RunLists(L"lists-reload", s, {"enLabel=1", "enEnchantFinder=1"},
                            {{L"Label.zcsv", Utf8Zcsv(kLabels)},
                             {L"EnchantFinder.zcsv", Utf8Zcsv("#column,keyword,color\r\n\"bit,3\",#008000\r\n")}});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "hubget 8 "), "hubget 8 4") << "both bits cleared, 0x4 kept";
    std::vector<std::string> fills = Drawn(run, "fill", 127, 122);
    ASSERT_GE(fills.size(), 2u) << run.Dump();
    EXPECT_EQ(fills.front(), "draw fill 127 122 131 138 FF0000");
    EXPECT_EQ(fills.back(), "draw fill 127 122 131 138 00FFFF") << "the rewritten labels";
    EXPECT_TRUE(Drawn(run, "fill", 322, 124).empty()) << "no finder rules without the finder's file";
    EXPECT_TRUE(GameRunResult::Find(run.watchdogLog, "box ").empty()) << run.Dump();
}

TEST(ListEndToEnd, ScreenshotOfAMarkedListForAPersonToLookAt)
{
    const GameTexts& texts = Texts();
    std::string s = GameStart(texts) + ItemWord(10, 35, 8) + ItemWord(12, 35, 8) + ItemListTitle(texts) + kListWait;
    s += "key 17 down\n" + std::string(kListWait);
    const char* rows[] = {"Long Sword", "Ruby Ring", "Bolt of Fire", "Long Bow", "Apple"};
    for (int r = 0; r < 5; ++r)
        s += std::string(r == 0 ? "color 0A2878\n" : "color FFFFFF\n") + "text 134 " + std::to_string(124 + 19 * r) + " " +
             rows[r] + "\n";
    s += "key 17 up\nframe\n";
    const std::wstring picture = qvt_test::BuildDir() + L"\\tests\\lists-screen-" +
                                 std::wstring(texts.japanese ? L"ja" : L"en") + L".bmp";
    std::string escaped;
    for (wchar_t c : picture)
        escaped += c == L'\\' ? std::string("\\\\") : std::string(1, static_cast<char>(c));
    s += "savebmp " + escaped + "\n";
    GameRunResult run = RunLists(L"lists-screen", s, {"enLabel=1", "enEnchantFinder=1", "enColorizeIdentifiedItem=1"},
                                 {{L"Label.zcsv", Utf8Zcsv(kLabels)},
                                  {L"EnchantFinder.zcsv", Utf8Zcsv("#column,keyword,color\r\n\"bit,3\",#008000\r\n")},
                                  {L"EnchantTable.zcsv", Utf8Zcsv("#column,type,id,text_en,text_jp\r\nflag,3,Blessed,Blessed\r\n")},
                                  {L"QuickSearch.zcsv", Utf8Zcsv("#option,BkColor2:#c06000\r\n")}},
                                 L"Ring");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "savebmp "), "savebmp 1") << run.Dump();
    std::printf("the list as drawn: %ls\n", picture.c_str());
}

TEST(ListEndToEnd, HostileBackReferencePatternsNeitherHoldTheGameNorMatch)
{
    // A backtracking engine takes time exponential in the row's length for these: the game would
    // stop drawing. The engine gives up on the row instead, the rule does not match, and the next
    // rules are tried.
    const GameTexts& texts = Texts();
    const std::string hostileRow(30, 'a');
    std::string s = GameStart(texts) + ItemWord(10, 35, 8) + ItemListTitle(texts) + kListWait;
    // The first frame with the finder's strip off, the others with it on.
    constexpr int kFrames = 6;
    for (int frame = 0; frame < kFrames; ++frame) {
        s += "color FFFFFF\ntext 134 124 " + hostileRow + "\ntext 134 143 Long Sword\nframe\n";
        if (frame == 0)
            s += "key 17 down\n" + std::string(kListWait);
    }
    s += "key 17 up\n";
    GameRunResult run = RunLists(L"lists-hostile", s, {"enLabel=1", "enEnchantFinder=1"},
                                 {{L"Label.zcsv", Utf8Zcsv("#column,keyword,regex,exact,color\r\n"
                                                           "(.|.)*\\1#,ON,,#ff0000\r\n"
                                                           "(a|a)*\\1b,ON,ON,#ff0000\r\n"
                                                           "(.*)*\\1x,ON,,#ff0000\r\n"
                                                           "a,,,#00ff00\r\n"
                                                           "Sword,,,#0000ff\r\n")},
                                  {L"EnchantFinder.zcsv", Utf8Zcsv("#column,keyword,color\r\n"
                                                                   "\"(.|.)*\\1#\",#800000\r\n\"bit,3\",#008000\r\n")},
                                  {L"EnchantTable.zcsv", Utf8Zcsv("#column,type,id,text_en,text_jp\r\n"
                                                                  "flag,3,Blessed,Blessed\r\n")}});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(Drawn(run, "fill", 127, 122), (std::vector<std::string>(kFrames, "draw fill 127 122 131 138 00FF00")))
        << run.Dump();
    EXPECT_EQ(Drawn(run, "fill", 127, 141), (std::vector<std::string>(kFrames, "draw fill 127 141 131 157 0000FF")))
        << run.Dump();
    // The finder's rule that is no rule form shows nothing; the next one still shows.
    EXPECT_EQ(Drawn(run, "fill", 322, 124).size(), static_cast<size_t>(kFrames - 1)) << run.Dump();
    EXPECT_EQ(Drawn(run, "text", 323, 124),
              (std::vector<std::string>(kFrames - 1, "draw text 323 124 FFFFFF 1 FFFFFF Blessed ")))
        << run.Dump();
}
