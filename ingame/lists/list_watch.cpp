#include "ingame/lists/list_watch.h"

#include <atomic>
#include <cstdint>
#include <cwchar>

#include "common/hub.h"
#include "ingame/library_thread.h"
#include "ingame/ostrin_state.h"

namespace {

// A launcher that is only busy (filing a burst of log lines) answers late; one that hangs is
// given up on at once. Either way the watcher tries again at its next refresh.
constexpr DWORD kWordReadTimeoutMs = 250;
// About a second of refreshes without a row drawn: the watcher sleeps until the next row.
constexpr int kIdleRefreshes = 1000 / kHubPollIntervalMs;
// The longest a stop waits: one word read under way and the rest of a refresh.
constexpr DWORD kStopWaitMs = kWordReadTimeoutMs + 2000;

// Three buffers handed between one writer and the game's thread: the writer fills its own and
// swaps it with the middle one, marked fresh; the game's thread swaps its own with the middle one
// when that is fresh. Neither ever waits, and neither ever sees a buffer the other is writing.
constexpr uint32_t kIndexMask = 3;
constexpr uint32_t kFresh = 4;
ListWatchValues g_buffers[3];
std::atomic<uint32_t> g_middle{1};
uint32_t g_front = 0; // the game's thread's
uint32_t g_back = 2;  // the writer's
ListWatchValues g_read; // the writer's: what the last refresh found

std::atomic<uint32_t> g_rows{0};     // rows drawn, counted by the game's thread
std::atomic<bool> g_asleep{false};   // the watcher waits to be woken, with no time limit

CLibraryThread g_thread;
DWORD g_lastInlineRefresh = 0;

// The key first, so every read of a refresh follows its key read.
void Refresh(ListWatchValues& values)
{
    values.ctrlDown = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    HWND edit = SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_QUICKSEARCH_EDIT));
    values.fieldVisible = edit != nullptr && IsWindowVisible(edit);
    if (!values.fieldVisible) {
        values.edit = nullptr;
        values.word[0] = L'\0';
    } else {
        wchar_t word[kQuickSearchWordChars];
        DWORD_PTR chars = 0;
        if (SendMessageTimeoutW(edit, WM_GETTEXT, kQuickSearchWordChars, reinterpret_cast<LPARAM>(word),
                                SMTO_ABORTIFHUNG, kWordReadTimeoutMs, &chars) != 0) {
            word[chars < kQuickSearchWordChars ? chars : kQuickSearchWordChars - 1] = L'\0';
            std::wmemcpy(values.word, word, kQuickSearchWordChars);
            values.edit = edit;
        } else if (values.edit != edit) {
            values.edit = nullptr;
            values.word[0] = L'\0';
        }
        // Otherwise the word read last stays: the field still shows it to the player, and rows
        // marked one moment and not the next while the launcher is busy would only flicker.
    }
    values.read = true;
}

void Publish(const ListWatchValues& values)
{
    g_buffers[g_back] = values;
    g_back = g_middle.exchange(g_back | kFresh, std::memory_order_acq_rel) & kIndexMask;
}

DWORD WINAPI WatchMain(void* startedBy)
{
    // The keys' state and the windows are read on the game's desktop: a new thread may be given
    // another one (Wine gives it the desktop of the process that started the game).
    if (HDESK desktop = GetThreadDesktop(static_cast<DWORD>(reinterpret_cast<uintptr_t>(startedBy))))
        SetThreadDesktop(desktop);
    uint32_t seenRows = g_rows.load();
    int idle = 0;
    while (!g_thread.StopAsked()) {
        Refresh(g_read);
        Publish(g_read);
        const uint32_t rows = g_rows.load();
        idle = rows == seenRows ? idle + 1 : 0;
        seenRows = rows;
        if (idle < kIdleRefreshes) {
            g_thread.WaitForWake(kHubPollIntervalMs);
            continue;
        }
        // Said before the last look, so a row drawn after the look sees the flag and wakes us.
        g_asleep.store(true);
        if (g_rows.load() == seenRows && !g_thread.StopAsked())
            g_thread.WaitForWake(INFINITE);
        g_asleep.store(false);
        idle = 0;
    }
    g_thread.LeftLoop();
    return 0;
}

bool StartWatcher()
{
    void* startedBy = reinterpret_cast<void*>(static_cast<uintptr_t>(GetCurrentThreadId()));
    return g_thread.Start(WatchMain, startedBy, 64 * 1024);
}

void ForgetValues()
{
    for (ListWatchValues& buffer : g_buffers)
        buffer = ListWatchValues{};
    g_read = ListWatchValues{};
    g_front = 0;
    g_middle.store(1);
    g_back = 2;
}

} // namespace

const ListWatchValues& ListWatchLatest()
{
    g_rows.store(g_rows.load(std::memory_order_relaxed) + 1);
    if (g_asleep.load() && g_asleep.exchange(false))
        g_thread.Wake();
    if (!g_thread.Running() && !StartWatcher()) {
        // No thread of our own: the reads are made here, bounded, at most once per interval.
        const DWORD now = HubPollClock();
        if (!g_read.read || now - g_lastInlineRefresh >= kHubPollIntervalMs) {
            g_lastInlineRefresh = now;
            Refresh(g_read);
            Publish(g_read);
        }
    }
    if (g_middle.load(std::memory_order_relaxed) & kFresh)
        g_front = g_middle.exchange(g_front, std::memory_order_acq_rel) & kIndexMask;
    return g_buffers[g_front];
}

bool IsListWatchThread() { return g_thread.IsCurrent(); }

void StopListWatch(bool processEnding)
{
    if (processEnding)
        return;
    // A watcher that does not come out in time is inside a call to the launcher and holds no lock
    // of ours.
    g_thread.Stop(kStopWaitMs);
    g_asleep.store(false);
    ForgetValues();
}
