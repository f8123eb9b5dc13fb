/*
 * Keeps options, columns and rows in public vectors, so a test can fill and inspect them directly
 * while the window layer goes through TableStore. Option keys and column names match without
 * regard to case, and a failed lookup gives -1. The getters accept that -1 and answer with empty
 * or default text, so a lookup can be passed straight on.
 */
#pragma once
// An in-memory stand-in for a zcsv table in tests of the window layer.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/text_convert.h"
#include "common/ui/table_store.h"

class MemoryTableStore : public TableStore {
public:
    std::vector<std::pair<std::wstring, std::wstring>> options;
    std::vector<std::wstring> columns;
    std::vector<std::vector<std::wstring>> rows;

    int OptionIndex(const std::wstring& key) const override
    {
        // Searches from the end, so the last of several equal keys wins, and SetOption changes
        // that same one.
        for (int i = static_cast<int>(options.size()) - 1; i >= 0; --i) {
            if (ToLowerW(options[i].first) == ToLowerW(key))
                return i;
        }
        return -1;
    }
    std::wstring GetOptionValue(int index) const override
    {
        return index >= 0 && index < static_cast<int>(options.size()) ? options[index].second : L"";
    }
    void SetOption(const std::wstring& key, const std::wstring& value) override
    {
        int index = OptionIndex(key);
        if (index >= 0)
            options[index].second = value;
        else
            options.emplace_back(key, value);
    }
    int ColumnCount() const override { return static_cast<int>(columns.size()); }
    int ColumnIndex(const std::wstring& name) const override
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (ToLowerW(columns[i]) == ToLowerW(name))
                return static_cast<int>(i);
        }
        return -1;
    }
    // Existing rows keep their length; their cells in the new column read as the default text
    // until SetCell widens the row.
    void AddColumn(const std::wstring& name) override { columns.push_back(name); }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    std::wstring GetCell(int row, int column, const std::wstring& defaultText) const override
    {
        // The casts turn a negative index into a huge one, so one comparison covers both ends. A
        // cell that exists but is empty gives empty text, not the default.
        if (static_cast<size_t>(row) >= rows.size() || static_cast<size_t>(column) >= rows[row].size())
            return defaultText;
        return rows[row][column];
    }
    void SetCell(int row, int column, const std::wstring& text) override
    {
        // Writing to the row just past the end adds it: with 2 rows, row 2 is created and row 3 is
        // ignored.
        if (row == RowCount())
            rows.emplace_back(columns.size());
        if (static_cast<size_t>(row) >= rows.size() || column < 0)
            return;
        if (static_cast<size_t>(column) >= rows[row].size())
            rows[row].resize(std::max(columns.size(), static_cast<size_t>(column) + 1));
        rows[row][column] = text;
    }
    void InsertEmptyRow(int index) override
    {
        // An index equal to the row count appends; DeleteRow does not accept that index.
        if (index >= 0 && index <= RowCount())
            rows.insert(rows.begin() + index, std::vector<std::wstring>(columns.size()));
    }
    void DeleteRow(int index) override
    {
        if (index >= 0 && index < RowCount())
            rows.erase(rows.begin() + index);
    }
};
