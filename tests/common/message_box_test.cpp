/*
 * Tests the warning box through a recorder that collects each box, so that text, caption and icon
 * can be checked. The first test switches the global LanguageIndex and puts the saved value back
 * at its end.
 */
#include <gtest/gtest.h>

#include "common/message_box.h"
#include "common/texts.h"
#include "tests/support/test_support.h"

TEST(MessageBox, WarningGoesThroughTheSinkWithTheErrorCaption)
{
    int saved = LanguageIndex;
    for (int index : {0, 1}) {
        LanguageIndex = index;
        qvt_test::MessageBoxRecorder recorder;
        // The percent sign in the path arrives inside an argument, so it must come out unchanged.
        ShowWarning(L"%ls\r\n%ls %ls", L"Cannot open file", L"File name", L"C:\\100%\\a.zcsv");
        ASSERT_EQ(recorder.Boxes().size(), 1u);
        EXPECT_EQ(recorder.Boxes()[0].text, L"Cannot open file\r\nFile name C:\\100%\\a.zcsv");
        EXPECT_EQ(recorder.Boxes()[0].caption, index ? L"Ostrin Dazurivo エラー" : L"Ostrin Dazurivo Error");
        EXPECT_EQ(recorder.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    }
    LanguageIndex = saved;
}

TEST(MessageBox, LongArgumentsAreCutAt1023Characters)
{
    qvt_test::MessageBoxRecorder recorder;
    std::wstring path(5000, L'p');
    ShowWarning(L"%ls\r\n%ls %ls", L"Cannot open file", L"File name", path.c_str());
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    const std::wstring& text = recorder.Boxes()[0].text;
    // The fixed part takes 28 characters (16 + 2 + 9 + 1), which leaves room for 995 of the 5000
    // p's.
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.substr(0, 28), L"Cannot open file\r\nFile name ");
    EXPECT_EQ(text.back(), L'p');
    std::string narrow(5000, 'n');
    ShowWarning(L"%hs", narrow.c_str());
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[1].text, std::wstring(1023, L'n'));
}
