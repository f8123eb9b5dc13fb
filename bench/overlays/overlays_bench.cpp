// Frame time of the test game's list-and-main-view frame (60 texts and one full-window BitBlt)
// without the library, with the library and every overlay off, and with the overlays on (frame
// counter, status numbers, stamina, satiety, quest counter, the arrow with a target, the Kelvane
// alert, places from InfoLayer.zcsv). The overlays should cost about their own drawing only.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frames.h"
#include "tests/hostgame/game_fixture.h"

namespace {

constexpr int kWarmFrames = 50;
constexpr int kFrames = 600;

// The table is all options: its one column is a dummy and no rows follow.
const char kInfoLayer[] = "#format,zcsv\r\n"
                          "#option,Frame_anchor:2,Frame_x:80,Frame_y:0,Stamina_x:14,Stamina_y:470,"
                          "QuestCount_anchor:2,QuestCount_x:160,QuestCount_y:470,"
                          "QuestNpcDir_anchor:2,QuestNpcDir_x:300,QuestNpcDir_y:440,Kelvane_x:230,Kelvane_y:34\r\n"
                          "#column,Dummy\r\n";

// Plays one script in a fresh folder and returns the figures of its timed frames. Only withLibrary
// and the added settings differ between the configurations, so differences in frame time come from
// them.
bench::FrameFigures FrameFigures(const wchar_t* name, bool withLibrary, const std::vector<std::string>& settings)
{
    qvt_test::TempDir folder(name);
    // The folder and the table are written for every configuration, even the one without the
    // library, so all runs start from the same files.
    CreateDirectoryW((folder / L"OstrinVadavuvu").c_str(), nullptr);
    qvt_test::WriteFileBytes(folder / L"OstrinVadavuvu\\InfoLayer.zcsv", kInfoLayer);
    qvt_test::GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "font -12 Arial\n"
                       "text 20 20 Ostrin version 1.22\n"
                       "pattern 6024 6024 4000\n"
                       "names Aldreth\n"
                       "savefiles save\\sav_A 7\n"
                       "loadsave save\\sav_A\n"
                       // Burden, satiety, stamina, the player's place; a quest client 3 west, 7 south.
                       "setword cdata 0 1 10 10\nsetword cdata 22 1000\nsetword cdata 43 1500 3000\n"
                       "setword cdata 52 30 40\nsetword cdata 50082 4\nsetword cdata 50001 7 17\n"
                       "setword gdata 11 4 25\nsetword gdata 806 2\nsetword gdata 22 1\n"
                       "setword gdata 160 3 -1 -1 -1 -1\n"
                       "setword qdata 61 7\nsetword qdata 63 1001\nsetword qdata 68 1\n"
                       "text 10 560 Welcome to Fake Town. \n"
                       "benchframes " + std::to_string(kWarmFrames) + "\n"
                       "benchframes " + std::to_string(kFrames) + "\n"
                       "exit 0\n";
    // These two settings are in every run's ini, so the log's cost is in both library rows and
    // does not count as overlay cost.
    std::vector<std::string> ini = {"iLanguage=0", "enLogVadavuvu=1"};
    ini.insert(ini.end(), settings.begin(), settings.end());
    options.qvtIni = qvt_test::QvtIni(ini);
    options.withLibrary = withLibrary;
    options.timeoutMs = 120000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    // The count in the prefix selects the 600 timed frames and passes over the line of the 50
    // warm-up frames.
    const std::string prefix = "benchframes " + std::to_string(kFrames) + " ";
    std::string line = qvt_test::GameRunResult::Find(run.result, prefix);
    // A run that exits with an error or leaves no timed line prints its dump and returns empty
    // figures.
    if (run.exitCode != 0 || line.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return {};
    }
    // The figures start right after the prefix, so its length is skipped before parsing.
    return bench::ParseFrameFigures(line.c_str() + prefix.size());
}

} // namespace

int main()
{
    const std::vector<std::string> allOverlays = {
        "enFrameCounter=1", "enShowWeight=1",    "enShowSatiety=1",  "iSatietyPos=2",   "enShowStamina=1",
        "enQuestCounter=1", "enQuestNpcDir=1",   "enKelvaneAlert=1", "enSetInfoPos=1",  "enWeightGraph=1",
        "enShowSleepiness=1", "enShowWet=1",
    };
    constexpr int kRounds = 3;
    std::printf("frame of 60 texts + BitBlt, %d frames, %d rounds\n", kFrames, kRounds);
    std::vector<bench::FrameFigures> last;
    // Each entry holds a function, not a result: a call starts the game anew in its own temporary
    // folder, so one configuration can be run once per round. The last one captures allOverlays by
    // reference, so that list must outlive this vector.
    const std::vector<bench::FrameConfig> configs = {
        {"without the library:", 0, [] { return FrameFigures(L"bench-overlays-without", false, {}); }},
        {"with the library, overlays off:", 1.05, [] { return FrameFigures(L"bench-overlays-off", true, {}); }},
        {"with the library, overlays on:", 0,
         [&allOverlays] { return FrameFigures(L"bench-overlays-on", true, allOverlays); }},
    };
    // When the rounds fail, the program ends with 1 and leaves out the closing note.
    if (!bench::RunFrameRounds(configs, kRounds, last))
        return 1;
    // This note is fixed text, not a measurement: 6 texts of 5 outputs make 30 text outputs a
    // frame besides the arrow. It has to be changed by hand when the overlays switched on above,
    // or their drawing, change.
    std::printf("  overlay texts per frame (on): the counter, stamina, satiety, quest counter, arrow text,\n"
                "  Kelvane alert: 6 edged texts (5 outputs each) and one masked arrow\n");
    return 0;
}
