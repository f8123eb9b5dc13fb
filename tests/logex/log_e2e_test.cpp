// The whole road of one message-log line: the test game draws sentences on its message row, the
// library sends them to the launcher's log window, and the launcher files, colours, speaks and
// sounds them. Also what a test program can do to the running launcher by messages: reload the
// rules through slot 8, send hostile records, dock, clear and copy.
#include <gtest/gtest.h>

#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/records.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/logex/remote_log_view.h"
#include "tests/logex/talk_log.h"
#include "tests/support/test_support.h"

namespace {

using launcher_test::LauncherGame;
using launcher_test::WaitFor;
using logex_test::Lines;
using logex_test::LogView;
using logex_test::ViewLines;
using logex_test::WaitViewLines;

// Lets a test choose the kind and size freely. The wait is bounded to 5 seconds, and the reply
// starts at 99 so that one never filled in is taken for neither 0 (refused) nor 1 (accepted).
LRESULT SendRecord(HWND window, ULONG_PTR kind, const void* bytes, DWORD size)
{
    COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
    DWORD_PTR reply = 99;
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &reply);
    return static_cast<LRESULT>(reply);
}

// For a window of another process GetWindowTextW reads the stored caption without sending a
// message, so a busy launcher does not hold the test. A failed call gives an empty string.
std::wstring Caption(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The launcher's watch timer must have seen the game window before the game goes, or it reports
// that the game never came.
void CloseGame(LauncherGame& game, HWND gameWindow)
{
    EXPECT_TRUE(launcher_test::LetTheLauncherSeeTheGame(launcher_test::WaitHubWindow()));
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty()) << testing::PrintToString(game.Boxes());
}

std::string FakeSound() { return "FAKEAUDIO\nchans=2\nbits=16\n"; }

class LogEndToEnd : public testing::Test {
protected:
    LauncherGame game{L"logex-e2e"};
    bool japanese = qvt_test::TestLanguage() == "ja";

