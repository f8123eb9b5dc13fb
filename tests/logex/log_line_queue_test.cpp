// The queue of received lines (order, bounds, where dropped lines are noted), the gathering of
// the views' text into runs of one colour, and the timer that waits for a pause in the lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/log_line_queue.h"

namespace {

std::vector<std::string> PopAll(CLogLineQueue& queue, std::vector<size_t>* dropped = nullptr)
{
    std::vector<std::string> lines;
    QueuedLogLine line;
    while (queue.Pop(line)) {
        lines.push_back(line.bytes);
        if (dropped)
            dropped->push_back(line.droppedAfter);
    }
    return lines;
}

TEST(LogLineQueue, KeepsArrivalOrderAndNotesDropsWhereTheGapIs)
{
    CLogLineQueue queue(3, 1000);
    EXPECT_TRUE(queue.Push("a"));
    EXPECT_TRUE(queue.Push("b"));
    EXPECT_TRUE(queue.Push("c"));
    EXPECT_FALSE(queue.Push("d"));
    EXPECT_FALSE(queue.Push("e"));
    QueuedLogLine first;
    ASSERT_TRUE(queue.Pop(first));
    EXPECT_EQ(first.bytes, "a");
    EXPECT_TRUE(queue.Push("f")); // room again
    std::vector<size_t> dropped;
    EXPECT_EQ(PopAll(queue, &dropped), (std::vector<std::string>{"b", "c", "f"}));
    EXPECT_EQ(dropped, (std::vector<size_t>{0, 2, 0}));
    EXPECT_TRUE(queue.Empty());
}

TEST(LogLineQueue, ByteBoundAndAnEmptyQueueTakesAnyLine)
{
    CLogLineQueue queue(100, 10);
    EXPECT_TRUE(queue.Push(std::string(25, 'x'))); // alone, it is taken
    EXPECT_FALSE(queue.Push("y"));
    std::vector<size_t> dropped;
    EXPECT_EQ(PopAll(queue, &dropped).size(), 1u);
    EXPECT_EQ(dropped, (std::vector<size_t>{1}));
    EXPECT_TRUE(queue.Push(std::string(6, 'a')));
    EXPECT_TRUE(queue.Push(std::string(4, 'b')));
    EXPECT_FALSE(queue.Push("c"));
    EXPECT_EQ(PopAll(queue), (std::vector<std::string>{"aaaaaa", "bbbb"}));
}

TEST(LogLineQueue, TenThousandLinesFitTheDefaultBound)
{
    CLogLineQueue queue;
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(queue.Push(std::string(4095, 'x'))) << i; // the library's longest line
    EXPECT_EQ(queue.Size(), 10000u);
}

TEST(LogAppendBatch, RunsOfOneColourPerViewInOrder)
{
    CLogAppendBatch batch;
    batch.Add(0, RGB(255, 255, 255), L"a\r\n");
    batch.Add(1, RGB(255, 0, 0), L"a\r\n");
    batch.Add(0, RGB(255, 255, 255), L"b\r\n");
    batch.Add(1, RGB(0, 255, 0), L"b\r\n");
    batch.Add(1, RGB(255, 0, 0), L"c\r\n");
    batch.Add(1, RGB(255, 0, 0), L"d\r\n");
    batch.Add(1, RGB(255, 0, 0), L""); // nothing to add
    batch.Add(2, RGB(255, 0, 0), L"nowhere\r\n");
    ASSERT_EQ(batch.Runs(0).size(), 1u);
    EXPECT_EQ(batch.Runs(0)[0].text, L"a\r\nb\r\n");
    ASSERT_EQ(batch.Runs(1).size(), 3u);
    EXPECT_EQ(batch.Runs(1)[0].text, L"a\r\n");
    EXPECT_EQ(batch.Runs(1)[1].color, RGB(0, 255, 0));
    EXPECT_EQ(batch.Runs(1)[2].text, L"c\r\nd\r\n");
    batch.Clear();
    EXPECT_TRUE(batch.Empty());
}

TEST(LogAppendBatch, ALongRunOfOneColourIsCutIntoShortOnes)
{
    CLogAppendBatch batch;
    std::wstring all;
    const int count = CLogAppendBatch::kMaxRunTexts * 2 + 1;
    for (int i = 0; i < count; ++i) {
        std::wstring line = std::to_wstring(i) + L"\r\n";
        batch.Add(0, RGB(255, 255, 255), line);
        all += line;
    }
    const std::vector<LogTextRun>& runs = batch.Runs(0);
    ASSERT_EQ(runs.size(), 3u);
    std::wstring joined;
    for (const LogTextRun& run : runs)
        joined += run.text;
    EXPECT_EQ(joined, all);
    EXPECT_EQ(runs[0].texts, CLogAppendBatch::kMaxRunTexts);
    EXPECT_EQ(runs[2].text, std::to_wstring(count - 1) + L"\r\n");
}

// The clock is given: the timer's window never pumps, so its WM_TIMER plays no part.
TEST(LogQuietTimer, DueAfterAPauseOrOnceTheLongestWaitHasPassed)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const UINT quiet = 40;
    const DWORD maxWait = 1000;
    for (DWORD base : {DWORD{0}, DWORD{0xFFFFFF00}}) { // the tick count wraps within the wait
        SCOPED_TRACE(base);
        CQuietTimer timer(7, quiet, maxWait);
        // One line: due once the quiet time has passed, not before.
        ASSERT_TRUE(timer.Poke(window, base));
        EXPECT_FALSE(timer.Due(window, base + quiet - 1));
        EXPECT_TRUE(timer.Armed());
        EXPECT_TRUE(timer.Due(window, base + quiet));
        EXPECT_FALSE(timer.Armed());

        // A line every 5 ms: never quiet, so due at the longest wait after the first, counted anew
        // after that.
        DWORD start = base + 100;
        DWORD firstDue = 0;
        int dues = 0;
        for (DWORD t = 0; t <= 2 * maxWait + 200; t += 5) {
            timer.Poke(window, start + t);
            if (timer.Due(window, start + t)) {
                if (dues++ == 0)
                    firstDue = t;
            }
        }
        EXPECT_EQ(firstDue, maxWait);
        EXPECT_EQ(dues, 2);

        // The stream stops: due a quiet time after its last line.
        timer.Stop(window);
        start = base + 5000;
        for (DWORD t = 0; t <= 500; t += 5)
            timer.Poke(window, start + t);
        EXPECT_FALSE(timer.Due(window, start + 500 + quiet - 1));
        EXPECT_TRUE(timer.Due(window, start + 500 + quiet));
    }
    DestroyWindow(window);
}

TEST(LogDroppedNotice, SaysHowManyOnALineOfItsOwn)
{
    std::wstring notice = DroppedLinesNotice(1234);
    EXPECT_NE(notice.find(L"1234"), std::wstring::npos);
    EXPECT_EQ(notice.substr(notice.size() - 2), L"\r\n");
}

} // namespace
