#include <gtest/gtest.h>

#include "common/texts.h"
#include "launcher/hub_commands.h"

namespace {

struct LanguageScope {
    explicit LanguageScope(int language) : saved(LanguageIndex) { LanguageIndex = language; }
    ~LanguageScope() { LanguageIndex = saved; }
    int saved;
};

std::vector<WORD> Ids(const std::vector<TrayMenuItem>& items)
{
    std::vector<WORD> ids;
    for (const TrayMenuItem& item : items)
        ids.push_back(item.kind == TrayMenuItem::Command ? item.id : WORD(item.kind));
    return ids;
}

constexpr WORD kPlacement = TrayMenuItem::PlacementPopup;
constexpr WORD kShot = TrayMenuItem::ScreenshotPopup;
constexpr WORD kSep = TrayMenuItem::Separator;

} // namespace

TEST(TrayMenu, EveryFeatureOffLeavesTheFixedItems)
{
    LanguageScope english(0);
    auto items = BuildTrayMenuModel(LauncherSwitches{}, L"TRUE");
    EXPECT_EQ(Ids(items), (std::vector<WORD>{kPlacement, kSep, 34107, 34108, kSep, 32776}));
    EXPECT_EQ(items[0].text, L"&Window Placement");
    EXPECT_EQ(items[2].text, L"&Config...");
    EXPECT_EQ(items[3].text, L"&About Ostrin Dazurivo");
    EXPECT_EQ(items[5].text, L"E&xit Ostrin Dazurivo");

    LanguageScope japanese(1);
    items = BuildTrayMenuModel(LauncherSwitches{}, L"");
    EXPECT_EQ(items[5].text, L"Ostrin Dazurivoを終了 (&X)");
    EXPECT_EQ(items[0].text, L"ウィンドウ配置 (&W)");
}

TEST(TrayMenu, EveryFeatureOnInMenuOrder)
{
    LanguageScope english(0);
    LauncherSwitches all;
    all.screenshot = all.log = all.fullLog = all.petInfo = all.quickSearch = all.music = all.itemInfo = true;
    auto items = BuildTrayMenuModel(all, L"TRUE");
    EXPECT_EQ(Ids(items), (std::vector<WORD>{34103, 34104, 34106, 34102, 34100, 34101, 34105, kPlacement, kShot,
                                             kSep, 34107, 34108, kSep, 32776}));
    EXPECT_EQ(items[5].text, L"Show &VSTi Embed Editor");

    all.fullLog = false;
    EXPECT_EQ(Ids(BuildTrayMenuModel(all, L"TRUE"))[0], 34104);
}

