#pragma once
// The figures the benchmarks that compare runs round by round print.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of each round's own ratio. A round's runs go back to back, so their ratio does not
// move with the machine's load over the whole run as the medians of the two columns do.
inline double MedianOfRoundRatios(const std::vector<double>& over, const std::vector<double>& under)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < over.size() && i < under.size(); ++i)
        ratios.push_back(over[i] / under[i]);
    return Median(ratios);
}

} // namespace bench
