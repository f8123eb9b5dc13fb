#pragma once
// printf-style formatting into a caller's fixed buffer, for drawing code that must not allocate.
#include <cstddef>

// Formats into `out` (outSize bytes, always terminated when outSize > 0), cutting what does not
// fit. Returns the length written, 0 on a formatting error.
size_t FormatInto(char* out, size_t outSize, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
