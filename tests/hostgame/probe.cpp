// The probe plays the launcher's side for tests of the in-game library: the hidden hub window with
// its slots and mailboxes, and the companion dialogs the library finds by caption. It pumps
// messages (slot writes from another process wait for that under Wine) and logs what arrives:
//   probe.exe <log file> [--lang en|ja] [--ready-event name] [--reload-bits n] [--search-word w]
//             [--equipset-menu 1]
//             [--stall-log event]
// With --stall-log the full log stops answering at its first record, as a hung launcher would,
// until the named event (which the probe makes) is set: "stall begin", then "stall released" (or
// "stall timeout" after two minutes, so a test that never sets it fails instead of hanging).
// Log lines: "window <name> <hwnd>" for each companion, "ready hub <hwnd>", "slot <offset> <value>" on each change, "copydata <window>
// <dwData> <cbData> <hex bytes>", "command <id>", "message <number> <wParam> <lParam>",
// "hotkey <window> <id>", "settext <box> <text>". A WM_CLOSE to the hub ends it.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>

#include "common/hub.h"
#include "common/texts.h"
#include "tests/hostgame/probe_log.h"

namespace {

LineLog* g_log = nullptr;
HANDLE g_stallEvent = nullptr;
constexpr DWORD kStallLimitMs = 120000;
HWND g_hub = nullptr;
LONG g_slots[kHubSlotCount];
constexpr UINT_PTR kSlotTimer = 1;
constexpr UINT kSlotPollMs = 20;

struct Companion {
    const CompanionWindowTitle* title;
    const char* logName;
    int slot; // hub slot that holds its handle, -1 for none
    HWND window;
};
Companion g_companions[] = {
    {&CompanionWindowTitles::FullLog, "fulllog", -1, nullptr},
    {&CompanionWindowTitles::PetInfo, "petinfo", -1, nullptr},
    {&CompanionWindowTitles::MusicPanel, "music", -1, nullptr},
    {&CompanionWindowTitles::TreasureMap, "treasuremap", -1, nullptr},
    {&CompanionWindowTitles::ItemInfo, "iteminfo", HUB_ITEMINFO_HWND, nullptr},
};

const char* CompanionName(HWND window)
{
    for (const Companion& companion : g_companions)
        if (companion.window == window)
            return companion.logName;
    return window == g_hub ? "hub" : "?";
}

void LogCopyData(HWND window, const COPYDATASTRUCT* data)
{
    if (!data)
        return;
    // The probe trusts nothing: it logs at most cbData bytes and only when they are there.
    size_t size = data->lpData ? data->cbData : 0;
    g_log->Line("copydata %s %lu %lu %s", CompanionName(window), static_cast<unsigned long>(data->dwData),
                static_cast<unsigned long>(data->cbData), HexBytes(data->lpData, size).c_str());
}

INT_PTR CALLBACK CompanionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COPYDATA:
        if (g_stallEvent && window == g_companions[0].window) {
            // Not pumping meanwhile: every sender to this process waits.
            g_log->Line("stall begin");
            DWORD waited = WaitForSingleObject(g_stallEvent, kStallLimitMs);
            g_log->Line(waited == WAIT_OBJECT_0 ? "stall released" : "stall timeout");
            CloseHandle(g_stallEvent);
            g_stallEvent = nullptr;
        }
        LogCopyData(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return TRUE;
    case WM_HOTKEY:
        g_log->Line("hotkey %s %d", CompanionName(window), static_cast<int>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void PollSlots()
{
    for (int i = 0; i < kHubSlotCount; ++i) {
        LONG value = GetWindowLongW(g_hub, i * 4);
        if (value != g_slots[i]) {
            g_slots[i] = value;
            g_log->Line("slot %d %ld", i * 4, value);
        }
    }
}

LRESULT CALLBACK HubProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kSlotTimer)
            PollSlots();
        return 0;
    case WM_COMMAND:
        g_log->Line("command %u", static_cast<unsigned>(LOWORD(wParam)));
        PollSlots(); // a command often follows a slot write; log the write first
        return 0;
    case WM_COPYDATA:
        LogCopyData(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return TRUE;
    case WM_CLOSE:
        PollSlots();
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        if (message >= WM_APP && message <= 0xBFFF) {
            g_log->Line("message 0x%X %lu %ld", message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The mailboxes log the texts put into them.
LRESULT CALLBACK MailboxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_SETTEXT && lParam)
        g_log->Line("settext %s %s", id == HUB_SAVE_NAME_BOX ? "savename" : "vsti",
                    ToUtf8(reinterpret_cast<const wchar_t*>(lParam)).c_str());
    return DefSubclassProc(window, message, wParam, lParam);
}

HWND CreateCompanion(const std::wstring& caption)
{
    // An empty dialog template: class "#32770", the caption set afterwards.
    struct {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } dialogTemplate{};
    dialogTemplate.header.style = WS_CAPTION | WS_SYSMENU | WS_POPUP;
    dialogTemplate.header.cx = 160;
    dialogTemplate.header.cy = 80;
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.header, nullptr,
                                             CompanionProc, 0);
    SetWindowTextW(window, caption.c_str());
    return window;
}

std::wstring Argument(int argc, wchar_t** argv, const wchar_t* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (wcscmp(argv[i], name) == 0)
            return argv[i + 1];
    return {};
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    LineLog log(argv[1]);
    g_log = &log;
    std::wstring lang = Argument(argc, argv, L"--lang");
    SetLanguageIndex(lang == L"ja" ? 1 : lang == L"en" ? 0 : (IsJapaneseUserLocale() ? 1 : 0));

    WNDCLASSW hubClass{};
    hubClass.lpfnWndProc = HubProc;
    hubClass.cbWndExtra = kHubWindowExtraBytes;
    hubClass.hInstance = GetModuleHandleW(nullptr);
    hubClass.lpszClassName = kHubWindowClass;
    RegisterClassW(&hubClass);
    g_hub = CreateWindowW(kHubWindowClass, kHubWindowTitle.Current().c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 400, 200,
                          nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND saveNameBox = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, kMailboxWidth,
                                     kMailboxHeight, g_hub, nullptr, nullptr, nullptr);
    HWND vstiBox = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, kMailboxHeight, kMailboxWidth,
                                 kMailboxHeight, g_hub, nullptr, nullptr, nullptr);
    SetWindowSubclass(saveNameBox, MailboxProc, HUB_SAVE_NAME_BOX, 0);
    SetWindowSubclass(vstiBox, MailboxProc, HUB_VSTI_STATE_BOX, 0);
    SetWindowLongW(g_hub, HUB_SAVE_NAME_BOX, WindowToSlot(saveNameBox));
    SetWindowLongW(g_hub, HUB_VSTI_STATE_BOX, WindowToSlot(vstiBox));
    std::wstring reloadBits = Argument(argc, argv, L"--reload-bits");
    if (!reloadBits.empty())
        SetWindowLongW(g_hub, HUB_RELOAD_FLAGS, static_cast<LONG>(wcstol(reloadBits.c_str(), nullptr, 0)));
    for (Companion& companion : g_companions) {
        companion.window = CreateCompanion(CompanionCaption(*companion.title));
        if (companion.slot >= 0)
            SetWindowLongW(g_hub, companion.slot, WindowToSlot(companion.window));
        log.Line("window %s %lu", companion.logName, static_cast<unsigned long>(WindowToSlot(companion.window)));
    }
    // The launcher's quick-search field: a shown window whose edit holds the word.
    std::wstring searchWord = Argument(argc, argv, L"--search-word");
    if (!searchWord.empty()) {
        HWND box = CreateWindowW(L"STATIC", L"quick search", WS_OVERLAPPED | WS_VISIBLE, 0, 300, 200, 60, nullptr,
                                 nullptr, nullptr, nullptr);
        HWND edit = CreateWindowW(L"EDIT", searchWord.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 4, 180, 22, box,
                                  nullptr, nullptr, nullptr);
        SetWindowLongW(g_hub, HUB_QUICKSEARCH_EDIT, WindowToSlot(edit));
        log.Line("window quicksearch %lu", static_cast<unsigned long>(WindowToSlot(edit)));
    }
    // The launcher's equipment-set menu, shown: the library then takes a command from slot 24.
    if (Argument(argc, argv, L"--equipset-menu") == L"1") {
        HWND menu = CreateWindowW(L"STATIC", L"equipment sets", WS_OVERLAPPED | WS_VISIBLE, 200, 300, 200, 60, nullptr,
                                  nullptr, nullptr, nullptr);
        SetWindowLongW(g_hub, HUB_EQUIPSET_HWND, WindowToSlot(menu));
        log.Line("window equipset %lu", static_cast<unsigned long>(WindowToSlot(menu)));
    }
    std::wstring stallEvent = Argument(argc, argv, L"--stall-log");
    if (!stallEvent.empty())
        g_stallEvent = CreateEventW(nullptr, TRUE, FALSE, stallEvent.c_str());
    PollSlots();
    SetTimer(g_hub, kSlotTimer, kSlotPollMs, nullptr);
    log.Line("ready hub %lu", static_cast<unsigned long>(WindowToSlot(g_hub)));
    SignalReady(Argument(argc, argv, L"--ready-event"));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    log.Line("end");
    return 0;
}
