// Pictures of the shared dialogs for a person to look at: build/screenshots/<dialog>_<lang>.bmp.
#include <gtest/gtest.h>

#include "common/about_dlg.h"
#include "common/edit_string_dlg.h"
#include "tests/support/test_support.h"
#include "tests/ui/screenshot.h"

namespace {

// CreateDirectoryW makes only the last level, so the build folder must exist; its result is
// ignored because the folder may be there already. The language is widened character by character,
// which suits plain codes such as "ja".
std::wstring PicturePath(const wchar_t* name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

// UpdateWindow paints at once; the loop then handles what is still queued for this thread and
// returns when the queue is empty, without waiting for more.
void Settle(HWND window)
{
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TEST(Pictures, SharedDialogs)
{
    int saved = LanguageIndex;
    // Set before the dialogs are created. One run takes pictures in one language, and PicturePath
    // puts that language in the file name.
    LanguageIndex = qvt_test::TestLanguage() == "ja" ? 1 : 0;
    {
        CAboutDlg about(L"[Dec 16, 2026]", L"https://example.invalid/help");
        HWND window = about.Create(nullptr);
        ASSERT_NE(window, nullptr);
        Settle(window);
        size_t colours = 0;
        EXPECT_TRUE(SaveWindowPicture(window, PicturePath(L"about"), &colours));
        EXPECT_GT(colours, 1u) << "the about box drew nothing";
    }
    {
        CEditStringDlg edit;
        edit.text = L"A comment line";
        HWND window = edit.Create(nullptr);
        ASSERT_NE(window, nullptr);
        Settle(window);
        size_t colours = 0;
        EXPECT_TRUE(SaveWindowPicture(window, PicturePath(L"edit_string"), &colours));
        EXPECT_GT(colours, 1u) << "the edit box drew nothing";
    }
    LanguageIndex = saved;
}

} // namespace
