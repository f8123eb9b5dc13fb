// The text dispatcher, the array discovery and the message-log feed in the test game, with the
// library loaded as the launcher loads it and the probe playing the launcher's windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

// Builds small scripts for the test game, runs them and compares the logs that come back with
// exact expected lines. Each test hands its script and settings to RunGame, directly or through
// RunScenario, and gets back one result holding the exit code and the game, probe, plug-in and
// watchdog logs. Boxes and LogLines turn two of those logs into values that can be compared whole,
// so order and count are checked as well as text. Every script ends in "exit 5", so the tests
// assert that exit code first: it shows the script ran to its end, and only then do the other logs
// mean anything.
const std::string kSaveLoad =
    "names Aldreth\n"
    "savefiles save\\sav_A 7\n"
    "loadsave save\\sav_A\n";

// Wraps the script between the common window and plug-in lines and the final exit. "exit 5" is
// appended directly, so a scenario must end with a newline. The ini list is taken by value because
// the language setting is inserted at its front.
GameRunResult RunScenario(const std::wstring& name, const std::string& scenario, std::vector<std::string> ini = {})
{
    // The folder object ends with this call, so callers can use only the returned result. A test
    // that reads files after the run has to hold its own TempDir.
    TempDir folder(name);
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + scenario + "exit 5\n";
    ini.insert(ini.begin(), "iLanguage=0");
    options.qvtIni = qvt_test::QvtIni(ini);
    return RunGame(folder, options);
}

std::vector<std::string> Boxes(const GameRunResult& run)
{
    std::vector<std::string> boxes;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // Boxes are kept in log order, and the result is empty when none was shown.
    for (const std::string& line : run.watchdogLog)
        if (line.rfind("box ", 0) == 0)
            boxes.push_back(line.substr(4));
    return boxes;
}

// Turns each pair of hex digits into one byte, so "82a0" gives 0x82 0xA0. Zero bytes are kept in
// the string, which the terminator checks on log lines depend on.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    // Written as i + 1 < size() because size() - 1 would wrap to a huge value for an empty string.
    // An odd last digit is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

// The LogLine records the probe's "Full Log" window received: (cbData, bytes).
std::vector<std::pair<unsigned long, std::string>> LogLines(const GameRunResult& run)
{
    std::vector<std::pair<unsigned long, std::string>> lines;
    const std::string prefix = "copydata fulllog ";
    for (const std::string& line : run.probeLog) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        // After the prefix come a decimal data value, a decimal size and the hex bytes. Each
        // strtoul leaves rest just behind its number, and the second call skips the space in front
        // of the size.
        char* rest = nullptr;
        unsigned long data = std::strtoul(line.c_str() + prefix.size(), &rest, 10);
        unsigned long size = std::strtoul(rest, &rest, 10);
        // The log holds this value in decimal, as 16777215. EXPECT is needed here: ASSERT returns
        // without a value and would not compile in a function that returns one.
        EXPECT_EQ(data, 0xFFFFFFul);
        // The reported size is kept next to the decoded bytes, so a wrong size fails even when the
        // bytes are right. The + 1 steps over the space before the hex digits.
        lines.emplace_back(size, FromHex(rest + 1));
    }
    return lines;
}

// The message texts are spelled as byte escapes so that comparison with the watchdog's text does
// not depend on how the compiler reads the source file's encoding.
const char kInvMessage[] = "Ostrin Dazurivo\tInit_invindex(inv): \xE5\x88\x9D\xE6\x9C\x9F\xE5\x8C\x96\xE3\x81\xAB"
                           "\xE5\xA4\xB1\xE6\x95\x97\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\xE3\x80\x82";
const char kInvIndexMessage[] = "Ostrin Dazurivo\tInit_invindex(invindex): \xE5\x88\x9D\xE6\x9C\x9F\xE5\x8C\x96"
                                "\xE3\x81\xAB\xE5\xA4\xB1\xE6\x95\x97\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81"
                                "\x9F\xE3\x80\x82";
