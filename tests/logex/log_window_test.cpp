// The log windows in this process: lines from LogLine records into the full log and, by the rules
// of "LogEx.zcsv", into the extracted log; system messages, reload, speech, hostile records,
// docking, pages, clearing and copying.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "common/hub.h"
#include "common/records.h"
#include "common/texts.h"
#include "tests/logex/log_fixture.h"
#include "tests/logex/talk_log.h"
#include "tests/ui/screenshot.h"

namespace {

using logex_test::LogWindowTest;
using logex_test::Pump;
using logex_test::ReadView;
using logex_test::ViewBackground;
using logex_test::ViewTexts;
using Lines = std::vector<std::wstring>;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

const char kRules[] = "#column,keyword,regex,exact,talk,sound,volume,color\r\n"
                      "gold,,,,,,#ffd700\r\n"
                      "^You hit (the|a) \\w+\\.$,ON,ON,,,,#ff4040\r\n"
                      "The door opens.,,ON,,,,#40ff40\r\n"
                      "silent,,,,,,Nothing\r\n"
                      "gold coins,,,,,,#0000ff\r\n";

class LogLines : public LogWindowTest {};

TEST_F(LogLines, FullLogInOrderAndMatchesInTheRulesColour)
{
    WriteLogEx(kRules);
    Open();
    const char* lines[] = {"You find 12 gold coins.", "You hit the goblin.", "You hit the goblin twice.",
                           "The door opens.",         "The door opens. ",    "A silent room.",
                           "Nothing here."};
    for (const char* line : lines)
        EXPECT_EQ(SendLine(line), 1);

    Lines expectedFull;
    for (const char* line : lines)
        expectedFull.emplace_back(line, line + strlen(line));
    auto full = ReadView(FullView());
    EXPECT_EQ(ViewTexts(FullView()), expectedFull);
    for (const auto& line : full)
        EXPECT_EQ(line.color, kWhite) << testing::PrintToString(line.text);

    auto extracted = ReadView(ExtractedView());
    ASSERT_EQ(extracted.size(), 3u);
    // The first rule wins: "gold" before "gold coins".
    EXPECT_EQ(extracted[0].text, L"You find 12 gold coins.");
    EXPECT_EQ(extracted[0].color, RGB(0xff, 0xd7, 0x00));
    // Regex with exact: the whole line must match.
    EXPECT_EQ(extracted[1].text, L"You hit the goblin.");
    EXPECT_EQ(extracted[1].color, RGB(0xff, 0x40, 0x40));
    EXPECT_EQ(extracted[2].text, L"The door opens.");
    EXPECT_EQ(extracted[2].color, RGB(0x40, 0xff, 0x40));

    // No BkColor: a black background on both views.
    EXPECT_EQ(ViewBackground(FullView()), kBlack);
    EXPECT_EQ(ViewBackground(ExtractedView()), kBlack);
    EXPECT_NE(GetWindowLongW(FullView(), GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(LogLines, JapaneseLinesAndKeywords)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "needs the Japanese code page";
    WriteLogEx("#column,keyword,regex,exact,talk,sound,volume,color\r\n"
               "\xE6\x89\x89,,,,,,#00ffff\r\n"                     // 扉
               "^\xE6\x9D\xB1.+\xE3\x80\x82$,ON,ON,,,,#ff00ff\r\n"); // ^東.+。$
    Open();
    SendLine("\x96\x6B\x82\xCC\x94\xE0\x82\xAA\x8A\x4A\x82\xA2\x82\xBD\x81\x42"); // 北の扉が開いた。
    SendLine("\x93\x8C\x82\xD6\x90\x69\x82\xF1\x82\xBE\x81\x42");                 // 東へ進んだ。
    SendLine("\x90\xBC");                                                         // 西
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"北の扉が開いた。", L"東へ進んだ。", L"西"}));
    auto extracted = ReadView(ExtractedView());
    ASSERT_EQ(extracted.size(), 2u);
    EXPECT_EQ(extracted[0].text, L"北の扉が開いた。");
    EXPECT_EQ(extracted[0].color, RGB(0, 0xff, 0xff));
    EXPECT_EQ(extracted[1].text, L"東へ進んだ。");
    EXPECT_EQ(extracted[1].color, RGB(0xff, 0, 0xff));
}

