#pragma once
// printf-style formatting into bounded buffers. Wide strings are passed with %ls and narrow ones
// with %hs: MinGW's C++ build reads %s in a wide format as a narrow string.
#include <cstdarg>
#include <string>

// Formats into at most maxChars characters (the result is cut there, never overflowing).
std::wstring FormatW(size_t maxChars, const wchar_t* format, ...);
std::wstring FormatWV(size_t maxChars, const wchar_t* format, va_list args);
std::string FormatA(size_t maxChars, const char* format, ...);
std::string FormatAV(size_t maxChars, const char* format, va_list args);
