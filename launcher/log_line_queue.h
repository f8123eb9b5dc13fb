#pragma once
// What lets the log window answer the game at once: the received lines wait here, in arrival order,
// until the window files them; the text those lines add to each view is gathered into a few
// appends, one per run of one colour, instead of one RichEdit call per line; and the timers that
// file and draw them wait for a pause in the lines.
#include <windows.h>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// Far above any burst the game makes (it sends one line per finished sentence), but a bound: a
// sender that never stops cannot take all the launcher's memory.
inline constexpr size_t kLogQueueMaxLines = 65536;
inline constexpr size_t kLogQueueMaxBytes = 64u << 20;

struct QueuedLogLine {
    std::string bytes;        // the line as received, ANSI, without its terminator
    size_t droppedAfter = 0;  // lines refused right after this one because the queue was full
    bool reloadFirst = false; // the rules are to be read anew before this line is filed
};

class CLogLineQueue {
public:
    CLogLineQueue(size_t maxLines = kLogQueueMaxLines, size_t maxBytes = kLogQueueMaxBytes);

    // Appends the line; false when the queue is full: the line is counted as dropped after the
    // last line that was kept, so the notice can stand where the gap is. An empty queue always
    // takes the line.
    bool Push(std::string bytes, bool reloadFirst = false);
    // The oldest line; false when there is none.
    bool Pop(QueuedLogLine& line);
    bool Empty() const { return lines_.empty(); }
    size_t Size() const { return lines_.size(); }

private:
    std::deque<QueuedLogLine> lines_;
    size_t bytes_ = 0;
    size_t maxLines_;
    size_t maxBytes_;
};

// The text waiting for one view, in order, as runs of one colour each.
struct LogTextRun {
    COLORREF color;
    std::wstring text;
    int texts = 1; // how many were joined
};

class CLogAppendBatch {
public:
    static constexpr int kViews = 2;
    // A run is one append, which holds the launcher's thread until it is done: a waiting sender
    // gets in between two runs. Under Wine an append costs about 2 ms besides 0.15-0.3 ms per line,
    // so a burst files faster in longer runs; 64 lines hold a sender up to about 20 ms.
    static constexpr int kMaxRunTexts = 64;
    // Adds the text to view 0 or 1; it joins the last run when that has the same colour and room.
    void Add(int view, COLORREF color, const std::wstring& text);
    const std::vector<LogTextRun>& Runs(int view) const { return runs_[view]; }
    bool Empty() const { return runs_[0].empty() && runs_[1].empty(); }
    void Clear();

private:
    std::vector<LogTextRun> runs_[kViews];
};

// The notice of dropped lines, in the current language, with its line break.
std::wstring DroppedLinesNotice(size_t count);

// A window timer that fires once `quietMs` have passed without a Poke, but about `maxWaitMs` after
// the first Poke since it last fired at the latest: a steady stream must not hold it back forever.
// A line comes every few hundred microseconds in a burst and setting a timer is a call to the Wine
// server, so a Poke mostly notes the time; the timer is pushed back at most every half quiet time,
// and when it fires early it is set again for what is left.
class CQuietTimer {
public:
    CQuietTimer(UINT_PTR id, UINT quietMs, DWORD maxWaitMs) : id_(id), quietMs_(quietMs), maxWaitMs_(maxWaitMs) {}
    // False when the timer could not be set (nothing will fire).
    bool Poke(HWND window, DWORD now = GetTickCount());
    // On the timer's WM_TIMER: true when it is due (and stopped); false when it was set again.
    bool Due(HWND window, DWORD now = GetTickCount());
    void Stop(HWND window);
    bool Armed() const { return armed_; }

private:
    UINT_PTR id_;
    UINT quietMs_;
    DWORD maxWaitMs_;
    bool armed_ = false;
    DWORD firstTick_ = 0;
    DWORD lastTick_ = 0;
    DWORD armedTick_ = 0; // when the timer was last set to fire quietMs later
};
