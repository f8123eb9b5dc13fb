// Threads: QueueLogLine on the game's window thread (the one producer); the sender thread reads the
// ring; FlushLogSender on the thread that runs the library's detach, under the loader lock.
#include "ingame/log_sender.h"

#include <atomic>
#include <cstring>

#include "common/records.h"
#include "ingame/library_thread.h"

namespace {

// A record in the ring: this header, the text and its terminator, padded to 8 bytes. A header whose
// size is kWrapMark says the rest of the ring up to its end is unused: the next record is at 0.
struct RecordHeader {
    uint32_t size; // text bytes with the terminator
    uint32_t window;
};
static_assert(sizeof(RecordHeader) == 8);
constexpr uint32_t kWrapMark = 0xFFFFFFFFu;
constexpr uint32_t kRingMask = kLogRingBytes - 1;
static_assert((kLogRingBytes & kRingMask) == 0, "positions wrap at 2^32, so the size is a power of two");

alignas(8) char g_ring[kLogRingBytes];
// Positions grow without bound (modulo 2^32); the offset in the ring is position & kRingMask.
std::atomic<uint32_t> g_head{0}; // written by the producer only
std::atomic<uint32_t> g_tail{0}; // written by the sender (or the detach) only

std::atomic<bool> g_senderIdle{false};    // the sender sleeps on its wake event
std::atomic<bool> g_waitingForRoom{false}; // the producer (or the drain) sleeps on g_room
// The sender's state: idle, about to send (it may still see g_halt and not), or in a send of the
// record at g_sendingAt begun at g_sendStart (GetTickCount).
enum SendState : uint32_t { kNotSending, kClaiming, kInSend };
std::atomic<uint32_t> g_sendState{kNotSending};
std::atomic<uint32_t> g_sendingAt{0};
std::atomic<DWORD> g_sendStart{0};
std::atomic<HWND> g_sendWindow{nullptr};
// Set at the process's end: the sender sends no more; what is left is the detach's.
std::atomic<bool> g_halt{false};

HANDLE g_room = nullptr;     // auto-reset: the sender freed room
CLibraryThread g_thread;

std::atomic<uint32_t> g_queued{0}, g_sent{0}, g_timedOut{0}, g_dropped{0}, g_lost{0};

constexpr uint32_t RecordBytes(size_t textBytes)
{
    return static_cast<uint32_t>((sizeof(RecordHeader) + textBytes + 7) & ~size_t{7});
}

RecordHeader* HeaderAt(uint32_t position)
{
    return reinterpret_cast<RecordHeader*>(g_ring + (position & kRingMask));
}

uint32_t BytesToEnd(uint32_t position) { return static_cast<uint32_t>(kLogRingBytes - (position & kRingMask)); }

// True while the send under way has waited kLogSendTimeoutMs or more and the log window's thread
// is hung (it has not looked for messages for some seconds, as the system judges it). A thread
// that is only slow, as on a machine under heavy load, still takes its lines.
bool LauncherStalled()
{
    return g_sendState.load() == kInSend && GetTickCount() - g_sendStart.load() >= kLogSendTimeoutMs &&
           IsHungAppWindow(g_sendWindow.load());
}

// Sends the record at the tail (or steps over a wrap mark) and frees its room. The text is read in
// place: the producer does not write there until the tail has moved past it. `timeoutMs` 0: the
// send waits as long as the window takes. Returns false when the send timed out: the system took
// the message back, the line is lost.
bool SendAtTail(DWORD timeoutMs, UINT flags)
{
    const uint32_t tail = g_tail.load(std::memory_order_relaxed);
    const RecordHeader* header = HeaderAt(tail);
    uint32_t next;
    bool handedOver = true;
    if (header->size == kWrapMark) {
        next = tail + BytesToEnd(tail);
    } else {
        COPYDATASTRUCT data{};
        data.dwData = kLogLineData;
        data.cbData = header->size;
        data.lpData = const_cast<RecordHeader*>(header) + 1;
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(header->window));
        g_sendingAt.store(tail);
        g_sendWindow.store(window);
        g_sendStart.store(GetTickCount());
        g_sendState.store(kInSend);
        // A window that is gone fails at once: the line goes nowhere, as it would have before.
        if (timeoutMs == 0) {
            SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        } else {
            DWORD_PTR answer = 0;
            SetLastError(0);
            if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), flags, timeoutMs,
                                     &answer) &&
                GetLastError() == ERROR_TIMEOUT)
                handedOver = false;
        }
        if (handedOver)
            g_sent.fetch_add(1, std::memory_order_relaxed);
        else
            g_timedOut.fetch_add(1, std::memory_order_relaxed);
        next = tail + RecordBytes(header->size);
    }
    g_tail.store(next, std::memory_order_release);
    g_sendState.store(kNotSending);
    if (g_waitingForRoom.load())
        SetEvent(g_room);
    return handedOver;
}

