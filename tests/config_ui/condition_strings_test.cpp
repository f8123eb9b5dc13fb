/*
 * Checks two string helpers on small tables of cases: one trims its argument in place, the other
 * returns the text before a pattern.
 */
#include <gtest/gtest.h>

#include "config/condition_strings.h"

using namespace std::string_literals;

TEST(ConditionStrings, TrimRightRemovesOnlyTheTrailingWhiteSpace)
{
    // The ideographic space counts as white space. The s suffix keeps the embedded null, where a
    // plain literal would end at "a".
    struct Case {
        std::wstring in, out;
    } cases[] = {
        {L"abc  \t\r\n", L"abc"}, {L"  abc", L"  abc"},     {L" \t\r\n ", L""},
        {L"", L""},               {L"a b \u3000", L"a b"}, {L"a\0b "s, L"a\0b"s},
    };
    for (Case& c : cases) {
        TrimRight(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(ConditionStrings, LeftOfSubstringCutsBeforeTheFirstOccurrence)
{
    // An empty pattern cuts nothing, although it could be said to match at position 0.
    struct Case {
        const wchar_t* text;
        const wchar_t* pattern;
        const wchar_t* out;
    } cases[] = {
        {L"Town <night>", L" <", L"Town"}, {L"a <b> <c>", L" <", L"a"}, {L"plain", L" <", L"plain"},
        {L" <x", L" <", L""},              {L"abc", L"", L"abc"},      {L"", L"x", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftOfSubstring(c.text, c.pattern), c.out);
}
