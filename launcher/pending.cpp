#include "launcher/pending.h"

#include <shlwapi.h>

#include <vector>

namespace {
std::wstring g_toolW, g_gameW, g_iniW;
std::string g_toolA;
} // namespace

void SetUpLauncherFolders()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    PathRemoveFileSpecW(path);
    g_toolW = path;
    char pathA[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, pathA, MAX_PATH);
    PathRemoveFileSpecA(pathA);
    g_toolA = pathA;
    SetCurrentDirectoryW(g_toolW.c_str());
    g_iniW = g_toolW + L"\\Qvt.ini";
    g_gameW = g_toolW;
    size_t cut = g_gameW.rfind(L'\\');
    if (cut == std::wstring::npos) {
        MessageBoxW(nullptr, L"Ostrin Dazurivo is not installed correctly.", nullptr, MB_OK);
        ExitProcess(0);
    }
    g_gameW.resize(cut);
}
const std::wstring& ToolFolderW() { return g_toolW; }
const std::string& ToolFolderA() { return g_toolA; }
const std::wstring& GameFolderW() { return g_gameW; }
const std::wstring& IniPathW() { return g_iniW; }

PendingSettings Settings;

void LoadSettings()
{
    const wchar_t* section = L"OstrinVadavuvu_v5";
    const wchar_t* ini = g_iniW.c_str();
    auto readInt = [&](const wchar_t* key, int& value) {
        value = static_cast<int>(GetPrivateProfileIntW(section, key, value, ini));
    };
    readInt(L"iLanguage", Settings.iLanguage);
    wchar_t text[256] = {};
    GetPrivateProfileStringW(section, L"wstrOstrin", L"", text, 256, ini);
    Settings.wstrOstrin = text;
    readInt(L"enLogVadavuvu", Settings.enLogVadavuvu);
    readInt(L"enLogVadavuvu_FullLog", Settings.enLogVadavuvu_FullLog);
    readInt(L"enItemInfo", Settings.enItemInfo);
    readInt(L"enPetInfo", Settings.enPetInfo);
    readInt(L"enTreasureMap", Settings.enTreasureMap);
    readInt(L"enEquipSet", Settings.enEquipSet);
    readInt(L"enScreenshot", Settings.enScreenshot);
    readInt(L"enQuickSearch", Settings.enQuickSearch);
    readInt(L"enNumlockOff", Settings.enNumlockOff);
    readInt(L"enMusicVadavuvu", Settings.enMusicVadavuvu);
    readInt(L"iScreenshotRange", Settings.iScreenshotRange);
}

namespace {
struct VisibleSearch {
    DWORD processId;
    DWORD threadId;
    HWND found;
};
BOOL CALLBACK FindVisibleProc(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<VisibleSearch*>(param);
    DWORD processId = 0;
    DWORD threadId = GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && threadId == search->threadId && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
void PressNumLock()
{
    keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}
} // namespace

HWND FindVisibleWindowOf(DWORD processId, DWORD threadId)
{
    VisibleSearch search{processId, threadId, nullptr};
    EnumWindows(FindVisibleProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int NumLockOffAtStart()
{
    int on = GetKeyState(VK_NUMLOCK) & 1;
    if (on)
        PressNumLock();
    return on;
}

void RestoreNumLock(int numLockAtStart)
{
    if ((GetKeyState(VK_NUMLOCK) & 1) != numLockAtStart)
        PressNumLock();
}

BOOL TrackPopupMenuOnMonitor(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

