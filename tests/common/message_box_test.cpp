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
        ShowWarning(L"%ls\r\n%ls %ls", L"Cannot open file", L"File name", L"C:\\100%\\a.zcsv");
        ASSERT_EQ(recorder.Boxes().size(), 1u);
        EXPECT_EQ(recorder.Boxes()[0].text, L"Cannot open file\r\nFile name C:\\100%\\a.zcsv");
        EXPECT_EQ(recorder.Boxes()[0].caption, index ? L"Ostrin Dazurivo エラー" : L"Ostrin Dazurivo Error");
        EXPECT_EQ(recorder.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    }
    LanguageIndex = saved;
}
