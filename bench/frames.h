#pragma once
// The figures of a frame benchmark: the test game reports the mean frame, the longest frame and
// the 99th percentile ("benchframes <frames> <mean> max <us> p99 <us>"), because a mean hides a
// stall. Rows print all three, each as a ratio to a reference run, with the goal beside it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/medians.h"

namespace bench {

struct FrameFigures {
    double mean = -1;
    double longest = -1;
    double p99 = -1;
    bool Valid() const { return mean > 0; }
};

// `text` is what follows "<command> <frames> " in the game's result line.
inline FrameFigures ParseFrameFigures(const std::string& text)
{
    FrameFigures figures;
    figures.mean = std::atof(text.c_str());
    const char* longest = std::strstr(text.c_str(), " max ");
    const char* p99 = std::strstr(text.c_str(), " p99 ");
    if (longest)
        figures.longest = std::atof(longest + 5);
    if (p99)
        figures.p99 = std::atof(p99 + 5);
    return figures;
}

// The longest frame with the library may be at most this many times the longest without it.
constexpr double kLongestFrameGoal = 1.5;

inline double Ratio(double value, double reference)
{
    return reference > 0 && value > 0 ? value / reference : 0.0;
}

// One row: the three figures and, given a reference run, their ratios; the mean's goal is `goal`
// (0: no goal for this row), the longest frame's is kLongestFrameGoal.
inline void PrintFrameRow(const char* label, const FrameFigures& figures, const FrameFigures* reference = nullptr,
                          double goal = 0)
{
    std::printf("  %-44s mean %9.1f us  p99 %9.1f us  max %9.1f us\n", label, figures.mean, figures.p99,
                figures.longest);
    if (!reference)
        return;
    std::printf("  %-44s ratio mean %.3f", "", Ratio(figures.mean, reference->mean));
    if (goal > 0)
        std::printf(" (goal <= %.2f)", goal);
    std::printf("  p99 %.3f  max %.3f (goal <= %.2f)\n", Ratio(figures.p99, reference->p99),
                Ratio(figures.longest, reference->longest), kLongestFrameGoal);
}

// One configuration of a frame benchmark: its row label, the goal of its mean ratio (0: none) and
// how to run it. The first configuration of a set is the reference, the game without the library.
struct FrameConfig {
    const char* label;
    double goal;
    std::function<FrameFigures()> run;
};

// The machine's speed drifts between the game's starts, so the configurations run back to back in
// rounds; each round's rows are printed, then the median of the rounds' own mean ratios. False
// when a run failed. `last` gets the last round's figures, one per configuration.
inline bool RunFrameRounds(const std::vector<FrameConfig>& configs, int rounds, std::vector<FrameFigures>& last)
{
    std::vector<std::vector<double>> means(configs.size());
    for (int round = 0; round < rounds; ++round) {
        last.clear();
        for (const FrameConfig& config : configs) {
            last.push_back(config.run());
            if (!last.back().Valid())
                return false;
        }
        std::printf(" round %d\n", round + 1);
        for (size_t i = 0; i < configs.size(); ++i) {
            means[i].push_back(last[i].mean);
            PrintFrameRow(configs[i].label, last[i], i ? &last[0] : nullptr, configs[i].goal);
        }
    }
    std::printf("  median of the rounds' mean ratios:\n");
    for (size_t i = 1; i < configs.size(); ++i) {
        std::printf("  %-44s %.3f", configs[i].label, MedianOfRoundRatios(means[i], means[0]));
        if (configs[i].goal > 0)
            std::printf(" (goal <= %.2f)", configs[i].goal);
        std::printf("\n");
    }
    return true;
}

} // namespace bench
