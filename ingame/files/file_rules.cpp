/*
 * Sorts opened file names and edits or measures text buffers for the file detours, working only on
 * the values passed in. On an open, the name is first tested against the watched names, then given
 * a tracking kind and checked for an error report opened for writing. Config buffers are cut at
 * their first zero byte, searched for a key, then scanned along that line for a quoted digit. The
 * music-list position belongs to the caller, so successive reads must pass the same cursor.
 */
#include "ingame/files/file_rules.h"

#include <cstdio>
#include <cstring>

namespace {

// Folds A-Z only, whatever the locale; other characters must match exactly.
wchar_t FoldW(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

char FoldA(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldW(a[i]) != FoldW(b[i]))
            return false;
    return true;
}

bool ContainsNoCase(std::wstring_view text, std::wstring_view needle)
{
    if (needle.size() > text.size())
        return false;
    for (size_t start = 0; start + needle.size() <= text.size(); ++start)
        if (EqualsNoCase(text.substr(start, needle.size()), needle))
            return true;
    return false;
}

bool Contains(std::wstring_view text, std::wstring_view needle)
{
    return text.find(needle) != std::wstring_view::npos;
}

// Shift-JIS lead bytes: a match never starts on the byte after one (config.txt may hold Japanese).
bool IsShiftJisLead(unsigned char c)
{
    // Bytes 0xA1 to 0xDF are left out because they are single-byte katakana in Shift-JIS.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

std::wstring_view LastPart(std::wstring_view name)
{
    size_t slash = name.rfind(L'\\');
    return slash == std::wstring_view::npos ? name : name.substr(slash + 1);
}

bool IsWatchedName(std::wstring_view name)
{
    std::wstring_view last = LastPart(name);
    for (const wchar_t* watched : {L"adata.s1", L"config.txt", L"musiclist.txt", L"error.txt"})
        if (EqualsNoCase(last, watched))
            return true;
    return false;
}

TrackKind TrackKindFor(std::wstring_view name, uint32_t access, bool musicListReplaced)
{
    // The excluded name contains the wanted one, so a plain search would accept both. Writes count
    // here too, because the saved Num Lock digit is put back when the game writes this file.
    if ((access & (kAccessRead | kAccessWrite)) != 0 && Contains(name, L"config.txt") &&
        !Contains(name, L"_config.txt"))
        return kTrackConfig;
    if (musicListReplaced && (access & kAccessRead) != 0 && Contains(name, L"musiclist.txt") &&
        !Contains(name, L"Qvt_musiclist.txt"))
        return kTrackMusicList;
    return kTrackNone;
}

bool IsErrorFileOpen(std::wstring_view name, uint32_t access)
{
    return (access & kAccessWrite) != 0 && ContainsNoCase(name, L"error.txt");
}

size_t TextLength(const char* buffer, size_t bytes)
{
    if (buffer == nullptr)
        return 0;
    // The search is bounded by the byte count, so the buffer needs no terminator.
    const void* zero = std::memchr(buffer, 0, bytes);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - buffer) : bytes;
}

long FindNoCase(const char* text, size_t length, const char* needle)
{
    size_t n = std::strlen(needle);
    if (text == nullptr || n == 0 || n > length)
        return -1;
    size_t start = 0;
    while (start + n <= length) {
        size_t k = 0;
        while (k < n && FoldA(text[start + k]) == FoldA(needle[k]))
            ++k;
        if (k == n)
            return static_cast<long>(start);
        // A Shift-JIS second byte can equal an ASCII letter, such as 0x6C for "l", so it is
        // skipped with its lead byte. A lead byte at the very end moves start past length, which
        // the loop condition catches.
        start += IsShiftJisLead(static_cast<unsigned char>(text[start])) ? 2 : 1;
    }
    return -1;
}

long QuotedDigitInLine(const char* text, size_t length, size_t from)
{
    for (size_t i = from; i < length && text[i] != '\r' && text[i] != '\n'; ++i) {
        // All three characters must lie inside the text, so a value cut off by the buffer's end
        // does not count.
        if (text[i] == '"' && i + 2 < length && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '"')
            return static_cast<long>(i + 1);
    }
    return -1;
}

int ConfigGameLanguage(const char* text, size_t length, bool& found)
{
    long at = FindNoCase(text, length, "language.");
    found = at >= 0;
    if (!found)
        return -1;
    // The first quoted digit of the line; only "0" and "1" name a language.
    for (size_t from = static_cast<size_t>(at);;) {
        long digit = QuotedDigitInLine(text, length, from);
        if (digit < 0)
            return -1;
        if (text[digit] == '0')
            return 1;
        if (text[digit] == '1')
            return 0;
        // Resumes after the closing quote, so that it is not taken for an opening one. With
        // language. "2" "1" at offset 0, the digit at 11 is passed over, the scan resumes at 13
        // and the "1" at 15 gives 0.
        from = static_cast<size_t>(digit) + 2;
    }
}

long AutoNumlockDigitOffset(const char* text, size_t length)
{
    long at = FindNoCase(text, length, "autoNumlock.");
    return at < 0 ? -1 : QuotedDigitInLine(text, length, static_cast<size_t>(at));
}

size_t TakeFromCursor(const char* data, size_t size, size_t& cursor, char* out, size_t asked)
{
    if (data == nullptr || out == nullptr || cursor >= size)
        return 0;
    // Comparing with the remainder avoids overflow in cursor + asked. With size 100, cursor 90 and
    // 64 asked, 10 bytes are copied; the next call returns 0, which reads as end of file.
    size_t n = size - cursor < asked ? size - cursor : asked;
    std::memcpy(out, data + cursor, n);
    cursor += n;
    return n;
}

size_t FormatErrorSuffix(int languageIndex, const char* labelAnsi, char (&out)[256])
{
    // このエラーはOstrin Dazurivo %sを実行中に発生しました。
    static const char kJapanese[] = "\r\n\r\n\x82\xB1\x82\xCC\x83\x47\x83\x89\x81\x5B\x82\xCD"
                                    "Ostrin Dazurivo %s"
                                    "\x82\xF0\x8E\xC0\x8D\x73\x92\x86\x82\xC9\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5"
                                    "\x82\xBD\x81\x42";
    static const char kEnglish[] = "\r\n\r\nThis error occurred during running Ostrin Dazurivo %s.";
    int n = std::snprintf(out, sizeof out, languageIndex == 1 ? kJapanese : kEnglish, labelAnsi ? labelAnsi : "");
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    // snprintf reports the length the full text would have had, so a result of 300 is cut to the
    // 255 bytes really stored.
    return static_cast<size_t>(n) < sizeof out ? static_cast<size_t>(n) : sizeof out - 1;
}

bool SaveFolderNameOf(std::wstring_view fullPath, std::wstring_view& folderName)
{
    size_t slash = fullPath.rfind(L'\\');
    if (slash == std::wstring_view::npos)
        return false;
    std::wstring_view file = fullPath.substr(slash + 1);
    std::wstring_view folder = fullPath.substr(0, slash);
    if (!EqualsNoCase(file, L"adata.s1") || !ContainsNoCase(folder, L"sav_"))
        return false;
    size_t parent = folder.rfind(L'\\');
    // The result is a view into fullPath and lives only as long as that text. For
    // C:\g\sav_Foo\adata.s1 it is sav_Foo.
    folderName = parent == std::wstring_view::npos ? folder : folder.substr(parent + 1);
    return true;
}
