// The folder work of the save backup: run and numbered folders under "save.bak\sav_<name>", the
// rotation of old runs, the copy of the rest of the save folder and the picture of the game.
// Everything here writes or deletes only inside the character's backup folder; the save folder
// is only read. Called with the backup's lock held.
#include <windows.h>
#include <mmsystem.h>

#include <cwchar>
#include <string>
#include <vector>

#include "common/folders.h"
#include "common/hub.h"
#include "common/image_encoder.h"
#include "common/settings_store.h"
#include "ingame/detour_table.h"
#include "ingame/files/backup_rules.h"
#include "ingame/files/backup_state.h"

namespace {

constexpr int kJpegQuality = 20;
// Run folders made in one second: " (2)" ... before giving up.
constexpr int kRunFolderAttempts = 20;

// A path of 259 characters is the longest that fits with its terminator. On false `out` keeps its
// old content, so a run folder that could not be recorded leaves `runFolder` empty and the next
// call starts afresh.
bool CopyPath(wchar_t (&out)[MAX_PATH], const std::wstring& path)
{
    if (path.size() >= MAX_PATH)
        return false;
    std::wmemcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool FolderExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An existing folder counts as success, but a plain file of that name does not. CreateDirectoryW
// makes one level only, so parents have to be made first.
bool MakeFolder(const std::wstring& path)
{
    return CreateDirectoryW(path.c_str(), nullptr) || FolderExists(path);
}

struct FolderEntry {
    std::wstring name;
    bool folder;
};

// The entries of a folder but "." and "..".
std::vector<FolderEntry> ListFolder(const std::wstring& folder)
{
    // The whole list is read and the search closed before returning, so callers can delete entries
    // as they walk it and then remove the folder without an open search handle holding it. A
    // folder that cannot be searched gives an empty list.
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

// A fresh run folder, named from the true clock; never an older run's.
bool CreateRunFolder(SaveBackupState& state, const std::wstring& characterFolder)
{
    SYSTEMTIME now{};
    state.api.getLocalTime(&now);
    BackupMoment moment{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    for (int attempt = 1; attempt <= kRunFolderAttempts; ++attempt) {
        std::wstring path = characterFolder + L"\\" + RunFolderName(moment, attempt);
        // CreateDirectoryW is called directly, not through MakeFolder, because here an existing
        // folder must count as a failure: it belongs to another run. A taken "24-03-05 14.07.09"
        // leads to "24-03-05 14.07.09 (2)".
        if (CreateDirectoryW(path.c_str(), nullptr))
            return CopyPath(state.runFolder, path);
        // Only a taken name is worth another attempt; a different suffix would not cure other
        // errors.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

} // namespace

// Makes the next numbered folder of the current run and leaves its path in `numberedFolder`. The
// first successful call also creates the run folder; later calls reuse it, so the folders are
// named 0, 1, 2 and so on. The backup folder's path must be stored here, since rotation and
// deletion read it from the state.
bool CreateNumberedBackupFolder(const wchar_t* characterSaveFolder, const wchar_t* saveName)
{
    SaveBackupState& state = TheSaveBackup;
    const std::wstring& root = Folders.saveBakFolder;
    std::wstring characterFolder = root + L"\\sav_" + saveName;
    if (root.empty() || !MakeFolder(root) || !MakeFolder(characterFolder))
        return false;
    if (state.runFolder[0] == 0) {
        if (!CopyPath(state.characterBackupFolder, characterFolder) || !CreateRunFolder(state, characterFolder))
            return false;
        std::wcscpy(state.runSaveFolder, characterSaveFolder);
        // The increment below turns this into 0 for the run's first folder.
        state.counter = -1;
        state.folderZeroDone = false;
        state.rotated = false;
    }
    // Counted up before the folder is made, so a failed attempt uses up its number.
    ++state.counter;
    std::wstring numbered = std::wstring(state.runFolder) + L"\\" + std::to_wstring(state.counter);
    if (!CopyPath(state.numberedFolder, numbered))
        return false;
    // A folder already there is used as it is and leaves `lastFolderTime` alone; only a newly made
    // one restarts the interval.
    if (!FolderExists(numbered)) {
        if (!CreateDirectoryW(numbered.c_str(), nullptr))
            return false;
        state.lastFolderTime = timeGetTime();
    }
    return true;
}

// Does nothing until a character's backup folder is known. The victims are chosen from a complete
// list of names before the first deletion.
void RotateBackupFolders()
{
    SaveBackupState& state = TheSaveBackup;
    std::wstring characterFolder = state.characterBackupFolder;
    if (characterFolder.empty())
        return;
    std::vector<std::wstring> names;
    for (const FolderEntry& entry : ListFolder(characterFolder))
        if (entry.folder)
            names.push_back(entry.name);
    std::wstring_view current = state.runFolder;
    // RotationVictims compares bare names, so the run's path is cut to its last part.
    current = current.substr(current.rfind(L'\\') + 1);
    for (const std::wstring& victim : RotationVictims(names, current, Settings.iSaveFolders))
        DeleteDatedBackupFolder((characterFolder + L"\\" + victim).c_str());
}

// Empties and removes only subfolders with a digit in their name, such as "0" or "12"; files
// directly in the run folder are not touched.
void DeleteDatedBackupFolder(const wchar_t* folder)
{
    std::wstring path = folder;
    for (const FolderEntry& entry : ListFolder(path))
        if (entry.folder && HasDigit(entry.name))
            DeleteBackupFiles((path + L"\\" + entry.name).c_str());
    // A folder that still holds anything (a file of the user's) stays.
    RemoveDirectoryW(path.c_str());
}

void DeleteBackupFiles(const wchar_t* folder)
{
    std::wstring path = folder;
    for (const FolderEntry& entry : ListFolder(path)) {
        std::wstring file = path + L"\\" + entry.name;
        // Checked for each file just before it is deleted: its folder must be the character's
        // backup folder or lie below it. While that path is empty the test fails, so no file is
        // deleted.
        if (!entry.folder && IsFolderOrBelow(FolderPart(file), TheSaveBackup.characterBackupFolder))
            DeleteFileW(file.c_str());
    }
    // RemoveDirectoryW takes only an empty folder, so one with a subfolder or an undeletable file
    // remains.
    RemoveDirectoryW(path.c_str());
}

// Fills in what the destination lacks, top level only. A file that fails to copy makes the result
// false, but the remaining files are still tried.
bool CopyRemainingSaveFiles(const wchar_t* source, const wchar_t* destination)
{
    bool all = true;
    for (const FolderEntry& entry : ListFolder(source)) {
        if (entry.folder || IsLeftOutOfCopy(entry.name))
            continue;
        std::wstring to = std::wstring(destination) + L"\\" + entry.name;
        // A file already in the destination wins over the save folder's; the TRUE given to
        // CopyFileW keeps that so if one appears after this check.
        if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        std::wstring from = std::wstring(source) + L"\\" + entry.name;
        if (!CopyFileW(from.c_str(), to.c_str(), TRUE))
            all = false;
    }
    return all;
}

bool SaveWindowJpeg(const wchar_t* path)
{
    HWND window = SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_GAME_HWND));
    RECT client{};
    // A client rectangle starts at 0,0, so right and bottom are its width and height. Zero sizes
    // are refused before any bitmap is made.
    if (window == nullptr || !IsWindow(window) || !GetClientRect(window, &client) || client.right <= 0 ||
        client.bottom <= 0)
        return false;
    HDC windowDC = GetDC(window);
    if (windowDC == nullptr)
        return false;
    HDC memoryDC = CreateCompatibleDC(windowDC);
    // Made from the window's DC: a new memory DC holds a one-pixel monochrome bitmap, and a bitmap
    // compatible with it would have no colour.
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, client.right, client.bottom);
    bool saved = false;
    if (memoryDC && bitmap) {
        HGDIOBJ old = SelectObject(memoryDC, bitmap);
        // The true copy: the frame detour would count it and draw its counter into the picture.
        True_BitBlt(memoryDC, 0, 0, client.right, client.bottom, windowDC, 0, 0, SRCCOPY);
        // The bitmap must be out of the DC before others use it or DeleteObject can free it.
        SelectObject(memoryDC, old);
        saved = SaveBitmapAsJpeg(path, bitmap, kJpegQuality);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memoryDC)
        DeleteDC(memoryDC);
    ReleaseDC(window, windowDC);
    return saved;
}
