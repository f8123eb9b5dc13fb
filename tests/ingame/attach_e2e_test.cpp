// The library started in the test game by the interception kit, as the launcher starts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

// One call of each intercepted function, in the game's own way.
const char kEveryFunction[] =
    "startup\n"
    "window Ostrin ver 1.22\n"
    "plugins\n"
    "hookcheck\n"
    "heap 2000 16\n"
    "writefile data.txt hello\n"
    "readfile data.txt\n"
    "text 10 41 Welcome to the test\n"
    "frame\n"
    "pixel 0 0\n"
    "gfini 0 170 19 0\n"
    "zopen data.txt 0 1\n"
    "zread 5\n"
    "zclose\n"
    "mci status nothing mode\n"
    "dmload sound\\bgm01.mid\n"
    "dmplay 1\n"
    "dmstop\n"
    "localtime\n"
    "title\n"
    "exit 7\n";

int HooksInForce(const GameRunResult& run)
{
    std::string line = GameRunResult::Find(run.result, "hooks-in-force ");
    return line.empty() ? -1 : std::stoi(line.substr(15));
}

TEST(AttachEndToEnd, LoadedAtStartEveryDetourInForceAndPassingThrough)
{
    TempDir folder(L"attach-all");
    GameRunOptions options;
    options.scenario = kEveryFunction;
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0"});
    GameRunResult run = RunGame(folder, options);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 7) << run.Dump();
    SCOPED_TRACE(run.Dump());

    // The library ran before any code of the game, and with it the heap detour.
    EXPECT_EQ(GameRunResult::Find(run.result, "startup "), "startup library 1 heapalloc-detoured 1");
    EXPECT_EQ(HooksInForce(run), 18);
    EXPECT_EQ(GameRunResult::Count(run.result, "hook "), 18);
    EXPECT_EQ(GameRunResult::Find(run.result, "hook-exit "), "hook-exit 1");
    for (const std::string& line : run.result) {
        if (line.compare(0, 5, "hook ") == 0) {
            EXPECT_EQ(line.back(), '1') << line;
        }
    }

    // Each call reached the game's own function once, with its arguments unchanged.
    EXPECT_EQ(GameRunResult::Find(run.result, "plugins"), "plugins ok");
    EXPECT_EQ(GameRunResult::Find(run.result, "heap "), "heap 2");
    EXPECT_EQ(GameRunResult::Find(run.result, "writefile "), "writefile 1 5");
    EXPECT_EQ(GameRunResult::Find(run.result, "readfile "), "readfile 5 hello");
    EXPECT_NE(GameRunResult::Find(run.result, "text "), "text 0");
    EXPECT_NE(GameRunResult::Find(run.result, "text "), "");
    EXPECT_EQ(GameRunResult::Find(run.result, "frame "), "frame 1");
    EXPECT_EQ(GameRunResult::Find(run.result, "gfini "), "gfini 170");
    EXPECT_EQ(GameRunResult::Find(run.result, "zopen "), "zopen 0 1");
    EXPECT_EQ(GameRunResult::Find(run.result, "zread "), "zread 5 hello");
    EXPECT_EQ(GameRunResult::Find(run.result, "zclose "), "zclose 0");
    EXPECT_NE(GameRunResult::Find(run.result, "mci "), "");
    // The same calls without the library give the same answers: the text's width and the MCI
    // error and answer pass through unchanged.
    TempDir plainFolder(L"attach-all-plain");
    GameRunOptions plainOptions = options;
    plainOptions.withLibrary = false;
    GameRunResult plain = RunGame(plainFolder, plainOptions);
    ASSERT_EQ(plain.exitCode, 7) << plain.Dump();
    EXPECT_EQ(HooksInForce(plain), 0);
    for (const char* prefix : {"text ", "mci "})
        EXPECT_EQ(GameRunResult::Find(run.result, prefix), GameRunResult::Find(plain.result, prefix)) << prefix;
    EXPECT_EQ(GameRunResult::Find(run.result, "dmplay "), "dmplay 0");
    // The first drawn text found the game window and added the library's name and label.
    EXPECT_EQ(GameRunResult::Find(run.result, "title ").rfind("title Ostrin ver 1.22 / Dazurivo [", 0), 0u);
    std::vector<std::string> expectedPluginCalls = {
        "gfini 0 170 19 0", "zOpen data.txt 0 1", "zRead 1 5 0", "zClose 1 0 0 0",
        "DMLOADFNAME 0 sound\\bgm01.mid 0 0", "DMPLAY 1 0 0 0", "DMSTOP 0 0 0 0",
    };
    EXPECT_EQ(run.pluginLog, expectedPluginCalls);

    // The attach told the hub that the game shows its main view.
    EXPECT_EQ(GameRunResult::Find(run.probeLog, "slot 4 "), "slot 4 2");
    EXPECT_TRUE(run.watchdogLog.empty() || run.watchdogLog == std::vector<std::string>{"end"});
}

