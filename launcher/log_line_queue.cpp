/*
 * Holds received log lines until they are filed, gathers their text into coloured runs for each
 * view, and times that work by the pauses between lines. A line enters through Push and leaves
 * through Pop in arrival order; its text then passes through Add into runs that the window
 * appends. The timer is driven by Poke at each event and by Due on WM_TIMER, which either stops it
 * or sets it again.
 */
#include "launcher/log_line_queue.h"

#include <algorithm>

#include "common/format.h"
#include "common/texts.h"

namespace {

const TextPair kDroppedText{L"%u log lines were dropped: they came faster than the log window could file them.\r\n",
                            L"ログの行が多すぎたため、%u 行を記録できませんでした。\r\n"};

} // namespace

CLogLineQueue::CLogLineQueue(size_t maxLines, size_t maxBytes) : maxLines_(maxLines), maxBytes_(maxBytes) {}

bool CLogLineQueue::Push(std::string bytes, bool reloadFirst)
{
    // The line's own size is tested before the subtraction, which therefore cannot wrap below
    // zero.
    bool full = lines_.size() >= maxLines_ || bytes.size() > maxBytes_ || bytes_ > maxBytes_ - bytes.size();
    if (!lines_.empty() && full) {
        ++lines_.back().droppedAfter;
        return false;
    }
    bytes_ += bytes.size();
    lines_.push_back({std::move(bytes), 0, reloadFirst});
    return true;
}

bool CLogLineQueue::Pop(QueuedLogLine& line)
{
    if (lines_.empty())
        return false;
    line = std::move(lines_.front());
    lines_.pop_front();
    bytes_ -= line.bytes.size();
    return true;
}

void CLogAppendBatch::Add(int view, COLORREF color, const std::wstring& text)
{
    if (view < 0 || view >= kViews || text.empty())
        return;
    std::vector<LogTextRun>& runs = runs_[view];
    if (!runs.empty() && runs.back().color == color && runs.back().texts < kMaxRunTexts) {
        runs.back().text += text;
        ++runs.back().texts;
    } else {
        runs.push_back({color, text});
    }
}

void CLogAppendBatch::Clear()
{
    for (auto& runs : runs_)
        runs.clear();
}

std::wstring DroppedLinesNotice(size_t count)
{
    return FormatW(255, kDroppedText.Current().c_str(), static_cast<unsigned>(count));
}

bool CQuietTimer::Poke(HWND window, DWORD now)
{
    lastTick_ = now;
    if (!armed_) {
        firstTick_ = now;
        armedTick_ = now;
        armed_ = SetTimer(window, id_, quietMs_, nullptr) != 0;
    } else if (now - firstTick_ < maxWaitMs_ && now - armedTick_ >= quietMs_ / 2) {
        // Pushed back while at least half the quiet time is still ahead of it, so that a steady
        // stream does not wake the thread for a timer that is not due yet.
        if (SetTimer(window, id_, quietMs_, nullptr))
            armedTick_ = now;
    }
    return armed_;
}

bool CQuietTimer::Due(HWND window, DWORD now)
{
    // Unsigned differences stay right when the tick count wraps around to zero.
    DWORD sinceFirst = now - firstTick_;
    DWORD sinceLast = now - lastTick_;
    if (armed_ && sinceFirst < maxWaitMs_ && sinceLast < quietMs_) {
        // With a quiet time of 100 and Pokes at 0, 50 and 80, the timer was last set at 50 and
        // fires at 150. Just 70 have passed since 80, so it is set for 30 more, and armedTick_
        // becomes 80 as if it had been set then.
        DWORD left = std::min<DWORD>(quietMs_ - sinceLast, maxWaitMs_ - sinceFirst);
        if (SetTimer(window, id_, left, nullptr)) {
            armedTick_ = lastTick_;
            return false;
        }
    }
    Stop(window);
    return true;
}

void CQuietTimer::Stop(HWND window)
{
    if (armed_)
        KillTimer(window, id_);
    armed_ = false;
}
