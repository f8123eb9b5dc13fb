#include "ingame/files/save_names.h"

#include <cstring>
#include <cwchar>

#include "common/folders.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "ingame/files/file_watch.h"
#include "ingame/ostrin_state.h"

SaveNames CurrentSaveNames()
{
    FileWatchLock lock;
    return TheFileWatch.names;
}

bool MakeSaveNames(const wchar_t* gameSaveFolder, std::wstring_view folderName, SaveNames& names)
{
    names = SaveNames{};
    if (folderName.size() > kSaveFolderNameChars)
        return false;
    size_t base = gameSaveFolder ? std::wcslen(gameSaveFolder) : 0;
    bool separator = base > 0 && gameSaveFolder[base - 1] != L'\\';
    size_t pathChars = base + (separator ? 1 : 0) + folderName.size();
    if (pathChars >= MAX_PATH)
        return false;
    wchar_t path[MAX_PATH] = {};
    std::wmemcpy(path, gameSaveFolder ? gameSaveFolder : L"", base);
    if (separator)
        path[base] = L'\\';
    std::wmemcpy(path + base + (separator ? 1 : 0), folderName.data(), folderName.size());
    char pathA[MAX_PATH] = {};
    int bytes = WideCharToMultiByte(CP_ACP, 0, path, -1, pathA, MAX_PATH, nullptr, nullptr);
    if (bytes <= 0)
        return false;

    std::wmemcpy(names.folderName, folderName.data(), folderName.size());
    std::wstring_view name = folderName.size() > 4 ? folderName.substr(4) : std::wstring_view();
    std::wmemcpy(names.saveName, name.data(), name.size());
    std::wmemcpy(names.characterSaveFolder, path, MAX_PATH);
    std::memcpy(names.characterSaveFolderA, pathA, MAX_PATH);
    return true;
}

// Thread: any thread of the game that opens a watched file.
bool COstrinState::PostCreateFileA(const wchar_t* name, DWORD access)
{
    wchar_t full[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(name, MAX_PATH, full, nullptr);
    // A name that cannot be resolved in a path's length is left to the game (its open failed or
    // succeeded on its own); it says nothing about the save being played.
    if (length == 0 || length >= MAX_PATH)
        return false;
    if (std::wcschr(full, L'\\') == nullptr)
        ShowFatalError(L"COstrinState::PostCreateFileA Error(1555)");

    std::wstring_view folderName;
    if ((access & GENERIC_READ) == 0 || !SaveFolderNameOf(full, folderName))
        return true;
    SaveNames names;
    MakeSaveNames(Folders.saveFolder.c_str(), folderName, names);
    {
        FileWatchLock lock;
        TheFileWatch.names = names;
    }
    // The launcher's equip-set menu reads the name from its box; outside the lock, since the send
    // waits for the launcher's thread.
    HWND box = SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_SAVE_NAME_BOX));
    if (box)
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(names.folderName));
    return true;
}
