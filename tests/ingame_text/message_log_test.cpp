#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ingame/message_log.h"
#include "tests/support/test_support.h"

namespace {
bool Ends(const std::string& text)
{
    return IsSentenceEnd(text.c_str(), static_cast<int>(text.size()));
}
} // namespace

TEST(IsSentenceEnd, MarksInTheirOrder)
{
    struct Case {
        std::string text;
        bool expected;
    };
    const Case cases[] = {
        {"\x93\x8c", true},                  // 東 alone
        {"\x96\x6b", true},                  // 北 alone
        {"\x93\x8c\x82\xcc", false},         // 東の: not alone
        {"\x90\xf6\x8d\xdd\x94\x5c\x97\xcd\x82\xcd\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82\xbe", true}, // exactly 20 bytes
        {"\x8e\x8e\x90\xf6\x8d\xdd\x94\x5c\x97\xcd\x82\xcd\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82\xbe", true},
        {"\x82\xa0\x81\x48 ", true},         // あ？ + blank
        {"\x81\xf4 ", true},                 // ♪ + blank
        {"\x81\xf4", false},                 // ♪ without the blank
        {"wow*  ", true},
        {"\x82\xa0\x81\x48", true},          // ？
        {"\x81\x49", true},                  // ！
        {"\x81\x76", true},                  // 」
        {"\x82\xa0\x81\x42", true},          // 。
        {"\x81\x63", true},                  // …
        {"Hey! ", true},
        {"The door opens. ", true},
        {"Really? ", true},
        {"(grin) ", true},
        {"[x] ", true},
        {"* ", true},
        {"(grin)", true},
        {"*", true},
        {"]", true},
        {")", true},
        {"?", false},                        // a one-byte piece ends only on ) * ]
        {"!", false},
        {".", false},
        {"The ", false},
        {"door ", false},
        {"opens.", false},                   // no blank after the full stop
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ends(c.text), c.expected) << c.text;
    EXPECT_FALSE(IsSentenceEnd("abc)", 0));
    EXPECT_FALSE(IsSentenceEnd("abc)", -3));
    EXPECT_FALSE(IsSentenceEnd(nullptr, 5));
    // The count decides where the text ends, not the terminator.
    EXPECT_TRUE(IsSentenceEnd("abc) tail", 4));
}

TEST(LogLineBuffer, HoldsAtMost4095BytesAndStaysTerminated)
{
    CLogLineBuffer buffer;
    std::string piece(1000, 'a');
    for (int i = 0; i < 5; ++i)
        buffer.Append(piece.c_str(), static_cast<int>(piece.size()));
    EXPECT_EQ(buffer.Length(), kLogLineBytes - 1);
    EXPECT_EQ(std::strlen(buffer.Text()), kLogLineBytes - 1);
    buffer.Append("more", 4);
    EXPECT_EQ(buffer.Length(), kLogLineBytes - 1);
    buffer.Clear();
    EXPECT_EQ(buffer.Length(), 0u);
    // Bytes past the count are not taken, nor past a terminator inside it.
    buffer.Append("abcdef", 3);
    buffer.Append("xy\0z", 4);
    EXPECT_STREQ(buffer.Text(), "abcxy");
}

TEST(LogLineBuffer, NeverSplitsADoubleByteCharacterWhenCut)
{
    if (qvt_test::TestLanguage() != "ja")
        GTEST_SKIP() << "needs the Shift-JIS code page";
    CLogLineBuffer buffer;
    std::string fill(4094, 'a');
    buffer.Append(fill.c_str(), static_cast<int>(fill.size()));
    buffer.Append("\x82\xa0\x82\xa2", 4); // あい: one byte of room, so neither fits
    EXPECT_EQ(buffer.Length(), 4094u);
    buffer.Append("b\x82\xa0", 3);
    EXPECT_EQ(buffer.Length(), 4095u);
    EXPECT_EQ(buffer.Text()[4094], 'b');
}

namespace {
// A window that keeps what WM_COPYDATA brings.
std::vector<std::string> received;
std::vector<ULONG_PTR> receivedData;
LRESULT CALLBACK CopyDataProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        received.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        receivedData.push_back(data->dwData);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

TEST(MessageLogFeed, PiecesOnTheMessageRowBecomeOneLogLine)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CopyDataProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QvtTestLogSink";
    RegisterClassW(&wc);
    HWND sink = CreateWindowW(L"QvtTestLogSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(sink, nullptr);
    received.clear();
    receivedData.clear();

    CMessageLogFeed feed;
    const int row = 560;
    EXPECT_FALSE(feed.Feed("The ", 4, row, row, sink));
    EXPECT_FALSE(feed.Feed("12,345 gp", 9, row - 65, row, sink)); // not on the row: ignored
    EXPECT_FALSE(feed.Feed("door ", 5, row, row, sink));
    EXPECT_TRUE(feed.Feed("opens. ", 7, row, row, sink));
    // The library's sender thread delivers it: this thread pumps until it comes.
    for (DWORD start = GetTickCount(); received.empty() && GetTickCount() - start < 60000;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], std::string("The door opens. ", 17)); // cbData covers the terminator
    EXPECT_EQ(receivedData[0], 0xFFFFFFu);
    EXPECT_EQ(feed.Buffer().Length(), 0u);

    // No row known yet: nothing joins.
    EXPECT_FALSE(feed.Feed("Hello. ", 7, 0, 0, sink));
    EXPECT_EQ(feed.Buffer().Length(), 0u);
    // No log window: the line is dropped and the buffer still emptied.
    EXPECT_TRUE(feed.Feed("\x93\x8c", 2, row, row, nullptr));
    EXPECT_EQ(feed.Buffer().Length(), 0u);
    EXPECT_EQ(received.size(), 1u);
    DestroyWindow(sink);
}
