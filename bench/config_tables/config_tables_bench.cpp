// Opening the label dialog on a large table: 2,000 rules, half of them patterns (each keyword
// cell checked by compiling it on every paint), built, filled and painted once in full. Printed
// as milliseconds and as a multiple of reading the same file with CZcsvTable::Load in this run.
// The same dialog on a table without rows shows what opening costs whatever the table holds. A
// first, untimed opening pays the process's one-time costs (control classes, fonts), which the
// configuration program has paid with its main dialog before any list dialog opens. A bare list
// view filled with the same texts and painted the same way shows the list control's own cost of
// the rows, which the dialog cannot go below.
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

struct BareListTimes {
    double fill = 0;
    double paint = 0;
};

// A report list view of the dialog's size in a plain window: the rows are inserted as the dialog
// does (redraw off, one insert and the non-empty sub-item texts per row), then shown and painted.
BareListTimes FillAndPaintBareList(int rows)
{
    HWND frame = CreateWindowExW(0, L"QvtBareListFrame", L"", WS_OVERLAPPEDWINDOW, 0, 0, 636, 444, nullptr,
                                 nullptr, nullptr, nullptr);
    RECT client{};
    GetClientRect(frame, &client);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL,
                                8, 36, client.right - 16, client.bottom - 80, frame, nullptr, nullptr, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int c = 0; c < 4; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = c == 0 ? 240 : 80;
        column.pszText = const_cast<wchar_t*>(L"column");
        column.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    BareListTimes times;
    double start = Now();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int row = 0; row < rows; ++row) {
        bool pattern = row % 2 == 0;
        std::wstring keyword = (pattern ? L"item[0-9]+(a|b)" : L"keyword") + std::to_wstring(row);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = keyword.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        LVITEMW sub{};
        sub.iSubItem = pattern ? 1 : 2;
        sub.pszText = const_cast<wchar_t*>(L"ON");
        SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
        sub.iSubItem = 3;
        sub.pszText = const_cast<wchar_t*>(L"#ff8000");
        SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    double filled = Now();
    ShowWindow(frame, SW_SHOW);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    times.fill = filled - start;
    times.paint = Now() - filled;
    DestroyWindow(frame);
    return times;
}

// Means of `runs` bare lists of `rows` rows.
BareListTimes BareList(int rows, int runs)
{
    BareListTimes mean;
    for (int run = 0; run < runs; ++run) {
        BareListTimes times = FillAndPaintBareList(rows);
        mean.fill += times.fill / runs;
        mean.paint += times.paint / runs;
    }
    return mean;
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

    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = DefWindowProcW;
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frameClass.lpszClassName = L"QvtBareListFrame";
    RegisterClassW(&frameClass);

    const int runs = 5;
    WriteLabelTable(header);
    OpenAndPaint(1);
    WriteLabelTable(text);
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
    BareList(0, 1);
    const BareListTimes bare = BareList(2000, runs);
    const BareListTimes bareEmpty = BareList(0, runs);
    std::printf("label dialog, 2000 rules (half patterns): open + full paint %.2f ms\n", open * 1000);
    std::printf("CZcsvTable::Load of the same file: %.2f ms\n", load * 1000);
    std::printf("ratio open / load: %.1f (goal <= 5)\n", load > 0 ? open / load : 0.0);
    std::printf("same dialog, no rules: open + full paint %.2f ms, %.1f x the load of 2000 rules\n", empty * 1000,
                load > 0 ? empty / load : 0.0);
    std::printf("bare list view, same 2000 rows: fill %.2f ms, show + full paint %.2f ms (%.2f ms without rows): "
                "the rows cost the control itself %.2f ms\n",
                bare.fill * 1000, bare.paint * 1000, bareEmpty.paint * 1000,
                (bare.fill + bare.paint - bareEmpty.fill - bareEmpty.paint) * 1000);
    return 0;
}
