#pragma once
// The thresholds of the list-format tabs, without windows: range labels, the sorted insert and
// the descending order.
#include <string>
#include <vector>

// "%d %ls (%d ～ %d)" and its open-ended forms for thresholds listed from the top. Off
// (a threshold is an upper bound): row i < n-1 covers t[i+1] + 1 to t[i], the last row 0 to
// t[n-1]. On (a lower bound): row 0 covers t[0] and up, row i > 0 t[i] to t[i-1] - 1.
std::vector<std::wstring> RangeLabels(const std::vector<int>& thresholds, bool topDown, const std::wstring& word);
// "%d %ls": the threshold as the list shows it before the labels are renewed.
std::wstring ThresholdText(int threshold, const std::wstring& word);
// The first row whose threshold is below `value`, or the row count: equal thresholds keep
// their order and the new one goes after them.
int SortedInsertIndex(const std::vector<int>& thresholds, int value);
// The order that sorts rows by threshold, largest first, keeping rows of equal threshold in
// their order.
std::vector<int> DescendingOrder(const std::vector<int>& thresholds);
