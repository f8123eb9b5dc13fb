// The equipment-set hint in the test game, with the library loaded as the launcher loads it and
// the game's trace of what the library draws: the hint's text as drawn, in either language of the
// tool, whatever the ANSI code page of the system (the test runs under en_US and ja_JP), and its
// box as wide as the text.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/text_convert.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/hostgame/scenario.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;

// The header at (100, 100) gives the layout, slot row 0 makes the machine ready, and the header
// drawn again gets the hint at (420, 68).
const char kScenario[] = "window Ostrin equipment set hint\n"
                         "plugins\n"
                         "drawtrace\n"
                         "text 100 100 Category/Name\n"
                         "text 92 125 Head\n"
                         "text 100 100 Category/Name\n"
                         "exit 5\n";

// The words of a trace line, split at blanks (`count` of them; the rest is the last word).
std::vector<std::string> TraceWords(const std::string& line, size_t count)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (words.size() + 1 < count) {
        size_t blank = line.find(' ', at);
        if (blank == std::string::npos)
            break;
        words.push_back(line.substr(at, blank - at));
        at = blank + 1;
    }
    words.push_back(line.substr(at));
    return words;
}

// The texts the library drew at (x, y), as text: a narrow one read in the ANSI code page.
std::vector<std::wstring> TextsDrawnAt(const GameRunResult& run, int x, int y)
{
    std::vector<std::wstring> texts;
    const std::string place = " " + std::to_string(x) + " " + std::to_string(y) + " ";
    for (const std::string& line : GameRunResult::All(run.result, "draw text" + place))
        texts.push_back(AnsiToWide(DecodeEscapes(TraceWords(line, 8)[7])));
    for (const std::string& line : GameRunResult::All(run.result, "draw wtext" + place))
        texts.push_back(Utf8ToWide(DecodeEscapes(TraceWords(line, 8)[7])));
    return texts;
}

// The width of the letter "a" in the font the game draws with (its back buffer's, the system's
// default), as the hint's box measures it.
float LetterWidth()
{
    HDC dc = CreateCompatibleDC(nullptr);
    ABCFLOAT abc{};
    GetCharABCWidthsFloatA(dc, 'a', 'a', &abc);
    DeleteDC(dc);
    return std::fabs(abc.abcfA + abc.abcfB + abc.abcfC);
}

} // namespace

TEST(EquipSetHintEndToEnd, TheHintIsDrawnAsItsTextInABoxThatHoldsIt)
{
    struct Case {
        const char* iniLanguage;
        std::wstring hint;
        int letters; // its bytes in Shift-JIS
    };
    const Case cases[] = {
        {"iLanguage=0", L"\u2192, NUM6 [Equip Set Menu]", 25},
        {"iLanguage=1", L"\u2192, NUM6 [\u88c5\u5099\u30bb\u30c3\u30c8\u30e1\u30cb\u30e5\u30fc]", 29},
    };
    for (const Case& c : cases) {
        qvt_test::TempDir folder(L"equipset-hint");
        GameRunOptions options;
        options.scenario = kScenario;
        options.qvtIni = qvt_test::QvtIni({c.iniLanguage, "enEquipSet=1"});
        options.timeoutMs = 240000; // only a hang reaches it
        GameRunResult run = qvt_test::RunGame(folder, options);
        ASSERT_EQ(run.exitCode, 5) << run.Dump();
        ASSERT_EQ(GameRunResult::Find(run.result, "drawtrace "), "drawtrace 1") << run.Dump();

        EXPECT_EQ(TextsDrawnAt(run, 420, 68), std::vector<std::wstring>{c.hint}) << c.iniLanguage << "\n" << run.Dump();
        // The shadow: the box (4 around the text) moved 4 right and down, in black.
        const int width = static_cast<int>(LetterWidth() * static_cast<float>(c.letters));
        const std::string shadow = "draw fill 420 68 " + std::to_string(420 + width + 8) + " 87 000000";
        EXPECT_EQ(GameRunResult::All(run.result, "draw fill 420 68 "), std::vector<std::string>{shadow})
            << c.iniLanguage << "\n" << run.Dump();
    }
}
