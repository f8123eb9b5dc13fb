/*
 * Holds the launcher's menu contents and command decisions as plain values, apart from the windows
 * that act on them. The two Build functions return menu items whose ids RouteCommand later turns
 * into a HubAction, so an id added to a menu also needs a route there. RouteHotKey does the same
 * for hot keys. DecideWatchTick judges one step of the search for the game window, with its state
 * held by the caller.
 */
#include "launcher/hub_commands.h"

#include "common/format.h"
#include "common/texts.h"

namespace {

const TextPair kShowFullLog{L"Show &Full Log", L"全ログを表示 (&F)"};
const TextPair kShowExtractedLog{L"Show Extracted &Log", L"抽出ログを表示 (&L)"};
const TextPair kShowItemInfo{L"Show &Item Info Panel", L"アイテム情報を表示 (&P)"};
const TextPair kShowQuickSearch{L"Show &Quick Search", L"クイックサーチを表示 (&Q)"};
const TextPair kShowMusicPanel{L"Show &Music Control Panel", L"音楽コントロールパネルを表示 (&M)"};
const TextPair kShowVstiEditor{L"Show &VSTi Embed Editor", L"VSTi内蔵エディタを表示 (&V)"};
const TextPair kShowPetInfo{L"Show &Pet Info Panel", L"ペット情報を表示 (&P)"};
const TextPair kWindowPlacement{L"&Window Placement", L"ウィンドウ配置 (&W)"};
const TextPair kScreenshot{L"&Screenshot", L"スクリーンショットを撮る (&S)"};
const TextPair kConfig{L"&Config...", L"設定(&C)"};
const TextPair kAbout{L"&About Ostrin Dazurivo", L"バージョン情報 (&A)"};
// The %ls in both languages is filled with the product title by BuildTrayMenuModel, so a changed
// label must keep exactly one.
const TextPair kExit{L"E&xit %ls", L"%lsを終了 (&X)"};
const TextPair kPlacementSave{L"&Save", L"記憶 (&S)"};
const TextPair kPlacementRestore{L"&Restore", L"復元 (&R)"};
const TextPair kPlacementReset{L"R&eset", L"リセット (&E)"};

TrayMenuItem Item(WORD id, const TextPair& text) { return {TrayMenuItem::Command, id, text.Current()}; }
TrayMenuItem Separator() { return {TrayMenuItem::Separator, 0, std::wstring()}; }

} // namespace

// The comparison is exact: "true" or an empty state text leaves the editor out of the menu.
bool IsVstiEditorAvailable(const std::wstring& vstiStateText) { return vstiStateText == L"TRUE"; }

std::vector<TrayMenuItem> BuildTrayMenuModel(const LauncherSwitches& on, const std::wstring& vstiStateText)
{
    std::vector<TrayMenuItem> items;
    // The full log needs both switches; fullLog alone shows nothing while log is off.
    if (on.log && on.fullLog)
        items.push_back(Item(TRAY_SHOW_FULLLOG, kShowFullLog));
    if (on.log)
        items.push_back(Item(TRAY_SHOW_EXTRACTEDLOG, kShowExtractedLog));
    if (on.itemInfo)
        items.push_back(Item(TRAY_SHOW_ITEMINFO, kShowItemInfo));
    if (on.quickSearch)
        items.push_back(Item(TRAY_SHOW_QUICKSEARCH, kShowQuickSearch));
    if (on.music)
        items.push_back(Item(TRAY_SHOW_MUSIC, kShowMusicPanel));
    if (on.music && IsVstiEditorAvailable(vstiStateText))
        items.push_back(Item(TRAY_SHOW_VSTI_EDITOR, kShowVstiEditor));
    if (on.petInfo)
        items.push_back(Item(TRAY_SHOW_PETINFO, kShowPetInfo));
    // Added whatever the switches say, so the separator below never opens the menu. Popup items
    // carry id 0 because they are not commands themselves.
    items.push_back({TrayMenuItem::PlacementPopup, 0, kWindowPlacement.Current()});
    if (on.screenshot)
        items.push_back({TrayMenuItem::ScreenshotPopup, 0, kScreenshot.Current()});
    items.push_back(Separator());
    items.push_back(Item(TRAY_CONFIG, kConfig));
    items.push_back(Item(TRAY_ABOUT, kAbout));
    items.push_back(Separator());
    items.push_back({TrayMenuItem::Command, TRAY_EXIT,
                     FormatW(255, kExit.Current().c_str(), kProductTitle.Current().c_str())});
    return items;
}

