#pragma once
// Loading a zcsv table that will later be written back: a file that is there but could not be read
// must not be replaced by what the program holds without it.
#include <string>

#include "common/zcsv_table.h"

// Loads `fileName` (relative to the current folder, the tool folder). A missing or empty file
// gives an empty table; Rejected when a file with content was there but could not be read.
enum class TableLoad { Loaded, Missing, Rejected };
TableLoad LoadTableForEditing(CZcsvTable& table, const std::wstring& fileName);
