#pragma once
// The message-log feed: the pieces the game draws on its message row are gathered into whole
// sentences, and each finished sentence goes to the launcher's "Full Log" window as a LogLine.
// Runs on the game's window thread only.
#include <windows.h>

#include <cstddef>
#include <type_traits>

// Whether the piece `text` (count bytes, as the game passed them) ends a sentence.
bool IsSentenceEnd(const char* text, int count);

constexpr size_t kLogLineBytes = 4096; // the sentence buffer, terminator included

// The sentence in progress. Pieces that would run past the buffer are cut at the last whole
// character that fits, so the buffer always holds a terminated text of at most 4095 bytes.
class CLogLineBuffer {
public:
    // Appends at most `count` bytes of `text`, stopping at a NUL.
    void Append(const char* text, int count);
    const char* Text() const { return text_; }
    size_t Length() const { return length_; }
    void Clear();

private:
    char text_[kLogLineBytes] = {};
    size_t length_ = 0;
};

// Sends `text` to `logWindow` as a LogLine (dwData 0xFFFFFF, cbData = length + 1), through the
// library's log sender: the caller's thread only copies the text.
void SendLogLine(HWND logWindow, const char* text);

class CMessageLogFeed {
public:
    // For every drawn text while the feed is switched on: a text at the message row's y (known,
    // greater than 0) joins the sentence; a sentence end sends the sentence and empties the buffer.
    // Returns true when a line was sent.
    bool Feed(const char* text, int count, int y, int messageRowY, HWND logWindow);
    const CLogLineBuffer& Buffer() const { return buffer_; }

private:
    CLogLineBuffer buffer_;
};

extern CMessageLogFeed TheMessageLogFeed;
static_assert(std::is_trivially_destructible_v<CMessageLogFeed>);
