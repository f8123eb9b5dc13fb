// The list extender's cost. In the test game: an item list of 20 rows (with ten log lines and one
// full-window BitBlt a frame) with the extender's switches off, on (30 label rules of which 10 are
// regular expressions, 10 finder rules shown, a quick-search word), and on with the quick-search
// field asked on every row by the game's thread as well (the extender leaves those calls to its
// list watcher thread). In this process: the label search over 20 rows with the keywords compiled
// once per load (rows new to the rule set), compiled per evaluation, and the same rows drawn again
// (the results kept). All figures come from one start of this program.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/color_text.h"
#include "common/zcsv_table.h"
#include "ingame/lists/list_tables.h"
#include "bench/frames.h"
#include "tests/hostgame/game_fixture.h"

namespace {

constexpr int kWarmFrames = 30;
constexpr int kFrames = 300;

std::string LabelTable()
{
    std::string table = "#format,zcsv\r\n#column,keyword,regex,exact,color\r\n";
    for (int i = 0; i < 20; ++i)
        table += "Keyword" + std::to_string(i) + ",,,#" + (i % 2 ? "ff0000" : "00ff00") + "\r\n";
    for (int i = 0; i < 10; ++i)
        table += "^Pattern" + std::to_string(i) + "[a-z]+ of .*$,ON,,#0000ff\r\n";
    return table;
}

std::string FinderTable()
{
    std::string table = "#format,zcsv\r\n#column,keyword,color\r\n";
    for (int i = 0; i < 10; ++i) {
        table += '"';
        table += std::to_string(10000 + i);
        table += ",*,*\",#008000\r\n";
    }
    return table;
}

bench::FrameFigures FrameFigures(const wchar_t* name, bool switchesOn, bool searchPerRow)
{
    qvt_test::TempDir folder(name);
    qvt_test::GameRunOptions options;
    const std::string flag = searchPerRow ? " 1" : "";
    // The finder's display on: each key seen by the library before the next.
    const std::string finderOn = switchesOn ? "listwait 134 409 Probe\nkey 17 down\nlistwait 134 409 Probe\n"
                                              "key 17 up\nlistwait 134 409 Probe\n"
                                            : "";
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "writefile config.txt language.\\x09\"1\"\\x0d\\x0a\n"
                       "readfile config.txt\n"
                       "pattern 6024 6024 4000\n"
                       "names Aldreth\n"
                       "savefiles save\\sav_A 7\n"
                       "loadsave save\\sav_A\n"
                       "text 10 560 Welcome to Fake Town. \n"
                       "benchlist 1\n" + finderOn +
                       "benchlist " + std::to_string(kWarmFrames) + flag + "\n"
                       "benchlist " + std::to_string(kFrames) + flag + "\n"
                       "exit 0\n";
    if (switchesOn) {
        options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enLabel=1", "enEnchantFinder=1", "enItemInfo=1",
                                           "enColorizeIdentifiedItem=1", "enShowUnappraised=1", "enShowQuestItem=1",
                                           "enShowPiggyBank=1", "enShowFoodRank=1", "enShowFoodRemainingTime=1"});
        options.toolFiles = {{L"Label.zcsv", LabelTable()}, {L"EnchantFinder.zcsv", FinderTable()}};
        options.probeSearchWord = L"Sword";
    } else {
        options.qvtIni = qvt_test::QvtIni({"iLanguage=0"});
    }
    options.timeoutMs = 300000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    const std::string prefix = "benchlist " + std::to_string(kFrames) + " ";
    std::string line = qvt_test::GameRunResult::Find(run.result, prefix);
    if (run.exitCode != 0 || line.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return {};
    }
    return bench::ParseFrameFigures(line.c_str() + prefix.size());
}

