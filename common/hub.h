#pragma once
// What the launcher, the in-game library and the configuration program agree on outside the
// records: the hub window and its slots, the reload bits, screen kinds, equip-set commands,
// message numbers, the captions companion windows are found by and the shared file names.
//
// Under Wine a slot write to the hub of another process is a message sent to the hub's thread and
// waits until that thread pumps; a slot read is one wineserver round trip. Keep both off hot paths.
#include <windows.h>

#include <string>

#include "common/equip_set_command.h"
#include "common/texts.h"

// ---- hub window ----

extern const wchar_t kHubWindowClass[]; // "OstrinVadavuvuUI"
constexpr int kHubWindowExtraBytes = 40;

// Byte offsets into the hub's extra window bytes; each slot is a 32-bit value.
enum HubWindowSlots : int {
    HUB_GAME_HWND = 0,
    HUB_SCREEN_KIND = 4,
    HUB_RELOAD_FLAGS = 8,
    HUB_SAVE_NAME_BOX = 12,
    HUB_QUICKSEARCH_EDIT = 16,
    HUB_EQUIPSET_HWND = 20,
    HUB_EQUIPSET_COMMAND = 24,
    HUB_ITEMINFO_HWND = 28,
    HUB_VSTI_STATE_BOX = 32,
    HUB_SCALER_HWND = 36,
};
constexpr int kHubSlotCount = 10;
constexpr bool IsHubSlot(int offset) { return offset >= 0 && offset < kHubWindowExtraBytes && offset % 4 == 0; }

// The two hidden text mailboxes of the hub.
constexpr int kMailboxWidth = 160;
constexpr int kMailboxHeight = 24;
constexpr int kSaveNameMaxChars = 63;   // what the library puts in SaveNameBox
constexpr int kMailboxReadChars = 260;  // what the launcher reads back

// Finds the hub anew (class and product title in this program's language) and keeps the result,
// null included, as this program's cached hub.
HWND FindHubWindow();
// The hub found last (null before the first search).
HWND CachedHubWindow();

// Slot access; a null hub reads 0 and ignores writes. The offset must be a slot offset.
LONG ReadHubSlot(HWND hub, int slot);
void WriteHubSlot(HWND hub, int slot, LONG value);

// A window handle travels in a slot as a 32-bit value.
inline HWND SlotToWindow(LONG value) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(static_cast<ULONG>(value))); }
inline LONG WindowToSlot(HWND window) { return static_cast<LONG>(reinterpret_cast<ULONG_PTR>(window)); }

// ---- reload bits (slot 8) ----

enum ReloadFlags : LONG {
    RELOAD_SETTINGS = 0x1,
    RELOAD_LOGEX = 0x2,
    RELOAD_BGMEX = 0x4,
    RELOAD_PETINFO = 0x8,
    RELOAD_LABEL = 0x10,
    RELOAD_ENCHANTFINDER = 0x20,
    RELOAD_LISTCOLOR = 0x40,
    RELOAD_SATIETY = 0x80,
    RELOAD_QUICKSEARCH_UI = 0x100,
    RELOAD_QUICKSEARCH_DLL = 0x200,
    RELOAD_WEIGHTGRAPH = 0x400,
};

constexpr LONG WithReloadBits(LONG slotValue, LONG bits) { return slotValue | bits; }
constexpr LONG WithoutReloadBits(LONG slotValue, LONG ownBits) { return slotValue & ~ownBits; }

// Setter side: ORs the bits into the slot of the hub found now (and caches that hub).
void SetReloadFlags(LONG bits);
// Consumer side: the bits of `ownBits` that the cached hub's slot holds now.
LONG PendingReloadFlags(LONG ownBits);
// Consumer side, after reloading: finds the hub anew, reads the slot again right before writing
// and clears only `ownBits`, so a bit set meanwhile by another program survives.
void ClearReloadFlags(LONG ownBits);

// ---- screen kinds (slot 4) ----

enum ScreenKind : int {
    SCREEN_MAIN = 2, // main view, or a screen not recognised
    SCREEN_CHARACTER = 3,
    SCREEN_ITEM_LIST = 4,
    SCREEN_EQUIPMENT = 5,
    SCREEN_FEATS = 6,
    SCREEN_SPELLS = 7,
    SCREEN_SKILLS = 8,
    SCREEN_TREASURE_MAP = 9,
    SCREEN_MATERIALS = 10,
    SCREEN_DIALOGUE = 11,
};
constexpr bool IsScreenKind(LONG value) { return value >= SCREEN_MAIN && value <= SCREEN_DIALOGUE; }

// ---- equip-set commands (slot 24) ----

// EquipSetCommand, DecodeEquipSetCommand, EncodeEquipSetRestore, EncodeEquipSetSave:
// common/equip_set_command.h.

// ---- window messages ----

constexpr UINT UWM_TRAYNOTIFY = WM_APP + 1;
constexpr UINT kTrayIconId = 1234;
constexpr UINT UWM_GETLOGWINDOW = WM_APP + 0x1000;
constexpr UINT UWM_CLEARLOG = WM_APP + 0x1001;
constexpr UINT UWM_OPENEQUIPSETMENU = WM_APP + 0x2000;
constexpr WORD TRAY_WP_RESTORE_DLL = 34099; // WM_COMMAND id
constexpr int HOTKEY_TREASURE_MAP = 1200;   // WM_HOTKEY id

// ---- companion window captions ----

struct CompanionWindowTitle {
    TextPair name;
    bool withProductTitle; // caption built with MakeTitle, else the name alone
};

namespace CompanionWindowTitles {
extern const wchar_t kDialogClass[]; // "#32770"
extern const CompanionWindowTitle FullLog;
extern const CompanionWindowTitle DockedLog; // the log window's caption with the extracted log docked
extern const CompanionWindowTitle ExtractedLog;
extern const CompanionWindowTitle PetInfo;
extern const CompanionWindowTitle PetInfoColor;
extern const CompanionWindowTitle MusicPanel;
extern const CompanionWindowTitle ItemInfo;
extern const CompanionWindowTitle QuickSearch;
extern const CompanionWindowTitle TreasureMap;
extern const CompanionWindowTitle EquipSet;
} // namespace CompanionWindowTitles

// The caption in the current language (or in `language` when it is 0 or 1).
std::wstring CompanionCaption(const CompanionWindowTitle& title, int language = -1);
// FindWindowW with the dialog class and the caption in the current language.
HWND FindCompanionWindow(const CompanionWindowTitle& title);

// ---- start of the game ----

// The launcher lets the game's process load while it builds its windows; the library waits on this
// event, named after the game's process, before it looks for them. No such event: the game was
// started some other way and nothing waits.
std::wstring CompanionsReadyEventName(DWORD gameProcessId);

// ---- shared files ----

// In the order the configuration program and the launcher list them.
extern const wchar_t* const ShareFileNames[15];
// The files the library reads.
extern const wchar_t* const LibraryShareFileNames[13];
