// The file detours in the test game, with the library loaded as the launcher loads it and the
// probe playing the launcher's hub and save-name box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_start.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

// 33 bytes: 15 for the language line and 18 for the autoNumlock line. The first readfile results
// below report that length.
const std::string kConfig = "language.\t\"1\"\r\nautoNumlock.\t\"1\"\r\n";

// Wraps the test's commands between the start of the game and "exit 5". An exit code of 5
// therefore means that the script ran to its last line, which is why the tests check it before
// anything else. The commands must end in a newline, because the exit line is appended straight
// after them.
GameRunResult RunScenario(const TempDir& folder, const std::string& scenario, std::vector<std::string> ini = {})
{
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + scenario + "exit 5\n";
    // The list is taken by value so that a language can be filled in here. A test that passes its
    // own lines must name iLanguage itself if it depends on it.
    if (ini.empty())
        ini.push_back("iLanguage=0");
    options.qvtIni = qvt_test::QvtIni(ini);
    return RunGame(folder, options);
}

std::string FileBytes(const std::wstring& path)
{
    std::string bytes;
    qvt_test::ReadFileBytes(path, bytes);
    return bytes;
}

// Builds in the test process the label that the library in the game should write. The copy is
// taken before the language goes back to 0, since formatting again replaces BuildLabel, and going
// back keeps the next test from inheriting the language.
std::string LabelFor(int language)
{
    SetLanguageIndex(language);
    FormatBuildLabel();
    std::string label = WideToAnsi(BuildLabel);
    SetLanguageIndex(0);
    FormatBuildLabel();
    return label;
}

} // namespace

// Runs the digit's round trip inside the game process. The game sees "0" on each read of
// config.txt although the file holds "1", before and after the game's own write. The neighbouring
// user_config.txt keeps its "1".
TEST(FilesEndToEnd, ConfigTxtIsReadWithNumLockOffAndWrittenBackWithTheUsersDigit)
{
    TempDir folder(L"files-config");
    ASSERT_TRUE(qvt_test::WriteFileBytes(folder / L"config.txt", kConfig));
    ASSERT_TRUE(qvt_test::WriteFileBytes(folder / L"user_config.txt", kConfig));
    // The scenario carries line ends as \x0d\x0a because a real one would end the command. The
    // results come back in the same style, with tabs and line ends as escapes in capitals.
    GameRunResult run = RunScenario(folder,
                                    "readfile config.txt\n"
                                    "readfile user_config.txt\n"
                                    "writefile config.txt language.\t\"1\"\\x0d\\x0aautoNumlock.\t\"0\"\\x0d\\x0a\n"
                                    "readfile config.txt\n"
                                    "writeconst config.txt autoNumlock.\t\"0\"\\x0d\\x0a\n",
                                    {"iLanguage=0", "enNumlockOff=1"});
    ASSERT_EQ(run.exitCode, 5) << "a write from a read-only buffer must not crash the game\n" << run.Dump();
    SCOPED_TRACE(run.Dump());
    std::vector<std::string> reads = GameRunResult::All(run.result, "readfile ");
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0], "readfile 33 language.\\x09\"1\"\\x0D\\x0AautoNumlock.\\x09\"0\"\\x0D\\x0A");
    EXPECT_EQ(reads[1], "readfile 33 language.\\x09\"1\"\\x0D\\x0AautoNumlock.\\x09\"1\"\\x0D\\x0A")
        << "user_config.txt is not the game's";
    EXPECT_EQ(reads[2], reads[0]) << "the file written back holds the user's digit, shown as 0 again";
    // Success and 18 bytes: "autoNumlock." 12, a tab, the quoted digit 3 and the line end 2. This
    // write comes from read-only memory, so the digit has to be changed in a copy.
    EXPECT_EQ(GameRunResult::Find(run.result, "writeconst "), "writeconst 1 18");
    // The last write replaced the whole file, so only its one line is left, with the user's "1" in
    // place of the "0" the game wrote.
    EXPECT_EQ(FileBytes(folder / L"config.txt"), "autoNumlock.\t\"1\"\r\n");
}

// The game's list is 1234 bytes and the library's 981, so the size found by seeking to the end
// already tells which one is served. The bytes the game read go to got.bin, which shows that the
// content matches that size.
TEST(FilesEndToEnd, TheMusicListIsTheLibrarysWhileTheMusicExtenderReplacesIt)
{
    std::string resource;
    ASSERT_TRUE(qvt_test::ReadFileBytes(qvt_test::SourceDir() + L"\\resources\\musiclist_qvt.txt", resource));
    const std::string own(1234, 'g');
    struct Case {
        std::vector<std::string> ini;
        bool replaced;
    };
    const Case cases[] = {
        {{"iLanguage=0", "enMusicVadavuvu=1"}, true},
        {{"iLanguage=0", "enMusicVadavuvu=1", "enMusicVadavuvu_NoReplace=1"}, false},
        {{"iLanguage=0", "enMusicVadavuvu=0"}, false},
    };
    for (const Case& c : cases) {
        // Only the last line is traced, so the setting that sets a case apart has to come last in
        // its list.
        SCOPED_TRACE(c.ini.back());
        TempDir folder(L"files-music");
        ASSERT_TRUE(qvt_test::WriteFileBytes(folder / L"musiclist.txt", own));
        GameRunResult run = RunScenario(folder, "musiclist musiclist.txt got.bin\n", c.ini);
        ASSERT_EQ(run.exitCode, 5) << run.Dump();
        if (c.replaced) {
            EXPECT_EQ(GameRunResult::Find(run.result, "musiclist "),
                      "musiclist end 981 begin 0 read 1 981 read 1 0 close 1");
            EXPECT_EQ(FileBytes(folder / L"got.bin"), resource);
        } else {
            EXPECT_EQ(GameRunResult::Find(run.result, "musiclist "),
                      "musiclist end 1234 begin 0 read 1 1234 read 1 0 close 1");
            EXPECT_EQ(FileBytes(folder / L"got.bin"), own);
        }
    }
}

