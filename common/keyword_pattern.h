#pragma once
// Keyword patterns of the user's tables (log rules, labels): ECMAScript regular expressions that
// must never exhaust the stack of the thread that compiles or runs them.
#include <memory>
#include <regex>
#include <string>
#include <string_view>

// Compiles an ECMAScript pattern. Patterns without back-references get the polynomial matcher,
// whose recursion depth does not grow with the text; null when the pattern is invalid or longer
// than maxChars (the compiler recurses once per character and per nested group).
std::unique_ptr<std::wregex> CompileKeywordPattern(const std::wstring& pattern, size_t maxChars);

// The whole text (whole) or a part of it matches; a pattern the matcher gives up on does not match.
bool RunKeywordPattern(const std::wregex& pattern, bool whole, std::wstring_view text);
