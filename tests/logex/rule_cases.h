#pragma once
#include <string>
#include <vector>

// The rule tests' table of cases: a rule (keyword, exact, regex), a line, and whether the rule's
// test holds, case-sensitive in every form. The rule tests and the comparison of regular-expression
// engines (bench/logex_regex) both hold an engine to it.
struct LogRuleCase {
    const wchar_t* keyword;
    int exact;
    int regex;
    const wchar_t* line;
    bool match;
};

inline constexpr LogRuleCase kLogRuleCases[] = {
    {L"door", 0, 0, L"The door opens.", true},
    {L"Door", 0, 0, L"The door opens.", false},
    {L"", 0, 0, L"anything", true},
    {L"", 0, 0, L"", true},
    {L"The door opens.", 1, 0, L"The door opens.", true},
    {L"The door", 1, 0, L"The door opens.", false},
    {L"door", 0, 1, L"The door opens.", true},
    {L"d[o]+r", 0, 1, L"The door opens.", true},
    {L"D[o]+r", 0, 1, L"The door opens.", false},
    {L"d[o]+r", 1, 1, L"The door opens.", false},
    {L"The d[o]+r opens\\.", 1, 1, L"The door opens.", true},
    {L"^\\[\\d+\\] ", 0, 1, L"[12] gold", true},
    {L"(a)\\1", 0, 1, L"xaay", true}, // a back-reference
    {L"(a)\\1", 1, 1, L"xaay", false},
    {L"([", 0, 1, L"([", false}, // invalid pattern: never matches, not even its own text
    {L"([", 0, 0, L"([", true},  // a plain keyword is text, never a pattern
    {L"a.c", 0, 0, L"abc", false},
    {L"a.c", 0, 0, L"a.c!", true},
    {L"東", 0, 0, L"東の扉が開いた。", true},
    {L"^.+が開いた。$", 1, 1, L"東の扉が開いた。", true},
    {L"^You (hit|miss) the \\w+\\.$", 1, 1, L"You hit the bat.", true},
    {L"^You (hit|miss) the \\w+\\.$", 1, 1, L"You hit the bat. ", false},
    {L"gold$", 0, 1, L"12 gold", true},
    {L"gold$", 0, 1, L"gold coins", false},
    {L"(?:ab)+c", 1, 1, L"ababc", true},
    {L"\\bcat\\b", 0, 1, L"concat cat.", true},
    {L"\\bcat\\b", 0, 1, L"concatenate", false},
    {L"x{2,3}", 1, 1, L"xxxx", false},
    {L"[^a-z]+", 1, 1, L"ABC 123", true},
};

// Patterns that make a backtracking matcher recurse or backtrack once per character, each with the
// rule walk's result on the longest line (kLogLineMaxChars x "a"): 0 when the rule matches, -1 when
// it does not, the pattern is refused (over-long, or nested beyond what the engine takes), or the
// engine gives up on the line. Patterns at the length limit compile and match.
struct LogStackCase {
    std::wstring pattern;
    int result;
};

inline std::vector<LogStackCase> LogStackCases(size_t maxPatternChars)
{
    const size_t half = (maxPatternChars - 3) / 2; // "(" x half, "a", ")" x half, "+$"
    return {{L"(a|aa)*b", -1},
            {L"(a*)*b", -1},
            {L"(?:a|b)*c", -1},
            {L"(.)*x", -1},
            {L"^(a+)+$", 0},
            {L"(a)\\1*x", -1},
            {L"(?:(a)\\1)*x", -1},
            {std::wstring(99990, L'a'), -1},
            {std::wstring(40000, L'(') + L"a" + std::wstring(40000, L')'), -1},
            {std::wstring(maxPatternChars, L'a'), 0},
            // Nesting past the engine's limit is refused, even within the length limit.
            {std::wstring(half, L'(') + L"a" + std::wstring(half, L')') + L"+$", -1},
            {std::wstring(100, L'(') + L"a" + std::wstring(100, L')') + L"+$", 0},
            // Back-references that take a backtracking matcher exponential time: given up on.
            {L"(a|a)*\\1b", -1},
            {L"(.*)*\\1x", -1},
            {L"(.|.)*\\1#", -1}};
}
