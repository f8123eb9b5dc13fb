// The rule table "LogEx.zcsv" read into options and rules, the rule walk, and the small pieces of
// one line's handling that need no window.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/zcsv_table.h"
#include "launcher/log_rules.h"
#include "tests/logex/rule_cases.h"

namespace {

// Puts the "#format,zcsv" line in front of the body, so callers write only the lines that follow
// it. The parse result is checked with EXPECT because an ASSERT cannot be used in a function that
// returns a value. A body that fails to parse is reported here, and the caller's own checks still
// run.
CZcsvTable Table(const std::wstring& body)
{
    CZcsvTable table;
    EXPECT_EQ(table.Parse(L"#format,zcsv\r\n" + body), 1);
    return table;
}

// Sets only the three fields that decide a match. Sound, volume, colour and talk stay at the
// defaults of the rule type, so a test that needs those must set them itself.
LogKeywordRule Rule(const std::wstring& keyword, int exact, int regex)
{
    LogKeywordRule rule;
    rule.keyword = keyword;
    rule.exact = exact;
    rule.regex = regex;
    return rule;
}

// A volume of 0 to 49 rises to 50 and one above 100 falls to 100, but a negative one gives 100,
// not 50. An option with no value differs from an absent one: "MasterVolume:" gives 50, no option
// gives 100. Option names match in either case. Size 0 and an empty face fall back to the
// defaults. The 36-character face name is cut to 31, what a LOGFONTW face field holds beside its
// terminator.
TEST(LogExOptions, ClampsAndDefaults)
{
    struct Case {
        const wchar_t* options;
        int master;
        int talk;
        const wchar_t* face;
        int size;
    } cases[] = {
        {L"", 100, 0, L"Meiryo UI", 9},
        {L"#option,MasterVolume:30\r\n", 50, 0, L"Meiryo UI", 9},
        {L"#option,MasterVolume:49\r\n", 50, 0, L"Meiryo UI", 9},
        {L"#option,MasterVolume:50\r\n", 50, 0, L"Meiryo UI", 9},
        {L"#option,MasterVolume:75\r\n", 75, 0, L"Meiryo UI", 9},
        {L"#option,MasterVolume:150\r\n", 100, 0, L"Meiryo UI", 9},
        {L"#option,MasterVolume:-5\r\n", 100, 0, L"Meiryo UI", 9},
        {L"#option,MasterVolume:\r\n", 50, 0, L"Meiryo UI", 9},
        {L"#option,mastervolume:80,ENABLEREMOTETALK:1\r\n", 80, 1, L"Meiryo UI", 9},
        {L"#option,FontSize:0,FontFace:\r\n", 100, 0, L"Meiryo UI", 9},
        {L"#option,FontSize:14,FontFace:Courier New\r\n", 100, 0, L"Courier New", 14},
        {L"#option,FontFace:ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r\n", 100, 0, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options);
        // The column line follows the options in each case, so the empty case is still a table
        // with a column and tests only the absence of options.
        LogExOptions options = ReadLogExOptions(Table(std::wstring(c.options) + L"#column,keyword\r\n"));
        EXPECT_EQ(options.masterVolume, c.master);
        EXPECT_EQ(options.enableRemoteTalk, c.talk);
        EXPECT_EQ(options.fontFace, c.face);
        EXPECT_EQ(options.fontSize, c.size);
    }
}

TEST(LogExRules, ReadInFileOrderWithFlagsVolumesAndColours)
{
    // The cells cover each way a flag can be written: "ON", "1" and "x" read as 1, an empty cell
    // and "0" as 0. Volumes follow the same limits as the master volume: 49 becomes 50, 150
    // becomes 100 and -5 becomes 100. "Nothing" and the five-digit "#12345" both give the
    // no-colour value 0xFFFFFFFF.
    CZcsvTable table = Table(L"#column,keyword,regex,exact,talk,sound,volume,color\r\n"
                             L"gold,ON,,0,coin.wav,49,#ff0000\r\n"
                             L"dies,0,1,x,,150,Nothing\r\n"
                             L"short\r\n"
                             L"bad,,,,,-5,#12345\r\n");
    std::vector<LogKeywordRule> rules = ReadLogKeywordRules(table);
    // Must stop the test on a wrong count, since the lines below index the vector.
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0].keyword, L"gold");
    EXPECT_EQ(rules[0].regex, 1);
    EXPECT_EQ(rules[0].exact, 0);
    EXPECT_EQ(rules[0].talk, 0);
    EXPECT_EQ(rules[0].sound, L"coin.wav");
    EXPECT_EQ(rules[0].volume, 50);
    EXPECT_EQ(rules[0].color, RGB(255, 0, 0));
    EXPECT_EQ(rules[1].regex, 0);
    EXPECT_EQ(rules[1].exact, 1);
    EXPECT_EQ(rules[1].talk, 1);
    EXPECT_EQ(rules[1].volume, 100);
    EXPECT_EQ(rules[1].color, 0xFFFFFFFFu);
    // A row shorter than the columns: empty cells.
    EXPECT_EQ(rules[2].keyword, L"short");
    EXPECT_EQ(rules[2].sound, L"");
    // The column exists but the cell is empty, which gives 50. When the whole column is absent the
    // volume is 100, as checked further down.
    EXPECT_EQ(rules[2].volume, 50);
    EXPECT_EQ(rules[2].color, 0xFFFFFFFFu);
    EXPECT_EQ(rules[3].volume, 100);
    EXPECT_EQ(rules[3].color, 0xFFFFFFFFu);

    // Columns absent: defaults, the volume among them 100.
    rules = ReadLogKeywordRules(Table(L"#column,KEYWORD\r\nhello\r\n"));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].keyword, L"hello");
    EXPECT_EQ(rules[0].volume, 100);
    EXPECT_EQ(rules[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(rules[0].regex + rules[0].exact + rules[0].talk, 0);
}

TEST(LogExRules, MissingTableGivesNoRulesAndDefaultOptions)
{
    CZcsvTable table;
    // The failed load returns 0 and leaves a table that can still be read: the same object is
    // passed to both readers below.
    EXPECT_EQ(table.Load(L"Z:\\nonexistent\\folder\\LogEx.zcsv"), 0);
    EXPECT_TRUE(ReadLogKeywordRules(table).empty());
    LogExOptions options = ReadLogExOptions(table);
    EXPECT_EQ(options.masterVolume, 100);
    EXPECT_EQ(options.fontFace, L"Meiryo UI");
    EXPECT_EQ(options.fontSize, 9);
    EXPECT_EQ(LogBackgroundColor(options), RGB(0, 0, 0));
}

// Every case of the table, through the pattern compiled for the call and through the rule set
// that compiles it once per load; plain keywords are compared as text.
TEST(LogRuleTest, FourModesCaseSensitive)
{
    for (const LogRuleCase& c : kLogRuleCases) {
        SCOPED_TRACE(testing::Message() << "keyword=" << testing::PrintToString(std::wstring(c.keyword))
                                        << " exact=" << c.exact << " regex=" << c.regex);
        LogKeywordRule rule = Rule(c.keyword, c.exact, c.regex);
        EXPECT_EQ(TestLogRule(rule, c.line), c.match);
        CLogRuleSet set;
        set.Assign({rule});
        // The set holds one rule, so a match is index 0 and a miss is -1.
        EXPECT_EQ(set.FindMatch(c.line), c.match ? 0 : -1);
    }
}

TEST(LogRuleSet, FirstMatchInFileOrderAndInvalidPatternsSkipped)
{
    CLogRuleSet set;
    // Rules 0 and 4 do not compile as patterns, yet they keep their places: "gold" is still
    // reported as index 1, not 0. A caller can therefore use the result as an index into the list
    // it assigned.
    set.Assign({Rule(L"([", 0, 1), Rule(L"gold", 0, 0), Rule(L"", 0, 0), Rule(L"gold", 1, 0), Rule(L"*bad", 0, 1)});
    EXPECT_EQ(set.InvalidRules(), (std::vector<int>{0, 4}));
    EXPECT_EQ(set.FindMatch(L"You find 10 gold."), 1);
    // The empty keyword catches every other line; the rules after it never fire.
    EXPECT_EQ(set.FindMatch(L"gold"), 1);
    EXPECT_EQ(set.FindMatch(L"nothing here"), 2);

    CLogRuleSet none;
    none.Assign({});
    EXPECT_EQ(none.FindMatch(L"x"), -1);
}

TEST(LogRuleSet, MatcherSeesAtMostTheReceiveBuffer)
{
    // The tail starts just past the limit, so neither the text rule nor the pattern for "TAIL" may
    // find it. The exact "a+" matches only because the cut line is nothing but "a". Were the whole
    // line seen, rule 0 would win and the result would be 0.
    std::wstring line(kLogLineMaxChars, L'a');
    line += L"TAIL";
    CLogRuleSet set;
    set.Assign({Rule(L"TAIL", 0, 0), Rule(L"TAIL", 0, 1), Rule(L"a+", 1, 1)});
    EXPECT_EQ(set.FindMatch(line), 2);
}

// The stack cases on the longest line, on a thread with the launcher's stack: they finish without
// overflowing the stack.
DWORD WINAPI RunPathological(void* param)
{
    // The vector belongs to the test that starts this thread. That test reads it only after the
    // wait has succeeded, so no lock is needed.
    auto* results = static_cast<std::vector<int>*>(param);
    std::wstring line(kLogLineMaxChars, L'a');
    for (const LogStackCase& c : LogStackCases(kLogPatternMaxChars)) {
        // A new set for each pattern keeps the results independent: each is 0 or -1, in the order
        // of the cases.
        CLogRuleSet one;
        one.Assign({Rule(c.pattern, 0, 1)});
        results->push_back(one.FindMatch(line));
    }
    return 0;
}

TEST(LogRuleSet, PathologicalPatternsOnTheLongestLineKeepTheStack)
{
    std::vector<int> results;
    // The launcher is linked with an 8 MB stack; give this thread the same.
    HANDLE thread = CreateThread(nullptr, 8 * 1024 * 1024, RunPathological, &results,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 120000), WAIT_OBJECT_0);
    // Starts at 1 so that a failed query of the exit code also fails the check for 0.
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    EXPECT_EQ(code, 0u);
    std::vector<int> expected;
    // Builds the same cases with the same pattern length as the thread did, so results and
    // expectations pair up by position.
    for (const LogStackCase& c : LogStackCases(kLogPatternMaxChars))
        expected.push_back(c.result);
    EXPECT_EQ(results, expected);
}