TEST_F(LogLines, SystemNoticesGoToBothViewsUntested)
{
    struct Case {
        const char* bkColor;
        COLORREF background;
        COLORREF text;
    } cases[] = {{"", kBlack, kWhite}, {"#ffffff", kWhite, kBlack}, {"#101030", RGB(0x10, 0x10, 0x30), kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bkColor);
        CLogVadavuvuDlg local;
        std::string options = *c.bkColor ? std::string("#option,BkColor:") + c.bkColor + "\r\n" : "";
        WriteLogEx(options + "#column,keyword,color\r\n,#ff0000\r\n");
        ASSERT_TRUE(local.CreateLogWindows(true));
        COPYDATASTRUCT data = MakeLogLineCopyData("!Equip set 2 loaded.");
        SendMessageW(local.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        for (int view = 0; view < 2; ++view) {
            auto lines = ReadView(local.View(view));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, L"Equip set 2 loaded.");
            EXPECT_EQ(lines[0].color, c.text);
            EXPECT_EQ(ViewBackground(local.View(view)), c.background);
        }
        local.DestroyLogWindows();
    }
}

TEST_F(LogLines, MissingAndUnreadableTable)
{
    // Missing: no rules, every option at its default; lines still reach the full log.
    Open();
    EXPECT_TRUE(dlg.Rules().Rules().empty());
    EXPECT_EQ(dlg.Options().fontFace, L"Meiryo UI");
    SendLine("You find 12 gold coins.");
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"You find 12 gold coins."}));
    EXPECT_TRUE(ViewTexts(ExtractedView()).empty());
    dlg.DestroyLogWindows();

    // Rejected by the reader (not a zcsv file): the same.
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"LogEx.zcsv", "keyword,color\r\ngold,#ff0000\r\n"));
    CLogVadavuvuDlg other;
    ASSERT_TRUE(other.CreateLogWindows(true));
    EXPECT_TRUE(other.Rules().Rules().empty());
    other.DestroyLogWindows();
}

// A reload whose table has gone, is empty, is rejected by the reader or cannot be opened leaves no
// rules and every option at its default, not the rules of the last good load.
TEST_F(LogLines, AFailedReloadLeavesNoRules)
{
    qvt_test::MessageBoxRecorder boxes;
    const char* cases[] = {"deleted", "emptied", "rejected", "locked"};
    for (const char* kind : cases) {
        SCOPED_TRACE(kind);
        WriteLogEx("#option,BkColor:#ffffff,FontFace:Courier New\r\n#column,keyword,color\r\ngold,#ff0000\r\n");
        CLogVadavuvuDlg local;
        ASSERT_TRUE(local.CreateLogWindows(true));
        SendLineTo(local, "gold one");
        ASSERT_EQ(local.Rules().Rules().size(), 1u);

        std::wstring path = dir / L"LogEx.zcsv";
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (kind[0] == 'd')
            ASSERT_TRUE(DeleteFileW(path.c_str()));
        else if (kind[0] == 'e')
            ASSERT_TRUE(qvt_test::WriteFileBytes(path, ""));
        else if (kind[0] == 'r')
            ASSERT_TRUE(qvt_test::WriteFileBytes(path, "keyword,color\r\ngold,#ff0000\r\n"));
        else
            lock = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_LOGEX);
        SendLineTo(local, "gold two");
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);

        EXPECT_TRUE(local.Rules().Rules().empty());
        EXPECT_EQ(local.Options().fontFace, L"Meiryo UI");
        EXPECT_EQ(ViewBackground(local.View(1)), kBlack);
        std::wstring reloaded = LanguageIndex ? L"設定を再読み込みしました。" : L"Config file has been reloaded.";
        EXPECT_EQ(ViewTexts(local.View(1)), (Lines{L"gold one", reloaded}));
        EXPECT_EQ(ViewTexts(local.View(0)), (Lines{L"gold one", reloaded, L"gold two"}));
        local.DestroyLogWindows();
    }
    // Only the file that could not be opened is reported.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(LogLines, InvalidPatternIsReportedOnceAndSkipped)
{
    WriteLogEx("#column,keyword,regex,color\r\n"
               "([,ON,#ff0000\r\n"
               "door,,#00ff00\r\n");
    Open();
    SendLine("([ door");
    SendLine("([ door again");
    Lines full = ViewTexts(FullView());
    ASSERT_EQ(full.size(), 3u);
    EXPECT_NE(full[0].find(L"([") , std::wstring::npos);
    EXPECT_NE(full[0].find(L"1"), std::wstring::npos);
    auto extracted = ReadView(ExtractedView());
    ASSERT_EQ(extracted.size(), 3u);
    EXPECT_EQ(extracted[1].color, RGB(0, 0xff, 0));
    EXPECT_EQ(extracted[2].text, L"([ door again");

    // A reload says it reloaded first, then reports the new table's bad patterns once, each on a
    // line of its own however long the pattern.
    WriteLogEx("#column,keyword,regex,color\r\n"
               "door,,#00ff00\r\n"
               "(" + std::string(3000, 'x') + ",ON,#ff0000\r\n");
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_LOGEX);
    SendLine("door three");
    SendLine("door four");
    full = ViewTexts(FullView());
    ASSERT_EQ(full.size(), 7u);
    EXPECT_EQ(full[3], LanguageIndex ? L"設定を再読み込みしました。" : L"Config file has been reloaded.");
    EXPECT_NE(full[4].find(L"2"), std::wstring::npos);
    EXPECT_NE(full[4].find(L"(xxx"), std::wstring::npos);
    EXPECT_EQ(full[5], L"door three");
    EXPECT_EQ(full[6], L"door four");
}

