// The keyword-pattern engine shared by the three programs: the same results as the ECMAScript
// engine the keyword tables were written for, hostile patterns given up on quickly as no match, and
// patterns the engine cannot take safely refused as bad.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "common/keyword_pattern.h"

namespace {

struct PatternCase {
    const wchar_t* pattern;
    const wchar_t* text;
};

// Ordinary keywords of all kinds, back-references and Japanese texts included; each is run both
// searched and whole.
constexpr PatternCase kOrdinaryCases[] = {
    {L"(ab)\\1", L"xxababyy"},
    {L"(ab)\\1", L"abab"},
    {L"(ab)\\1", L"abba"},
    {L"^(a+)\\1$", L"aaaa"},
    {L"^(a+)\\1$", L"aaa"},
    {L"(\u6249)\\1", L"\u6771\u306e\u6249\u6249\u304c"},
    {L"^.+\u304c\u958b\u3044\u305f\u3002$", L"\u6771\u306e\u6249\u304c\u958b\u3044\u305f\u3002"},
    {L"[\u30a2-\u30f3]+\u306e\u5263", L"\u30ed\u30f3\u30b0\u30bd\u30fc\u30c9\u306e\u5263"},
    {L"a.c", L"a\nc"},      // "." stops at a line break
    {L"^b", L"a\nb"},       // "^" and "$" only at the text's ends
    {L"a$", L"a\nb"},
    {L"\\d+", L"\uff11\uff12"}, // full-width digits are no "\d"
    {L"\\d+", L"12 gold"},
    {L"\\w+", L"\u30bd\u30fc\u30c9"},
    {L"\\s", L"a\u3000b"},
    {L"\\bcat\\b", L"concat cat."},
    {L"x{2,3}", L"xxxx"},
    {L"[^a-z]+", L"ABC 123"},
    {L"(?:ab)+c", L"ababc"},
    {L"(?=ab)a", L"ab"},
    {L"(?!ab)a", L"ab"},
    {L"a|", L"b"},
    {L"", L""},
    {L"[a-c]+", L"ABC"},
    {L"\\u0041", L"A"},
    {L"[\\u3041-\\u3093]+", L"\u30a2\u3042"},
    {L"\\\\u0041", L"\\u0041"}, // an escaped backslash, then text
    {L"a$", L"a\n"},
    {L"a.b", L"a\rb"},
    {L"a.b", L"a\u2028b"},
    {L"\\x41", L"A"},
    {L"(a*)*b", L"aaab"},
    {L"(a|aa)*b", L"aaaaab"},
};

bool StandardResult(const PatternCase& c, bool whole)
{
    std::wregex regex(c.pattern, std::regex_constants::ECMAScript);
    std::wstring text = c.text;
    return whole ? std::regex_match(text, regex) : std::regex_search(text, regex);
}

TEST(KeywordPatternTest, OrdinaryPatternsMatchAsTheStandardEcmaScriptEngine)
{
    for (const PatternCase& c : kOrdinaryCases) {
        KeywordPatternPtr pattern = CompileKeywordPattern(c.pattern, kLogPatternMaxChars);
        ASSERT_TRUE(pattern) << c.pattern;
        for (bool whole : {false, true})
            EXPECT_EQ(RunKeywordPattern(*pattern, whole, c.text), StandardResult(c, whole))
                << c.pattern << " on " << c.text << (whole ? " (whole)" : " (searched)");
    }
    KeywordPatternPtr backReference = CompileKeywordPattern(L"(ab)\\1", kLabelPatternMaxChars);
    EXPECT_TRUE(RunKeywordPattern(*backReference, false, L"xxababyy"));
    EXPECT_FALSE(RunKeywordPattern(*backReference, true, L"xxababyy"));
}

TEST(KeywordPatternTest, HostilePatternsEndAsNoMatchAndThePatternStaysUsable)
{
    // Each of these takes a backtracking engine time exponential in the text's length.
    struct Hostile {
        const wchar_t* pattern;
        std::wstring text;
        std::wstring matching; // a text the same pattern does match
    };
    const Hostile cases[] = {
        {L"(a|a)*\\1b", std::wstring(28, L'a'), L"aab"},
        {L"(.*)*\\1x", std::wstring(30, L'a'), L"aax"},
        {L"(.|.)*\\1#", std::wstring(30, L'a'), L"aa#"},
        {L"(a|a)*\\1b", std::wstring(kLogPatternMaxChars, L'a'), L"aab"},
        {L"(.*)*\\1x", std::wstring(kLogPatternMaxChars, L'a'), L"aax"},
        {L"(.|.)*\\1#", std::wstring(kLabelPatternMaxChars, L'a'), L"aa#"},
        {L"^((a+)+)\\1$", std::wstring(kLogPatternMaxChars, L'a') + L"b", L"aaaa"},
    };
    for (const Hostile& c : cases) {
        KeywordPatternPtr pattern = CompileKeywordPattern(c.pattern, kLogPatternMaxChars);
        ASSERT_TRUE(pattern) << c.pattern;
        for (bool whole : {false, true}) {
            EXPECT_FALSE(RunKeywordPattern(*pattern, whole, c.text)) << c.pattern << " on " << c.text.size();
            // The give-up leaves the pattern as it was.
            EXPECT_TRUE(RunKeywordPattern(*pattern, whole, c.matching)) << c.pattern;
        }
    }
}

TEST(KeywordPatternTest, PatternsTheEngineCannotTakeSafelyAreBad)
{
    auto nested = [](size_t depth) { return std::wstring(depth, L'(') + L"a" + std::wstring(depth, L')'); };
    struct BadCase {
        std::wstring pattern;
        size_t maxChars;
        bool bad;
    };
    const BadCase cases[] = {
        {L"a(b", kLogPatternMaxChars, true},
        {L"a(b)", kLogPatternMaxChars, false},
        {L"([", kLabelPatternMaxChars, true},
        {L"(a)\\2", kLabelPatternMaxChars, true}, // no second group
        {L"a{3,1}", kLabelPatternMaxChars, true},
        {std::wstring(kLogPatternMaxChars, L'a'), kLogPatternMaxChars, false},
        {std::wstring(kLogPatternMaxChars + 1, L'a'), kLogPatternMaxChars, true},
        {std::wstring(kLabelPatternMaxChars, L'a'), kLabelPatternMaxChars, false},
        {std::wstring(kLabelPatternMaxChars + 1, L'a'), kLabelPatternMaxChars, true},
        {std::wstring(99990, L'a'), kLogPatternMaxChars, true},
        {nested(100), kLogPatternMaxChars, false},
        {nested(1000), kLogPatternMaxChars, true}, // within the length cap, beyond the nesting limit
        {nested(40000), 100000, true},             // the parser refuses it before recursing deep
    };
    for (const BadCase& c : cases) {
        EXPECT_EQ(IsBadKeywordPattern(c.pattern, c.maxChars), c.bad)
            << c.pattern.size() << " characters: " << c.pattern.substr(0, 20);
        EXPECT_EQ(CompileKeywordPattern(c.pattern, c.maxChars) == nullptr, c.bad);
    }
    KeywordPatternPtr deep = CompileKeywordPattern(nested(100), kLogPatternMaxChars);
    ASSERT_TRUE(deep);
    EXPECT_TRUE(RunKeywordPattern(*deep, true, L"a"));
}

} // namespace
