/*
 * Tests the printf-style formatters and the UTF-8 conversions. Formatter output is compared with
 * literal strings, also where it exceeds the limit. The UTF-8 writer is compared byte for byte
 * with WideCharToMultiByte, so those expected bytes come from the system.
 */
#include <gtest/gtest.h>

#include "common/format.h"
#include "common/text_convert.h"

#include <windows.h>

TEST(Format, WideAndNarrowArgumentsInAWideFormat)
{
    EXPECT_EQ(FormatW(100, L"%ls|%hs|%d", L"wide", "narrow", 42), L"wide|narrow|42");
    EXPECT_EQ(FormatA(100, "%s %d", "n", -7), "n -7");
}

TEST(Format, LongOutputIsCutNeverOverflowing)
{
    std::wstring longText(5000, L'x');
    // The limit counts characters without a terminator: 5002 are asked for and 1023 kept, so the
    // closing > is lost.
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

// Our UTF-8 writer gives the system's bytes for every kind of text, broken surrogates included.
TEST(TextConvert, Utf8AsTheSystemWritesIt)
{
    const std::wstring cases[] = {
        L"",
        L"plain ASCII, with \"quotes\" and\r\nbreaks",
        std::wstring(1, L'\0') + L"nul inside",
        L"\u007F\u0080\u07FF\u0800\uFFFF\uFFFE",
        L"生きている武器 ver.1",
        L"\xD83D\xDE00 a pair, then a lone high \xD83D, a lone low \xDE00, a reversed pair \xDE00\xD83D",
        L"ends with a lone high \xDBFF",
        L"\xDBFF\xDFFF\xD800\xDC00",
    };
    for (const std::wstring& text : cases) {
        std::string system;
        // The first call only measures. Passing the size rather than -1 converts a nul inside the
        // text and adds no terminator; for the empty text the call returns 0, which leaves system
        // empty.
        int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
        system.resize(static_cast<size_t>(length));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), system.data(), length,
                            nullptr, nullptr);
        EXPECT_EQ(WideToUtf8(text), system) << testing::PrintToString(system);
        // Starting from "x" shows that AppendUtf8 keeps what the string already holds.
        std::string appended = "x";
        AppendUtf8(appended, text);
        EXPECT_EQ(appended, "x" + system);
    }
}
