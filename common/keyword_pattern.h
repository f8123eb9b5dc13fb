#pragma once
// Keyword patterns of the user's tables (log rules, labels, finder and quick-search rules): ECMAScript
// regular expressions, case-sensitive, on wide text. One engine for the three programs, so that
// what the configuration program shows as a bad pattern is exactly what the launcher and the
// library never match.
//
// Compiling and running are bounded: the engine refuses a pattern nested deeper than it can parse
// without deep recursion, and gives up on a text once a match has cost more steps than a fixed
// budget that grows with the text's length (a hostile back-reference such as "(a|a)*\1b" would
// otherwise take exponential time). A text it gives up on counts as not matching.
#include <cstddef>
#include <memory>
#include <string_view>

// The longest pattern of a log rule (as long as a log line) and of a label (as long as a listed row's
// text). The configuration program's lists and the programs hold a keyword to the same cap.
inline constexpr size_t kLogPatternMaxChars = 2045;
inline constexpr size_t kLabelPatternMaxChars = 1024;

class CKeywordPattern;

struct KeywordPatternDeleter {
    void operator()(CKeywordPattern* pattern) const;
};
using KeywordPatternPtr = std::unique_ptr<CKeywordPattern, KeywordPatternDeleter>;

// The compiled pattern; null when it is bad: longer than maxChars, invalid syntax, or beyond the
// engine's nesting limit. Never throws.
KeywordPatternPtr CompileKeywordPattern(std::wstring_view pattern, size_t maxChars);

// Whether the configuration program shows the pattern as bad: exactly when compiling it with the
// same cap gives null.
bool IsBadKeywordPattern(std::wstring_view pattern, size_t maxChars);

// The whole text (whole) or a part of it matches. A text the engine gives up on does not match.
// Allocates nothing once the pattern has run once, when one thread at a time runs it (a second
// thread running the same pattern at once is safe, and pays for its own match state). Never throws.
bool RunKeywordPattern(const CKeywordPattern& pattern, bool whole, std::wstring_view text);
