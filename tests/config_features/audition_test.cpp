// Audition in the music row dialog on the real BASS player: the fake bass.dll beside a copy of this
// program logs the file it is asked to open. A scene key with a map-object id plays its bare file
// name, taken from the tool folder, the user music folder, the user sound folder and the game's
// sound folder, the first that holds it.
#include "config/dialogs/conf_bgmex_item_dlg.h"
#include "config/dialogs/music_rows.h"
#include "config/dialogs/music_titles.h"
#include "tests/audio/program_folder.h"
#include "tests/config_features/feature_fixture.h"

namespace feature_test {
namespace {

// The paths the fake bass.dll was asked to open, in order.
std::vector<std::string> OpenedStreams()
{
    std::vector<std::string> files;
    for (const std::string& line :
         audio_test::LinesStartingWith(audio_test::ReadLog(L"bass_calls.log"), "BASS_StreamCreateFile")) {
        size_t start = line.find("file=") + 5;
        files.push_back(line.substr(start, line.find(" offset=") - start));
    }
    return files;
}

int FindListRow(HWND list, const std::wstring& text)
{
    for (int row = 0; row < ListRows(list); ++row) {
        if (ListCell(list, row, 0) == text)
            return row;
    }
    return -1;
}

// Runs in a copy of this program beside the fake bass.dll.
class MusicAuditionChild : public FeatureDialogFixture {
protected:
    void SetUp() override
    {
        if (!audio_test::InChildOrNoteSkip())
            GTEST_SKIP() << "runs inside a program folder only";
        FeatureDialogFixture::SetUp();
    }
    void TearDown() override
    {
        if (audio_test::InChild())
            FeatureDialogFixture::TearDown();
    }
};

TEST_F(MusicAuditionChild, ASceneWithAMapIdPlaysTheFirstFolderThatHoldsItsFile)
{
    // Where the file lies, in the order the audition looks.
    const std::vector<std::wstring> places = {
        L"town.mid",
        GameFolder() + L"\\user\\music\\town.mid",
        GameFolder() + L"\\user\\sound\\town.mid",
        GameFolder() + L"\\sound\\town.mid",
    };
    for (const std::wstring& place : places)
        ASSERT_TRUE(qvt_test::WriteFileBytes(place == L"town.mid" ? ToolFile(L"town.mid") : place,
                                             audio_test::FakeAudio(2, 16, {})));
    std::vector<std::wstring> shown;
    std::vector<std::string> opened;
    MenuScope menu(CConfBGMExItemDlg::kAuditionCommand);
    RunScript({[&] {
                  auto* item = Open<CConfBGMExItemDlg>();
                  if (!item)
                      return false;
                  HWND scenes = item->Item(CConfBGMExItemDlg::kSceneList);
                  int row = FindListRow(scenes, L"town.mid:12");
                  EXPECT_GE(row, 0) << "the built-in scenes hold town.mid:12";
                  SelectListRow(scenes, row);
                  // Each audition plays one place; taking that file away leaves the next one.
                  for (size_t i = 0; i <= places.size(); ++i) {
                      SendMessageW(item->Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(scenes), MAKELPARAM(10, 10));
                      EXPECT_EQ(MenuScope::items.size(), 3u);
                      if (!MenuScope::items.empty()) {
                          EXPECT_EQ(MenuScope::items[0], L"town.mid");
                      }
                      shown.push_back(ControlText(item->Item(CConfBGMExItemDlg::kAuditionText)));
                      if (i < places.size())
                          DeleteFileW(i == 0 ? ToolFile(L"town.mid").c_str() : places[i].c_str());
                  }
                  opened = OpenedStreams();
                  Click(*item, IDCANCEL);
                  return true;
              }},
              [] {
                  BuildDefaultMusicTitles();
                  CConfBGMExItemDlg item;
                  item.device = 0; // BASSMIDI: ".mid" files go to bass.dll
                  item.DoModal(nullptr);
              });
    // With no file left, the game's sound folder is shown and nothing is opened.
    std::vector<std::wstring> expectedShown = places;
    expectedShown.push_back(places.back());
    EXPECT_EQ(shown, expectedShown);
    std::vector<std::string> expectedOpened;
    for (const std::wstring& place : places)
        expectedOpened.push_back(audio_test::Utf8(place));
    EXPECT_EQ(opened, expectedOpened);
}

TEST_F(MusicAuditionChild, DroppedFilesAreListedEachTimeAndARightClickBelowThemTakesTheLast)
{
    const std::wstring first = GameFolder() + L"\\first.ogg";
    const std::wstring second = GameFolder() + L"\\second.ogg";
    for (const std::wstring& path : {first, second})
        ASSERT_TRUE(qvt_test::WriteFileBytes(path, audio_test::FakeAudio(2, 16, {})));
    std::vector<std::wstring> listed;
    std::vector<std::wstring> menuItems;
    int selected = -1;
    MenuScope menu(0);
    RunScript({[&] {
                  auto* item = Open<CConfBGMExItemDlg>();
                  if (!item)
                      return false;
                  HWND play = item->Item(CConfBGMExItemDlg::kPlayList);
                  boxes->Clear();
                  DropFiles(play, {first, second});
                  DropFiles(play, {first});
                  listed = ListBoxItems(play);
                  EXPECT_TRUE(boxes->Boxes().empty());
                  // Half an item below the last one, inside the list box.
                  int height = static_cast<int>(SendMessageW(play, LB_GETITEMHEIGHT, 0, 0));
                  RECT client{};
                  GetClientRect(play, &client);
                  POINT at{10, static_cast<LONG>(listed.size()) * height + height / 2};
                  EXPECT_LT(at.y, client.bottom);
                  SendMessageW(play, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                  ClientToScreen(play, &at);
                  SendMessageW(item->Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(play), MAKELPARAM(at.x, at.y));
                  menuItems = MenuScope::items;
                  selected = static_cast<int>(SendMessageW(play, LB_GETCURSEL, 0, 0));
                  Click(*item, IDCANCEL);
                  return true;
              }},
              [] {
                  CConfBGMExItemDlg item;
                  item.device = 0;
                  item.DoModal(nullptr);
              });
    EXPECT_EQ(listed, (std::vector<std::wstring>{first, second, first}));
    ASSERT_EQ(menuItems.size(), 3u);
    EXPECT_EQ(menuItems[0], AuditionName(first));
    EXPECT_EQ(selected, 2);
}

TEST(MusicAuditionInFolder, PlaysThroughTheFakeBass)
{
    if (audio_test::InChild())
        GTEST_SKIP();
    audio_test::ProgramFolder folder(L"config-audition", {audio_test::kBass});
    EXPECT_TRUE(folder.RunChild("MusicAuditionChild.ASceneWithAMapIdPlaysTheFirstFolderThatHoldsItsFile"));
}

TEST(MusicAuditionInFolder, DropsAndTheNearestItemThroughTheFakeBass)
{
    if (audio_test::InChild())
        GTEST_SKIP();
    audio_test::ProgramFolder folder(L"config-drops", {audio_test::kBass});
    EXPECT_TRUE(folder.RunChild("MusicAuditionChild.DroppedFilesAreListedEachTimeAndARightClickBelowThemTakesTheLast"));
}

} // namespace
} // namespace feature_test