TEST(TrayMenu, VstiItemNeedsExactlyTrueAndTheMusicExtender)
{
    struct Case {
        const wchar_t* text;
        bool shown;
    } cases[] = {{L"TRUE", true}, {L"true", false}, {L"TRUE ", false}, {L"", false}, {L"FALSE", false},
                 {L"TRUEX", false}};
    LauncherSwitches music;
    music.music = true;
    for (const Case& c : cases) {
        auto ids = Ids(BuildTrayMenuModel(music, c.text));
        bool shown = std::find(ids.begin(), ids.end(), WORD(34101)) != ids.end();
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    auto ids = Ids(BuildTrayMenuModel(LauncherSwitches{}, L"TRUE"));
    EXPECT_EQ(std::find(ids.begin(), ids.end(), WORD(34101)), ids.end());
}

TEST(TrayMenu, PlacementPopup)
{
    LanguageScope japanese(1);
    auto items = BuildPlacementMenuModel();
    EXPECT_EQ(Ids(items), (std::vector<WORD>{34000, 34001, kSep, 34004}));
    EXPECT_EQ(items[3].text, L"リセット (&E)");
}

TEST(HubCommands, RoutingByCommandId)
{
    struct Case {
        WORD id;
        HubAction::Kind kind;
        CompanionWindow window;
        int value;
    } cases[] = {
        {32776, HubAction::Close, CompanionWindow::None, 0},
        {57665, HubAction::Close, CompanionWindow::None, 0},
        {34108, HubAction::About, CompanionWindow::None, 0},
        {57664, HubAction::About, CompanionWindow::None, 0},
        {34107, HubAction::StartConfig, CompanionWindow::None, 0},
        {34100, HubAction::BringUp, CompanionWindow::MusicPanel, 0},
        {34102, HubAction::BringUp, CompanionWindow::QuickSearch, 0},
        {34105, HubAction::BringUp, CompanionWindow::PetInfo, 0},
        {34106, HubAction::BringUp, CompanionWindow::ItemInfo, 0},
        {34101, HubAction::VstiEditor, CompanionWindow::None, 0},
        {34103, HubAction::LogPage, CompanionWindow::None, 34103},
        {34104, HubAction::LogPage, CompanionWindow::None, 34104},
        {33000, HubAction::Screenshot, CompanionWindow::None, 0},
        {33011, HubAction::Screenshot, CompanionWindow::None, 11},
        {33099, HubAction::Screenshot, CompanionWindow::None, 99},
        {34000, HubAction::Placement, CompanionWindow::None, 34000},
        {34099, HubAction::Placement, CompanionWindow::None, 34099},
        {32999, HubAction::None, CompanionWindow::None, 0},
        {33100, HubAction::None, CompanionWindow::None, 0},
        {34109, HubAction::None, CompanionWindow::None, 0},
        {1, HubAction::None, CompanionWindow::None, 0},
    };
    for (const Case& c : cases) {
        HubAction action = RouteCommand(c.id);
        EXPECT_EQ(action.kind, c.kind) << c.id;
        EXPECT_EQ(action.window, c.window) << c.id;
        EXPECT_EQ(action.value, c.value) << c.id;
    }
}

TEST(HubCommands, RoutingByHotKey)
{
    HubAction shot = RouteHotKey(33000, 7);
    EXPECT_EQ(shot.kind, HubAction::Screenshot);
    EXPECT_EQ(shot.value, 7);
    EXPECT_EQ(RouteHotKey(34100, 0).window, CompanionWindow::MusicPanel);
    EXPECT_EQ(RouteHotKey(34102, 0).window, CompanionWindow::QuickSearch);
    EXPECT_EQ(RouteHotKey(34101, 0).kind, HubAction::None);
    EXPECT_EQ(RouteHotKey(1200, 0).kind, HubAction::None);
}

TEST(WatchTimer, GivesUpAfterThirtyFailuresAndFindsOnlyOnce)
{
    HWND game = nullptr;
    int failures = 0;
    int searches = 0;
    auto never = [&searches]() -> HWND { ++searches; return nullptr; };
    auto alive = [](HWND) { return true; };
    for (int tick = 1; tick <= 30; ++tick)
        EXPECT_EQ(DecideWatchTick(game, failures, never, alive), WatchTick::Searching) << tick;
    EXPECT_EQ(DecideWatchTick(game, failures, never, alive), WatchTick::GiveUp);
    EXPECT_EQ(failures, 31);

    // 30 failures, then found: no give-up, and no further search.
    game = nullptr;
    failures = 0;
    for (int tick = 1; tick <= 30; ++tick)
        DecideWatchTick(game, failures, never, alive);
    HWND window = reinterpret_cast<HWND>(0x1234);
    auto found = [&searches, window]() -> HWND { ++searches; return window; };
    EXPECT_EQ(DecideWatchTick(game, failures, found, alive), WatchTick::Watching);
    EXPECT_EQ(game, window);
    searches = 0;
    EXPECT_EQ(DecideWatchTick(game, failures, found, alive), WatchTick::Watching);
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(failures, 30);

    auto gone = [](HWND) { return false; };
    EXPECT_EQ(DecideWatchTick(game, failures, found, gone), WatchTick::GameGone);
    EXPECT_EQ(game, window);
}

TEST(WatchTimer, AGameStillLoadingGetsLongerButNotForever)
{
    auto never = []() -> HWND { return nullptr; };
    auto alive = [](HWND) { return true; };
    const struct {
        bool loading;
        int lastSearchingTick;
    } cases[] = {{true, kWatchStartupLimit}, {false, kWatchFailureLimit}};
    for (const auto& c : cases) {
        HWND game = nullptr;
        int failures = 0;
        auto starting = [&c]() { return c.loading; };
        for (int tick = 1; tick <= c.lastSearchingTick; ++tick)
            ASSERT_EQ(DecideWatchTick(game, failures, never, alive, starting), WatchTick::Searching) << tick;
        EXPECT_EQ(DecideWatchTick(game, failures, never, alive, starting), WatchTick::GiveUp) << c.loading;
    }
}

TEST(WatchTimer, AWindowThatComesWhileTheGameIsJudgedIsFound)
{
    // Past the failure limit the game is judged on each tick. A game shows its window and then
    // waits for input, so a window may come while the game is judged, and the judgement may run a
    // tick sent to the launcher meanwhile (under Wine the wait for input idle runs them); either way
    // the window is there and must be found, not given up on as never shown.
    const HWND window = reinterpret_cast<HWND>(0x1234);
    auto alive = [](HWND) { return true; };
    for (bool tickRunMeanwhile : {false, true}) {
        SCOPED_TRACE(tickRunMeanwhile ? "a tick run meanwhile" : "shown meanwhile");
        HWND game = nullptr;
        int failures = 0;
        bool shown = false;
        auto find = [&shown, window]() -> HWND { return shown ? window : nullptr; };
        auto judged = [&]() {
            shown = true;
            if (tickRunMeanwhile) {
                EXPECT_EQ(DecideWatchTick(game, failures, find, alive), WatchTick::Watching);
            }
            return false; // the game now waits for input: judged loaded
        };
        for (int tick = 1; tick <= kWatchFailureLimit; ++tick)
            ASSERT_EQ(DecideWatchTick(game, failures, find, alive, judged), WatchTick::Searching) << tick;
        EXPECT_EQ(DecideWatchTick(game, failures, find, alive, judged), WatchTick::Watching);
        EXPECT_EQ(game, window);
        EXPECT_EQ(failures, kWatchFailureLimit);
    }
}