TEST_F(LogLines, ReloadBitReloadsFirstClearsOnlyItsBitAndKeepsTheTabs)
{
    WriteLogEx("#column,keyword,color\r\nold,#ff0000\r\n");
    Open();
    SendLine("old rule line");
    WriteLogEx("#option,BkColor:#ffffff\r\n#column,keyword,color\r\nnew,#0000ff\r\n");
    // Without the bit nothing is reloaded.
    SendLine("new rule line (not yet)");
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_LOGEX | RELOAD_LABEL | RELOAD_WEIGHTGRAPH);
    SendLine("new rule line");
    SendLine("old rule line again");
    EXPECT_EQ(hub.Slot(HUB_RELOAD_FLAGS), RELOAD_LABEL | RELOAD_WEIGHTGRAPH);

    std::wstring reloaded = LanguageIndex ? L"設定を再読み込みしました。" : L"Config file has been reloaded.";
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"old rule line", L"new rule line (not yet)", reloaded, L"new rule line",
                                            L"old rule line again"}));
    auto extracted = ReadView(ExtractedView());
    ASSERT_EQ(extracted.size(), 3u);
    EXPECT_EQ(extracted[0].text, L"old rule line");
    EXPECT_EQ(extracted[1].text, reloaded);
    EXPECT_EQ(extracted[1].color, kBlack); // on the new white background
    EXPECT_EQ(extracted[2].text, L"new rule line");
    EXPECT_EQ(extracted[2].color, RGB(0, 0, 0xff));
    EXPECT_EQ(ViewBackground(ExtractedView()), kWhite);

    for (int i = 0; i < 3; ++i) {
        hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_LOGEX);
        SendLine("x");
    }
    EXPECT_EQ(SendMessageW(dlg.TabStrip(), TCM_GETITEMCOUNT, 0, 0), 2);
}

TEST_F(LogLines, HostileRecordsAreIgnoredOrCut)
{
    WriteLogEx("#column,keyword,color\r\n,#ff0000\r\n");
    Open();
    const char text[] = "plain line";
    EXPECT_EQ(SendRecord(0xFFFFFF, text, sizeof(text)), 1);
    EXPECT_EQ(SendRecord(0, text, sizeof(text)), 0);          // wrong kind
    EXPECT_EQ(SendRecord(0xFFFFFF, text, 0), 0);              // empty
    EXPECT_EQ(SendRecord(0xFFFFFF, nullptr, 0), 0);           // no data
    std::string huge(1 << 20, 'h');
    EXPECT_EQ(SendRecord(0xFFFFFF, huge.data(), static_cast<DWORD>(huge.size())), 0); // past the sender's buffer
    std::string unterminated(4096, 'u');                      // the longest record, no terminator
    EXPECT_EQ(SendRecord(0xFFFFFF, unterminated.data(), 4096), 1);
    const char early[] = "early\0hidden tail";
    EXPECT_EQ(SendRecord(0xFFFFFF, early, sizeof(early)), 1);
    const char noNul[] = {'a', 'b', 'c'};
    EXPECT_EQ(SendRecord(0xFFFFFF, noNul, 3), 1);

    Lines full = ViewTexts(FullView());
    ASSERT_EQ(full.size(), 4u);
    EXPECT_EQ(full[0], L"plain line");
    EXPECT_EQ(full[1], std::wstring(kLogLineMaxChars, L'u'));
    EXPECT_EQ(full[2], L"early");
    EXPECT_EQ(full[3], L"abc");
    EXPECT_EQ(ViewTexts(ExtractedView()), full);
}

