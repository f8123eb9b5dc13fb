/*
 * Locates the hub window and reads and writes its slots, through which separate programs exchange
 * handles and flags. FindHubWindow refreshes the cached handle; PendingReloadFlags reads through
 * that cache, while setting and clearing flags search anew. Companion windows are found by their
 * captions.
 */
#include "common/hub.h"

#include <atomic>

const wchar_t kHubWindowClass[] = L"OstrinVadavuvuUI";

namespace {
// One cache per program, read by the library's own threads as well as the game's.
std::atomic<HWND> g_hubWindow{nullptr};
} // namespace

HWND FindHubWindow()
{
    HWND hub = FindWindowW(kHubWindowClass, kHubWindowTitle.Current().c_str());
    // Relaxed order is enough because the handle stands alone: no other data is published with it.
    g_hubWindow.store(hub, std::memory_order_relaxed);
    return hub;
}

HWND CachedHubWindow() { return g_hubWindow.load(std::memory_order_relaxed); }

std::wstring CompanionsReadyEventName(DWORD gameProcessId)
{
    // "Local\" keeps the name within the login session. Process 1234 gets a name ending in
    // ".1234"; both sides must build it here to meet on the same event.
    return L"Local\\OstrinVadavuvu.CompanionsReady." + std::to_wstring(gameProcessId);
}

LONG ReadHubSlot(HWND hub, int slot)
{
    // Accepts 0, 4 and so on up to 36; 6 and 40 are refused.
    if (!hub || !IsHubSlot(slot))
        return 0;
    return GetWindowLongW(hub, slot);
}

void WriteHubSlot(HWND hub, int slot, LONG value)
{
    if (!hub || !IsHubSlot(slot))
        return;
    SetWindowLongW(hub, slot, value);
}

void SetReloadFlags(LONG bits)
{
    HWND hub = FindHubWindow();
    // Bits already waiting are kept: 0x1 in the slot with 0x10 added becomes 0x11.
    WriteHubSlot(hub, HUB_RELOAD_FLAGS, WithReloadBits(ReadHubSlot(hub, HUB_RELOAD_FLAGS), bits));
}

LONG PendingReloadFlags(LONG ownBits) { return ReadHubSlot(CachedHubWindow(), HUB_RELOAD_FLAGS) & ownBits; }

void ClearReloadFlags(LONG ownBits)
{
    HWND hub = FindHubWindow();
    LONG now = ReadHubSlot(hub, HUB_RELOAD_FLAGS);
    // Writes only if there is something to clear, which spares a needless slot write. A slot of
    // 0x13 with own bits 0x3 becomes 0x10.
    if (now & ownBits)
        WriteHubSlot(hub, HUB_RELOAD_FLAGS, WithoutReloadBits(now, ownBits));
}

namespace CompanionWindowTitles {
const wchar_t kDialogClass[] = L"#32770";
const CompanionWindowTitle FullLog{{L"Full Log", L"全ログ"}, true};
const CompanionWindowTitle DockedLog{{L"Log", L"ログ"}, true};
const CompanionWindowTitle ExtractedLog{{L"Extracted Log", L"抽出ログ"}, true};
const CompanionWindowTitle PetInfo{{L"Pet Information", L"ペット情報"}, true};
const CompanionWindowTitle PetInfoColor{{L"Config Color of Pet Information", L"色の設定 - ペット情報"}, false};
const CompanionWindowTitle MusicPanel{{L"Music Control Panel", L"音楽コントロールパネル"}, false};
const CompanionWindowTitle ItemInfo{{L"Item Information", L"アイテム情報"}, true};
const CompanionWindowTitle QuickSearch{{L"Quick Search", L"クイックサーチ"}, true};
const CompanionWindowTitle TreasureMap{{L"Treasure Map", L"宝の地図"}, true};
const CompanionWindowTitle EquipSet{{L"Equip Set", L"装備セット"}, false};
} // namespace CompanionWindowTitles

std::wstring CompanionCaption(const CompanionWindowTitle& title, int language)
{
    // The default of -1 falls through to the current language, where every value other than 0
    // counts as 1.
    int index = (language == 0 || language == 1) ? language : (LanguageIndex != 0 ? 1 : 0);
    std::wstring caption = title.name[index];
    if (title.withProductTitle) {
        caption += kTitleSeparator;
        caption += kProductTitle[index];
    }
    return caption;
}

HWND FindCompanionWindow(const CompanionWindowTitle& title)
{
    return FindWindowW(CompanionWindowTitles::kDialogClass, CompanionCaption(title).c_str());
}

const wchar_t* const ShareFileNames[15] = {
    L"Qvt.ini",        L"LogEx.zcsv",      L"BGMEx.zcsv",       L"QuickSearch.zcsv",     L"Label.zcsv",
    L"EnchantFinder.zcsv", L"ListColor.zcsv", L"InfoLayer.zcsv", L"Volume.zcsv",          L"PetInfo.zcsv",
    L"WindowPlacement.zcsv", L"EnchantTable.zcsv", L"ItemInfo.zcsv", L"Qvt_EquipSet.ini", L"peticons.bmp",
};

// Leaves out "Qvt.ini" and "peticons.bmp" and has its own order, so an index into one list does
// not fit the other: "LogEx.zcsv" is 1 above and 0 here.
const wchar_t* const LibraryShareFileNames[13] = {
    L"LogEx.zcsv",   L"Label.zcsv",  L"EnchantFinder.zcsv",   L"ListColor.zcsv",   L"ItemInfo.zcsv",
    L"BGMEx.zcsv",   L"Volume.zcsv", L"WindowPlacement.zcsv", L"QuickSearch.zcsv", L"InfoLayer.zcsv",
    L"PetInfo.zcsv", L"EnchantTable.zcsv", L"Qvt_EquipSet.ini",
};
