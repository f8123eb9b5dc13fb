// The tray's window-placement commands on the real launcher with the test game and the log
// windows: a save writes the layout, a restore puts the windows back, a reset lays them out on
// the work area. The library's request restores every companion window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "common/hub.h"
#include "common/ui/dialog_template.h"
#include "common/zcsv_table.h"
#include "launcher/hub_commands.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/ui/screenshot.h"

using namespace launcher_test;

namespace {


HWND LogView(HWND hub, WPARAM which)
{
    DWORD_PTR view = 0;
    SendMessageTimeoutW(hub, UWM_GETLOGWINDOW, which, 0, SMTO_ABORTIFHUNG, 5000, &view);
    return reinterpret_cast<HWND>(view);
}

RECT Outer(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT Normal(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    return placement.rcNormalPosition;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

void MoveBy(HWND window, int dx, int dy)
{
    RECT rect = Outer(window);
    SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Dialog units of the launcher's companion dialogs in pixels, in the language's template font.
// MapDialogRect reads only dialogs of the calling process, so a dialog of the same font made here
// converts them.
RECT DialogUnitsInPixels(RECT units, int language)
{
    const int saved = LanguageIndex;
    LanguageIndex = language;
    CDialogTemplate tmpl;
    tmpl.Begin({L"units", 10, 10, kFixedDialogStyle});
    LanguageIndex = saved;
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tmpl.Get(), nullptr, NoDialogProc, 0);
    MapDialogRect(dialog, &units);
    DestroyWindow(dialog);
    return units;
}

std::wstring PicturePath(const wchar_t* name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

// Runs a tray command and returns once the launcher has handled it. A posted command followed by a
// sent WM_NULL would not do: the launcher answers sent messages before it takes posted ones.
bool Command(HWND hub, WORD id)
{
    DWORD_PTR reply = 0;
    return SendMessageTimeoutW(hub, WM_COMMAND, id, 0, SMTO_NORMAL, 30000, &reply) != 0;
}

} // namespace

TEST(WindowPlacementRun, SaveRestoreAndResetTheGameAndTheLogWindows)
{
    LauncherGame game(L"placement");
    game.WriteIni({L"iLanguage=-1", L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1", L"enRestoreWindowPlacement=0"});
    game.WriteScenario("window Ostrin placement test\nmove 100 50\npump 60000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(gameWindow, nullptr);
    HWND logWindow = GetParent(LogView(hub, 0));
    HWND extractedWindow = GetParent(LogView(hub, 1));
    ASSERT_NE(logWindow, nullptr);
    ASSERT_NE(extractedWindow, nullptr);
    ASSERT_NE(logWindow, extractedWindow);
    // The game's own "move" has happened once its window stands at 100, 50.
    ASSERT_TRUE(WaitFor(10000, [&] { return Outer(gameWindow).left == 100; }));

    // Save: the options and the rows of the windows that exist, in order.
    const std::wstring file = game.ToolFolder() + L"\\WindowPlacement.zcsv";
    const RECT gameSaved = Normal(gameWindow);
    const RECT logSaved = Normal(logWindow);
    const RECT extractedSaved = Normal(extractedWindow);
    // Saving needs the watch timer to know the game window; repeat until the game's row is there.
    CZcsvTable saved;
    ASSERT_TRUE(WaitFor(15000, [&] {
        Command(hub, TRAY_WP_SAVE);
        return saved.Load(file) == 1 && saved.RowCount() == 3;
    }));
    EXPECT_EQ(saved.GetOptionValue(saved.OptionIndex(L"LogEx_Docked")), L"0");
    EXPECT_EQ(saved.GetOptionValue(saved.OptionIndex(L"LogEx_TabPage")), L"0");
    ASSERT_EQ(saved.ColumnCount(), 6);
    const struct {
        const wchar_t* id;
        RECT rect;
        HWND window;
    } rows[] = {{L"Ostrin", gameSaved, gameWindow}, {L"LogEx", logSaved, logWindow},
                {L"LogEx_Child", extractedSaved, extractedWindow}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(saved.GetCell(i, 0), rows[i].id);
        const RECT cells{saved.GetCellInt(i, L"rcNormalPosition.left", -1), saved.GetCellInt(i, L"rcNormalPosition.top", -1),
                         saved.GetCellInt(i, L"rcNormalPosition.right", -1),
                         saved.GetCellInt(i, L"rcNormalPosition.bottom", -1)};
        EXPECT_TRUE(SameRect(cells, rows[i].rect)) << Describe(cells) << " saved, " << Describe(rows[i].rect);
        EXPECT_EQ(saved.GetCellInt(i, L"showCmd", -1), IsWindowVisible(rows[i].window) ? 1 : 0);
    }

    // Restore: everything moved away comes back; the game window is moved, not resized.
    const RECT gameOuter = Outer(gameWindow);
    MoveBy(gameWindow, 37, 23);
    MoveBy(logWindow, 50, -40);
    MoveBy(extractedWindow, -30, 20);
    ASSERT_TRUE(WaitFor(5000, [&] { return Outer(gameWindow).left == gameOuter.left + 37; }));
    ASSERT_TRUE(Command(hub, TRAY_WP_RESTORE));
    // The game window is moved by the game's own thread, a moment later.
    EXPECT_TRUE(WaitFor(10000, [&] { return SameRect(Outer(gameWindow), gameOuter); }))
        << Describe(Outer(gameWindow)) << " want " << Describe(gameOuter);
    EXPECT_TRUE(SameRect(Normal(logWindow), logSaved)) << Describe(Normal(logWindow)) << " want " << Describe(logSaved);
    EXPECT_TRUE(SameRect(Normal(extractedWindow), extractedSaved))
        << Describe(Normal(extractedWindow)) << " want " << Describe(extractedSaved);

    // A broken file changes nothing.
    MoveBy(logWindow, 11, 11);
    const RECT logMoved = Outer(logWindow);
    ASSERT_TRUE(qvt_test::WriteFileBytes(file, "not a table\r\n"));
    ASSERT_TRUE(Command(hub, TRAY_WP_RESTORE));
    EXPECT_TRUE(SameRect(Outer(logWindow), logMoved));

    // Reset: the game at the origin with its size, the log windows side by side on the bottom edge.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ASSERT_TRUE(Command(hub, TRAY_WP_RESET));
    EXPECT_TRUE(WaitFor(10000, [&] { return Outer(gameWindow).left == 0 && Outer(gameWindow).top == 0; }))
        << Describe(Outer(gameWindow));
    const RECT gameNow = Outer(gameWindow);
    EXPECT_EQ(gameNow.right - gameNow.left, gameOuter.right - gameOuter.left);
    EXPECT_EQ(gameNow.bottom - gameNow.top, gameOuter.bottom - gameOuter.top);
    EXPECT_TRUE(SameRect(Outer(logWindow), RECT{0, work.bottom - 360, 640, work.bottom})) << Describe(Outer(logWindow));
    EXPECT_TRUE(SameRect(Outer(extractedWindow), RECT{640, work.bottom - 360, 1280, work.bottom}))
        << Describe(Outer(extractedWindow));

    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
}

TEST(WindowPlacementRun, ARestoreWhileDockedPutsTheExtractedLogOnItsPage)
{
    LauncherGame game(L"placement-docked");
    game.WriteIni({L"iLanguage=-1", L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1"});
    game.WriteScenario("window Ostrin placement test\npump 60000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(game.WaitGameWindow(), nullptr);
    HWND logWindow = GetParent(LogView(hub, 0));
    HWND extractedView = LogView(hub, 1);
    ASSERT_NE(logWindow, nullptr);
    ASSERT_NE(extractedView, nullptr);
    qvt_test::WriteFileBytes(game.ToolFolder() + L"\\WindowPlacement.zcsv",
                             "#format,zcsv\r\n#option,LogEx_Docked:1,LogEx_TabPage:1\r\n#column,WindowID\r\n");
    ASSERT_TRUE(Command(hub, TRAY_WP_RESTORE));
    EXPECT_EQ(GetParent(extractedView), logWindow);
    wchar_t caption[128] = {};
    GetWindowTextW(logWindow, caption, 128);
    const int language = qvt_test::TestLanguage() == "ja" ? 1 : 0;
    EXPECT_EQ(std::wstring(caption), CompanionCaption(CompanionWindowTitles::DockedLog, language));
    HWND tab = FindWindowExW(logWindow, nullptr, WC_TABCONTROLW, nullptr);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(IsWindowVisible(extractedView));
    // The launcher ends with 1 only once its watch timer has seen the game.
    ASSERT_TRUE(game.CloseGameOnceSeen());
    EXPECT_EQ(game.WaitExit(), 1);
}

TEST(WindowPlacementRun, EveryCompanionInRowOrderAndTheResetLayout)
{
    LauncherGame game(L"placement-all");
    game.WriteIni({L"iLanguage=-1", L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1", L"enMusicVadavuvu=1",
                   L"enQuickSearch=1", L"enPetInfo=1", L"enItemInfo=1"});
    // After the reset the game shows a frame, for the picture.
    game.WriteScenario("window Ostrin placement test\nmove 100 50\nfont -24 Arial\ncolor FFD700\n"
                       "text 40 40 The game window after the reset\nwaitfile reset.txt 60000\nframe\npump 60000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(gameWindow, nullptr);
    const int language = qvt_test::TestLanguage() == "ja" ? 1 : 0;
    auto find = [&](const CompanionWindowTitle& title) {
        return FindWindowW(CompanionWindowTitles::kDialogClass, CompanionCaption(title, language).c_str());
    };
    HWND logWindow = GetParent(LogView(hub, 0));
    HWND extractedWindow = GetParent(LogView(hub, 1));
    HWND music = find(CompanionWindowTitles::MusicPanel);
    HWND quickSearch = find(CompanionWindowTitles::QuickSearch);
    HWND pet = find(CompanionWindowTitles::PetInfo);
    HWND item = find(CompanionWindowTitles::ItemInfo);
    for (HWND window : {logWindow, extractedWindow, music, quickSearch, pet, item})
        ASSERT_NE(window, nullptr);
    // The game's own "move" must be done before the reset, or it would move the game away again.
    ASSERT_TRUE(WaitFor(10000, [&] { return Outer(gameWindow).left == 100; })) << Describe(Outer(gameWindow));

    // Save: one row per window, in the file's order.
    const std::wstring file = game.ToolFolder() + L"\\WindowPlacement.zcsv";
    CZcsvTable saved;
    ASSERT_TRUE(WaitFor(15000, [&] {
        Command(hub, TRAY_WP_SAVE);
        return saved.Load(file) == 1 && saved.RowCount() == 7;
    }));
    EXPECT_EQ(saved.ColumnCount(), 6);
    const wchar_t* ids[] = {L"Ostrin", L"LogEx", L"LogEx_Child", L"MusicControl", L"QuickSearch", L"PetInfo", L"ItemInfo"};
    const HWND windows[] = {gameWindow, logWindow, extractedWindow, music, quickSearch, pet, item};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(saved.GetCell(i, 0), ids[i]) << i;
        const RECT cells{saved.GetCellInt(i, L"rcNormalPosition.left", -1), saved.GetCellInt(i, L"rcNormalPosition.top", -1),
                         saved.GetCellInt(i, L"rcNormalPosition.right", -1),
                         saved.GetCellInt(i, L"rcNormalPosition.bottom", -1)};
        EXPECT_TRUE(SameRect(cells, Normal(windows[i]))) << i << ": " << Describe(cells) << " saved, "
                                                         << Describe(Normal(windows[i]));
        EXPECT_EQ(saved.GetCellInt(i, L"showCmd", -1), IsWindowVisible(windows[i]) ? 1 : 0) << i;
    }

    // Reset: the game at the origin with its size; pixel places from the work area's bottom edge,
    // dialog-unit places from its width and height in each window's dialog font.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG width = work.right - work.left;
    const LONG height = work.bottom - work.top;
    const LONG bottom = work.bottom;
    const RECT musicUnits = DialogUnitsInPixels({-276, -222, 0, 0}, language);
    const RECT petUnits = DialogUnitsInPixels({-520, 0, 0, 400}, language);
    const RECT itemUnits = DialogUnitsInPixels({-700, 0, -520, 240}, language);
    const RECT gameBefore = Outer(gameWindow);
    ASSERT_TRUE(Command(hub, TRAY_WP_RESET));
    EXPECT_TRUE(WaitFor(10000, [&] { return Outer(gameWindow).left == 0 && Outer(gameWindow).top == 0; }))
        << Describe(Outer(gameWindow));
    const RECT gameNow = Outer(gameWindow);
    EXPECT_EQ(gameNow.right - gameNow.left, gameBefore.right - gameBefore.left);
    EXPECT_EQ(gameNow.bottom - gameNow.top, gameBefore.bottom - gameBefore.top);
    const struct {
        const char* name;
        HWND window;
        RECT expected;
    } placed[] = {
        {"log", logWindow, {0, bottom - 360, 640, bottom}},
        {"extracted log", extractedWindow, {640, bottom - 360, 1280, bottom}},
        {"music", music, {width + musicUnits.left, height + musicUnits.top, width, height}},
        {"quick search", quickSearch, {0, bottom - 390, 541, bottom - 360}},
        {"pet", pet, {width + petUnits.left, 0, width, petUnits.bottom}},
        {"item", item, {width + itemUnits.left, 0, width + itemUnits.right, itemUnits.bottom}},
    };
    for (const auto& p : placed)
        EXPECT_TRUE(SameRect(Outer(p.window), p.expected))
            << p.name << ": " << Describe(Outer(p.window)) << " want " << Describe(p.expected);
    // The item window ends where the pet window begins.
    EXPECT_EQ(Outer(item).right, Outer(pet).left);

    // A picture of the whole screen: the game with a frame drawn after the reset, every companion
    // window painted at its new place.
    ASSERT_TRUE(qvt_test::WriteFileBytes(game.GameFolder() + L"\\reset.txt", "1"));
    ASSERT_TRUE(WaitFor(30000, [&] {
        for (const std::string& line : game.GameResult())
            if (line == "frame 1")
                return true;
        return false;
    }));
    for (const auto& p : placed)
        RedrawWindow(p.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    size_t colours = 0;
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(SavePictureFromDc(screen, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  PicturePath(L"placement_reset"), &colours));
    ReleaseDC(nullptr, screen);
    EXPECT_GT(colours, 1u);

    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
}

TEST(WindowPlacementRun, TheLibrarysRestoreWithTheFullLogOffPutsEveryCompanionBack)
{
    // Every row in one layout, the log window's first and visible, docked on page 1: with the full
    // log off that row must neither show nor dock the log window, nor keep the rows after it from
    // being restored. The game's row is left out: the game window is covered by the notice test.
    const RECT extractedRect{40, 420, 560, 700};
    const RECT musicRect{600, 40, 1200, 560};
    const RECT quickSearchRect{300, 960, 841, 990}; // moved only: the size is the window's own
    const RECT petRect{20, 500, 620, 900};
    const RECT itemRect{660, 600, 1000, 900};
    const char kLayout[] = "#format,zcsv\r\n"
                           "#option,LogEx_Docked:1,LogEx_TabPage:1\r\n"
                           "#column,WindowID,rcNormalPosition.left,rcNormalPosition.top,rcNormalPosition.right,"
                           "rcNormalPosition.bottom,showCmd\r\n"
                           "LogEx,100,100,500,400,1\r\n"
                           "MusicControl,600,40,1200,560,1\r\n"
                           "QuickSearch,300,960,841,990,0\r\n"
                           "PetInfo,20,500,620,900,0\r\n"
                           "LogEx_Child,40,420,560,700,1\r\n"
                           "ItemInfo,660,600,1000,900,1\r\n";
    LauncherGame game(L"placement-library");
    game.WriteIni({L"iLanguage=-1", L"enRestoreWindowPlacement=1", L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=0",
                   L"enMusicVadavuvu=1", L"enQuickSearch=1", L"enPetInfo=1", L"enItemInfo=1"});
    ASSERT_TRUE(qvt_test::WriteFileBytes(game.ToolFolder() + L"\\WindowPlacement.zcsv", kLayout));
    // The library asks for the restore at the game's first text and again at the text after the
    // title screen's font; the game's thread waits in each request, so "gamewindow" is written
    // once the launcher has restored at least once.
    game.WriteScenario("window Ostrin placement test\nfont -12 Arial\ntext 10 10 first\n"
                       "text 10 30 Ostrin version 1.22\ntext 10 50 after the font\ngamewindow\npump 60000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(game.WaitGameWindow(), nullptr);
    ASSERT_TRUE(WaitFor(30000, [&] {
        for (const std::string& line : game.GameResult())
            if (line.rfind("gamewindow ", 0) == 0)
                return true;
        return false;
    })) << "the game's thread did not come back from the library's request";

    const int language = qvt_test::TestLanguage() == "ja" ? 1 : 0;
    auto find = [&](const CompanionWindowTitle& title) {
        return FindWindowW(CompanionWindowTitles::kDialogClass, CompanionCaption(title, language).c_str());
    };
    HWND fullView = LogView(hub, 0);
    HWND extractedView = LogView(hub, 1);
    ASSERT_NE(fullView, nullptr);
    ASSERT_NE(extractedView, nullptr);
    HWND logWindow = GetParent(fullView);
    HWND quickSearch = find(CompanionWindowTitles::QuickSearch);
    ASSERT_NE(quickSearch, nullptr);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The layout's rectangles are workspace coordinates; the windows stand on the screen.
    auto onScreen = [&](const RECT& r) {
        return RECT{r.left + work.left, r.top + work.top, r.right + work.left, r.bottom + work.top};
    };
    const RECT searchOuter = Outer(quickSearch);
    const LONG searchWidth = searchOuter.right - searchOuter.left;
    const LONG searchHeight = searchOuter.bottom - searchOuter.top;
    const struct {
        const char* name;
        HWND window;
        RECT saved;
        bool visible;
    } windows[] = {
        {"extracted log", find(CompanionWindowTitles::ExtractedLog), extractedRect, true},
        {"music", find(CompanionWindowTitles::MusicPanel), musicRect, true},
        {"quick search", quickSearch,
         {quickSearchRect.left, quickSearchRect.top, quickSearchRect.left + searchWidth,
          quickSearchRect.top + searchHeight},
         false},
        {"pet", find(CompanionWindowTitles::PetInfo), petRect, false},
        {"item", find(CompanionWindowTitles::ItemInfo), itemRect, true},
    };
    for (const auto& w : windows) {
        ASSERT_NE(w.window, nullptr) << w.name;
        EXPECT_TRUE(SameRect(Outer(w.window), onScreen(w.saved)))
            << w.name << ": " << Describe(Outer(w.window)) << " want " << Describe(onScreen(w.saved));
        EXPECT_EQ(IsWindowVisible(w.window) != FALSE, w.visible) << w.name;
    }

    // The full log stays hidden and undocked: the extracted view keeps its own window.
    EXPECT_FALSE(IsWindowVisible(logWindow));
    EXPECT_FALSE(IsWindowVisible(fullView));
    EXPECT_EQ(GetParent(extractedView), windows[0].window);
    EXPECT_NE(GetParent(extractedView), logWindow);
    EXPECT_TRUE(IsWindowVisible(extractedView));

    ASSERT_TRUE(game.CloseGameOnceSeen());
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty());
}
