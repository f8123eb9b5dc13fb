// Lines sent from another thread, as the game sends them: the sender is answered at once and the
// window files the lines a moment later, complete and in arrival order, in both views; also while
// the windows are hidden, docked, being cleared or a message box of the launcher is up. Hostile
// records are refused with 0 and nothing of them is queued.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/records.h"
#include "launcher/log_line_queue.h"
#include "tests/logex/log_fixture.h"

namespace {

using logex_test::LogWindowTest;
using logex_test::Pump;
using logex_test::ViewTexts;
using Lines = std::vector<std::wstring>;

constexpr DWORD kWaitMs = 60000;

// Every third line is extracted; "!" lines are system notices for both views.
const char kEveryThirdRule[] = "#column,keyword,color\r\n"
                               "third,#ffd700\r\n";

std::string LineText(int i) { return "line " + std::to_string(i) + (i % 3 == 0 ? " third" : ""); }
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A thread of its own that sends records to the window and keeps every reply.
class Sender {
public:
    explicit Sender(std::function<void(Sender&)> work) : work_(std::move(work))
    {
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    ~Sender()
    {
        if (!thread_)
            return;
        // After a failed wait the thread may still be sending to this thread's window: its sends
        // are answered while it is waited for, or neither thread could go on.
        DWORD start = GetTickCount();
        while (MsgWaitForMultipleObjects(1, &thread_, FALSE, 20, QS_SENDMESSAGE) != WAIT_OBJECT_0 &&
               GetTickCount() - start < kWaitMs) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        CloseHandle(thread_);
    }
    HANDLE Thread() const { return thread_; }

    LRESULT Send(HWND window, const std::string& line)
    {
        COPYDATASTRUCT data = MakeLogLineCopyData(line.c_str());
        return SendRecord(window, data.dwData, data.lpData, data.cbData);
    }
    LRESULT SendRecord(HWND window, ULONG_PTR kind, const void* bytes, DWORD size)
    {
        COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
        LRESULT reply = SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        replies.push_back(reply);
        return reply;
    }

    std::vector<LRESULT> replies;

private:
    static DWORD WINAPI Run(void* self)
    {
        auto* sender = static_cast<Sender*>(self);
        sender->work_(*sender);
        return 0;
    }
    std::function<void(Sender&)> work_;
    HANDLE thread_ = nullptr;
};

// Runs the window thread's loop until `done` holds (bounded).
bool PumpUntil(const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > kWaitMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return true;
}

// Runs the loop until the thread has ended.
bool PumpUntilEnded(HANDLE thread)
{
    return PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; });
}

// The visible message box of this test among a thread's windows.
BOOL CALLBACK FindTestBox(HWND candidate, LPARAM found)
{
    wchar_t className[16] = {};
    GetClassNameW(candidate, className, 16);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(candidate))
        return TRUE;
    wchar_t title[64] = {};
    GetWindowTextW(candidate, title, 64);
    if (std::wstring(title) != L"log queue test")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = candidate;
    return FALSE;
}

class LogQueue : public LogWindowTest {
protected:
    // The lines first..last-1 as the full log and the extracted log must show them.
    static Lines FullLines(int first, int last)
    {
        Lines lines;
        for (int i = first; i < last; ++i)
            lines.push_back(Wide(LineText(i)));
        return lines;
    }
    static Lines ExtractedLines(int first, int last)
    {
        Lines lines;
        for (int i = first; i < last; ++i) {
            if (i % 3 == 0)
                lines.push_back(Wide(LineText(i)));
        }
        return lines;
    }
    bool WaitViewSize(HWND view, size_t count)
    {
        // The line count is cheap to ask for; the last line of the view is the empty one after the break.
        return PumpUntil([&] { return static_cast<size_t>(SendMessageW(view, EM_GETLINECOUNT, 0, 0)) >= count + 1; });
    }
};

// A thousand lines, not more: under Wine on an emulator a thousand take about 18 s from the first
// send until the last is filed (two thousand about 20 s, so nothing stalls, each line is just slow
// to file into the views). A burst of ten thousand is measured by bench/logex instead.
TEST_F(LogQueue, BurstOfAThousandLinesArrivesCompleteAndInOrder)
{
    WriteLogEx(kEveryThirdRule);
    Open();
    const int kLines = 1000;
    HWND window = dlg.Hwnd();
    Sender sender([&](Sender& s) {
        for (int i = 0; i < kLines; ++i)
            s.Send(window, LineText(i));
    });
    ASSERT_TRUE(PumpUntilEnded(sender.Thread()));
    ASSERT_TRUE(WaitViewSize(FullView(), kLines));
    EXPECT_EQ(sender.replies, std::vector<LRESULT>(kLines, 1));
    EXPECT_EQ(ViewTexts(FullView()), FullLines(0, kLines));
    EXPECT_EQ(ViewTexts(ExtractedView()), ExtractedLines(0, kLines));
}