TEST(LogSpeechText, BracketedNumberPrefixIsDropped)
{
    // The prefix is dropped only when it is digits in brackets at the start, followed by one blank
    // and at least one more character. "[12] " therefore stays whole, and "[12]  two blanks" keeps
    // its second blank. A line break in the text also keeps the prefix.
    struct Case {
        const wchar_t* line;
        const wchar_t* spoken;
    } cases[] = {
        {L"[12] Hello there", L"Hello there"},
        {L"[0] x", L"x"},
        {L"[12] ", L"[12] "},
        {L"[12]", L"[12]"},
        {L"[] Hello", L"[] Hello"},
        {L"[1a] Hello", L"[1a] Hello"},
        {L"Hello [12] there", L"Hello [12] there"},
        {L"[12]  two blanks", L" two blanks"},
        {L"[3] a\nb", L"[3] a\nb"},
        {L"[3] 東へ", L"東へ"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeechTextOf(c.line), c.spoken) << testing::PrintToString(std::wstring(c.line));
}

TEST(LogLineConversion, CutAtTheReceiveBuffer)
{
    EXPECT_EQ(ConvertLogLine(""), L"");
    EXPECT_EQ(ConvertLogLine("The door opens. "), L"The door opens. ");
    std::string longLine(4095, 'x');
    std::wstring converted = ConvertLogLine(longLine);
    EXPECT_EQ(converted.size(), kLogLineMaxChars);
    EXPECT_EQ(converted, std::wstring(kLogLineMaxChars, L'x'));
    // The bytes below decode to these characters only where the system code page is Japanese, so
    // other systems skip them.
    if (GetACP() == 932) {
        // "東の扉" in Shift-JIS.
        EXPECT_EQ(ConvertLogLine("\x93\x8C\x82\xCC\x94\xE0"), L"東の扉");
        std::string japanese;
        for (int i = 0; i < 2000; ++i)
            japanese += "\x93\x8C";
        // The limit counts characters after conversion: 4000 bytes become 2000 characters and none
        // is cut.
        EXPECT_EQ(ConvertLogLine(japanese), std::wstring(2000, L'東'));
    }
}

TEST(LogColours, BackgroundAndSystemMessages)
{
    // Text is white on a dark background and black on a light one. For a grey the brightness is
    // its level times 1000, compared with 127500: 128 gives 128000 and black text. A colour that
    // is empty or cannot be read counts as black, so its text is white.
    struct Case {
        const wchar_t* bkColor;
        COLORREF background;
        COLORREF system;
    } cases[] = {
        {L"", RGB(0, 0, 0), RGB(255, 255, 255)},
        {L"Nothing", RGB(0, 0, 0), RGB(255, 255, 255)},
        {L"#zzzzzz", RGB(0, 0, 0), RGB(255, 255, 255)},
        {L"#ffffff", RGB(255, 255, 255), RGB(0, 0, 0)},
        {L"#202040", RGB(0x20, 0x20, 0x40), RGB(255, 255, 255)},
        {L"#ffff00", RGB(255, 255, 0), RGB(0, 0, 0)},
        {L"#7f7f7f", RGB(127, 127, 127), RGB(255, 255, 255)}, // 127000 < 127500
        {L"#808080", RGB(128, 128, 128), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        LogExOptions options;
        options.bkColor = c.bkColor;
        EXPECT_EQ(LogBackgroundColor(options), c.background) << testing::PrintToString(std::wstring(c.bkColor));
        EXPECT_EQ(SystemMessageColor(options), c.system) << testing::PrintToString(std::wstring(c.bkColor));
    }
}

TEST(LogSounds, VolumeProductAndFolderOrder)
{
    // Both volumes are percentages and their product is scaled to 1: 50 times 50 over 10000 is
    // 0.25.
    EXPECT_FLOAT_EQ(LogSoundVolume(100, 100), 1.0f);
    EXPECT_FLOAT_EQ(LogSoundVolume(50, 50), 0.25f);
    EXPECT_FLOAT_EQ(LogSoundVolume(80, 50), 0.4f);
    EXPECT_EQ(LogSoundCandidates(L"G\\user\\music", L"G\\user\\sound", L"G\\sound", L"ding.wav"),
              (std::vector<std::wstring>{L"G\\user\\music\\ding.wav", L"G\\user\\sound\\ding.wav",
                                         L"G\\sound\\ding.wav"}));
}

TEST(LogFont, BuiltFromOptionsAtTheDevicesResolution)
{
    LogExOptions options;
    LOGFONTW font = BuildLogFont(options, 96);
    // Points become pixels at 72 points to the inch: 9 * 96 / 72 = 12. The sign is negative
    // because GDI then takes the value as character height, not cell height.
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_STREQ(font.lfFaceName, L"Meiryo UI");

    options.fontSize = 12;
    // Any non-zero value means bold, not just 1.
    options.fontBold = 5;
    options.fontItalic = 0x101; // the low byte
    options.fontFace = L"Courier New";
    font = BuildLogFont(options, 120);
    // The same conversion at the other resolution: 12 * 120 / 72 = 20.
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_STREQ(font.lfFaceName, L"Courier New");
    EXPECT_EQ(font.lfCharSet, 0);
}

} // namespace