const char kCdatanMessage[] = "Ostrin Dazurivo\tInit_cdatan: \xE5\x88\x9D\xE6\x9C\x9F\xE5\x8C\x96\xE3\x81\xAB"
                              "\xE5\xA4\xB1\xE6\x95\x97\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\xE3\x80\x82";

} // namespace

TEST(TextEndToEnd, ArraysFromTheSaveReadsAndTheHeapStayPutAcrossASecondSave)
{
    // The size run 6024 6024 4000 occurs twice, at blocks 0 to 2 and again at blocks 4 to 6 behind
    // a 2100, so the search has a later match it must not prefer. The second save is loaded before
    // the check, so a discovery that moved on to it would no longer report load 0.
    GameRunResult run = RunScenario(L"text-arrays",
                            "pattern 6024 6024 4000 2100 6024 6024 4000\n" + kSaveLoad +
                                "savefiles save\\sav_B 9\n"
                                "loadsave save\\sav_B\n"
                                "text 10 10 hello\n"
                                "arraycheck\n");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    // The space after the name matters: without it "array inv" would also fit the invindex line,
    // and "array cdata" the cdatan line.
    for (const char* name : {"adata", "cdata", "odcdata", "gdata", "kitem", "qdata", "sdata", "inv", "pcc"})
        EXPECT_EQ(GameRunResult::Find(run.result, std::string("array ") + name + " "),
                  std::string("array ") + name + " load 0");
    EXPECT_EQ(GameRunResult::Find(run.result, "array invindex "), "array invindex block 0") << "first occurrence";
    EXPECT_EQ(GameRunResult::Find(run.result, "array cdatan "), "array cdatan found");
    EXPECT_EQ(GameRunResult::Find(run.result, "namepointer "), "namepointer holder");
    EXPECT_TRUE(Boxes(run).empty());
}

TEST(TextEndToEnd, EachSizePatternLocatesTheInventoryIndex)
{
    struct Case {
        const char* sizes;
        const char* expected;
    };
    // The expected number is the block at which the match starts: in "2500 6024 4000 7224" the
    // leading 2500 is block 0, so the match is at block 1. A 2222 between 4000 and 7224 does not
    // prevent a match.
    const Case cases[] = {
        {"6024 6024 4000", "array invindex block 0"},
        {"6024 4000 90112", "array invindex block 0"},
        {"6168 6168 4096", "array invindex block 0"},
        {"6024 4000 291896", "array invindex block 0"},
        {"6024 6024 18024", "array invindex block 0"},
        {"12024 12024 8000", "array invindex block 0"},
        {"2500 6024 4000 7224", "array invindex block 1"},
        {"6024 4000 2222 7224", "array invindex block 0"},
        {"6024 6024 1999 4000", "array invindex block 0"}, // 1999 bytes are not recorded
        {"6024 6024 2000 4000", "array invindex none"},    // 2000 bytes are, and break the pattern
        {"6024 5000 4000", "array invindex none"},
    };
    constexpr size_t kCount = sizeof(cases) / sizeof(cases[0]);
    // Each thread writes only its own slot of this fixed array, so no lock is needed.
    GameRunResult runs[kCount];
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads are running. It
    // also goes into the folder name, giving each run its own.
    for (size_t i = 0; i < kCount; ++i) {
        threads.emplace_back([&, i] {
            runs[i] = RunScenario(L"text-pattern-" + std::to_wstring(i),
                          std::string("pattern ") + cases[i].sizes + "\n" + kSaveLoad + "text 10 10 hello\narraycheck\n");
        });
    }
    // All threads are joined before the first ASSERT, which may return from the test: destroying a
    // thread that is still joinable ends the whole process.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(cases[i].sizes);
        ASSERT_EQ(runs[i].exitCode, 5) << runs[i].Dump();
        EXPECT_EQ(GameRunResult::Find(runs[i].result, "array invindex "), cases[i].expected) << runs[i].Dump();
        std::vector<std::string> boxes = Boxes(runs[i]);
        // When the index is not found, exactly one box is expected, the one for the index. The
        // other arrays come from the save load, so they must add none.
        if (std::string(cases[i].expected).find("none") != std::string::npos)
            EXPECT_EQ(boxes, std::vector<std::string>{kInvIndexMessage});
        else
            EXPECT_TRUE(boxes.empty());
    }
}

