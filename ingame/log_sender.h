#pragma once
// The sender of log lines. Under an emulator one cross-process round trip costs a large share of a
// frame, so the game's thread does not send a finished sentence itself: it copies it into a ring of
// the library's own, and a thread of the library sends the lines from there, one LogLine record
// each, in order (the same record as before; the launcher cannot tell the difference).
//
// - The game's thread never allocates (the ring is static), takes no lock, and waits only when the
//   ring is full while the launcher is still answering: then it waits for room, at most
//   kLogFullWaitMs. While the launcher is not answering (a send has waited kLogSendTimeoutMs or
//   more and the system counts the log window's thread as hung) a line that finds the ring full
//   is dropped and counted.
// - The sender's sends have no time limit: a message whose send timed out before the window took
//   it is taken back by the system, so a limit would lose the line. Lines wait in the ring
//   meanwhile, and all go out when the launcher answers again.
// - When the process ends, the library's detour of ExitProcess first lets the sender hand over
//   what is queued (DrainLogSender). The threads of the game are gone before the library's detach
//   runs: the detach sends what is still left itself, under the loader lock (a cross-process send
//   needs no lock of this process), for as long as the launcher answers, but at most
//   kLogDetachBudgetMs in all (a burst of 10,000 lines took 40 s and more on a loaded emulated machine). A
//   launcher that does not answer within kLogSendTimeoutMs ends it: the lines left are lost,
//   counted, and said in the debugger's output.
#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr size_t kLogRingBytes = 1u << 20; // about 20,000 sentences of 40 bytes
constexpr DWORD kLogSendTimeoutMs = 2000;
constexpr DWORD kLogFullWaitMs = 2000;
constexpr DWORD kLogDetachBudgetMs = 120000;

struct LogSenderCounts {
    uint32_t queued;  // lines taken into the ring
    uint32_t sent;    // lines handed to the window (answered, or waiting in its queue at the end)
    uint32_t timedOut; // the detach's sends that the window did not take in time (lost with the rest)
    uint32_t dropped; // lines refused: the ring full while the launcher was not answering
    uint32_t lost;    // lines not handed over by the end: the launcher not answering, or out of time
};

// Game's thread: copies `text` (NUL-terminated, at most kLogLineBufferSize - 1 bytes are taken) for
// sending to `window`. Starts the sender thread with the first line. A null window takes nothing
// (no launcher: the line goes nowhere, as a send to a null window would). Never throws.
bool QueueLogLine(HWND window, const char* text);

// The process's end, on the thread that ends it, before the process's other threads are ended:
// waits until the sender has handed over every queued line, at most kLogDetachBudgetMs, or until
// the launcher is not answering (as above). Then the sender sends no more and is
// either idle or long inside a send (the message is in the launcher's queue), so the detach knows
// exactly which lines are left; ended at the start of a send, it could not tell.
void DrainLogSender();

// Detach: sends what is left in order, within kLogDetachBudgetMs. `processEnding`: the process is
// ending and the sender thread is already gone; otherwise (the library unloaded while the process
// lives) the thread is asked to finish and waited for, within the same budget, on an event of its
// own (never on the thread's handle: a thread's end needs the loader lock the caller holds).
void FlushLogSender(bool processEnding);

LogSenderCounts ReadLogSenderCounts();

// True on the sender thread: its start and end are not the game's, and the entry calls they make
// leave the library's state alone.
bool IsLogSenderThread();