TEST(AttachEndToEnd, BrokenPluginSetAttachesNothingAndTheGameRuns)
{
    TempDir folder(L"attach-broken");
    GameRunOptions options;
    options.scenario = kEveryFunction;
    // An override date that is not today, so that the date read shows whether it was applied.
    SYSTEMTIME before;
    GetLocalTime(&before);
    const bool overrideIsToday = before.wMonth == 12 && (before.wDay == 24 || before.wDay == 23 || before.wDay == 25);
    const std::string month = overrideIsToday ? "6" : "12";
    const std::string day = overrideIsToday ? "15" : "24";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enCustomRealDate=1", "iCustomRealDate_Month=" + month,
                                       "iCustomRealDate_Day=" + day});
    options.brokenPlugins = true;
    GameRunResult run = RunGame(folder, options);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 7);

    EXPECT_EQ(GameRunResult::Find(run.result, "startup "), "startup library 1 heapalloc-detoured 0");
    EXPECT_EQ(HooksInForce(run), 0);
    EXPECT_EQ(GameRunResult::Find(run.result, "plugins"), "plugins _DMSTOP@16");
    EXPECT_EQ(GameRunResult::Find(run.result, "readfile "), "readfile 5 hello");
    EXPECT_EQ(GameRunResult::Find(run.result, "gfini "), "gfini 170");
    EXPECT_EQ(GameRunResult::Find(run.result, "title "), "title Ostrin ver 1.22");
    // No date override without the detour, though the settings ask for one: today's date.
    SYSTEMTIME after;
    GetLocalTime(&after);
    std::string localTime = GameRunResult::Find(run.result, "localtime ");
    ASSERT_EQ(localTime.size(), 35u) << localTime;
    char dateBefore[16], dateAfter[16];
    snprintf(dateBefore, sizeof dateBefore, "%04u-%02u-%02u", before.wYear, before.wMonth, before.wDay);
    snprintf(dateAfter, sizeof dateAfter, "%04u-%02u-%02u", after.wYear, after.wMonth, after.wDay);
    std::string date = localTime.substr(10, 10);
    EXPECT_TRUE(date == dateBefore || date == dateAfter) << localTime;
    // Still done without detours: the hub learns the main view.
    EXPECT_EQ(GameRunResult::Find(run.probeLog, "slot 4 "), "slot 4 2");
}

TEST(AttachEndToEnd, WithoutAHubTheAttachStillCompletes)
{
    TempDir folder(L"attach-nohub");
    GameRunOptions options;
    options.scenario = "plugins\nhookcheck\nwindow Ostrin\ntext 5 5 abc\nframe\nexit 4\n";
    options.withProbe = false;
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 4) << run.Dump();
    EXPECT_EQ(HooksInForce(run), 18) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "frame "), "frame 1");
}

TEST(AttachEndToEnd, CompanionWindowsAreFoundByTheirCaptionInTheLibrarysLanguage)
{
    // The log window is looked up once at attach; a message-log line shows whether it was found.
    const char kLogLine[] =
        "window Ostrin ver 1.22\n"
        "plugins\n"
        "pattern 6024 6024 4000\n"
        "names Aldreth\n"
        "savefiles save\\sav_A 7\n"
        "loadsave save\\sav_A\n"
        "text 10 560 Welcome to Fake Town. \n"
        "exit 3\n";
    struct Case {
        const char* libraryLanguage;
        const wchar_t* launcherLanguage;
        bool delivered;
    } cases[] = {
        {"iLanguage=0", L"en", true},
        {"iLanguage=1", L"ja", true},
        {"iLanguage=0", L"ja", false},
        {"iLanguage=1", L"en", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.libraryLanguage) + (c.delivered ? " same language" : " other language"));
        TempDir folder(L"attach-captions");
        GameRunOptions options;
        options.scenario = kLogLine;
        options.qvtIni = qvt_test::QvtIni({c.libraryLanguage, "enLogVadavuvu=1"});
        options.probeLanguage = c.launcherLanguage;
        GameRunResult run = RunGame(folder, options);
        ASSERT_EQ(run.exitCode, 3) << run.Dump();
        EXPECT_EQ(GameRunResult::Count(run.probeLog, "copydata fulllog "), c.delivered ? 1 : 0) << run.Dump();
        // The hub's caption is the same in both languages: it is found either way.
        EXPECT_EQ(GameRunResult::Find(run.probeLog, "slot 4 "), "slot 4 2");
    }
}

TEST(AttachEndToEnd, CustomRealDateGivesDecember24AtTheCurrentClockTime)
{
    TempDir folder(L"attach-date");
    GameRunOptions options;
    options.scenario = "localtime\nexit 0\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enCustomRealDate=1", "iCustomRealDate_Month=12",
                                       "iCustomRealDate_Day=24"});
    SYSTEMTIME before;
    GetLocalTime(&before);
    GameRunResult run = RunGame(folder, options);
    SYSTEMTIME after;
    GetLocalTime(&after);
    ASSERT_EQ(run.exitCode, 0);

    // "localtime YYYY-MM-DD hh:mm:ss dow N"
    std::string line = GameRunResult::Find(run.result, "localtime ");
    ASSERT_EQ(line.size(), 35u) << line;
    EXPECT_EQ(line.substr(15, 5), "12-24");
    int year = std::stoi(line.substr(10, 4));
    EXPECT_TRUE(year == before.wYear || year == after.wYear);
    int minutes = std::stoi(line.substr(21, 2)) * 60 + std::stoi(line.substr(24, 2));
    int minutesBefore = before.wHour * 60 + before.wMinute;
    int minutesAfter = after.wHour * 60 + after.wMinute;
    EXPECT_TRUE((minutes >= minutesBefore && minutes <= minutesAfter) || minutesAfter < minutesBefore) << line;
    // The day of the week stays the system's.
    int dayOfWeek = std::stoi(line.substr(34, 1));
    EXPECT_TRUE(dayOfWeek == before.wDayOfWeek || dayOfWeek == after.wDayOfWeek);
}

} // namespace
