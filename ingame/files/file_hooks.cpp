// The detours of the game's file functions: they follow the few files the library cares about
// (config.txt, musiclist.txt, error.txt, a save folder's adata.s1) and carry the save backup's
// steps.
//
// Thread: any thread of the game that opens, seeks, reads, writes or closes a file. Each detour
// keeps the game's last-error value as its true call left it.
#include <cstring>
#include <new>

#include "common/program_start.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/files/backup_rules.h"
#include "ingame/files/file_watch.h"
#include "ingame/files/save_backup.h"
#include "ingame/ostrin_state.h"

FileWatch TheFileWatch;

namespace {

constexpr int kWideNameChars = 2048;
constexpr WORD kMusicListResource = 101;

bool MusicListReplaced()
{
    return Settings.enMusicVadavuvu && !Settings.enMusicVadavuvu_NoReplace;
}

bool IsOpenHandle(HANDLE file)
{
    return file != nullptr && file != INVALID_HANDLE_VALUE;
}

// The library's own music list; a step that fails leaves the rest unset, and the game then reads
// its own file.
void LoadMusicListResource(MusiclistSubstitute& musicList)
{
    HRSRC found = FindResourceW(LibraryModule, MAKEINTRESOURCEW(kMusicListResource), L"FILE");
    HGLOBAL loaded = found ? LoadResource(LibraryModule, found) : nullptr;
    const void* locked = loaded ? LockResource(loaded) : nullptr;
    if (!locked)
        return;
    musicList.data = static_cast<const char*>(locked);
    musicList.size = SizeofResource(LibraryModule, found);
}

// After the game's open of a watched name: the save names, then what is followed of the file.
void WatchOpenedFile(LPCWSTR name, DWORD access, HANDLE file)
{
    if (!IsWatchedName(name))
        return;
    if (!OstrinState.PostCreateFileA(name, access))
        return;
    // A failed open is never followed: its "handle" is the value of the process's own handle.
    if (!IsOpenHandle(file))
        return;
    // The resource lookup may wait for the loader's lock: it is done before taking ours.
    TrackKind kind = TrackKindFor(name, access, MusicListReplaced());
    MusiclistSubstitute musicList = {nullptr, 0, 0, 0};
    if (kind == kTrackMusicList) {
        LoadMusicListResource(musicList);
        musicList.realSize = GetFileSize(file, nullptr);
    }
    FileWatchLock lock;
    FileWatch& watch = TheFileWatch;
    watch.tracked = {kind == kTrackNone ? nullptr : file, kind};
    if (kind == kTrackMusicList)
        watch.musicList = musicList;
    if (IsErrorFileOpen(name, access))
        watch.errorFile = file;
}

bool IsTracked(HANDLE file, TrackKind kind)
{
    return file != nullptr && TheFileWatch.tracked.handle == file && TheFileWatch.tracked.kind == kind;
}

} // namespace

void PatchConfigTxt(char* buffer, DWORD bytesRead)
{
    size_t length = TextLength(buffer, bytesRead);
    bool found = false;
    int language = ConfigGameLanguage(buffer, length, found);
    if (found) {
        if (language >= 0)
            GameLanguage = language;
        OstrinState.titleMap.Enter(GameLanguage);
    }
    if (Settings.enNumlockOff) {
        // The game would switch Num Lock on by itself; it is shown "0", and the user's digit is
        // put back when the game writes the file.
        long digit = AutoNumlockDigitOffset(buffer, length);
        if (digit >= 0) {
            if (TheFileWatch.savedNumlockDigit < 0)
                TheFileWatch.savedNumlockDigit = buffer[digit];
            buffer[digit] = '0';
        }
    }
}

HANDLE WINAPI Hook_CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile)
{
    if (!LibraryAlive || name == nullptr)
        return True_CreateFileA(name, access, share, security, creation, flags, templateFile);
    wchar_t wide[kWideNameChars];
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, kWideNameChars) == 0) {
        // Longer than the library follows: the game's own open, unwatched.
        return True_CreateFileA(name, access, share, security, creation, flags, templateFile);
    }
    return Hook_CreateFileW(wide, access, share, security, creation, flags, templateFile);
}

HANDLE WINAPI Hook_CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile)
{
    if (!LibraryAlive)
        return True_CreateFileW(name, access, share, security, creation, flags, templateFile);
    SaveBackupTrigger(name, access, share, security, creation, flags, templateFile);
    HANDLE file = True_CreateFileW(name, access, share, security, creation, flags, templateFile);
    DWORD error = GetLastError();
    if (name != nullptr)
        WatchOpenedFile(name, access, file);
    SaveBackupMirrorOpen(file, name, access, share, security, creation, flags, templateFile);
    SetLastError(error);
    return file;
}

