#pragma once
// Stand-ins for shared pieces that other branches are building (hub constants, folders, settings,
// finders, NumLock, popup tracking, process creation with the library). Each goes when the real
// one lands.
#include <windows.h>

#include <string>

// ---- hub ----
extern const wchar_t kHubWindowClass[];
constexpr int kHubWindowExtraBytes = 40;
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
HWND FindHubWindow();
LONG ReadHubSlot(HWND hub, int slot);
void WriteHubSlot(HWND hub, int slot, LONG value);
inline HWND SlotToWindow(LONG value) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(static_cast<ULONG>(value))); }
inline LONG WindowToSlot(HWND window) { return static_cast<LONG>(reinterpret_cast<ULONG_PTR>(window)); }
constexpr UINT UWM_TRAYNOTIFY = WM_APP + 1;
constexpr UINT kTrayIconId = 1234;
constexpr UINT UWM_GETLOGWINDOW = WM_APP + 0x1000;
constexpr UINT UWM_CLEARLOG = WM_APP + 0x1001;
constexpr UINT UWM_OPENEQUIPSETMENU = WM_APP + 0x2000;

// ---- folders and settings ----
void SetUpLauncherFolders();
const std::wstring& ToolFolderW();
const std::string& ToolFolderA();
const std::wstring& GameFolderW();
const std::wstring& IniPathW();

struct PendingSettings {
    int iLanguage = -1;
    std::wstring wstrOstrin;
    int enLogVadavuvu = 0, enLogVadavuvu_FullLog = 0, enItemInfo = 0, enPetInfo = 0, enTreasureMap = 0,
        enEquipSet = 0, enScreenshot = 0, enQuickSearch = 0, enNumlockOff = 0, enMusicVadavuvu = 0,
        iScreenshotRange = 0;
};
extern PendingSettings Settings;
void LoadSettings();

// ---- finders, NumLock, popup ----
HWND FindVisibleWindowOf(DWORD processId, DWORD threadId);
int NumLockOffAtStart();
void RestoreNumLock(int numLockAtStart);
BOOL TrackPopupMenuOnMonitor(HMENU menu, UINT flags, int x, int y, HWND owner);

// ---- process creation with the library ----
BOOL CreateProcessWithLibrary(const wchar_t* application, DWORD flags, STARTUPINFOW* startup,
                              PROCESS_INFORMATION* process, const char* libraryPath);
