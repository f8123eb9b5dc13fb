#pragma once
// Shared by the zcsv tests: a compact picture of a parsed table, for table-driven comparisons.
#include <string>

#include "common/zcsv_table.h"

// "opts=key:value;... cols=a|b rows=[x|y][z]": options, columns and data rows in order.
std::wstring DescribeTable(const CZcsvTable& table);
