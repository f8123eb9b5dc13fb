// How long the game's thread waits on the launcher's companion windows. The library sends each
// ItemInfoRecord and reads the quick-search word with SendMessageW, so the game waits until the
// window has handled them; both are shown as multiples of an empty message sent to the same
// window. The treasure-map notice is posted: a log line sent while its capture is pending shows
// whether the launcher keeps answering meanwhile.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/folders.h"
#include "common/hub.h"
#include "common/records.h"
#include "launcher/log_window.h"
#include "launcher/main_frame.h"
#include "launcher/windows/item_info_dlg.h"
#include "launcher/windows/quick_search_dlg.h"
#include "launcher/windows/treasure_map_dlg.h"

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

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// A sender on a thread of its own, as the game's thread is: `send` runs `count` times and the
// time spent inside it is summed.
struct Sender {
    int count = 0;
    DWORD gapMs = 0;
    void (*send)(Sender&) = nullptr;
    HWND window = nullptr;
    HWND other = nullptr; // the log window, for the pending-capture run
    double held = 0;
    double worst = 0;
    HANDLE done = nullptr;
};

DWORD WINAPI RunSender(void* param)
{
    auto* sender = static_cast<Sender*>(param);
    for (int i = 0; i < sender->count; ++i) {
        double before = Now();
        sender->send(*sender);
        double took = Now() - before;
        sender->held += took;
        if (took > sender->worst)
            sender->worst = took;
        if (sender->gapMs)
            Sleep(sender->gapMs);
    }
    SetEvent(sender->done);
    return 0;
}

// Runs this thread's loop (the launcher's) until the sender is done.
Sender Run(Sender sender)
{
    sender.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, RunSender, &sender, 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &sender.done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        Pump();
    Pump();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(sender.done);
    return sender;
}

double MeanMicroseconds(const Sender& sender) { return sender.held / sender.count * 1e6; }

ItemInfoRecord g_record;

void SendEmpty(Sender& sender) { SendMessageW(sender.window, WM_NULL, 0, 0); }

void SendItemRecord(Sender& sender)
{
    ++g_record.chipId; // a new item each time, as the library sends only changes
    COPYDATASTRUCT data = MakeItemInfoCopyData(g_record);
    SendMessageW(sender.window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void ReadComboText(Sender& sender)
{
    wchar_t text[256];
    SendMessageW(sender.window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
}

void NoticeThenLogLine(Sender& sender)
{
    PostMessageW(sender.window, WM_HOTKEY, HOTKEY_TREASURE_MAP, 0);
    COPYDATASTRUCT data = MakeLogLineCopyData("You read the treasure map.");
    SendMessageW(sender.other, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateWindowOfClass(const wchar_t* name, WNDPROC proc, int extraBytes, const wchar_t* title, DWORD style,
                         int width, int height)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    wc.cbWndExtra = extraBytes;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, name, title, style, 0, 0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

} // namespace

int main()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"companions_bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    SetCurrentDirectoryW(folder.c_str());
    Folders.toolFolder = folder;

    // A hub of our own for the slots, and a game window for the map.
    HWND hub = CreateWindowOfClass(kHubWindowClass, DefWindowProcW, kHubWindowExtraBytes,
                                   kHubWindowTitle.Current().c_str(), WS_OVERLAPPED, 10, 10);
    FindHubWindow();
    HWND game = CreateWindowOfClass(L"CompanionsBenchGame", GameProc, 0, L"Ostrin bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    816, 639);
    GameWindow = game;
    WriteHubSlot(hub, HUB_GAME_HWND, WindowToSlot(game));

    CItemInfoDlg item;
    CQuickSearchDlg quickSearch;
    CTreasureMapDlg map;
    CLogVadavuvuDlg log;
    if (!item.CreateItemInfo(hub) || !quickSearch.CreateQuickSearch(hub) || !map.CreateTreasureMap(hub) ||
        !log.CreateLogWindows(true)) {
        std::printf("a window could not be created\n");
        return 1;
    }
    ShowWindow(quickSearch.Hwnd(), SW_SHOW);
    SetWindowTextW(quickSearch.Combo(), L"potion");
    Pump();

    SetItemInfoName(g_record, L"Long sword of the bench +5");
    g_record.flagBits = (1 << 1) | (1 << 2) | (1 << 10);
    for (int i = 0; i < kItemEnchantCount - 3; ++i)
        g_record.enchant[i] = {10000 * (1 + i % 9) + i, i};
    const int kMessages = 2000;

    Sender empty = Run({kMessages, 0, SendEmpty, item.Hwnd()});
    Sender records = Run({kMessages, 0, SendItemRecord, item.Hwnd()});
    std::printf("item window, empty sent message:        %8.1f us\n", MeanMicroseconds(empty));
    std::printf("item window, ItemInfoRecord of 15 rows: %8.1f us  (%.1f x the empty message)\n",
                MeanMicroseconds(records), MeanMicroseconds(records) / MeanMicroseconds(empty));

    Sender emptyCombo = Run({kMessages, 0, SendEmpty, quickSearch.Combo()});
    Sender reads = Run({kMessages, 0, ReadComboText, quickSearch.Combo()});
    std::printf("quick-search combo, empty sent message: %8.1f us\n", MeanMicroseconds(emptyCombo));
    std::printf("quick-search combo, WM_GETTEXT:         %8.1f us  (%.1f x the empty message)\n",
                MeanMicroseconds(reads), MeanMicroseconds(reads) / MeanMicroseconds(emptyCombo));

    // Each notice is followed at once by a log line; the capture follows 500 ms later.
    Sender pending = Run({10, CTreasureMapDlg::kCaptureDelayMs + 200, NoticeThenLogLine, map.Hwnd(), log.Hwnd()});
    std::printf("LogLine sent while a map capture waits: %8.1f us on average, %.1f us at worst "
                "(a %u ms pause on the launcher's thread would hold it that long)\n",
                MeanMicroseconds(pending), pending.worst * 1e6, CTreasureMapDlg::kCaptureDelayMs);
    std::printf("map shown: %s\n", IsWindowVisible(map.Hwnd()) ? "yes" : "no");

    log.DestroyLogWindows();
    map.DestroyTreasureMap();
    quickSearch.DestroyQuickSearch();
    item.DestroyItemInfo();
    DestroyWindow(game);
    DestroyWindow(hub);
    return 0;
}
