/*
 * Builds the texts and row orders for a list of thresholds and holds no state. RangeLabels starts
 * each label with ThresholdText and takes the other end of the range from a neighbouring row, so
 * its input must already run from largest to smallest. SortedInsertIndex relies on the same order,
 * while DescendingOrder can establish it.
 */
#include "config/dialogs/list_format_rules.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr wchar_t kTilde[] = L" \xFF5E ";
}

std::wstring ThresholdText(int threshold, const std::wstring& word)
{
    return std::to_wstring(threshold) + L" " + word;
}

std::vector<std::wstring> RangeLabels(const std::vector<int>& thresholds, bool topDown, const std::wstring& word)
{
    std::vector<std::wstring> labels;
    size_t n = thresholds.size();
    for (size_t i = 0; i < n; ++i) {
        std::wstring label = ThresholdText(thresholds[i], word) + L" (";
        // Neighbours are widened to 64 bits: a threshold at the int limits must not wrap.
        if (!topDown) {
            // With 100 and 50 the rows read 51 to 100 and 0 to 50; the last row has no lower
            // neighbour and starts at 0.
            long long low = i + 1 < n ? static_cast<long long>(thresholds[i + 1]) + 1 : 0;
            label += std::to_wstring(low) + kTilde + std::to_wstring(thresholds[i]) + L")";
        } else if (i == 0) {
            label += std::to_wstring(thresholds[0]) + kTilde + L")";
        } else {
            // With 100 and 50, row 1 ends at 99, one below row 0.
            long long high = static_cast<long long>(thresholds[i - 1]) - 1;
            label += std::to_wstring(thresholds[i]) + kTilde + std::to_wstring(high) + L")";
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

int SortedInsertIndex(const std::vector<int>& thresholds, int value)
{
    for (size_t i = 0; i < thresholds.size(); ++i) {
        if (thresholds[i] < value)
            return static_cast<int>(i);
    }
    return static_cast<int>(thresholds.size());
}

std::vector<int> DescendingOrder(const std::vector<int>& thresholds)
{
    std::vector<int> order(thresholds.size());
    std::iota(order.begin(), order.end(), 0);
    // The result holds source row numbers, not thresholds: 10, 30, 20 gives 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return thresholds[a] > thresholds[b]; });
    return order;
}