DWORD WINAPI SenderMain(void*)
{
    for (;;) {
        if (g_tail.load(std::memory_order_relaxed) != g_head.load(std::memory_order_acquire)) {
            // Claimed before the look at g_halt: the drain, which sets g_halt and then looks at the
            // state, either sees the claim or this look sees the halt.
            g_sendState.store(kClaiming);
            if (!g_halt.load()) {
                SendAtTail(0, 0);
                continue;
            }
            g_sendState.store(kNotSending);
        }
        if (g_thread.StopAsked())
            break;
        // Said before the last look, so a line queued after the look sees the flag and wakes us.
        g_senderIdle.store(true);
        if ((g_tail.load() == g_head.load() || g_halt.load()) && !g_thread.StopAsked())
            g_thread.WaitForWake(INFINITE);
        g_senderIdle.store(false);
    }
    if (g_waitingForRoom.load())
        SetEvent(g_room);
    g_thread.LeftLoop();
    return 0;
}

bool StartSender()
{
    if (g_thread.Running())
        return true;
    if (g_thread.Failed())
        return false;
    if (!g_room && !(g_room = CreateEventW(nullptr, FALSE, FALSE, nullptr))) {
        g_thread.Fail();
        return false;
    }
    return g_thread.Start(SenderMain, nullptr, 64 * 1024);
}

// Waits, at most kLogFullWaitMs in all, until `bytes` fit behind `head`; false when they do not.
bool WaitForRoom(uint32_t head, uint32_t bytes)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (kLogRingBytes - (head - g_tail.load(std::memory_order_acquire)) >= bytes)
            return true;
        // A launcher that does not answer would hold the game for every line: drop at once.
        if (LauncherStalled())
            return false;
        const DWORD waited = GetTickCount() - start;
        if (waited >= kLogFullWaitMs)
            return false;
        g_waitingForRoom.store(true);
        if (kLogRingBytes - (head - g_tail.load()) < bytes)
            WaitForSingleObject(g_room, kLogFullWaitMs - waited);
        g_waitingForRoom.store(false);
    }
}

uint32_t LinesBetween(uint32_t tail, uint32_t head)
{
    uint32_t lines = 0;
    while (tail != head) {
        const RecordHeader* header = HeaderAt(tail);
        if (header->size == kWrapMark) {
            tail += BytesToEnd(tail);
        } else {
            ++lines;
            tail += RecordBytes(header->size);
        }
    }
    return lines;
}

} // namespace

bool IsLogSenderThread() { return g_thread.IsCurrent(); }

