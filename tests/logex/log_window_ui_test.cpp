// The log windows as windows: docking and undocking, tab pages, clearing, the copy menu, hiding
// on close and bringing back, sounds through the sample player, and pictures for a person to
// look at (build/screenshots/logex_*.bmp).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "common/hub.h"
#include "common/texts.h"
#include "launcher/log_view.h"
#include "tests/audio/program_folder.h"
#include "tests/logex/log_fixture.h"
#include "tests/support/test_support.h"
#include "tests/ui/screenshot.h"

namespace {

using logex_test::LogWindowTest;
using logex_test::Pump;
using logex_test::ReadView;
using logex_test::ViewTexts;
using Lines = std::vector<std::wstring>;

// A line is extracted when it holds one of these words, so the tests choose their wording by them:
// "You find 5 gold." reaches both logs, while "plain" stays in the full log only.
const char kColourRules[] = "#column,keyword,color\r\n"
                            "gold,#ffd700\r\n"
                            "hit,#ff4040\r\n"
                            "door,#40c0ff\r\n"
                            "level,#80ff80\r\n";

std::wstring Caption(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Measures the control's whole window, border included, and carries it from the screen (nullptr)
// to the parent's client coordinates. The count of 2 makes MapWindowPoints treat the RECT as its
// two corner points.
RECT ClientRectIn(HWND control, HWND parent)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class LogDocking : public LogWindowTest {
protected:
    void SysCommand(HWND window, UINT id)
    {
        SendMessageW(window, WM_SYSCOMMAND, id, 0);
        Pump();
    }
    int CurrentPage() { return static_cast<int>(SendMessageW(dlg.TabStrip(), TCM_GETCURSEL, 0, 0)); }
};

TEST_F(LogDocking, DockKeepsTheLinesAndUndockGivesThemBack)
{
    LanguageIndex = qvt_test::TestLanguage() == "ja" ? 1 : 0;
    WriteLogEx(kColourRules);
    Open();
    // The handle is taken once, before docking, and used to the end of the test: the same view
    // must move between the two parents, since a view made anew would have another handle.
    HWND extracted = ExtractedView();
    SendLine("You find 5 gold.");
    EXPECT_EQ(Caption(dlg.Hwnd()), CompanionCaption(CompanionWindowTitles::FullLog));
    EXPECT_EQ(Caption(dlg.ChildHwnd()), CompanionCaption(CompanionWindowTitles::ExtractedLog));
    RECT strip = ClientRectIn(dlg.TabStrip(), dlg.Hwnd());
    EXPECT_EQ(strip.bottom - strip.top, 0); // undocked at start: a strip of height 0

    SysCommand(dlg.Hwnd(), kDockCommand);
    EXPECT_TRUE(dlg.Docked());
    EXPECT_EQ(Caption(dlg.Hwnd()), CompanionCaption(CompanionWindowTitles::DockedLog));
    EXPECT_EQ(GetParent(extracted), dlg.Hwnd());
    EXPECT_EQ(dlg.View(1), extracted);
    EXPECT_TRUE(IsWindowVisible(dlg.TabStrip()));
    EXPECT_FALSE(IsWindowVisible(dlg.ChildHwnd()));
    // Page 0 is selected: the full log shows, the extracted log waits on page 1.
    EXPECT_EQ(CurrentPage(), 0);
    EXPECT_TRUE(IsWindowVisible(FullView()));
    EXPECT_FALSE(IsWindowVisible(extracted));
    // The space above the views follows from the tabs: they begin 2 pixels below the height of one
    // tab, so a tab from 2 to 20 is 18 high and puts them at 20.
    RECT item{};
    SendMessageW(dlg.TabStrip(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    RECT full = ClientRectIn(FullView(), dlg.Hwnd());
    RECT docked = ClientRectIn(extracted, dlg.Hwnd());
    EXPECT_EQ(full.top, item.bottom - item.top + 2);
    EXPECT_TRUE(EqualRect(&full, &docked));

    dlg.SelectPage(1);
    EXPECT_TRUE(IsWindowVisible(extracted));
    EXPECT_FALSE(IsWindowVisible(FullView()));

    // Lines and a reload while docked keep reaching the extracted log.
    SendLine("You hit the bat.");
    // The flag is raised between two lines, and the expected list has the reload notice between
    // them too: the reload must be done before the next line is filed. The tab count of 2 then
    // shows that reloading adds no second pair of tabs.
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_LOGEX);
    SendLine("The door opens.");
    EXPECT_EQ(SendMessageW(dlg.TabStrip(), TCM_GETITEMCOUNT, 0, 0), 2);
    Lines expectedExtracted = {L"You find 5 gold.", L"You hit the bat.",
                               LanguageIndex ? L"設定を再読み込みしました。" : L"Config file has been reloaded.",
                               L"The door opens."};
    EXPECT_EQ(ViewTexts(extracted), expectedExtracted);

    SysCommand(dlg.Hwnd(), kDockCommand);
    EXPECT_FALSE(dlg.Docked());
    EXPECT_EQ(Caption(dlg.Hwnd()), CompanionCaption(CompanionWindowTitles::FullLog));
    EXPECT_EQ(GetParent(extracted), dlg.ChildHwnd());
    EXPECT_FALSE(IsWindowVisible(dlg.TabStrip()));
    EXPECT_TRUE(IsWindowVisible(dlg.ChildHwnd()));
    EXPECT_TRUE(IsWindowVisible(extracted));
    EXPECT_TRUE(IsWindowVisible(FullView()));
    RECT childClient{};
    GetClientRect(dlg.ChildHwnd(), &childClient);
    RECT back = ClientRectIn(extracted, dlg.ChildHwnd());
    EXPECT_TRUE(EqualRect(&back, &childClient));
    SendLine("You gain a level.");
    expectedExtracted.push_back(L"You gain a level.");
    EXPECT_EQ(ViewTexts(extracted), expectedExtracted);
}

TEST_F(LogDocking, ClearUsesTheStripsPageEvenWhenHidden)
{
    WriteLogEx(kColourRules);
    Open();
    SendLine("gold one");
    SendLine("plain");
    SysCommand(dlg.Hwnd(), kClearLogCommand); // page 0: the full log
    EXPECT_TRUE(ViewTexts(FullView()).empty());
    EXPECT_EQ(ViewTexts(ExtractedView()), (Lines{L"gold one"}));

    SendLine("gold two");
    // TCM_SETCURSEL changes the selection without notifying the parent, so the dialog gets no
    // TCN_SELCHANGE here. The clear command can follow the page only by asking the strip itself,
    // which keeps its selection while hidden.
    SendMessageW(dlg.TabStrip(), TCM_SETCURSEL, 1, 0); // the hidden strip on page 1
    SysCommand(dlg.Hwnd(), kClearLogCommand);
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"gold two"}));
    EXPECT_TRUE(ViewTexts(ExtractedView()).empty());