// The language reaches the library through iLanguage, and LabelFor is given the same number, so
// the game's line and the expected one are built for the same language in two processes.
TEST(FilesEndToEnd, ErrorTxtEndsWithTheLibrarysLineInTheLibrarysLanguage)
{
    for (int language : {0, 1}) {
        TempDir folder(L"files-error");
        GameRunResult run =
            RunScenario(folder, "writefile error.txt boom\n", {"iLanguage=" + std::to_string(language)});
        ASSERT_EQ(run.exitCode, 5) << run.Dump();
        std::string label = LabelFor(language);
        std::string expected =
            language == 0 ? "boom\r\n\r\nThis error occurred during running Ostrin Dazurivo " + label + "."
                          : "boom\r\n\r\n\x82\xB1\x82\xCC\x83\x47\x83\x89\x81\x5B\x82\xCDOstrin Dazurivo " + label +
                                "\x82\xF0\x8E\xC0\x8D\x73\x92\x86\x82\xC9\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5"
                                "\x82\xBD\x81\x42";
        EXPECT_EQ(FileBytes(folder / L"error.txt"), expected) << run.Dump();
    }
}

// The probe logs each text set in the box, and the whole list is compared in order, so a missing,
// repeated or extra change fails the test.
TEST(FilesEndToEnd, ASaveLoadPutsItsFolderNameInTheLaunchersBox)
{
    const bool japanese = qvt_test::TestLanguage() == "ja";
    // アリス in Shift-JIS; the test game makes the folder with the ANSI calls.
    const std::string alice = "sav_\\x83\\x41\\x83\\x8A\\x83\\x58";
    TempDir folder(L"files-save");
    // The second load also reads gdata, yet sav_Bar is expected once: only adata names a save. The
    // third name is 4 + 66 = 70 characters, more than the box takes, so an empty text is expected,
    // not a shortened one.
    std::string scenario = "savefiles save\\sav_Foo 7\n"
                           "loadsave save\\sav_Foo adata\n"
                           "pump 50\n"
                           "savefiles save\\sav_Bar 7\n"
                           "loadsave save\\sav_Bar adata gdata\n"
                           "pump 50\n"
                           "savefiles save\\sav_" + std::string(66, 'x') + " 7\n"
                           "loadsave save\\sav_" + std::string(66, 'x') + " adata\n"
                           "pump 50\n";
    if (japanese)
        scenario += "savefiles save\\" + alice + " 7\nloadsave save\\" + alice + " adata\npump 50\n";
    GameRunResult run = RunScenario(folder, scenario);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    std::vector<std::string> expected = {"settext savename sav_Foo", "settext savename sav_Bar",
                                         "settext savename "};
    if (japanese)
        expected.push_back("settext savename sav_\xE3\x82\xA2\xE3\x83\xAA\xE3\x82\xB9");
    EXPECT_EQ(GameRunResult::All(run.probeLog, "settext savename"), expected) << run.Dump();
}

// The folders add up to 10 names of 8 characters and 20 of 9, which is 260, and config.txt brings
// the path to 270, beyond MAX_PATH. The last part is a watched name, so only the length keeps it
// from being handled.
TEST(FilesEndToEnd, ANameBeyondAPathsLengthIsNotWatchedAndTheGameGoesOn)
{
    TempDir folder(L"files-long");
    std::string longName;
    for (int i = 0; i < 30; ++i)
        longName += "folder" + std::to_string(i) + "\\";
    longName += "config.txt";
    GameRunResult run = RunScenario(folder,
                                    "readfile " + longName + "\n"
                                    "writefile " + longName + " x\n"
                                    "text 10 10 still here\n");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    // The open fails as it would without the library. The text drawn afterwards and the absence of
    // any message box show that the game carried on.
    EXPECT_EQ(GameRunResult::Find(run.result, "readfile "), "readfile -1");
    EXPECT_EQ(GameRunResult::Count(run.result, "text "), 1);
    EXPECT_EQ(GameRunResult::Count(run.watchdogLog, "box "), 0) << run.Dump();
}

TEST(FilesEndToEnd, WithoutTheLibraryTheGameSeesItsOwnFiles)
{
    TempDir folder(L"files-plain");
    ASSERT_TRUE(qvt_test::WriteFileBytes(folder / L"config.txt", kConfig));
    ASSERT_TRUE(qvt_test::WriteFileBytes(folder / L"musiclist.txt", std::string(1234, 'g')));
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "readfile config.txt\n"
                       "musiclist musiclist.txt got.bin\n"
                       "writeconst config.txt autoNumlock.\t\"0\"\\x0d\\x0a\n"
                       "writefile error.txt boom\n"
                       "exit 5\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enNumlockOff=1", "enMusicVadavuvu=1"});
    options.withLibrary = false;
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "readfile "),
              "readfile 33 language.\\x09\"1\"\\x0D\\x0AautoNumlock.\\x09\"1\"\\x0D\\x0A");
    EXPECT_EQ(GameRunResult::Find(run.result, "musiclist "), "musiclist end 1234 begin 0 read 1 1234 read 1 0 close 1");
    EXPECT_EQ(GameRunResult::Find(run.result, "writeconst "), "writeconst 1 18");
    EXPECT_EQ(FileBytes(folder / L"config.txt"), "autoNumlock.\t\"0\"\r\n");
    EXPECT_EQ(FileBytes(folder / L"error.txt"), "boom");
}