TEST_F(LogQueue, LinesWhileHiddenDockedOrUnderAMessageBoxAreKept)
{
    WriteLogEx(kEveryThirdRule);
    Open();
    HWND window = dlg.Hwnd();
    auto sendRange = [window](int first, int last) {
        return [window, first, last](Sender& s) {
            for (int i = first; i < last; ++i)
                s.Send(window, LineText(i));
        };
    };

    // Both windows hidden (closed by the user).
    ShowWindow(dlg.Hwnd(), SW_HIDE);
    ShowWindow(dlg.ChildHwnd(), SW_HIDE);
    {
        Sender sender(sendRange(0, 200));
        ASSERT_TRUE(PumpUntilEnded(sender.Thread()));
    }
    ASSERT_TRUE(WaitViewSize(FullView(), 200));

    // Docked: the extracted log lives on the log window's second page.
    bool handled = false;
    dlg.OnSysCommand(kDockCommand, handled);
    ASSERT_TRUE(dlg.Docked());
    {
        Sender sender(sendRange(200, 400));
        ASSERT_TRUE(PumpUntilEnded(sender.Thread()));
    }
    ASSERT_TRUE(WaitViewSize(FullView(), 400));
    dlg.OnSysCommand(kDockCommand, handled);
    ASSERT_FALSE(dlg.Docked());

    // A message box of the launcher: its own loop runs while the lines come; the sender closes it.
    DWORD windowThread = GetCurrentThreadId();
    Sender boxCloser([&](Sender& s) {
        sendRange(400, 600)(s);
        HWND box = nullptr;
        DWORD start = GetTickCount();
        while (!box && GetTickCount() - start < kWaitMs) {
            EnumThreadWindows(windowThread, FindTestBox, reinterpret_cast<LPARAM>(&box));
            if (!box)
                Sleep(20);
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    MessageBoxW(nullptr, L"lines keep coming", L"log queue test", MB_OK);
    ASSERT_TRUE(PumpUntilEnded(boxCloser.Thread()));
    ASSERT_TRUE(WaitViewSize(FullView(), 600));

    EXPECT_EQ(ViewTexts(FullView()), FullLines(0, 600));
    EXPECT_EQ(ViewTexts(ExtractedView()), ExtractedLines(0, 600));
}

// A clear files every line received before it first: none of those comes back after the clear,
// and every line sent after it is there.
TEST_F(LogQueue, ClearKeepsOrderAndLosesNothingSentAfterIt)
{
    WriteLogEx(kEveryThirdRule);
    Open();
    HWND window = dlg.Hwnd();
    HANDLE firstHalfSent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE cleared = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Sender sender([&](Sender& s) {
        for (int i = 0; i < 300; ++i)
            s.Send(window, LineText(i));
        SetEvent(firstHalfSent);
        WaitForSingleObject(cleared, kWaitMs);
        for (int i = 300; i < 600; ++i)
            s.Send(window, LineText(i));
    });
    // The window thread answers the sends (and may file some lines) until the first half is sent.
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(firstHalfSent, 0) == WAIT_OBJECT_0; }));
    dlg.SelectPage(0);
    dlg.ClearLog();
    EXPECT_TRUE(ViewTexts(FullView()).empty());
    SetEvent(cleared);
    ASSERT_TRUE(PumpUntilEnded(sender.Thread()));
    ASSERT_TRUE(WaitViewSize(FullView(), 300));
    EXPECT_EQ(ViewTexts(FullView()), FullLines(300, 600));
    EXPECT_EQ(ViewTexts(ExtractedView()), ExtractedLines(0, 600));
    CloseHandle(firstHalfSent);
    CloseHandle(cleared);
}

TEST_F(LogQueue, HostileRecordsAreRefusedBeforeAnythingIsQueued)
{
    WriteLogEx("#column,keyword,color\r\n,#ff0000\r\n"); // every line is extracted
    Open();
    HWND window = dlg.Hwnd();
    std::string huge(1 << 20, 'h');
    const DWORD kind = MakeLogLineCopyData("x").dwData;
    Sender sender([&](Sender& s) {
        s.SendRecord(window, kind, huge.data(), static_cast<DWORD>(huge.size())); // too long
        s.SendRecord(window, kind + 1, "x", 2);                                   // another record
        s.SendRecord(window, kind, "x", 0);                                       // empty
        s.Send(window, "after");
    });
    ASSERT_TRUE(PumpUntilEnded(sender.Thread()));
    EXPECT_EQ(sender.replies, (std::vector<LRESULT>{0, 0, 0, 1}));
    ASSERT_TRUE(WaitViewSize(FullView(), 1));
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"after"}));
    EXPECT_EQ(ViewTexts(ExtractedView()), (Lines{L"after"}));
}

// A full queue drops the lines that do not fit and says so in both views, where the gap is.
TEST_F(LogQueue, LinesBeyondTheBoundAreDroppedWithANotice)
{
    WriteLogEx(kEveryThirdRule);
    Open();
    dlg.SetQueueBounds(5, 1 << 20);
    HWND window = dlg.Hwnd();
    Sender sender([&](Sender& s) {
        for (int i = 0; i < 8; ++i)
            s.Send(window, LineText(i));
    });
    // Only the sends are answered meanwhile: the filing timer cannot run, so the queue fills.
    HANDLE thread = sender.Thread();
    DWORD start = GetTickCount();
    while (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0 && GetTickCount() - start < kWaitMs) {
        MSG msg;
        MsgWaitForMultipleObjects(1, &thread, FALSE, 20, QS_SENDMESSAGE);
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    ASSERT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_EQ(sender.replies, std::vector<LRESULT>(8, 1)); // the sender is never made to wait or fail
    ASSERT_TRUE(WaitViewSize(FullView(), 6));
    Lines expected = FullLines(0, 5);
    expected.push_back(DroppedLinesNotice(3).substr(0, DroppedLinesNotice(3).size() - 2));
    EXPECT_EQ(ViewTexts(FullView()), expected);
    Lines extracted = ExtractedLines(0, 5);
    extracted.push_back(expected.back());
    EXPECT_EQ(ViewTexts(ExtractedView()), extracted);
}

} // namespace
