/*
 * Wraps vsnprintf so that callers get the length actually stored.
 */
#include "ingame/redraws/bounded_format.h"

#include <cstdarg>
#include <cstdio>

size_t FormatInto(char* out, size_t outSize, const char* format, ...)
{
    if (out == nullptr || outSize == 0)
        return 0;
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(out, outSize, format, args);
    va_end(args);
    if (written < 0) {
        out[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length before cutting: 12 characters for 8 bytes give 7.
    return static_cast<size_t>(written) < outSize ? static_cast<size_t>(written) : outSize - 1;
}
