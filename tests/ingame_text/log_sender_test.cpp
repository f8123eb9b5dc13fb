// The library's log sender in this process: lines queued on one thread reach a window of another
// thread whole and in order, through many turns of the ring and with the ring full on the way.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "common/records.h"
#include "ingame/log_sender.h"

namespace {

std::vector<std::string> g_received;
size_t g_expected = 0;
HANDLE g_allReceived = nullptr;

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        EXPECT_EQ(data->dwData, kLogLineData);
        g_received.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        if (g_received.size() == g_expected)
            SetEvent(g_allReceived);
        return TRUE;
    }
    if (message == WM_USER) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Starts a count of received lines: `count` of them set g_allReceived.
void ExpectLines(size_t count)
{
    g_received.clear();
    g_expected = count;
    if (!g_allReceived)
        g_allReceived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(g_allReceived);
}

// A window on a thread of its own that pumps until it is closed, as the launcher's log window.
class SinkThread {
public:
    // `held`: the window does not answer until Answer (or its end), as a launcher that hangs.
    explicit SinkThread(bool held = false) : hold_(held ? CreateEventW(nullptr, TRUE, FALSE, nullptr) : nullptr)
    {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE holdUntil = hold_;
        thread_ = std::thread([this, ready, holdUntil] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = SinkProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QvtTestLogSenderSink";
            RegisterClassW(&wc);
            window_ = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
            SetEvent(ready);
            if (holdUntil)
                WaitForSingleObject(holdUntil, INFINITE);
            MSG msg;
            while (window_ && GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
        });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~SinkThread()
    {
        // A test that failed while the window was held still lets its thread end.
        Answer();
        if (window_)
            PostMessageW(window_, WM_USER, 0, 0);
        thread_.join();
        if (hold_)
            CloseHandle(hold_);
    }
    HWND Window() const { return window_; }
    void Answer()
    {
        if (hold_)
            SetEvent(hold_);
    }

private:
    HANDLE hold_;
    std::thread thread_;
    HWND window_ = nullptr;
};

std::string Line(int i)
{
    // From 1 to about 300 bytes, so records of many sizes meet the end of the ring.
    std::string text = "Line " + std::to_string(i) + " ";
    text.append(static_cast<size_t>(i * 37 % 290), static_cast<char>('a' + i % 26));
    return text;
}

} // namespace

TEST(LogSender, LinesArriveWholeAndInOrderThroughManyTurnsOfTheRing)
{
    SinkThread sink;
    ASSERT_NE(sink.Window(), nullptr);
    // About 5 MB: the 1 MB ring turns several times, and fills whenever the sink falls behind.
    constexpr int kLines = 30000;
    ExpectLines(kLines);
    const LogSenderCounts before = ReadLogSenderCounts();
    for (int i = 0; i < kLines; ++i)
        ASSERT_TRUE(QueueLogLine(sink.Window(), Line(i).c_str())) << i;
    EXPECT_FALSE(QueueLogLine(nullptr, "nowhere")) << "no window takes nothing";
    ASSERT_EQ(WaitForSingleObject(g_allReceived, 600000), WAIT_OBJECT_0) << g_received.size();
    // The sender is asked to finish, as at an unload of the library: nothing is left to send.
    FlushLogSender(false);
    const LogSenderCounts after = ReadLogSenderCounts();
    EXPECT_EQ(after.queued - before.queued, static_cast<uint32_t>(kLines));
    EXPECT_EQ(after.sent - before.sent, static_cast<uint32_t>(kLines));
    EXPECT_EQ(after.dropped, before.dropped);
    EXPECT_EQ(after.lost, before.lost);
    EXPECT_EQ(after.timedOut, before.timedOut);
    ASSERT_EQ(g_received.size(), static_cast<size_t>(kLines));
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(g_received[i], Line(i) + std::string(1, '\0')) << i; // cbData covers the terminator
}

// The game ends while the launcher does not answer: the end waits for it a bounded time only, the
// lines behind the one under way are counted lost, and the one under way was handed over: it
// reaches the window when it answers again (a send that timed out would have been taken back).
TEST(LogSender, TheEndWaitsForALauncherThatDoesNotAnswerABoundedTimeAndItsLineStillArrives)
{
    ExpectLines(1);
    {
        SinkThread sink(true);
        ASSERT_NE(sink.Window(), nullptr);
        const LogSenderCounts before = ReadLogSenderCounts();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(QueueLogLine(sink.Window(), Line(i).c_str()));
        DrainLogSender();
        FlushLogSender(false);
        const LogSenderCounts after = ReadLogSenderCounts();
        EXPECT_EQ(after.sent - before.sent, 1u);
        EXPECT_EQ(after.timedOut, before.timedOut);
        EXPECT_EQ(after.lost - before.lost, 2u);
        sink.Answer();
        ASSERT_EQ(WaitForSingleObject(g_allReceived, 60000), WAIT_OBJECT_0);
    }
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0], Line(0) + std::string(1, '\0'));
}

// A launcher that stops answering for longer than the sender would once have waited, then answers
// again: every line arrives, in order (a send that timed out would have been taken back).
TEST(LogSender, ALauncherThatAnswersAgainAfterALongStallGetsEveryLine)
{
    ExpectLines(5);
    {
        SinkThread sink(true);
        ASSERT_NE(sink.Window(), nullptr);
        const LogSenderCounts before = ReadLogSenderCounts();
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(QueueLogLine(sink.Window(), Line(i).c_str()));
        // The stall itself: longer than one send's old limit.
        Sleep(kLogSendTimeoutMs + 500);
        sink.Answer();
        ASSERT_EQ(WaitForSingleObject(g_allReceived, 60000), WAIT_OBJECT_0) << g_received.size();
        FlushLogSender(false);
        const LogSenderCounts after = ReadLogSenderCounts();
        EXPECT_EQ(after.sent - before.sent, 5u);
        EXPECT_EQ(after.lost, before.lost);
    }
    ASSERT_EQ(g_received.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g_received[i], Line(i) + std::string(1, '\0')) << i;
}
