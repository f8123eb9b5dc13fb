// What the library's HeapAlloc detour costs the game: the test game's allocation loop (1,000,000
// HeapAlloc/HeapFree pairs of mixed sizes, the sizes the library records among them) without the
// library and with it, in alternating runs of one start of this program. The detour files every
// block of 2000 bytes or more into its table until the table is full, so the first 16,000 large
// blocks of a run take the filing path and the rest the full-table path.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/hostgame/game_fixture.h"

namespace {

constexpr int kPairs = 1000000;
constexpr int kRounds = 5;

// Nanoseconds per pair, or -1.
double PairNanoseconds(bool withLibrary)
{
    qvt_test::TempDir folder(withLibrary ? L"bench-heap-with" : L"bench-heap-without");
    qvt_test::GameRunOptions options;
    options.scenario = "heaploop 100000\n"
                       "heaploop " + std::to_string(kPairs) + "\n"
                       "exit 0\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0"});
    options.withLibrary = withLibrary;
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    std::vector<double> without, with;
    for (int round = 0; round < kRounds; ++round) {
        double a = PairNanoseconds(false);
        double b = PairNanoseconds(true);
        if (a <= 0 || b <= 0)
            return 1;
        without.push_back(a);
        with.push_back(b);
    }
    double base = Median(without);
    double hooked = Median(with);
    std::printf("test game's allocation loop, %d HeapAlloc/HeapFree pairs, median of %d runs\n", kPairs, kRounds);
    std::printf("  without the library:  %8.1f ns per pair (baseline)\n", base);
    std::printf("  with the library:     %8.1f ns per pair   ratio %.3f (goal <= 1.05)\n", hooked, hooked / base);
    // Each round's pair ran back to back: their ratio does not move with the machine's load over the run.
    std::vector<double> ratios;
    for (size_t i = 0; i < with.size(); ++i)
        ratios.push_back(with[i] / without[i]);
    std::printf("  median of the rounds' ratios:                 %.3f\n", Median(ratios));
    return 0;
}