TEST(TextEndToEnd, MissingArraysShowTheirMessagesInOrderAndTheGameGoesOn)
{
    // The script has no names line and no pattern line, and its load names only gdata and cdata.
    GameRunResult run = RunScenario(L"text-missing",
                            "savefiles save\\sav_A 7\n"
                            "loadsave save\\sav_A gdata cdata\n"
                            "text 10 10 hello\n"
                            "text 10 30 still drawing\n"
                            "arraycheck\n");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    // Comparing the whole vector fixes the order and also the count, so a box repeated at the
    // second text would fail.
    EXPECT_EQ(Boxes(run), (std::vector<std::string>{kInvMessage, kInvIndexMessage, kCdatanMessage})) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "text "), 2);
    EXPECT_EQ(GameRunResult::Find(run.result, "array inv "), "array inv none");
    EXPECT_EQ(GameRunResult::Find(run.result, "array gdata "), "array gdata load 0");
}

TEST(TextEndToEnd, MessageRowPiecesReachTheFullLogSentenceBySentence)
{
    // Sentences arrive in pieces. "The ", "door " and "opens. " must join into one line although a
    // text at height 495 is drawn between them, and that text must not appear in the log.
    GameRunResult run = RunScenario(L"text-log",
                            "pattern 6024 6024 4000\n" + kSaveLoad +
                                "text 10 560 Welcome to Fake Town. \n"
                                "text 10 560 The \n"
                                "text 10 495 12,345 gp\n"
                                "text 10 560 door \n"
                                "text 10 560 opens. \n"
                                "text 10 560 \\x82\\xa0\\x82\\xa2\\x81\\x42\n"
                                "text 10 560 \\x93\\x8c\n"
                                "text 10 560 Why\n"
                                "text 10 560 ?\n"
                                "text 10 560 (grin)\n"
                                "longtext 10 560 3000 a\n"
                                "longtext 10 560 3000 b\n"
                                "text 10 560 end. \n",
                            {"enLogVadavuvu=1"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    auto lines = LogLines(run);
    ASSERT_EQ(lines.size(), 6u);
    // The expected size counts the terminator: "Why?(grin)" has 10 bytes, so 11 are sent. The zero
    // is added as a one-character string because appending the literal "\0" would add nothing.
    auto line = [](const std::string& text) { return std::make_pair(static_cast<unsigned long>(text.size() + 1), text + std::string(1, '\0')); };
    EXPECT_EQ(lines[0], line("Welcome to Fake Town. "));
    EXPECT_EQ(lines[1], line("The door opens. "));
    EXPECT_EQ(lines[2], line("\x82\xa0\x82\xa2\x81\x42"));
    EXPECT_EQ(lines[3], line("\x93\x8c"));
    EXPECT_EQ(lines[4], line("Why?(grin)"));
    // The two long texts make 6000 bytes. The line keeps all 3000 of the first and 1095 of the
    // second; the other 1905 and the closing "end. " must not turn up as a seventh line.
    EXPECT_EQ(lines[5], line(std::string(3000, 'a') + std::string(1095, 'b'))) << "cut at 4095 bytes";
    EXPECT_TRUE(Boxes(run).empty());
}

TEST(TextEndToEnd, MessageLogSwitchedOffSendsNothing)
{
    // Differs from the logging test in leaving enLogVadavuvu out of the settings. The exit code is
    // checked first, so an empty log cannot come from a game that died early.
    GameRunResult run = RunScenario(L"text-log-off",
                            "pattern 6024 6024 4000\n" + kSaveLoad +
                                "text 10 560 Welcome to Fake Town. \n"
                                "text 10 560 The door opens. \n");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_TRUE(LogLines(run).empty()) << run.Dump();
}

TEST(TextEndToEnd, GameWindowSlotTitleFontKeysAndReloadBit)
{
    // Held by the test itself because the ini file in it is read after the game has ended.
    TempDir folder(L"text-window");
    GameRunOptions options;
    // Slot 8 is set to 5, which is bits 1 and 4, then messages are pumped and one more text is
    // drawn before the slot is read back. Only the 1 may be gone by then, leaving 4.
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "gamewindow\n"
                       "font -12 Arial\n"
                       "text 10 10 Ostrin version 1.22\n"
                       "text 10 30 next\n"
                       "text 10 50 and on\n"
                       "hubset 8 5\n"
                       "pump 80\n"
                       "text 10 70 again\n"
                       "hubget 8\n"
                       "writefile data.txt hello\n"
                       "zopen data.txt 0 1\n"
                       "zclose\n"
                       "title\n"
                       "exit 5\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enNoZip=1"});
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());

    // "gamewindow " is 11 characters long, so what remains is the window value as the game printed
    // it, to be compared with the one the probe saw in slot 0.
    std::string window = GameRunResult::Find(run.result, "gamewindow ").substr(11);
    EXPECT_EQ(GameRunResult::Find(run.probeLog, "slot 0 "), "slot 0 " + window);
    EXPECT_EQ(GameRunResult::Count(run.probeLog, "command 34099"), 2) << "window found, then font captured";
    EXPECT_EQ(GameRunResult::Find(run.result, "title ").rfind("title Ostrin ver 1.22 / Dazurivo [", 0), 0u);

    wchar_t value[64] = {};
    std::wstring ini = folder / L"OstrinVadavuvu\\Qvt.ini";
    // The full path is needed, since this call looks in the Windows directory when given a bare
    // file name. The empty default makes a missing key fail the comparison.
    GetPrivateProfileStringW(L"OstrinVadavuvu_v5", L"lfFaceName", L"", value, 64, ini.c_str());
    EXPECT_STREQ(value, L"Arial");
    GetPrivateProfileStringW(L"OstrinVadavuvu_v5", L"lfHeight", L"", value, 64, ini.c_str());
    EXPECT_STREQ(value, L"-12");

    // The library cleared its own reload bit and left the launcher's music-list bit.
    EXPECT_EQ(GameRunResult::Find(run.result, "hubget "), "hubget 8 4");
    // enNoZip: the plug-in was asked for no compression.
    EXPECT_EQ(GameRunResult::Find(run.pluginLog, "zOpen "), "zOpen data.txt 0 0");
}

