/*
 * Formats into a temporary buffer of maxChars + 1 characters and returns a string of at most
 * maxChars. The variadic functions only collect their arguments and pass them to the va_list
 * versions.
 */
#include "common/format.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

std::wstring FormatWV(size_t maxChars, const wchar_t* format, va_list args)
{
    std::vector<wchar_t> buffer(maxChars + 1, L'\0');
    // Formatting uses up a va_list, so a copy is used and the caller's list stays valid.
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    buffer[maxChars] = L'\0';
    if (written < 0) {
        // Cut: keep what fits (the C library may have left the buffer partly written).
        return std::wstring(buffer.data());
    }
    // A count of written characters above maxChars must not be read from the buffer.
    return std::wstring(buffer.data(), std::min(static_cast<size_t>(written), maxChars));
}

std::wstring FormatW(size_t maxChars, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring result = FormatWV(maxChars, format, args);
    va_end(args);
    return result;
}

std::string FormatAV(size_t maxChars, const char* format, va_list args)
{
    std::vector<char> buffer(maxChars + 1, '\0');
    va_list copy;
    va_copy(copy, args);
    int written = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    buffer[maxChars] = '\0';
    if (written < 0)
        return std::string(buffer.data());
    // vsnprintf returns the length the full text would need: "12345" with maxChars 3 gives 5, and
    // the smaller value, 3, keeps "123".
    return std::string(buffer.data(), std::min(static_cast<size_t>(written), maxChars));
}

std::string FormatA(size_t maxChars, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatAV(maxChars, format, args);
    va_end(args);
    return result;
}