// 20 rows a frame through the label rules, compiled once or per evaluation.
void LabelSearch()
{
    const std::string text = LabelTable();
    CZcsvTable table;
    table.Parse(std::wstring(text.begin(), text.end()));
    CLabelRuleSet rules;
    rules.Assign(ReadLabelRules(table));
    std::wstring rows[20];
    for (int i = 0; i < 20; ++i)
        rows[i] = (i % 3 == 0 ? L"Long Sword of the Pack " : L"Item number ") + std::to_wstring(i);
    constexpr int kLabelFrames = 50;
    // Every frame's rows new to the rule set, so that each one runs the rules (a row drawn again
    // with the same text takes the result kept for it: that is the third figure).
    std::vector<std::wstring> freshRows;
    for (int f = 0; f < kLabelFrames; ++f)
        for (const std::wstring& row : rows)
            freshRows.push_back(row + L" " + std::to_wstring(f));
    unsigned matches = 0;
    auto start = std::chrono::steady_clock::now();
    for (const std::wstring& row : freshRows)
        matches += rules.FindColor(row, false) != kNoColor;
    auto middle = std::chrono::steady_clock::now();
    for (int f = 0; f < kLabelFrames; ++f)
        for (const std::wstring& row : rows)
            matches += FindLabelColorCompilingEach(rules.Rules(), row, false) != kNoColor;
    auto end = std::chrono::steady_clock::now();
    for (int f = 0; f < kLabelFrames; ++f)
        for (const std::wstring& row : rows)
            matches += rules.FindColor(row, false) != kNoColor;
    auto keptEnd = std::chrono::steady_clock::now();
    double once = std::chrono::duration<double, std::micro>(middle - start).count() / kLabelFrames;
    double each = std::chrono::duration<double, std::micro>(end - middle).count() / kLabelFrames;
    double kept = std::chrono::duration<double, std::micro>(keptEnd - end).count() / kLabelFrames;
    std::printf("label search, 20 rows x 30 rules (10 regex), mean of %d frames (%u matches)\n", kLabelFrames, matches);
    std::printf("  keywords compiled once per load:  %10.1f us  (goal <= 478, 10 x less than 4,780)\n", once);
    std::printf("  keywords compiled per evaluation: %10.1f us  ratio %.1f\n", each, once > 0 ? each / once : 0.0);
    std::printf("  the same rows drawn again:        %10.1f us  (results kept while a row's text is unchanged)\n", kept);

    // A hostile label rule first: 20 rows the engine gives up on, the first frame that shows them
    // and the frames after (the rule set remembers the texts it gave up on).
    for (size_t length : {size_t(30), kLabelTextMaxChars}) {
        CLabelRuleSet hostile;
        std::vector<LabelRule> list = ReadLabelRules(table);
        LabelRule rule;
        rule.keyword = L"(.|.)*\\1#";
        rule.regex = true;
        rule.color = RGB(1, 2, 3);
        list.insert(list.begin(), rule);
        hostile.Assign(std::move(list));
        std::wstring hostileRows[20];
        for (int i = 0; i < 20; ++i)
            hostileRows[i] = std::wstring(length - 2, L'a') + std::to_wstring(10 + i);
        auto firstStart = std::chrono::steady_clock::now();
        for (const std::wstring& row : hostileRows)
            matches += hostile.FindColor(row, false) == RGB(1, 2, 3);
        auto firstEnd = std::chrono::steady_clock::now();
        for (int f = 0; f < kLabelFrames; ++f)
            for (const std::wstring& row : hostileRows)
                matches += hostile.FindColor(row, false) == RGB(1, 2, 3);
        auto laterEnd = std::chrono::steady_clock::now();
        double first = std::chrono::duration<double, std::milli>(firstEnd - firstStart).count();
        double later = std::chrono::duration<double, std::micro>(laterEnd - firstEnd).count() / kLabelFrames;
        std::printf("  hostile rule \"(.|.)*\\1#\" first, 20 rows of %4zu characters: first frame %8.2f ms "
                    "(%.2f ms per row), later frames %8.1f us\n", length, first, first / 20, later);
    }
}

} // namespace

int main()
{
    const bench::FrameFigures off = FrameFigures(L"bench-lists-off", false, false);
    const bench::FrameFigures on = FrameFigures(L"bench-lists-on", true, false);
    const bench::FrameFigures perRow = FrameFigures(L"bench-lists-perrow", true, true);
    std::printf("item list of 20 rows + 10 log lines + BitBlt, %d frames\n", kFrames);
    bench::PrintFrameRow("extender switches off:", off);
    bench::PrintFrameRow("switches on (quick-search field and Ctrl read by the list watcher):", on, &off, 1.20);
    bench::PrintFrameRow("switches on + field asked on every row:", perRow, &off);
    LabelSearch();
    return off.Valid() && on.Valid() ? 0 : 1;
}