    SendLine("gold three");
    SysCommand(dlg.ChildHwnd(), kChildClearLogCommand);
    EXPECT_TRUE(ViewTexts(ExtractedView()).empty());
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"gold two", L"gold three"}));
}

TEST_F(LogDocking, FullLogOffShowsOnlyTheExtractedLogAndPageZeroClearsNothing)
{
    WriteLogEx(kColourRules);
    // With false the full log is off: "gold" is then filed in the extracted log only. The "!"
    // marks a notice and is taken off before the text is shown.
    Open(false);
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_TRUE(IsWindowVisible(dlg.ChildHwnd()));
    SendLine("gold");
    SendLine("!A notice");
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"A notice"})); // notices go to both views all the same
    EXPECT_EQ(ViewTexts(ExtractedView()), (Lines{L"gold", L"A notice"}));
    // The strip is at page 0, which stands for the full log. As that log is off, the call leaves
    // both views as they are and does not fall back to the extracted one.
    dlg.ClearLog();
    EXPECT_EQ(ViewTexts(FullView()), (Lines{L"A notice"}));
    EXPECT_EQ(ViewTexts(ExtractedView()), (Lines{L"gold", L"A notice"}));
    dlg.ShowLogPage(0);
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
}

TEST_F(LogDocking, CloseHidesAndTheTrayPagesBringTheWindowsBack)
{
    WriteLogEx(kColourRules);
    Open();
    SendLine("gold");
    // Two ways of closing: WM_CLOSE for the log window, and for the other the IDCANCEL command
    // that a dialog gets from Esc. Both may only hide, since the views and their lines are used
    // again further down.
    SendMessageW(dlg.Hwnd(), WM_CLOSE, 0, 0);
    SendMessageW(dlg.ChildHwnd(), WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_TRUE(IsWindow(dlg.Hwnd()));
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_FALSE(IsWindowVisible(dlg.ChildHwnd()));

    dlg.ShowLogPage(0);
    EXPECT_TRUE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_FALSE(IsWindowVisible(dlg.ChildHwnd()));
    dlg.ShowLogPage(1);
    EXPECT_TRUE(IsWindowVisible(dlg.ChildHwnd()));
    EXPECT_EQ(ViewTexts(ExtractedView()), (Lines{L"gold"}));

    // Docked, the pages are tabs of the log window.
    SendMessageW(dlg.Hwnd(), WM_SYSCOMMAND, kDockCommand, 0);
    dlg.ShowLogPage(1);
    EXPECT_EQ(SendMessageW(dlg.TabStrip(), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(IsWindowVisible(ExtractedView()));
    EXPECT_FALSE(IsWindowVisible(FullView()));
    dlg.ShowLogPage(0);
    EXPECT_EQ(SendMessageW(dlg.TabStrip(), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(FullView()));
    EXPECT_FALSE(IsWindowVisible(ExtractedView()));
}

// The menu's text, seen as it opens.
std::wstring g_menuText;
// Sees messages sent to windows of the hooked thread before their window procedures do.
// WM_INITMENUPOPUP carries the menu handle in wParam and comes just before the menu is shown, so
// item 0 can be read by position. The message is looked into only for HC_ACTION, and each call is
// handed on to the next hook.
LRESULT CALLBACK WatchMenu(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITMENUPOPUP) {
        wchar_t text[64] = {};
        GetMenuStringW(reinterpret_cast<HMENU>(message->wParam), 0, text, 64, MF_BYPOSITION);
        g_menuText = text;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(LogDocking, CopyMenuCopiesOnlyTheSelection)
{
    WriteLogEx(kColourRules);
    Open();
    SendLine("You find 5 gold.");
    HWND view = ExtractedView();
    // "You find " is 9 characters long, so the selection starts at 9; its end, 15, is the position
    // after the last character.
    SendMessageW(view, EM_SETSEL, 9, 15); // "5 gold"
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchMenu, nullptr, GetCurrentThreadId());
    g_menuText.clear();
    // The menu's own loop takes these keys: the first item, chosen.
    PostMessageW(dlg.ChildHwnd(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(dlg.ChildHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    RECT rect{};
    GetWindowRect(view, &rect);
    // This send does not return until the menu is closed, which is why the keys were posted first:
    // code after it would not be reached while the menu waits. wParam names the view, and the
    // point is in screen coordinates, as WM_CONTEXTMENU has it.
    SendMessageW(dlg.ChildHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(rect.left + 5, rect.top + 5));
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_menuText, L"テキストをコピー");
    std::wstring copied = qvt_test::ClipboardText();
    EXPECT_EQ(copied, L"5 gold");
}

// Builds names such as logex_full_ja.bmp, so runs in different languages do not overwrite each
// other's pictures. CreateDirectoryW fails when the folder is there already, which does no harm
// here.
std::wstring PicturePath(const wchar_t* name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\logex_" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

TEST_F(LogDocking, Pictures)
{
    LanguageIndex = qvt_test::TestLanguage() == "ja" ? 1 : 0;
    WriteLogEx(std::string("#option,FontSize:11\r\n") + kColourRules);
    Open();
    SetWindowPos(dlg.Hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(dlg.ChildHwnd(), nullptr, 560, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const char* lines[] = {"Welcome to the town.", "You find 120 gold.", "You hit the goblin.", "The goblin dies.",
                           "!Equip set 1 loaded.", "The door opens.", "You gain a level."};
    for (const char* line : lines)
        SendLine(line);
    Pump();
    // Receives the number of different colours in a picture. A window that drew nothing has a
    // single one, so more than 1 is the least sign of drawn text; how it looks is not checked.
    size_t colours = 0;
    EXPECT_TRUE(SaveWindowPicture(dlg.Hwnd(), PicturePath(L"full"), &colours));
    EXPECT_GT(colours, 1u) << "the full log drew nothing";
    EXPECT_TRUE(SaveWindowPicture(dlg.ChildHwnd(), PicturePath(L"extracted"), &colours));
    EXPECT_GT(colours, 1u) << "the extracted log drew nothing";
    SendMessageW(dlg.Hwnd(), WM_SYSCOMMAND, kDockCommand, 0);
    dlg.SelectPage(1);
    Pump();
    EXPECT_TRUE(SaveWindowPicture(dlg.Hwnd(), PicturePath(L"docked"), &colours));
    EXPECT_GT(colours, 1u) << "the docked log drew nothing";
}

// Lets the views' drawing timer fire: it waits for a pause in the lines.
void WaitForTheViewsToBeDrawn(const CLogVadavuvuDlg& dlg)
{
    // Sleeps at most 250 x 20 ms, 5 seconds in all. Pumping inside the loop is needed because a
    // timer message arrives through this thread's queue. Running out of time is not reported here,
    // so the caller checks DrawingPending again.
    for (int i = 0; i < 250 && dlg.DrawingPending(); ++i) {
        Sleep(20);
        Pump();
    }
    Pump();
}

// Only the new lines are drawn when lines come: what the views show must be what drawing them
// whole shows, whether the new lines fit below the old ones, cross the bottom or scroll a page on.
TEST_F(LogDocking, NewLinesShowAsAWholeRedrawShowsThem)
{
    WriteLogEx(std::string("#option,FontSize:11\r\n") + kColourRules);
    Open();
    SetFocus(nullptr); // no caret blinking between two pictures
    const struct {
        int lines;
        const char* what;
    } steps[] = {{1, "the first line"},  {3, "below the old lines"}, {12, "across the bottom"},
                 {2, "a scroll by two"}, {45, "more than a page"},   {1, "one after a page"}};
    int sent = 0;
    for (const auto& step : steps) {
        for (int i = 0; i < step.lines; ++i, ++sent) {
            const char* words[] = {"You find %d gold.", "You hit the goblin %d times.", "Line %d of the log."};
            char text[64];
            std::snprintf(text, sizeof(text), words[sent % 3], sent);
            SendLine(text);
        }
        WaitForTheViewsToBeDrawn(dlg);
        ASSERT_FALSE(dlg.DrawingPending());
        for (HWND view : {FullView(), ExtractedView()}) {
            // The picture must be taken before the redraw, which would wipe out what a wrong
            // partial drawing left. RDW_UPDATENOW makes the view paint before RedrawWindow
            // returns, so the second picture holds the whole redraw.
            std::vector<DWORD> shown = WindowPixels(view);
            RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            EXPECT_TRUE(shown == WindowPixels(view))
                << step.what << ", " << (view == FullView() ? "full" : "extracted") << " log: the view shows "
                << "something else than its text drawn whole";
        }
    }
    // The steps add up to 64 lines, and the text must hold as many: pictures alone would not show
    // a lost line.
    EXPECT_EQ(static_cast<size_t>(sent), ViewTexts(FullView()).size());
}

// Sounds: the sample player binds bass.dll from the program's folder, so this part runs in a
// copy of this program beside the fake library.
class LogSoundChild : public LogWindowTest {
protected:
    // A skip in SetUp keeps the test body from running. In an ordinary run the fixture stops here;
    // the LogSounds test below starts the copy in which it goes on.
    void SetUp() override
    {
        if (!audio_test::InChildOrNoteSkip())
            GTEST_SKIP() << "runs inside a program folder only";
    }
};

TEST_F(LogSoundChild, RuleSoundsFromTheFirstFolderThatHasThem)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"sound\\ding.wav", audio_test::FakeAudio(2, 16, {})));
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"music\\bell.wav", audio_test::FakeAudio(2, 16, {})));
    WriteLogEx("#option,MasterVolume:80\r\n"
               "#column,keyword,sound,volume,color\r\n"
               "gold,ding.wav,50,#ffd700\r\n"
               "bell,bell.wav,100,Nothing\r\n"
               "none,missing.wav,100,#ff0000\r\n");
    Open();
    SendLine("You find 5 gold.");
    SendLine("A bell rings.");
    SendLine("none here");
    dlg.DestroyLogWindows();

    std::vector<std::string> loads =
        audio_test::LinesStartingWith(audio_test::ReadLog(L"bass_calls.log"), "BASS_SampleLoad");
    std::string folder = audio_test::Utf8(dir.Path());
    std::vector<std::string> files;
    for (const std::string& line : loads) {
        size_t start = line.find("file=") + 5;
        files.push_back(line.substr(start, line.find(" offset=") - start));
    }
    // The folders are tried in the order music, sound, gamesound, and the search ends with the
    // first that has the file: ding.wav takes two attempts, bell.wav one.
    EXPECT_EQ(files, (std::vector<std::string>{
                         folder + "\\music\\ding.wav", folder + "\\sound\\ding.wav",       // gold
                         folder + "\\music\\bell.wav",                                     // bell
                         folder + "\\music\\missing.wav", folder + "\\sound\\missing.wav", // none: three misses
                         folder + "\\gamesound\\missing.wav"}));
    std::vector<std::string> volumes =
        audio_test::LinesStartingWith(audio_test::ReadLog(L"bass_calls.log"), "BASS_ChannelSetAttribute");
    // The missing sound sets no volume, so there are two entries. Both percentages are multiplied:
    // 0.80 x 0.50 gives 0.400.
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NE(volumes[0].find("value=0.400"), std::string::npos) << volumes[0]; // 80 x 50
    EXPECT_NE(volumes[1].find("value=0.800"), std::string::npos) << volumes[1]; // 80 x 100
}

TEST(LogSounds, PlayedThroughTheSamplePlayer)
{
    // The copy contains this test too; skipping there keeps it from starting a further copy of
    // itself.
    if (audio_test::InChild())
        GTEST_SKIP();
    audio_test::ProgramFolder folder(L"logex_sound", {audio_test::kBass});
    folder.RunChild("LogSoundChild.RuleSoundsFromTheFirstFolderThatHasThem");
}

} // namespace
