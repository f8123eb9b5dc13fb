// Load and save times of large zcsv tables: 10,000 rows of a typical rule table, and a table of
// about 1 MB with long Japanese cells. Prints figures only.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/zcsv_table.h"

namespace {

double Milliseconds(LARGE_INTEGER start, LARGE_INTEGER end)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

CZcsvTable MakeRuleTable(int rows)
{
    CZcsvTable table;
    table.SetOption(L"BkColor", L"#000000");
    for (const wchar_t* name : {L"keyword", L"color", L"sound", L"talk", L"exact", L"bkcolor", L"comment"})
        table.AddColumn(name);
    for (int i = 0; i < rows; ++i) {
        table.SetCell(i, 0, L"keyword " + std::to_wstring(i) + L", \"quoted\"");
        table.SetCell(i, 1, L"#ff8000");
        table.SetCell(i, 2, L"C:\\sound\\effect" + std::to_wstring(i % 50) + L".wav");
        table.SetCell(i, 3, L"1");
        table.SetCell(i, 4, L"0");
        table.SetCell(i, 6, L"comment");
    }
    return table;
}

CZcsvTable MakeMegabyteTable()
{
    CZcsvTable table;
    table.AddColumn(L"text_en");
    table.AddColumn(L"text_jp");
    std::wstring japanese;
    for (int i = 0; i < 20; ++i)
        japanese += L"生きている武器の名前、";
    int row = 0;
    while (table.ToText().size() < 1000000 && row < 100000) {
        for (int i = 0; i < 500; ++i, ++row) {
            table.SetCell(row, 0, L"A long English description of row " + std::to_wstring(row));
            table.SetCell(row, 1, japanese);
        }
    }
    return table;
}

void Measure(const char* name, const CZcsvTable& table, const std::wstring& path)
{
    const int kRepeats = 5;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kRepeats; ++i)
        table.Save(path);
    QueryPerformanceCounter(&end);
    double save = Milliseconds(start, end) / kRepeats;

    CZcsvTable loaded;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kRepeats; ++i)
        loaded.Load(path);
    QueryPerformanceCounter(&end);
    double load = Milliseconds(start, end) / kRepeats;

    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    std::printf("%-24s rows %6d  bytes %8lu  load %8.2f ms  save %8.2f ms\n", name, loaded.RowCount(),
                data.nFileSizeLow, load, save);
    DeleteFileW(path.c_str());
}

} // namespace

int main()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring base = folder;
    Measure("10,000-row rule table", MakeRuleTable(10000), base + L"qvt_bench_rows.zcsv");
    Measure("1 MB table", MakeMegabyteTable(), base + L"qvt_bench_1mb.zcsv");
    return 0;
}