std::vector<TrayMenuItem> BuildPlacementMenuModel()
{
    return {Item(TRAY_WP_SAVE, kPlacementSave), Item(TRAY_WP_RESTORE, kPlacementRestore), Separator(),
            Item(TRAY_WP_RESET, kPlacementReset)};
}

// Single commands are matched first, and the two id ranges are tried only for what is left. An id
// that matches nothing returns the action as it was default-constructed.
HubAction RouteCommand(WORD id)
{
    HubAction action;
    auto bringUp = [&action](CompanionWindow window) {
        action.kind = HubAction::BringUp;
        action.window = window;
    };
    switch (id) {
    case TRAY_EXIT:
    case kStandardExitCommand:
        action.kind = HubAction::Close;
        return action;
    case TRAY_ABOUT:
    case kStandardAboutCommand:
        action.kind = HubAction::About;
        return action;
    case TRAY_CONFIG:
        action.kind = HubAction::StartConfig;
        return action;
    case TRAY_SHOW_MUSIC:
        bringUp(CompanionWindow::MusicPanel);
        return action;
    case TRAY_SHOW_QUICKSEARCH:
        bringUp(CompanionWindow::QuickSearch);
        return action;
    case TRAY_SHOW_PETINFO:
        bringUp(CompanionWindow::PetInfo);
        return action;
    case TRAY_SHOW_ITEMINFO:
        bringUp(CompanionWindow::ItemInfo);
        return action;
    case TRAY_SHOW_VSTI_EDITOR:
        action.kind = HubAction::VstiEditor;
        return action;
    case TRAY_SHOW_FULLLOG:
    case TRAY_SHOW_EXTRACTEDLOG:
        action.kind = HubAction::LogPage;
        // Both log commands share one action kind, so the id itself goes along to tell the full
        // log from the extracted one.
        action.value = id;
        return action;
    default:
        break;
    }
    // The value is the offset into the block of 100 ids, so TRAY_SCREENSHOT + 3 yields 3. The
    // placement range below passes the unreduced id instead.
    if (id >= TRAY_SCREENSHOT && id <= TRAY_SCREENSHOT + 99) {
        action.kind = HubAction::Screenshot;
        action.value = id - TRAY_SCREENSHOT;
    } else if (id >= TRAY_WP_SAVE && id <= TRAY_WP_SAVE + 99) {
        action.kind = HubAction::Placement;
        action.value = id;
    }
    return action;
}

HubAction RouteHotKey(WPARAM id, int screenshotRange)
{
    HubAction action;
    switch (id) {
    case HOTKEY_SCREENSHOT:
        action.kind = HubAction::Screenshot;
        // A hot key id says nothing about which range to capture, so the caller supplies it.
        action.value = screenshotRange;
        break;
    case HOTKEY_SHOW_MUSIC:
        action.kind = HubAction::BringUp;
        action.window = CompanionWindow::MusicPanel;
        break;
    case HOTKEY_SHOW_QUICKSEARCH:
        action.kind = HubAction::BringUp;
        action.window = CompanionWindow::QuickSearch;
        break;
    default:
        break;
    }
    return action;
}

// Runs one tick of the watch. The caller must keep gameWindow and failures between ticks: a null
// gameWindow means still searching, and failures counts the searches that found nothing. It is not
// reset here when the window turns up.
WatchTick DecideWatchTick(HWND& gameWindow, int& failures, const std::function<HWND()>& find,
                          const std::function<bool(HWND)>& isWindow, const std::function<bool()>& starting)
{
    if (gameWindow == nullptr) {
        // A slow disk or a busy machine must not turn a game that is still loading into a game
        // that did not start. The game is judged before the search: a game shows its window and
        // then waits for input, so judged after a search that just missed the window it would
        // already look loaded, and the launcher would give up on a window that is there.
        const bool mayGiveUp = failures >= kWatchFailureLimit;
        // The short-circuit order means starting is asked only from kWatchFailureLimit failures on
        // and below kWatchStartupLimit. Past that second limit even a game that is still loading
        // is given up; an empty starting function counts as not loading.
        const bool loading = mayGiveUp && failures < kWatchStartupLimit && starting && starting();
        gameWindow = find();
        // A window found on this tick wins even when giving up was already allowed.
        if (gameWindow != nullptr)
            return WatchTick::Watching;
        ++failures;
        // mayGiveUp was taken before the increment, so with a limit of 3 the first three misses
        // return Searching and the fourth is the earliest that can give up.
        return mayGiveUp && !loading ? WatchTick::GiveUp : WatchTick::Searching;
    }
    // The handle is left in gameWindow when the game is gone, so a further tick tests the same
    // handle again rather than starting a new search.
    return isWindow(gameWindow) ? WatchTick::Watching : WatchTick::GameGone;
}
