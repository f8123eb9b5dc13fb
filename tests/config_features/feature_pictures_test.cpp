// Pictures of the enchant-finder and music-rule dialogs for a person to look at, with rows, a
// composed rule and a filled row dialog: build/screenshots/conf_<name>_<lang>.bmp.
#include "config/dialogs/conf_bgmex_dlg.h"
#include "config/dialogs/conf_bgmex_item_dlg.h"
#include "config/dialogs/conf_enchant_finder_dlg.h"
#include "config/dialogs/conf_enchant_finder_item_dlg.h"
#include "tests/config_dialogs/dialog_driver.h"
#include "tests/config_features/feature_fixture.h"
#include "tests/ui/screenshot.h"

namespace feature_test {
namespace {

// Draws what is pending, then saves the picture; the window must have drawn more than one colour.
void Picture(CDialogBase& dialog, const std::wstring& name)
{
    // This runs inside a script step, while the dialog's own modal loop waits for the step to
    // return, so pending paint messages have to be dispatched here or the picture could show a
    // half-drawn window. PeekMessageW does not wait: the loop ends as soon as the queue has
    // nothing left.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Starting at zero means that a save which fails before counting also fails the check for more
    // than one colour. Both checks are non-fatal, so the calling step still goes on to close its
    // dialog after a bad picture.
    size_t colours = 0;
    EXPECT_TRUE(SaveWindowPicture(dialog.Hwnd(), config_test::DialogPicturePath(name), &colours))
        << testing::PrintToString(name);
    EXPECT_GT(colours, 1u) << testing::PrintToString(name);
}

class FeaturePictures : public FeatureDialogFixture {};

TEST_F(FeaturePictures, EnchantFinderListAndARuleBeingComposed)
{
    // The file has to be in place before the dialog opens. The first two keywords hold commas, so
    // they stand in quotes to stay one field each; the third needs none.
    WriteToolFile(L"EnchantFinder.zcsv", "#format,zcsv\r\n#column,keyword,color\r\n"
                                         "\"30150,1,* <Attribute,Fire resistance>\",#ff0000\r\n"
                                         "\"debug,1 <Show unknown enchant ID>\",#0000ff\r\n"
                                         "sword,#008000\r\n");
    // The steps run while DoModal blocks in the last argument. Each one looks its dialog up again
    // and returns false while it is not there yet, so no step depends on how many ticks a window
    // needs to open.
    RunScript({[&] {
                   auto* dialog = Open<CConfEnchantFinderDlg>();
                   if (!dialog)
                       return false;
                   Picture(*dialog, L"enchant_finder");
                   SelectListRow(dialog->Item(CConfEnchantFinderDlg::kList), 1);
                   Click(*dialog, CConfEnchantFinderDlg::kAddButton);
                   return true;
               },
               [&] {
                   auto* item = Open<CConfEnchantFinderItemDlg>();
                   if (!item)
                       return false;
                   // The category is chosen before the entry because the entries depend on the
                   // category. In the order finder_rules_test.cpp expects, index 2 is the 30000
                   // group.
                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kCategoryCombo, 2);
                   ChooseComboItem(*item, CConfEnchantFinderItemDlg::kEntryCombo, 0);
                   SetWindowTextW(item->Item(CConfEnchantFinderItemDlg::kColorEdit), L"#c04000");
                   // No step writes to the keyword edit, so the text found here must have been put
                   // there by the dialog itself.
                   EXPECT_NE(ControlText(item->Item(CConfEnchantFinderItemDlg::kKeywordEdit)), L"");
                   Picture(*item, L"enchant_finder_item");
                   // Cancelling ends the inner dialog, which the next step waits for before it
                   // touches the list again.
                   Click(*item, IDCANCEL);
                   return true;
               },
               [&] {
                   auto* dialog = Open<CConfEnchantFinderDlg>();
                   // The list dialog stays open behind the row dialog, so finding it is not
                   // enough: the step also waits until the row dialog has gone, and so never
                   // closes the outer dialog under an open inner one.
                   if (!dialog || Open<CConfEnchantFinderItemDlg>())
                       return false;
                   Click(*dialog, IDCANCEL);
                   return true;
               }},
              [] {
                  // DoModal returns once the last step has cancelled the list, so this local
                  // object outlives the steps that use it.
                  CConfEnchantFinderDlg dialog;
                  dialog.DoModal(nullptr);
              });
}

TEST_F(FeaturePictures, MusicConditionsAndAFilledRowDialog)
{
    WriteToolFile(L"BGMEx.zcsv", "#format,zcsv\r\n#option,Device:0,SoundFont:C:\\fonts\\piano.sf2\r\n"
                                 "#column,Orgfile,Month,Day,Hour,Playlist\r\n"
                                 "#Winter evenings <quiet>\r\n"
                                 "town.mid:12,12/1/2,*,Dusk/Night,snow.ogg\r\n"
                                 "town.mid/home.mid,4/5,1/15,*,spring.ogg/rain.mp3\r\n"
                                 "*NewItem,*,*,*,\r\n");
    // The files hold a single byte: they only have to exist under these names, not to play. A
    // failed write ends the test here, before a modal dialog is opened.
    for (const wchar_t* name : {L"sound\\town.mid", L"sound\\home.mid", L"user\\music\\snow.ogg",
                                L"user\\music\\spring.ogg", L"user\\sound\\rain.mp3"})
        ASSERT_TRUE(qvt_test::WriteFileBytes(GameFolder() + L"\\" + name, "x"));
    RunScript({[&] {
                   auto* dialog = Open<CConfBGMExDlg>();
                   if (!dialog)
                       return false;
                   Picture(*dialog, L"bgmex");
                   // Counting the comment line as row 0, row 2 is the one with two targets, months
                   // 4/5, days 1/15 and two play files, so the row dialog opens with several
                   // values in its fields.
                   SelectListRow(dialog->Item(CConfBGMExDlg::kList), 2);
                   Click(*dialog, CConfBGMExDlg::kEditButton);
                   return true;
               },
               [&] {
                   auto* item = Open<CConfBGMExItemDlg>();
                   if (!item)
                       return false;
                   // An audition of the first scene fills the path field.
                   HWND scenes = item->Item(CConfBGMExItemDlg::kSceneList);
                   SelectListRow(scenes, 0);
                   // The menu answer must be in place before the message goes out and last until
                   // it is handled. SendMessageW returns only after the handler has run, so the
                   // answer still holds then, and the path field can be checked on the next line.
                   MenuScope menu(CConfBGMExItemDlg::kAuditionCommand);
                   SendMessageW(item->Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(scenes), MAKELPARAM(10, 10));
                   EXPECT_NE(ControlText(item->Item(CConfBGMExItemDlg::kAuditionText)), L"");
                   Picture(*item, L"bgmex_item");
                   Click(*item, IDCANCEL);
                   return true;
               },
               [&] {
                   auto* dialog = Open<CConfBGMExDlg>();
                   if (!dialog || Open<CConfBGMExItemDlg>())
                       return false;
                   Click(*dialog, IDCANCEL);
                   return true;
               }},
              [] {
                  CConfBGMExDlg dialog;
                  dialog.DoModal(nullptr);
              });
}

} // namespace
} // namespace feature_test
