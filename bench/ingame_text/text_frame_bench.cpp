// Frame time of the test game drawing a list screen and the message log (60 texts and one
// full-window BitBlt a frame), without the library, with it, and with it plus one read of the
// hub's reload slot per text (the cost the library avoids by polling the slot at most every
// 50 ms). All runs come from one start of this program. The log pieces are drawn on the
// message row the welcome line fixes, so the library's log feed (joining the pieces, one record
// to the probe's log window per sentence) is in every timed frame; a run with the feed off shows
// its share. Last, the library with the thousands separators on, which test every drawn text for
// a gold amount.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frames.h"
#include "tests/hostgame/game_fixture.h"

namespace {

constexpr int kWarmFrames = 50;
constexpr int kFrames = 600;

bench::FrameFigures FrameFigures(const wchar_t* name, bool withLibrary, bool slotReads, bool commas = false,
                                 bool logFeed = true)
{
    qvt_test::TempDir folder(name);
    qvt_test::GameRunOptions options;
    const std::string flag = slotReads ? " 1" : "";
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "pattern 6024 6024 4000\n"
                       "names Aldreth\n"
                       "savefiles save\\sav_A 7\n"
                       "loadsave save\\sav_A\n"
                       "text 10 560 Welcome to Fake Town. \n"
                       "benchframes " + std::to_string(kWarmFrames) + flag + "\n"
                       "benchframes " + std::to_string(kFrames) + flag + "\n"
                       "exit 0\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", logFeed ? "enLogVadavuvu=1" : "enLogVadavuvu=0",
                                       commas ? "enUseComma=1" : "enUseComma=0"});
    options.withLibrary = withLibrary;
    options.timeoutMs = 120000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    const std::string prefix = "benchframes " + std::to_string(kFrames) + " ";
    std::string line = qvt_test::GameRunResult::Find(run.result, prefix);
    if (run.exitCode != 0 || line.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return {};
    }
    return bench::ParseFrameFigures(line.c_str() + prefix.size());
}

} // namespace

int main()
{
    constexpr int kRounds = 3;
    std::printf("frame of 60 texts (10 log sentences on the message row) + BitBlt, %d frames, %d rounds\n", kFrames,
                kRounds);
    std::vector<bench::FrameFigures> last;
    const std::vector<bench::FrameConfig> configs = {
        {"without the library:", 0, [] { return FrameFigures(L"bench-text-without", false, false); }},
        {"with the library (slot polled, 50 ms):", 1.05, [] { return FrameFigures(L"bench-text-with", true, false); }},
        // What is left of the library's cost once its log feed is off: the feed's share is the rest.
        {"with the library, log feed off:", 1.05,
         [] { return FrameFigures(L"bench-text-nofeed", true, false, false, false); }},
    };
    if (!bench::RunFrameRounds(configs, kRounds, last))
        return 1;
    const bench::FrameFigures& without = last[0];
    const bench::FrameFigures& with = last[1];
    // Against the last round's run without the library.
    const bench::FrameFigures perText = FrameFigures(L"bench-text-slotreads", true, true);
    const bench::FrameFigures commas = FrameFigures(L"bench-text-commas", true, false, true);
    bench::PrintFrameRow("with the library + a slot read per text:", perText, &without);
    bench::PrintFrameRow("with the library + thousands separators:", commas, &without, 1.05);
    std::printf("  thousands separators to the library without them: mean %.3f\n",
                bench::Ratio(commas.mean, with.mean));
    return commas.Valid() ? 0 : 1;
}
