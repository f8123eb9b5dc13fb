// Opening the label dialog on a large table: 2,000 rules, half of them patterns (each keyword
// cell checked by compiling it on every paint), built, filled and painted once in full. Printed
// as milliseconds and as a multiple of reading the same file with CZcsvTable::Load in this run.
// The same dialog on a table without rows shows what opening costs whatever the table holds.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "common/zcsv_table.h"
#include "config/dialogs/conf_label_dlg.h"

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double g_opened = 0;

void PaintAndClose(CDialogBase& dialog)
{
    HWND list = dialog.Item(1003);
    ShowWindow(dialog.Hwnd(), SW_SHOW);
    // One full repaint of the list: every visible cell goes through the custom draw.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    g_opened = Now();
    PostMessageW(dialog.Hwnd(), WM_COMMAND, IDCANCEL, 0);
}

void WriteLabelTable(const std::string& text)
{
    HANDLE file = CreateFileW(L"Label.zcsv", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Mean seconds from the start of DoModal to the end of the first full paint.
double OpenAndPaint(int runs)
{
    double open = 0;
    CDialogBase::SetInitHook(PaintAndClose);
    for (int run = 0; run < runs; ++run) {
        CConfLabelDlg dialog;
        double start = Now();
        dialog.DoModal(nullptr);
        open += g_opened - start;
    }
    CDialogBase::SetInitHook(nullptr);
    return open / runs;
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"qvt-config-tables-bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    SetCurrentDirectoryW(folder.c_str());

    const std::string header = "#format,zcsv\r\n#column,keyword,regex,exact,color\r\n";
    std::string text = header;
    for (int i = 0; i < 2000; ++i) {
        bool pattern = i % 2 == 0;
        text += (pattern ? "item[0-9]+(a|b)" : "keyword") + std::to_string(i) + (pattern ? ",ON,," : ",,ON,") +
                "#ff8000\r\n";
    }
    WriteLabelTable(text);

    const int runs = 5;
    double load = 0;
    for (int run = 0; run < runs; ++run) {
        CZcsvTable table;
        double start = Now();
        table.Load(L"Label.zcsv");
        load += Now() - start;
    }
    const double open = OpenAndPaint(runs);
    WriteLabelTable(header);
    const double empty = OpenAndPaint(runs);
    DeleteFileW(L"Label.zcsv");
    load /= runs;
    std::printf("label dialog, 2000 rules (half patterns): open + full paint %.2f ms\n", open * 1000);
    std::printf("CZcsvTable::Load of the same file: %.2f ms\n", load * 1000);
    std::printf("ratio open / load: %.1f (goal <= 5)\n", load > 0 ? open / load : 0.0);
    std::printf("same dialog, no rules: open + full paint %.2f ms, %.1f x the load of 2000 rules\n", empty * 1000,
                load > 0 ? empty / load : 0.0);
    return 0;
}
