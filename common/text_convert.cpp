/*
 * Converts text between UTF-16 and the byte encodings by two routes. ToWide and FromWide let
 * Windows do the work in two calls, one to measure and one to fill, and return an empty text on
 * failure. UTF-8 output goes through AppendUtf8 instead, which WideToUtf8 calls on an empty
 * string.
 */
#include "common/text_convert.h"

#include <windows.h>

namespace {

std::wstring ToWide(UINT codePage, std::string_view text)
{
    // The system call treats a length of zero as an error, so an empty text is answered here.
    if (text.empty())
        return {};
    // With an explicit length no terminator is expected or counted, so zeros inside the text
    // survive.
    int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

std::string FromWide(UINT codePage, std::wstring_view text)
{
    if (text.empty())
        return {};
    int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                     nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                        nullptr);
    return result;
}

} // namespace

std::wstring Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(std::wstring_view text)
{
    std::string result;
    AppendUtf8(result, text);
    return result;
}

namespace {
bool IsHighSurrogate(unsigned c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(unsigned c) { return c >= 0xDC00 && c <= 0xDFFF; }
} // namespace

// Our own loop rather than the system's conversion: that one needs a second pass to size its output,
// and a table of a megabyte spent most of its save there. Room for the longest result (three bytes a
// unit; a pair of units takes four), written in place, then cut to what was written.
void AppendUtf8(std::string& out, std::wstring_view text)
{
    const size_t n = text.size();
    const size_t start = out.size();
    out.resize(start + 3 * n);
    // Taken after the resize, which may move the buffer.
    char* p = out.data() + start;
    for (size_t i = 0; i < n; ++i) {
        unsigned code = text[i];
        if (code < 0x80) {
            *p++ = static_cast<char>(code);
            continue;
        }
        if (IsHighSurrogate(code) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<unsigned>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form; the replacement takes three
            // bytes, which still fits the room reserved for one unit.
            code = 0xFFFD;
        }
        // The branches write all but the last byte, which is the same for each length. U+3042
        // gives E3 81 here and 82 below.
        if (code < 0x800) {
            *p++ = static_cast<char>(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (code >> 12));
            *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (code >> 18));
            *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

std::wstring AnsiToWide(std::string_view text) { return ToWide(CP_ACP, text); }
// Characters the ANSI code page lacks are replaced by a default character, so the way back may not
// restore the text.
std::string WideToAnsi(std::wstring_view text) { return FromWide(CP_ACP, text); }

std::wstring ToLowerW(std::wstring_view text)
{
    std::wstring result(text);
    for (wchar_t& c : result) {
        // Accented and full-width letters keep their case, whatever the locale.
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return result;
}
