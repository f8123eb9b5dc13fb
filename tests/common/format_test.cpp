#include <gtest/gtest.h>

#include "common/format.h"
#include "common/text_convert.h"

TEST(Format, WideAndNarrowArgumentsInAWideFormat)
{
    EXPECT_EQ(FormatW(100, L"%ls|%hs|%d", L"wide", "narrow", 42), L"wide|narrow|42");
    EXPECT_EQ(FormatA(100, "%s %d", "n", -7), "n -7");
}

TEST(Format, LongOutputIsCutNeverOverflowing)
{
    std::wstring longText(5000, L'x');
    std::wstring result = FormatW(1023, L"<%ls>", longText.c_str());
    EXPECT_EQ(result.size(), 1023u);
    EXPECT_EQ(result[0], L'<');
    std::string narrow = FormatA(10, "%s", std::string(50, 'y').c_str());
    EXPECT_EQ(narrow, std::string(10, 'y'));
}

TEST(TextConvert, RoundTripsAndFolding)
{
    const std::wstring japanese = L"生きている武器";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(japanese)), japanese);
    EXPECT_EQ(Utf8ToWide(""), L"");
    EXPECT_EQ(ToLowerW(L"KeyWord-ÄÖ漢"), L"keyword-ÄÖ漢");
}
