// Frame time of the test game's 60-text frame (a list screen and the message log, one full-window
// BitBlt) with the library and equipment sets off, on while the equipment screen's layout is not
// known yet, and on with the layout known and the set machine ready (the header and the first slot
// row drawn once before the timed frames). All runs come from one start of this program; the ratio
// is to the run with equipment sets off.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/frames.h"
#include "tests/hostgame/game_fixture.h"

namespace {

constexpr int kWarmFrames = 50;
constexpr int kFrames = 600;

bench::FrameFigures FrameFigures(const wchar_t* name, bool equipSets, bool ready)
{
    qvt_test::TempDir folder(name);
    qvt_test::GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "pattern 6024 6024 4000\n"
                       "names Aldreth\n"
                       "savefiles save\\sav_A 7\n"
                       "loadsave save\\sav_A\n"
                       "text 10 560 Welcome to Fake Town. \n";
    if (ready)
        options.scenario += "text 100 100 Category/Name\ntext 92 125 Head\n";
    options.scenario += "benchframes " + std::to_string(kWarmFrames) + "\n"
                        "benchframes " + std::to_string(kFrames) + "\n"
                        "exit 0\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enLogVadavuvu=1", equipSets ? "enEquipSet=1" : "enEquipSet=0"});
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
    const bench::FrameFigures off = FrameFigures(L"bench-equipset-off", false, false);
    const bench::FrameFigures unknown = FrameFigures(L"bench-equipset-unknown", true, false);
    const bench::FrameFigures ready = FrameFigures(L"bench-equipset-ready", true, true);
    std::printf("frame of 60 texts + BitBlt with the library, %d frames\n", kFrames);
    bench::PrintFrameRow("equipment sets off:", off);
    bench::PrintFrameRow("equipment sets on, layout unknown:", unknown, &off);
    bench::PrintFrameRow("equipment sets on, machine ready:", ready, &off);
    return off.Valid() && unknown.Valid() && ready.Valid() ? 0 : 1;
}
