// Load and save times of large zcsv tables: 10,000 rows of a typical rule table, and a table of
// about 1 MB with long Japanese cells. In the same run, the floor: the same bytes read with one
// ReadFile and written with one WriteFile (with and without the flush to disk that a save does
// before it renames the temporary file over the table). Prints figures and ratios only.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/zcsv_table.h"

namespace {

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

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

constexpr int kRepeats = 5;

// Mean milliseconds of kRepeats runs.
template <class Body>
double Mean(Body body)
{
    double start = Now();
    for (int i = 0; i < kRepeats; ++i)
        body();
    return (Now() - start) / kRepeats;
}

std::string ReadWhole(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD got = 0;
    if (!ReadFile(file, bytes.data(), size, &got, nullptr))
        got = 0;
    bytes.resize(got);
    CloseHandle(file);
    return bytes;
}

void WriteWhole(const std::wstring& path, const std::string& bytes, bool flush)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    if (flush)
        FlushFileBuffers(file);
    CloseHandle(file);
}

void Measure(const char* name, const CZcsvTable& table, const std::wstring& path)
{
    double save = Mean([&] { table.Save(path); });
    std::string text;
    double build = Mean([&] { text = table.ToText(); });
    CZcsvTable loaded;
    double load = Mean([&] { loaded.Load(path); });
    std::string bytes;
    double rawRead = Mean([&] { bytes = ReadWhole(path); });
    std::wstring raw = path + L".raw";
    double rawWrite = Mean([&] { WriteWhole(raw, bytes, false); });
    double rawFlushed = Mean([&] { WriteWhole(raw, bytes, true); });
    DeleteFileW(raw.c_str());
    DeleteFileW(path.c_str());

    std::printf("%s: rows %d, %zu bytes, mean of %d\n", name, loaded.RowCount(), bytes.size(), kRepeats);
    std::printf("  load                       %8.2f ms\n", load);
    std::printf("  save                       %8.2f ms   save / load %6.2f (goal <= 1.00)\n", save,
                load > 0 ? save / load : 0.0);
    std::printf("  of the save, the text       %8.2f ms\n", build);
    std::printf("  floor: one ReadFile        %8.2f ms   load / floor %6.2f\n", rawRead,
                rawRead > 0 ? load / rawRead : 0.0);
    std::printf("  floor: one WriteFile       %8.2f ms   save / floor %6.2f\n", rawWrite,
                rawWrite > 0 ? save / rawWrite : 0.0);
    std::printf("  floor: WriteFile + flush   %8.2f ms   save / floor %6.2f\n", rawFlushed,
                rawFlushed > 0 ? save / rawFlushed : 0.0);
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
