#pragma once
// How a settings dialog's OK writes: named keys of "Qvt.ini" in one rewrite (the store already
// holds the values), and zcsv tables that are never replaced behind the user's back when the
// file on disk could not be read.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/table_load.h"
#include "common/zcsv_table.h"

// Puts the dialog's values into the store (`assign`) and writes the keys in the order given. On
// failure the user is told, the store gets its old values back and false comes back.
bool SaveDialogSettings(const std::vector<const wchar_t*>& keys, const std::function<void()>& assign);

// Saves the table. When the file was rejected at opening, the user is asked first; No writes
// nothing. True only when the file was written.
bool SaveEditedTable(HWND owner, const CZcsvTable& table, const std::wstring& fileName, bool wasUnreadable);
