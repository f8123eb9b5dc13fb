// The tray's window-placement commands on the real launcher with the test game and the log
// windows: a save writes the layout, a restore puts the windows back, a reset lays them out on
// the work area.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "common/hub.h"
#include "common/zcsv_table.h"
#include "launcher/hub_commands.h"
#include "tests/launcher/launcher_fixture.h"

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
    game.WriteScenario("window Ostrin placement test\nmove 100 50\npump 60000\n");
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
    const wchar_t* ids[] = {L"Ostrin", L"LogEx", L"LogEx_Child", L"MusicControl", L"QuickSearch", L"PetInfo", L"ItemInfo"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(saved.GetCell(i, 0), ids[i]) << i;
    const RECT petSaved = Normal(pet);
    EXPECT_EQ(saved.GetCellInt(5, L"rcNormalPosition.left", -1), petSaved.left);
    EXPECT_EQ(saved.GetCellInt(5, L"rcNormalPosition.bottom", -1), petSaved.bottom);

    // Reset: pixel places from the work area's bottom edge, dialog-unit places from its width and
    // height (the item window ends where the pet window begins).
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG width = work.right - work.left;
    const LONG height = work.bottom - work.top;
    ASSERT_TRUE(Command(hub, TRAY_WP_RESET));
    EXPECT_TRUE(WaitFor(10000, [&] { return Outer(gameWindow).left == 0 && Outer(gameWindow).top == 0; }))
        << Describe(Outer(gameWindow));
    EXPECT_TRUE(SameRect(Outer(quickSearch), RECT{0, work.bottom - 390, 541, work.bottom - 360}))
        << Describe(Outer(quickSearch));
    const RECT petNow = Outer(pet);
    const RECT itemNow = Outer(item);
    const RECT musicNow = Outer(music);
    EXPECT_EQ(petNow.right, width) << Describe(petNow);
    EXPECT_EQ(petNow.top, 0) << Describe(petNow);
    EXPECT_GT(petNow.bottom, 0);
    EXPECT_LT(petNow.left, petNow.right);
    EXPECT_EQ(itemNow.right, petNow.left) << Describe(itemNow) << " / " << Describe(petNow);
    EXPECT_EQ(itemNow.top, 0);
    EXPECT_LT(itemNow.left, itemNow.right);
    EXPECT_EQ(musicNow.right, width) << Describe(musicNow);
    EXPECT_EQ(musicNow.bottom, height) << Describe(musicNow);
    EXPECT_LT(musicNow.left, musicNow.right);

    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
}
