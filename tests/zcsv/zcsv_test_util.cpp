/*
 * Flattens a table into one string, so that a test can compare everything in it at once.
 */
#include "tests/zcsv/zcsv_test_util.h"

std::wstring DescribeTable(const CZcsvTable& table)
{
    std::wstring out = L"opts=";
    for (int i = 0; i < table.OptionCount(); ++i)
        out += (i ? L";" : L"") + table.OptionKey(i) + L":" + table.OptionValue(i);
    out += L" cols=";
    for (int i = 0; i < table.ColumnCount(); ++i)
        out += (i ? L"|" : L"") + table.ColumnName(i);
    out += L" rows=";
    for (int r = 0; r < table.RowCount(); ++r) {
        out += L"[";
        // Walks the row's own cells, not the column count, so missing padding and surplus cells
        // both show.
        const CZcsvTable::Row& row = table.GetRow(r);
        for (size_t c = 0; c < row.size(); ++c)
            out += (c ? L"|" : L"") + row[c];
        out += L"]";
    }
    return out;
}
