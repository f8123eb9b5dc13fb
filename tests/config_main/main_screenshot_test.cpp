// Pictures of the main dialog for a person to look at: build/screenshots/config_page<N>_<lang>.bmp
// for the nine pages and config_notfound_<lang>.bmp for a game folder without a game program.
#include <gtest/gtest.h>

#include "tests/config_main/main_fixture.h"
#include "tests/ui/screenshot.h"

using namespace config_test;

namespace {

// Gives a path such as config_page1_ja.bmp in the screenshots folder, which is created when it is
// not there yet. The language code is widened character by character, which works for plain ASCII
// such as ja.
std::wstring PicturePath(const std::wstring& name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

// Handles the waiting messages, painting among them, so that the picture shows the page just
// selected.
void Settle()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class MainDialogPictures : public MainDialogFixture {};

TEST_F(MainDialogPictures, NinePagesAndTheNotFoundState)
{
    ASSERT_TRUE(MakeSizedFile(GameFolder() + L"\\Ostrin.exe", 3145729));
    WriteIniLines({TestLanguageIndex() ? L"iLanguage=1" : L"iLanguage=0", L"wstrOstrin=Ostrin.exe",
                   L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1", L"enLabel=1", L"enWeightGraph=1",
                   L"enQuestCounter=1", L"enShowSatiety=1", L"enQuickSearch=1", L"enMusicVadavuvu=1"});
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (int page = 0; page < 9; ++page) {
        SelectPage(page);
        Settle();
        EXPECT_TRUE(SaveWindowPicture(dialog, PicturePath(L"config_page" + std::to_wstring(page + 1))));
    }
    // The old window must be gone before Open replaces its object.
    DestroyWindow(dialog);

    // With its only program deleted, the game folder now leads to the not-found state.
    DeleteFileW((GameFolder() + L"\\Ostrin.exe").c_str());
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Settle();
    EXPECT_TRUE(SaveWindowPicture(dialog, PicturePath(L"config_notfound")));
}

} // namespace