TEST(TextEndToEnd, AReloadBitTheProbeSetIsConsumedAndClearedAlone)
{
    TempDir folder(L"text-reload");
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "text 10 10 first\n"
                       "pump 80\n"
                       "text 10 30 second\n"
                       "pump 80\n"
                       "exit 5\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0"});
    // RELOAD_SETTINGS and RELOAD_BGMEX: the second is the launcher's music player's, never the library's.
    options.probeReloadBits = 0x5;
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.probeLog, "slot 8 "), "slot 8 5") << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.probeLog, "slot 8 "), 2) << run.Dump();
    // Find served for the first record above; here the loop overwrites until the final one is
    // left. The two records must therefore read 5 and then 4.
    std::string last;
    for (const std::string& line : run.probeLog)
        if (line.rfind("slot 8 ", 0) == 0)
            last = line;
    EXPECT_EQ(last, "slot 8 4") << run.Dump();
}

namespace {
std::pair<unsigned long, std::string> SentLine(const std::string& text)
{
    return {static_cast<unsigned long>(text.size() + 1), text + std::string(1, '\0')};
}
} // namespace

// The game draws ten thousand sentences in one go and ends at once: the lines still queued in the
// library when it ends are sent by its detach, so every one arrives, in order.
TEST(TextEndToEnd, ABurstOfTenThousandSentencesArrivesWholeAndInOrderThoughTheGameEndsAtOnce)
{
    constexpr int kBurst = 10000;
    GameRunResult run = RunScenario(L"text-log-burst",
                                    "pattern 6024 6024 4000\n" + kSaveLoad +
                                        "text 10 560 Welcome to Fake Town. \n"
                                        "logburst " + std::to_string(kBurst) + "\n",
                                    {"enLogVadavuvu=1"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    auto lines = LogLines(run);
    // The extra one is the welcome line sent before the burst. The size is asserted first because
    // the loop below indexes up to kBurst.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kBurst + 1));
    EXPECT_EQ(lines[0], SentLine("Welcome to Fake Town. "));
    for (int i = 0; i < kBurst; ++i) {
        // The text takes 25 characters and a terminator, well within 40. Five padded digits are
        // enough for indexes up to 9999, which prints as 09999.
        char text[40];
        std::snprintf(text, sizeof text, "Line %05d of the burst. ", i);
        // ASSERT stops at the first wrong line; one lost line would otherwise shift and fail all
        // that follow.
        ASSERT_EQ(lines[static_cast<size_t>(i) + 1], SentLine(text)) << i;
    }
}

// The launcher's log window stops answering at the first line until the game has drawn its frames
// and says so: the frames go on meanwhile (the game gets to say it), and the lines waiting when
// the launcher answers again, some of them still in the library when the game ends, all arrive.
TEST(TextEndToEnd, ALogWindowThatStopsAnsweringDoesNotStopTheFramesAndLosesNoLine)
{
    constexpr int kFrames = 30;
    // The process id in the name keeps test processes running at the same time from releasing each
    // other's stall.
    const std::string event = "qvt-log-stall-" + std::to_string(GetCurrentProcessId());
    TempDir folder(L"text-log-stall");
    GameRunOptions options;
    // The order carries the test: setevent comes after benchframes, so the game can release the
    // log window only once its frames are drawn. If drawing waited for that window, this line
    // would not be reached in time.
    options.scenario = "window Ostrin ver 1.22\nplugins\npattern 6024 6024 4000\n" + kSaveLoad +
                       "text 10 560 Welcome to Fake Town. \n"
                       "benchframes " + std::to_string(kFrames) + "\n"
                       "setevent " + event + "\n"
                       "exit 5\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enLogVadavuvu=1"});
    // Widening character by character is enough because the name is plain ASCII.
    options.probeStallLog = std::wstring(event.begin(), event.end());
    options.timeoutMs = 300000;
    GameRunResult run = RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    EXPECT_FALSE(GameRunResult::Find(run.result, "benchframes " + std::to_string(kFrames) + " ").empty());
    EXPECT_EQ(GameRunResult::Find(run.result, "setevent "), "setevent 1");
    EXPECT_EQ(GameRunResult::Count(run.probeLog, "stall begin"), 1);
    EXPECT_EQ(GameRunResult::Count(run.probeLog, "stall released"), 1) << "the game's thread was held";
    const char* const pieces[10] = {"You hit the goblin. ", "The goblin misses you. ", "You feel better. ",
                                    "The door opens. ",     "You pick up 12 gold. ",    "It is raining. ",
                                    "You hear a noise. ",   "The goblin dies. ",        "You gain a level! ",
                                    "Night falls. "};
    auto lines = LogLines(run);
    // One welcome line and ten sentences for each of the 30 frames, 301 in all.
    ASSERT_EQ(lines.size(), static_cast<size_t>(1 + 10 * kFrames));
    EXPECT_EQ(lines[0], SentLine("Welcome to Fake Town. "));
    for (size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], SentLine(pieces[(i - 1) % 10])) << i;
}
