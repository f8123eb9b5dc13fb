// Screen detection in the test game: the game's language comes from its config.txt, the message
// row from the welcome line once a save is loaded, and the ScreenKind arrives in the probe's hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

// A loaded game: config.txt read, message row at y 560, gold line at y 495 (x 300).
std::string LoadedGame()
{
    // The script runs in this order: config.txt gives the language, the welcome line the message
    // row, and the amount the gold line. White is set again at the end, so a scenario's first text
    // is white unless it changes the colour.
    return "readfile config.txt\n"
           "pattern 6024 6024 4000\n"
           "names Aldreth\n"
           "savefiles save\\sav_A 7\n"
           "loadsave save\\sav_A\n"
           "text 10 560 Welcome to Fake Town. \n"
           "color FFD700\n"
           "text 300 495 1,234 gp\n"
           "color FFFFFF\n";
}

// Runs the test game in a folder of its own with the given language value. In config.txt "1" is
// English and "0" Japanese, the reverse of GameLanguage, where 0 is English.
GameRunResult RunScenario(const std::wstring& name, const char* languageValue, const std::string& scenario)
{
    TempDir folder(name);
    qvt_test::WriteFileBytes(folder / L"config.txt", std::string("language.\t\"") + languageValue + "\"\r\n");
    GameRunOptions options;
    // The scenario must end with a newline, or "exit 5" would be joined to its last line. Exit
    // code 5 tells the tests that the script got to its end.
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + LoadedGame() + scenario + "exit 5\n";
    // The ini is the same for both languages, so a difference between runs can only come from
    // config.txt.
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0"});
    return RunGame(folder, options);
}

// One text command per word, all on the message row. The space that ends a word stays in front of
// the newline, as the phrases need it.
std::string Words(const std::vector<const char*>& words)
{
    std::string lines;
    for (const char* word : words)
        lines += std::string("text 10 560 ") + word + "\n";
    return lines;
}

} // namespace

TEST(ScreensEndToEnd, AWhiteTitleWritesItsKindOnceInEachLanguage)
{
    struct Case {
        const char* language;
        const char* wear;
    };
    // The doubled backslashes put the escapes into the script as plain characters, so the script
    // itself stays ASCII.
    const Case cases[] = {{"1", "Wear"}, {"0", "\\x91\\x95\\x94\\xF5"}}; // 装備
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        GameRunResult run = RunScenario(L"screens-title",  c.language,
                                        std::string("text 40 41 ") + c.wear + "\n"
                                        "hubget 4\n"
                                        "hubset 4 0\n"
                                        "text 40 41 " + c.wear + "\n"
                                        "hubget 4\n"
                                        "color A0A0A0\n"
                                        "text 40 41 Feat\n"
                                        "hubget 4\n");
        ASSERT_EQ(run.exitCode, 5) << run.Dump();
        // Each line holds the offset read and then the value. The title writes 5; after the slot
        // is set to 0 the same title writes nothing, and neither does the grey "Feat", so both
        // later reads give 0.
        EXPECT_EQ(GameRunResult::All(run.result, "hubget 4 "),
                  (std::vector<std::string>{"hubget 4 5", "hubget 4 0", "hubget 4 0"}))
            << run.Dump();
    }
}

TEST(ScreensEndToEnd, EnglishMessagesWordByWord)
{
    GameRunResult run = RunScenario(L"screens-english", "1",
                                    Words({"Which ", "item ", "do ", "you ", "want ", "to "}) + "hubget 4\n" +
                                        Words({"There ", "is ", "a ", "mark ", "on ", "the ", "map... "}) +
                                        "hubget 4\n" + Words({"You ", "unequip "}) + "hubget 4\n"
                                        "text 300 495 1,234 gp\n"
                                        "hubget 4\n"
                                        "text 300 495 1,234 gp\n"
                                        "hubget 4\n");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    // In order: the general phrase gives 4, the map message 9 and unequip 5. The first gold-line
    // text is skipped, so 5 stays; the second returns to the main view, 2.
    EXPECT_EQ(GameRunResult::All(run.result, "hubget 4 "),
              (std::vector<std::string>{"hubget 4 4", "hubget 4 9", "hubget 4 5", "hubget 4 5", "hubget 4 2"}))
        << run.Dump();
}

TEST(ScreensEndToEnd, JapaneseMessageAndShopHeader)
{
    GameRunResult run = RunScenario(L"screens-japanese", "0",
                                    // どれを購入する？
                                    "text 10 560 \\x82\\xC7\\x82\\xEA\\x82\\xF0\\x8D\\x77\\x93\\xFC\\x82\\xB7\\x82"
                                    "\\xE9\\x81\\x48 \n"
                                    "hubget 4\n"
                                    // 店の規模: 3
                                    "text 60 100 \\x93\\x58\\x82\\xCC\\x8B\\x4B\\x96\\xCD: 3\n"
                                    "hubget 4\n"
                                    "text 300 495 1,234 gp\n"
                                    "hubget 4\n");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    // The buy prompt gives 4 and the shop header 11. No unequip message came before, so the first
    // gold-line text already returns to 2.
    EXPECT_EQ(GameRunResult::All(run.result, "hubget 4 "),
              (std::vector<std::string>{"hubget 4 4", "hubget 4 11", "hubget 4 2"}))
        << run.Dump();
}
