// What the library's HeapAlloc detour costs the game: the test game's allocation loop (1,000,000
// HeapAlloc/HeapFree pairs of mixed sizes, the sizes the library records among them) without the
// library and with it, in alternating runs of one start of this program. The detour files every
// block of 2000 bytes or more into its table until the table is full, so the first 16,000 large
// blocks of a run take the filing path and the rest the full-table path.
// A third run in each round starts the game with a stand-in library that only imports the system
// libraries the library imports and starts COM and GDI+ as it does at its attach: what the library
// costs beyond that stand-in is its own.
// Under Wine the loop's speed hangs on where its blocks fall in the heap: one block more or less kept
// by anyone before it moves the same code between about 170 and 300 ns a pair. Each round therefore
// has the game keep a block of its own size first (the same for the round's three runs), so that
// the medians compare the library over a spread of layouts, not one layout's luck.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/medians.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/support/test_support.h"

namespace {

using bench::Median;
using bench::MedianOfRoundRatios;

constexpr int kPairs = 1000000;
// The game's first block in each round: none, then sizes spread over the small and large bins.
constexpr int kLayoutBlocks[] = {0, 16, 48, 112, 240, 496, 1008, 2032, 4080, 24, 80, 176, 368, 752, 1520, 3056};
constexpr int kRounds = static_cast<int>(sizeof kLayoutBlocks / sizeof kLayoutBlocks[0]);

enum class Loaded { Nothing, StandIn, Library };

// Nanoseconds per pair, or -1.
double PairNanoseconds(Loaded loaded, int layoutBlock)
{
    static const wchar_t* const kFolders[] = {L"bench-heap-without", L"bench-heap-standin", L"bench-heap-with"};
    qvt_test::TempDir folder(kFolders[static_cast<int>(loaded)]);
    qvt_test::GameRunOptions options;
    options.scenario = (layoutBlock > 0 ? "heap " + std::to_string(layoutBlock) + "\n" : std::string()) +
                       "heaploop 100000\n"
                       "heaploop " + std::to_string(kPairs) + "\n"
                       "exit 0\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0"});
    options.withLibrary = loaded != Loaded::Nothing;
    if (loaded == Loaded::StandIn)
        options.libraryFile = qvt_test::BuildDir() + L"\\bench\\tools\\heap_standin.dll";
    options.timeoutMs = 120000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    const std::string prefix = "heaploop " + std::to_string(kPairs) + " ";
    std::string line = qvt_test::GameRunResult::Find(run.result, prefix);
    if (run.exitCode != 0 || line.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return -1;
    }
    return std::atof(line.c_str() + prefix.size());
}

void Report(const std::vector<double>& without, const std::vector<double>& standIn, const std::vector<double>& with)
{
    const double base = Median(without), fair = Median(standIn), hooked = Median(with);
    std::printf("test game's allocation loop, %d HeapAlloc/HeapFree pairs, median of %zu runs\n", kPairs,
                without.size());
    std::printf("  without the library:         %7.1f ns per pair (baseline)\n", base);
    std::printf("  with the stand-in library:   %7.1f ns per pair   ratio %.3f\n", fair, fair / base);
    std::printf("  with the library:            %7.1f ns per pair   ratio %.3f (goal <= 1.05)\n", hooked,
                hooked / base);
    std::printf("  library / stand-in:                                 ratio %.3f (the library's own part)\n",
                hooked / fair);
    std::printf("  median of the rounds' ratios: library / without %.3f, stand-in / without %.3f, "
                "library / stand-in %.3f\n",
                MedianOfRoundRatios(with, without), MedianOfRoundRatios(standIn, without),
                MedianOfRoundRatios(with, standIn));
}

} // namespace

int main()
{
    std::vector<double> without, standIn, with;
    for (int round = 0; round < kRounds; ++round) {
        const int layoutBlock = kLayoutBlocks[round];
        double a = PairNanoseconds(Loaded::Nothing, layoutBlock);
        double b = PairNanoseconds(Loaded::StandIn, layoutBlock);
        double c = PairNanoseconds(Loaded::Library, layoutBlock);
        if (a <= 0 || b <= 0 || c <= 0)
            return 1;
        without.push_back(a);
        standIn.push_back(b);
        with.push_back(c);
    }
    Report(without, standIn, with);
    return 0;
}
