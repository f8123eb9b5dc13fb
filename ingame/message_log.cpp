/*
 * Collects the text pieces drawn on one row until a piece ends a sentence, then queues the
 * collected text as one log line. Feed drives it: it appends each piece of the message row to the
 * line buffer, asks IsSentenceEnd about that piece alone, and on a match queues the buffer and
 * empties it. Since the end test does not look at the buffer, a sentence that was cut for length
 * still ends and goes out.
 */
#include "ingame/message_log.h"

#include <cstring>

#include "common/records.h"
#include "ingame/log_sender.h"

CMessageLogFeed TheMessageLogFeed;

namespace {
// Shift-JIS marks, byte for byte.
#define SJ_EAST "\x93\x8c"
#define SJ_WEST "\x90\xbc"
#define SJ_SOUTH "\x93\xec"
#define SJ_NORTH "\x96\x6b"
#define SJ_QUESTION "\x81\x48"   // ？
#define SJ_NOTE "\x81\xf4"       // ♪
#define SJ_ELLIPSIS "\x81\x63"   // …
#define SJ_EXCLAIM "\x81\x49"    // ！
#define SJ_CLOSE_QUOTE "\x81\x76" // 」
#define SJ_PERIOD "\x81\x42"     // 。
// 潜在能力はないようだ
#define SJ_NO_POTENTIAL "\x90\xf6\x8d\xdd\x94\x5c\x97\xcd\x82\xcd\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82\xbe"

const char* const kCompassWords[] = {SJ_EAST, SJ_WEST, SJ_SOUTH, SJ_NORTH};
const char* const kThreeByteMarks[] = {SJ_QUESTION " ", SJ_NOTE " ", SJ_ELLIPSIS " ", "*  "};
const char* const kTwoByteMarks[] = {SJ_QUESTION, SJ_EXCLAIM, "! ", SJ_CLOSE_QUOTE, SJ_PERIOD, SJ_ELLIPSIS,
                                     ") ", "* ", "] ", "? ", ". "};
const char* const kOneByteMarks[] = {")", "*", "]"};

bool EndsWith(const char* text, int count, const char* mark)
{
    size_t length = std::strlen(mark);
    // Without this check first, a piece shorter than the mark would make the comparison start
    // before `text`.
    if (static_cast<size_t>(count) < length)
        return false;
    return std::memcmp(text + count - length, mark, length) == 0;
}

template <size_t N>
bool EndsWithAny(const char* text, int count, const char* const (&marks)[N])
{
    for (const char* mark : marks) {
        if (EndsWith(text, count, mark))
            return true;
    }
    return false;
}
} // namespace

bool IsSentenceEnd(const char* text, int count)
{
    if (text == nullptr || count <= 0)
        return false;
    // A direction counts only as a piece of its own: a longer piece that merely ends in one does
    // not match here.
    if (count == 2) {
        for (const char* word : kCompassWords) {
            // The game draws a direction alone: the two bytes are the whole word.
            if (std::memcmp(text, word, 2) == 0)
                return true;
        }
    }
    if (count >= 20 && EndsWith(text, count, SJ_NO_POTENTIAL))
        return true;
    if (count >= 3 && EndsWithAny(text, count, kThreeByteMarks))
        return true;
    if (count >= 2 && EndsWithAny(text, count, kTwoByteMarks))
        return true;
    return EndsWithAny(text, count, kOneByteMarks);
}

void CLogLineBuffer::Append(const char* text, int count)
{
    if (text == nullptr || count <= 0)
        return;
    size_t pieceLength = strnlen(text, static_cast<size_t>(count));
    // length_ stays at 4095 or less, so this cannot wrap below zero; with a full buffer it is 0
    // and later pieces add nothing until Clear.
    size_t room = kLogLineBytes - 1 - length_;
    if (pieceLength > room) {
        // Cut at a character boundary: walk the piece so a double-byte character is never split.
        size_t fit = 0;
        while (fit < room) {
            // With room for 3 bytes and a piece of two double-byte characters, the first step
            // brings `fit` to 2 and the second would need 4, so 2 bytes are kept.
            size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[fit])) && fit + 1 < pieceLength ? 2 : 1;
            if (fit + step > room)
                break;
            fit += step;
        }
        pieceLength = fit;
    }
    std::memcpy(text_ + length_, text, pieceLength);
    length_ += pieceLength;
    text_[length_] = '\0';
}

void CLogLineBuffer::Clear()
{
    std::memset(text_, 0, sizeof text_);
    length_ = 0;
}

void SendLogLine(HWND logWindow, const char* text)
{
    // A null window (no launcher) takes nothing.
    QueueLogLine(logWindow, text);
}

bool CMessageLogFeed::Feed(const char* text, int count, int y, int messageRowY, HWND logWindow)
{
    if (messageRowY <= 0 || y != messageRowY || text == nullptr)
        return false;
    // The piece is what the game drew: its count bounds it, as it bounds the sentence-end test.
    buffer_.Append(text, count);
    if (!IsSentenceEnd(text, count))
        return false;
    SendLogLine(logWindow, buffer_.Text());
    // The queue holds its own copy, so the next sentence can start at once. The buffer is emptied,
    // and true returned, whether or not the queue took the line.
    buffer_.Clear();
    return true;
}