bool QueueLogLine(HWND window, const char* text)
{
    if (!window || !text)
        return false;
    if (!StartSender()) {
        // No thread of our own: the line goes the old way, from this thread.
        COPYDATASTRUCT data = MakeLogLineCopyData(text);
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        return true;
    }
    const size_t length = strnlen(text, kLogLineBufferSize - 1);
    const uint32_t record = RecordBytes(length + 1);
    uint32_t head = g_head.load(std::memory_order_relaxed);
    const uint32_t toEnd = BytesToEnd(head);
    // A record never wraps: when it does not fit before the end, the rest of the ring is skipped.
    const uint32_t needed = record <= toEnd ? record : toEnd + record;
    if (!WaitForRoom(head, needed)) {
        g_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    if (record > toEnd) {
        HeaderAt(head)->size = kWrapMark;
        head += toEnd;
    }
    RecordHeader* header = HeaderAt(head);
    header->size = static_cast<uint32_t>(length + 1);
    header->window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    char* out = reinterpret_cast<char*>(header + 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
    g_head.store(head + record, std::memory_order_release);
    g_queued.fetch_add(1, std::memory_order_relaxed);
    if (g_senderIdle.exchange(false))
        g_thread.Wake();
    return true;
}

void DrainLogSender()
{
    if (!g_thread.Running() || g_halt.load())
        return;
    const DWORD start = GetTickCount();
    for (;;) {
        if (g_tail.load() == g_head.load())
            break;
        if (LauncherStalled() || GetTickCount() - start >= kLogDetachBudgetMs)
            break;
        // The sender signals g_room after every send while this flag is up. A send that stalls
        // signals nothing, so the wait is cut in slices to see it.
        g_waitingForRoom.store(true);
        if (g_tail.load() != g_head.load())
            WaitForSingleObject(g_room, 50);
        g_waitingForRoom.store(false);
    }
    // No send begins after this. One being claimed or under way is let finish, or at least let
    // wait kLogSendTimeoutMs: by then its message is surely in the window's queue.
    g_halt.store(true);
    for (;;) {
        const uint32_t state = g_sendState.load();
        if (state == kNotSending ||
            (state == kInSend && GetTickCount() - g_sendStart.load() >= kLogSendTimeoutMs))
            return;
        g_waitingForRoom.store(true);
        if (g_sendState.load() != kNotSending)
            WaitForSingleObject(g_room, 50);
        g_waitingForRoom.store(false);
    }
}

void FlushLogSender(bool processEnding)
{
    if (!g_thread.Running())
        return;
    const DWORD start = GetTickCount();
    if (!processEnding) {
        // The library is unloaded from a process that goes on: the same bounded wait as at the
        // process's end, then the thread is asked to finish.
        DrainLogSender();
        g_thread.Stop(kLogSendTimeoutMs); // one ended is inside a stalled send: it holds no lock of ours
    } else {
        // Ended by the process's end, it runs no more code of ours; the wait only sees it gone.
        WaitForSingleObject(g_thread.Handle(), 1000);
    }
    // The sender thread is gone. A send it was inside had put the message in the launcher's
    // queue (a drain lets only a send long under way be ended): that line is not sent again.
    const uint32_t tail = g_tail.load();
    if (g_sendState.exchange(kNotSending) == kInSend && g_sendingAt.load() == tail && tail != g_head.load()) {
        g_tail.store(tail + RecordBytes(HeaderAt(tail)->size));
        g_sent.fetch_add(1, std::memory_order_relaxed);
    }
    // A drain that ended on a launcher not answering, or on its time, has spent what may be spent.
    bool giveUp = g_halt.load();
    // The loader lock is held here: SMTO_BLOCK keeps this thread's own windows out of the wait.
    for (;;) {
        const uint32_t tail = g_tail.load();
        const uint32_t head = g_head.load();
        if (tail == head)
            break;
        const DWORD spent = GetTickCount() - start;
        if (giveUp || spent >= kLogDetachBudgetMs) {
            const uint32_t lost = LinesBetween(tail, head);
            g_lost.fetch_add(lost, std::memory_order_relaxed);
            g_tail.store(head);
            char notice[96];
            wsprintfA(notice, "QvtDLL: %u log lines not sent: the log window did not answer in time\n", lost);
            OutputDebugStringA(notice);
            break;
        }
        const DWORD left = kLogDetachBudgetMs - spent;
        if (!SendAtTail(left < kLogSendTimeoutMs ? left : kLogSendTimeoutMs, SMTO_BLOCK)) {
            g_lost.fetch_add(1, std::memory_order_relaxed);
            giveUp = true;
        }
    }
    g_thread.Release();
    g_halt.store(false);
}

LogSenderCounts ReadLogSenderCounts()
{
    return {g_queued.load(), g_sent.load(), g_timedOut.load(), g_dropped.load(), g_lost.load()};
}
