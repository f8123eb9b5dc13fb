#pragma once
// Conversions between UTF-8, the ANSI code page and UTF-16, with explicit lengths.
#include <string>
#include <string_view>

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// Appends the text to `out` as UTF-8, as WideToUtf8 gives it (a lone surrogate becomes U+FFFD), without
// a text of its own in between.
void AppendUtf8(std::string& out, std::wstring_view text);
// The system's ANSI code page (Shift-JIS for the game's Japanese players).
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);
// Lower-cases the ASCII letters A-Z only, as the table formats fold names.
std::wstring ToLowerW(std::wstring_view text);