DWORD WINAPI Hook_SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    if (!LibraryAlive)
        return True_SetFilePointer(file, distance, distanceHigh, method);
    LONG highAsPassed = distanceHigh ? *distanceHigh : 0;
    DWORD result = True_SetFilePointer(file, distance, distanceHigh, method);
    DWORD error = GetLastError();
    SaveBackupMirrorSeek(file, distance, distanceHigh ? &highAsPassed : nullptr, method);
    {
        FileWatchLock lock;
        const MusiclistSubstitute& musicList = TheFileWatch.musicList;
        // The game asks for the end of its music list to learn its size: it gets the library's.
        if (IsTracked(file, kTrackMusicList) && musicList.data && result == musicList.realSize)
            result = static_cast<DWORD>(musicList.size);
    }
    SetLastError(error);
    return result;
}

BOOL WINAPI Hook_ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped)
{
    if (!LibraryAlive)
        return True_ReadFile(file, buffer, toRead, read, overlapped);
    BOOL ok = True_ReadFile(file, buffer, toRead, read, overlapped);
    DWORD error = GetLastError();
    if (buffer != nullptr) {
        FileWatchLock lock;
        FileWatch& watch = TheFileWatch;
        if (IsTracked(file, kTrackConfig)) {
            if (ok && read != nullptr)
                PatchConfigTxt(static_cast<char*>(buffer), *read < toRead ? *read : toRead);
        } else if (IsTracked(file, kTrackMusicList) && MusicListReplaced() && watch.musicList.data) {
            size_t taken = TakeFromCursor(watch.musicList.data, watch.musicList.size, watch.musicList.cursor,
                                          static_cast<char*>(buffer), toRead);
            if (read != nullptr)
                *read = static_cast<DWORD>(taken);
        }
    }
    SetLastError(error);
    return ok;
}

BOOL WINAPI Hook_WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (!LibraryAlive)
        return True_WriteFile(file, buffer, toWrite, written, overlapped);
    const char* bytes = static_cast<const char*>(buffer);
    char* copy = nullptr;
    if (Settings.enNumlockOff && bytes != nullptr) {
        FileWatchLock lock;
        int digit = TheFileWatch.savedNumlockDigit;
        if (IsTracked(file, kTrackConfig) && digit >= 0) {
            long at = AutoNumlockDigitOffset(bytes, TextLength(bytes, toWrite));
            // The game's buffer may be read-only: the user's digit goes into a copy.
            if (at >= 0 && bytes[at] != digit && (copy = new (std::nothrow) char[toWrite]) != nullptr) {
                std::memcpy(copy, bytes, toWrite);
                copy[at] = static_cast<char>(digit);
                bytes = copy;
            }
        }
    }
    BOOL ok = True_WriteFile(file, bytes, toWrite, written, overlapped);
    DWORD error = GetLastError();
    bool countKnown = overlapped == nullptr && written != nullptr;
    DWORD reached = BytesThatReachedFile(ok, !ok && error == ERROR_IO_PENDING, countKnown, countKnown ? *written : 0,
                                         toWrite);
    SaveBackupMirrorWrite(file, bytes, reached, overlapped);
    // A write still pending reads the copy after this call: it is left to the process then.
    if (ok || error != ERROR_IO_PENDING)
        delete[] copy;
    SetLastError(error);
    return ok;
}

BOOL WINAPI Hook_CloseHandle(HANDLE object)
{
    if (!LibraryAlive)
        return True_CloseHandle(object);
    bool errorFile = false;
    {
        FileWatchLock lock;
        if (object != nullptr && object == TheFileWatch.errorFile) {
            TheFileWatch.errorFile = nullptr;
            errorFile = true;
        }
        // The game reads its music list once; the substituted handle stays open for the run.
        if (IsTracked(object, kTrackMusicList))
            return TRUE;
    }
    if (errorFile) {
        char label[128] = {};
        WideCharToMultiByte(CP_ACP, 0, BuildLabel.c_str(), -1, label, sizeof label - 1, nullptr, nullptr);
        char suffix[256];
        size_t length = FormatErrorSuffix(LanguageIndex, label, suffix);
        DWORD written = 0;
        True_WriteFile(object, suffix, static_cast<DWORD>(length), &written, nullptr);
    }
    HANDLE mirror = SaveBackupMirrorDetach(object);
    BOOL ok = True_CloseHandle(object);
    DWORD error = GetLastError();
    SaveBackupMirrorClose(mirror);
    if (ok) {
        FileWatchLock lock;
        if (object != nullptr && TheFileWatch.tracked.handle == object)
            TheFileWatch.tracked = {nullptr, kTrackNone};
    }
    SetLastError(error);
    return ok;
}
