#pragma once
// Text helpers of the music condition editor.
#include <string>

// Removes the trailing run of white space (iswspace) in place.
void TrimRight(std::wstring& text);
// The part of `text` before the first occurrence of `pattern`; the whole text when the pattern
// is empty or not found.
std::wstring LeftOfSubstring(const std::wstring& text, const std::wstring& pattern);