    // Everything here must be on disk before a test calls game.Start(). A failed ASSERT in SetUp
    // makes gtest skip the test body.
    void SetUp() override
    {
        // Captions are looked up in the launcher's language, which follows the locale here.
        LanguageIndex = japanese ? 1 : 0;
        game.WriteIni({L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1"});
        const std::wstring tool = game.ToolFolder();
        const std::wstring build = qvt_test::BuildDir();
        ASSERT_TRUE(CopyFileW((build + L"\\tests\\logex\\fakes\\RemoteTalk.exe").c_str(),
                              (tool + L"\\RemoteTalk.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileW((build + L"\\tests\\audio_fakes\\bass.dll").c_str(), (tool + L"\\bass.dll").c_str(),
                              FALSE));
        // CreateDirectoryW makes one level at a time, so user comes before user\sound. Nothing is
        // put into user\music, which lets the first test see the search go on from music to sound.
        CreateDirectoryW((game.GameFolder() + L"\\user").c_str(), nullptr);
        CreateDirectoryW((game.GameFolder() + L"\\user\\sound").c_str(), nullptr);
        ASSERT_TRUE(qvt_test::WriteFileBytes(game.GameFolder() + L"\\user\\sound\\ding.wav", FakeSound()));
    }

    void WriteLogEx(const std::string& body)
    {
        ASSERT_TRUE(qvt_test::WriteFileBytes(game.ToolFolder() + L"\\LogEx.zcsv", "#format,zcsv\r\n" + body));
    }

    // rfind at position 0 can match only at the start of a line. The lines keep the log's order,
    // on which the music-then-sound check relies.
    std::vector<std::string> BassCalls(const std::string& prefix)
    {
        std::vector<std::string> lines;
        for (const std::string& line : qvt_test::ReadLines(game.ToolFolder() + L"\\bass_calls.log")) {
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(LogEndToEnd, GameSentencesReachBothLogsSpokenAndSounded)
{
    // Only door, says and 扉 turn talk on, and only door has a sound. The gold and regex rules
    // carry just a colour, which is enough to put a line into the extracted log without speaking
    // it.
    WriteLogEx("#option,EnableRemoteTalk:1,MasterVolume:80\r\n"
               "#column,keyword,regex,exact,talk,sound,volume,color\r\n"
               "door,,,ON,ding.wav,50,#40c0ff\r\n"
               "says,,,ON,,,#ff80ff\r\n"
               "gold,,,,,,#ffd700\r\n"
               "^You hit .+\\. $,ON,ON,,,,#ff4040\r\n"
               "\xE6\x89\x89,,,ON,,,#00ffff\r\n"); // 扉
    // A sentence may come in pieces: "You find " and "12 gold. " are drawn apart but filed as one
    // line, and three draws make "The door opens. ". The backslash is escaped for C++ and again
    // for the scenario, so four in this source are one in the log.
    std::string scenario = "window Ostrin ver 1.22\nplugins\npattern 6024 6024 4000\n"
                           "names Aldreth\nsavefiles save\\sav_A 7\nloadsave save\\sav_A\n"
                           "text 10 560 Welcome to Fake Town. \n"
                           "text 10 560 You find \n"
                           "text 10 560 12 gold. \n"
                           "text 10 560 The \n"
                           "text 10 560 door \n"
                           "text 10 560 opens. \n"
                           "text 10 560 You hit the bat. \n"
                           "text 10 560 Aldreth says \"run\" & 100% \\\\o/ ok. \n";
    Lines expectedFull = {L"Welcome to Fake Town. ", L"You find 12 gold. ", L"The door opens. ", L"You hit the bat. ",
                          L"Aldreth says \"run\" & 100% \\o/ ok. "};
    // The Welcome line matches no rule, so it is in the full log alone.
    Lines expectedExtracted = {L"You find 12 gold. ", L"The door opens. ", L"You hit the bat. ",
                               L"Aldreth says \"run\" & 100% \\o/ ok. "};
    Lines expectedSpoken = {L"The door opens. ", L"Aldreth says \"run\" & 100% \\o/ ok. "};
    if (japanese) {
        // 北の扉が開いた。 and [3] 東の扉。 in Shift-JIS, each one sentence.
        scenario += "text 10 560 \\x96\\x6b\\x82\\xcc\\x94\\xe0\\x82\\xaa\\x8a\\x4a\\x82\\xa2\\x82\\xbd\\x81\\x42\n"
                    "text 10 560 [3] \\x93\\x8c\\x82\\xcc\\x94\\xe0\\x81\\x42\n";
        for (Lines* lines : {&expectedFull, &expectedExtracted})
            lines->insert(lines->end(), {L"北の扉が開いた。", L"[3] 東の扉。"});
        // The leading "[3] " stays in both views but is not spoken.
        expectedSpoken.insert(expectedSpoken.end(), {L"北の扉が開いた。", L"東の扉。"});
    }
    scenario += "text 10 560 The end. \npump 30000\n";
    expectedFull.push_back(L"The end. ");
    game.WriteScenario(scenario);

    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    HWND fullView = LogView(hub, 0);
    HWND extractedView = LogView(hub, 1);
    ASSERT_NE(fullView, nullptr);
    ASSERT_NE(extractedView, nullptr);
    // Each view gets its text by itself: one can be complete while the other is not yet.
    ASSERT_TRUE(WaitFor(20000, [&] {
        return ViewLines(fullView).size() >= expectedFull.size() &&
               ViewLines(extractedView).size() >= expectedExtracted.size();
    })) << testing::PrintToString(ViewLines(fullView))
        << testing::PrintToString(ViewLines(extractedView));
    EXPECT_EQ(ViewLines(fullView), expectedFull);
    EXPECT_EQ(ViewLines(extractedView), expectedExtracted);

    std::vector<TalkRecord> records = WaitForTalkRecords(game.ToolFolder() + L"\\RemoteTalk.log", expectedSpoken.size());
    std::vector<std::wstring> spoken;
    for (const TalkRecord& record : records) {
        ASSERT_GE(record.crtArgs.size(), 2u);
        EXPECT_EQ(record.crtArgs[record.crtArgs.size() - 2], L"/Talk");
        // The whole sentence must arrive as one argument; the Aldreth line tries this with quotes,
        // an ampersand, a percent sign and a backslash.
        spoken.push_back(record.crtArgs.back());
    }
    // Each start of the speech program is a process of its own, and these may reach the log in any
    // order, so both lists are sorted before comparing.
    std::sort(spoken.begin(), spoken.end());
    std::sort(expectedSpoken.begin(), expectedSpoken.end());
    EXPECT_EQ(spoken, expectedSpoken);

    // One sound gives two loads: user\music is tried first and has no ding.wav, then user\sound
    // has it. Only the door line asks for a sound.
    std::vector<std::string> loads = BassCalls("BASS_SampleLoad");
    ASSERT_EQ(loads.size(), 2u);
    std::string gameFolder = WideToUtf8(game.GameFolder());
    EXPECT_NE(loads[0].find("file=" + gameFolder + "\\user\\music\\ding.wav "), std::string::npos) << loads[0];
    EXPECT_NE(loads[1].find("file=" + gameFolder + "\\user\\sound\\ding.wav "), std::string::npos) << loads[1];
    // MasterVolume 80 and the rule's volume 50 multiply: 0.80 * 0.50 = 0.400.
    std::vector<std::string> volumes = BassCalls("BASS_ChannelSetAttribute");
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NE(volumes[0].find("value=0.400"), std::string::npos) << volumes[0];

    CloseGame(game, gameWindow);
}

TEST_F(LogEndToEnd, ReloadHostileRecordsDockClearAndCopyByMessages)
{
    WriteLogEx("#column,keyword,color\r\nold,#ff0000\r\n");
    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(game.WaitGameWindow(), nullptr);
    HWND logWindow = FindCompanionWindow(CompanionWindowTitles::FullLog);
    HWND extractedWindow = FindCompanionWindow(CompanionWindowTitles::ExtractedLog);
    ASSERT_NE(logWindow, nullptr);
    ASSERT_NE(extractedWindow, nullptr);
    HWND fullView = LogView(hub, 0);
    HWND extractedView = LogView(hub, 1);

    auto send = [&](const std::string& line) {
        COPYDATASTRUCT data = MakeLogLineCopyData(line.c_str());
        return SendRecord(logWindow, data.dwData, data.lpData, data.cbData);
    };
    EXPECT_EQ(send("old and new"), 1);

    // Reload: the bit is cleared, the other bits stay, the notice comes first in both views.
    WriteLogEx("#column,keyword,color\r\nnew,#0000ff\r\n");
    // The table is written before the bit is set, so the reload cannot read the old one. The two
    // other bits are there to show that only RELOAD_LOGEX is taken away.
    SetWindowLongW(hub, HUB_RELOAD_FLAGS, RELOAD_LOGEX | RELOAD_BGMEX | RELOAD_PETINFO);
    EXPECT_EQ(send("new and old"), 1);
    EXPECT_EQ(send("old only"), 1);
    std::wstring reloaded = japanese ? L"設定を再読み込みしました。" : L"Config file has been reloaded.";
    // "old only" would have matched the first table but not the new one, so the extracted view
    // stays at three lines.
    EXPECT_EQ(WaitViewLines(extractedView, 3), (Lines{L"old and new", reloaded, L"new and old"}));
    EXPECT_EQ(GetWindowLongW(hub, HUB_RELOAD_FLAGS), RELOAD_BGMEX | RELOAD_PETINFO);

    // Hostile records: refused, or cut and terminated.
    std::string huge(1 << 20, 'h');
    // The kind is the same as in the accepted record below; here the size, 1 MiB, gets it refused.
    // The next two are refused for another kind and for having no bytes.
    EXPECT_EQ(SendRecord(logWindow, 0xFFFFFF, huge.data(), static_cast<DWORD>(huge.size())), 0);
    EXPECT_EQ(SendRecord(logWindow, 0x1234, "x", 2), 0);
    EXPECT_EQ(SendRecord(logWindow, 0xFFFFFF, "x", 0), 0);
    std::string unterminated(4096, 'u');
    // 4096 bytes without a closing NUL are accepted, but the view shows only 2045 of them.
    EXPECT_EQ(SendRecord(logWindow, 0xFFFFFF, unterminated.data(), 4096), 1);
    EXPECT_EQ(send("after"), 1);
    // Waiting for a later line shows that the launcher still takes records, and that the cut line
    // before it has reached the view.
    ASSERT_TRUE(WaitFor(10000, [&] { return !ViewLines(fullView).empty() && ViewLines(fullView).back() == L"after"; }));
    Lines full = ViewLines(fullView);
    ASSERT_GE(full.size(), 2u);
    EXPECT_EQ(full[full.size() - 2], std::wstring(2045, L'u'));
    EXPECT_EQ(full.back(), L"after");

    // Dock by the system command: the caption changes and the library's lookup caption goes.
    PostMessageW(logWindow, WM_SYSCOMMAND, 1001, 0);
    // The command is posted, so the docking happens later, and the extracted view's new parent
    // tells when. The same command posted again undocks.
    ASSERT_TRUE(WaitFor(5000, [&] { return GetParent(extractedView) == logWindow; }));
    EXPECT_EQ(Caption(logWindow), CompanionCaption(CompanionWindowTitles::DockedLog));
    EXPECT_EQ(FindCompanionWindow(CompanionWindowTitles::FullLog), nullptr);
    // The lookup by caption fails now, but the handle found earlier still takes lines.
    EXPECT_EQ(send("new while docked"), 1);
    EXPECT_TRUE(WaitFor(10000, [&] { Lines lines = ViewLines(extractedView);
        return !lines.empty() && lines.back() == L"new while docked"; }))
        << testing::PrintToString(ViewLines(extractedView));
    PostMessageW(logWindow, WM_SYSCOMMAND, 1001, 0);
    ASSERT_TRUE(WaitFor(5000, [&] { return GetParent(extractedView) == extractedWindow; }));
    EXPECT_EQ(Caption(logWindow), CompanionCaption(CompanionWindowTitles::FullLog));

    // Copy the selection, then clear through the hub.
    SendMessageW(extractedView, EM_SETSEL, 0, 3);
    SendMessageW(extractedView, WM_COPY, 0, 0);
    std::wstring copied = qvt_test::ClipboardText();
    EXPECT_EQ(copied, L"old");
    DWORD_PTR reply = 1;
    // wParam picks the view: 1 clears the extracted log, 0 the full one. The full log is checked
    // in between to show that the first message left it alone.
    ASSERT_TRUE(SendMessageTimeoutW(hub, UWM_CLEARLOG, 1, 0, SMTO_ABORTIFHUNG, 5000, &reply));
    EXPECT_TRUE(ViewLines(extractedView).empty());
    EXPECT_FALSE(ViewLines(fullView).empty());
    ASSERT_TRUE(SendMessageTimeoutW(hub, UWM_CLEARLOG, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply));
    EXPECT_TRUE(ViewLines(fullView).empty());

    CloseGame(game, game.WaitGameWindow());
}

TEST_F(LogEndToEnd, HostileBackReferenceRulesHoldNeitherTheLauncherNorTheGame)
{
    // A backtracking matcher takes time exponential in the line's length on these: the launcher
    // would stop answering and the game would wait in SendMessageW with its next line. The engine
    // gives up on the line instead: the rule does not match (matching, it would keep the line out of
    // the extracted log, having no colour) and the walk goes on to the next rule.
    WriteLogEx("#column,keyword,regex,exact,color\r\n"
               "(a|a)*\\1b,ON,,\r\n"
               "(.*)*\\1x,ON,,\r\n"
               "(.|.)*\\1#,ON,ON,\r\n"
               "a,,,#00ff00\r\n");
    std::string scenario = "window Ostrin ver 1.22\nplugins\npattern 6024 6024 4000\n"
                           "names Aldreth\nsavefiles save\\sav_A 7\nloadsave save\\sav_A\n"
                           "text 10 560 Welcome to Fake Town. \n";
    Lines expected = {L"Welcome to Fake Town. "};
    // (a|a)* can take each letter in two ways, so 26 letters mean about 67 million paths and 30
    // about a billion. These lines hold no b, x or #, so the three rules cannot match and a plain
    // search would try every path.
    for (size_t length : {26, 28, 30}) {
        std::string line(length, 'a');
        scenario += "text 10 560 " + line + ". \n";
        expected.push_back(std::wstring(length, L'a') + L". ");
    }
    scenario += "text 10 560 The end. \npump 30000\n";
    game.WriteScenario(scenario);

    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    HWND fullView = LogView(hub, 0);
    HWND extractedView = LogView(hub, 1);
    ASSERT_TRUE(WaitFor(60000, [&] { return ViewLines(fullView).size() >= expected.size() + 1; }))
        << testing::PrintToString(ViewLines(fullView));
    // So far the list holds the lines with an "a" in them, which the last rule puts into the
    // extracted log; "Welcome to Fake Town. " is one. "The end. " has none, so it is added for the
    // full log only.
    Lines full = expected;
    full.push_back(L"The end. ");
    EXPECT_EQ(ViewLines(fullView), full);
    EXPECT_EQ(WaitViewLines(extractedView, expected.size()), expected);
    CloseGame(game, gameWindow);
}

TEST_F(LogEndToEnd, MissingTableStillFilesTheFullLog)
{
    game.WriteScenario("window Ostrin ver 1.22\nplugins\npattern 6024 6024 4000\n"
                       "names Aldreth\nsavefiles save\\sav_A 7\nloadsave save\\sav_A\n"
                       "text 10 560 Welcome to Fake Town. \ntext 10 560 You find 12 gold. \npump 30000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    HWND fullView = LogView(hub, 0);
    ASSERT_TRUE(WaitFor(20000, [&] { return ViewLines(fullView).size() >= 2; }));
    EXPECT_EQ(ViewLines(fullView), (Lines{L"Welcome to Fake Town. ", L"You find 12 gold. "}));
    // This test writes no LogEx.zcsv, so no rule picks the gold line, which the first test does
    // find in this view.
    EXPECT_TRUE(ViewLines(LogView(hub, 1)).empty());
    CloseGame(game, gameWindow);
}

} // namespace
