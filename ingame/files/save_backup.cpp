#include "ingame/files/save_backup.h"

#include <mmsystem.h>

#include <cwchar>

#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "ingame/detour_table.h"
#include "ingame/files/backup_rules.h"
#include "ingame/files/backup_state.h"
#include "ingame/files/save_names.h"
#include "ingame/ostrin_state.h"

SaveBackupState TheSaveBackup;

namespace {

constexpr wchar_t kNoteName[] = L"Qvt_SaveBackup.ini";
constexpr wchar_t kPictureName[] = L"Qvt_SaveBackup.jpg";
constexpr wchar_t kNoteSection[] = L"OstrinVadavuvu_v5";

bool IsOpenHandle(HANDLE file) { return file != nullptr && file != INVALID_HANDLE_VALUE; }

// `folder` + "\" + `name` into `out`; false when it does not fit a path.
bool JoinInto(wchar_t (&out)[MAX_PATH], const wchar_t* folder, const wchar_t* name)
{
    int length = std::swprintf(out, MAX_PATH, L"%ls\\%ls", folder, name);
    return length > 0 && length < MAX_PATH;
}

void FillBackupApi()
{
    SaveBackupState& state = TheSaveBackup;
    if (state.apiFilled)
        return;
    state.api = {True_CreateFileW, True_SetFilePointer, True_WriteFile, True_CloseHandle, True_GetLocalTime};
    state.apiFilled = true;
}

// An open for writing of a file in the character's save folder or below it: its full path and
// the save names then in force.
bool IsSaveFileWrite(LPCWSTR name, DWORD access, wchar_t (&full)[MAX_PATH], SaveNames& names)
{
    if (name == nullptr || (access & GENERIC_WRITE) == 0)
        return false;
    names = CurrentSaveNames();
    if (names.saveName[0] == 0)
        return false;
    DWORD length = GetFullPathNameW(name, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return false;
    // The tool's own files there (the equipment sets above all, whose profile writes may pass this
    // detour) are no save: they neither start a backup nor get a mirror.
    const std::wstring_view path(full, length);
    const std::wstring_view folder = FolderPart(path);
    return IsFolderOrBelow(folder, names.characterSaveFolder) &&
           !IsToolFileOfSaveFolder(path.substr(folder.size() + 1));
}

// False (and the feature off for the rest of the run, "Qvt.ini" untouched) when the save folder's
// drive cannot promise room for the backups.
bool FreeSpaceAllowsBackup(const wchar_t* fullPath)
{
    std::wstring_view folderView = FolderPart(fullPath);
    wchar_t folder[MAX_PATH] = {};
    folderView.copy(folder, MAX_PATH - 1);
    ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
    bool queried = GetDiskFreeSpaceExW(folder, &freeToCaller, &total, &totalFree) != 0;
    FreeSpaceVerdict verdict = JudgeFreeSpace(queried, freeToCaller.QuadPart);
    if (verdict == FreeSpaceVerdict::Enough)
        return true;
    Settings.enSaveBackup = 0;
    // Two threads may meet the full drive at once: one warning.
    if (TheSaveBackup.warned.exchange(1) != 0)
        return false;
    const wchar_t* text =
        verdict == FreeSpaceVerdict::QueryFailed
            ? PickLanguageText(L"Error: GetDiskFreeSpaceExA failed.",
                               L"Error: GetDiskFreeSpaceExA の呼び出しに失敗しました。")
            : PickLanguageText(L"Not enough disk space for backup!\nThis function needs 4GB or more drive free space.",
                               L"ドライブに十分な空き容量があることを確認できないため、バックアップを行いません。\n"
                               L"この機能には4GB以上の空き容量が必要です。");
    ShowMessageBox(GameWindow, text, L"Ostrin Dazurivo", MB_OK | MB_ICONWARNING);
    return false;
}

void StartBackup(const SaveNames& names)
{
    SaveBackupLock lock;
    SaveBackupState& state = TheSaveBackup;
    bool sameCharacter = std::wcscmp(state.runSaveFolder, names.characterSaveFolder) == 0;
    if (state.busy && sameCharacter)
        return; // the writes of this save go into the numbered folder in use
    state.busy = true;
    state.failed = false;
    // Another character's saves start a run of their own (an unfinished backup of the last one
    // keeps its folder without a note).
    if (!sameCharacter) {
        state.runFolder[0] = 0;
        state.numberedFolder[0] = 0;
        state.counter = -1;
        state.folderZeroDone = false;
        state.rotated = false;
    }
    if (NewFolderDue(state.counter, timeGetTime(), state.lastFolderTime, Settings.iInterval) &&
        !CreateNumberedBackupFolder(names.characterSaveFolder, names.saveName)) {
        state.numberedFolder[0] = 0;
        state.failed = true;
        return;
    }
    if (state.numberedFolder[0] == 0) {
        state.failed = true;
        return;
    }
    // The folder is good again only when this save has reached it whole.
    wchar_t note[MAX_PATH];
    if (JoinInto(note, state.numberedFolder, kNoteName))
        DeleteFileW(note);
}

MirrorHandle* FindMirror(HANDLE game)
{
    for (MirrorHandle& entry : TheSaveBackup.mirrors)
        if (entry.game == game)
            return &entry;
    return nullptr;
}

void OpenMirror(HANDLE file, const wchar_t* full, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                DWORD creation, DWORD flags, HANDLE templateFile)
{
    SaveBackupLock lock;
    SaveBackupState& state = TheSaveBackup;
    if (!state.busy || state.numberedFolder[0] == 0)
        return;
    // A handle value the game reused before our close of its old mirror ran: that mirror is done.
    if (MirrorHandle* stale = FindMirror(file)) {
        state.api.closeHandle(stale->mirror);
        *stale = {nullptr, nullptr};
        --state.openMirrors;
    }
    wchar_t mirrorPath[MAX_PATH];
    MirrorHandle* free = FindMirror(nullptr);
    const wchar_t* namePart = std::wcsrchr(full, L'\\');
    if (free == nullptr || namePart == nullptr || !JoinInto(mirrorPath, state.numberedFolder, namePart + 1)) {
        state.failed = true;
        return;
    }
    // The mirror is written synchronously with offsets of its own: never the game's OVERLAPPED.
    HANDLE mirror = state.api.createFile(mirrorPath, access, share, security, creation,
                                         flags & ~static_cast<DWORD>(FILE_FLAG_OVERLAPPED), templateFile);
    if (!IsOpenHandle(mirror)) {
        state.failed = true;
        return;
    }
    *free = {file, mirror};
    ++state.openMirrors;
}

} // namespace

void SaveBackupTrigger(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)
{
    if (!Settings.enSaveBackup || name == nullptr || (access & GENERIC_WRITE) == 0)
        return;
    try {
        FillBackupApi();
        wchar_t full[MAX_PATH];
        SaveNames names;
        if (!IsSaveFileWrite(name, access, full, names) || !FreeSpaceAllowsBackup(full))
            return;
        StartBackup(names);
    } catch (...) {
        // The game's open goes on whatever the backup meets.
    }
}

void SaveBackupMirrorOpen(HANDLE file, LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flags, HANDLE templateFile)
{
    if (!Settings.enSaveBackup || !IsOpenHandle(file) || name == nullptr || (access & GENERIC_WRITE) == 0)
        return;
    try {
        wchar_t full[MAX_PATH];
        SaveNames names;
        if (IsSaveFileWrite(name, access, full, names))
            OpenMirror(file, full, access, share, security, creation, flags, templateFile);
    } catch (...) {
    }
}

void SaveBackupMirrorSeek(HANDLE file, LONG distance, const LONG* distanceHigh, DWORD method)
{
    SaveBackupState& state = TheSaveBackup;
    if (state.openMirrors.load(std::memory_order_relaxed) == 0 || !Settings.enSaveBackup)
        return;
    SaveBackupLock lock;
    MirrorHandle* entry = file ? FindMirror(file) : nullptr;
    if (entry == nullptr)
        return;
    LONG high = distanceHigh ? *distanceHigh : 0;
    SetLastError(NO_ERROR);
    DWORD at = state.api.setFilePointer(entry->mirror, distance, distanceHigh ? &high : nullptr, method);
    if (at == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        state.failed = true;
}

void SaveBackupMirrorWrite(HANDLE file, LPCVOID buffer, DWORD count, const OVERLAPPED* at)
{
    SaveBackupState& state = TheSaveBackup;
    if (state.openMirrors.load(std::memory_order_relaxed) == 0 || !Settings.enSaveBackup)
        return;
    SaveBackupLock lock;
    MirrorHandle* entry = file ? FindMirror(file) : nullptr;
    if (entry == nullptr || count == 0)
        return;
    if (buffer == nullptr) {
        state.failed = true;
        return;
    }
    if (at != nullptr) {
        LONG high = static_cast<LONG>(at->OffsetHigh);
        SetLastError(NO_ERROR);
        DWORD moved = state.api.setFilePointer(entry->mirror, static_cast<LONG>(at->Offset), &high, FILE_BEGIN);
        if (moved == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
            state.failed = true;
            return;
        }
    }
    DWORD written = 0;
    if (!state.api.writeFile(entry->mirror, buffer, count, &written, nullptr) || written != count)
        state.failed = true;
}

HANDLE SaveBackupMirrorDetach(HANDLE file)
{
    SaveBackupState& state = TheSaveBackup;
    if (state.openMirrors.load(std::memory_order_relaxed) == 0)
        return nullptr;
    SaveBackupLock lock;
    MirrorHandle* entry = file ? FindMirror(file) : nullptr;
    if (entry == nullptr)
        return nullptr;
    HANDLE mirror = entry->mirror;
    *entry = {nullptr, nullptr};
    return mirror;
}

void SaveBackupMirrorClose(HANDLE mirror)
{
    if (mirror == nullptr)
        return;
    SaveBackupLock lock;
    SaveBackupState& state = TheSaveBackup;
    if (!state.api.closeHandle(mirror))
        state.failed = true;
    --state.openMirrors;
}

void FinishSaveBackup()
{
    try {
        SaveBackupLock lock;
        SaveBackupState& state = TheSaveBackup;
        if (!state.busy)
            return; // no save was backed up: nothing may be written anywhere
        state.busy = false;
        // A mirror still open has not seen its whole file.
        bool good = !state.failed && state.openMirrors.load() == 0 && state.numberedFolder[0] != 0;
        if (good && state.counter == 0 && !state.folderZeroDone) {
            // Folder 0 holds the whole save, also the files this save did not rewrite.
            good = CopyRemainingSaveFiles(state.runSaveFolder, state.numberedFolder);
            state.folderZeroDone = good;
        }
        wchar_t note[MAX_PATH], picture[MAX_PATH];
        if (!good || !JoinInto(note, state.numberedFolder, kNoteName) ||
            !JoinInto(picture, state.numberedFolder, kPictureName))
            return;

        SYSTEMTIME now{};
        state.api.getLocalTime(&now);
        wchar_t date[64] = {}, time[64] = {};
        GetDateFormatW(LOCALE_USER_DEFAULT, 0, &now, L"yy-MM-dd", date, 64);
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, L"HH:mm:ss", time, 64);
        SaveWindowJpeg(picture);
        // The note comes last: it says the folder holds a whole save.
        bool noted = WritePrivateProfileStringW(kNoteSection, L"BackupDate", date, note) &&
                     WritePrivateProfileStringW(kNoteSection, L"BackupTime", time, note);
        if (!noted) {
            DeleteFileW(note);
            return;
        }
        // Old runs give way only to a run that holds a good backup.
        if (!state.rotated) {
            RotateBackupFolders();
            state.rotated = true;
        }
    } catch (...) {
    }
}