class LogSpeech : public LogWindowTest {
protected:
    void InstallSpeechProgram()
    {
        ASSERT_TRUE(CopyFileW((qvt_test::BuildDir() + L"\\tests\\logex\\fakes\\RemoteTalk.exe").c_str(),
                              (dir / L"RemoteTalk.exe").c_str(), FALSE));
    }
};

TEST_F(LogSpeech, TalkRulesSpeakTheTextAsOneArgument)
{
    InstallSpeechProgram();
    WriteLogEx("#option,EnableRemoteTalk:1\r\n"
               "#column,keyword,talk,color\r\n"
               "quiet,,#ff0000\r\n"
               ",ON,Nothing\r\n");
    Open();
    EXPECT_TRUE(dlg.SpeechOn());
    const std::vector<std::pair<std::string, std::wstring>> lines = {
        {"[12] Welcome to the \"Inn\" & rest | 100% \\o/", L"Welcome to the \"Inn\" & rest | 100% \\o/"},
        {"[7] ", L"[7] "},
        {"No prefix here\\", L"No prefix here\\"},
        {"quiet line", L""}, // the first rule matches and does not talk
    };
    for (const auto& line : lines)
        SendLine(line.first);
    // A line spoken after the others: once it is recorded, a start for the quiet line would be too.
    SendLine("[8] last");
    auto records = WaitForTalkRecords(dir / L"RemoteTalk.log", 4);
    ASSERT_EQ(records.size(), 4u);
    std::vector<std::wstring> spoken;
    for (const auto& record : records) {
        ASSERT_FALSE(record.crtArgs.empty());
        spoken.push_back(record.crtArgs.back());
        EXPECT_EQ(record.shellArgs.back(), record.crtArgs.back());
    }
    std::sort(spoken.begin(), spoken.end());
    std::vector<std::wstring> expected = {lines[0].second, lines[1].second, lines[2].second, L"last"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(spoken, expected);
    // "Nothing" copies nothing, but the line was still spoken.
    EXPECT_EQ(ViewTexts(ExtractedView()), (Lines{L"quiet line"}));
}

TEST_F(LogSpeech, NoProgramOrSwitchOffMeansSilence)
{
    WriteLogEx("#option,EnableRemoteTalk:1\r\n#column,keyword,talk\r\n,ON\r\n");
    Open();
    EXPECT_FALSE(dlg.SpeechOn());
    SendLine("[1] hello");
    dlg.DestroyLogWindows();

    // The program is there and the rule talks, but the switch is off: the line is not spoken. A line
    // after the switch is turned on shows that the program records what it is given.
    InstallSpeechProgram();
    WriteLogEx("#option,EnableRemoteTalk:0\r\n#column,keyword,talk\r\n,ON\r\n");
    CLogVadavuvuDlg off;
    ASSERT_TRUE(off.CreateLogWindows(true));
    EXPECT_FALSE(off.SpeechOn());
    SendLineTo(off, "[2] switched off");
    WriteLogEx("#option,EnableRemoteTalk:1\r\n#column,keyword,talk\r\n,ON\r\n");
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_LOGEX);
    SendLineTo(off, "[3] switched on");
    EXPECT_TRUE(off.SpeechOn());
    off.DestroyLogWindows();

    // The earlier start, had there been one, records before the later one.
    std::vector<std::wstring> spoken;
    for (const TalkRecord& record : WaitForTalkRecords(dir / L"RemoteTalk.log", 1)) {
        ASSERT_FALSE(record.crtArgs.empty());
        spoken.push_back(record.crtArgs.back());
    }
    EXPECT_EQ(spoken, std::vector<std::wstring>{L"switched on"});
}

} // namespace
