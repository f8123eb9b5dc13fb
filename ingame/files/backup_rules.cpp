/*
 * Makes the backup's decisions from plain values: what folders are called, which old ones go, when
 * a new one is due and which files count. It calls no system function and keeps nothing between
 * calls, so the callers supply names, times and results. RunFolderName and IsDatedFolderName must
 * agree on one shape, and RotationVictims relies on that shape sorting by time. Name comparisons
 * ignore case for ASCII letters only.
 */
#include "ingame/files/backup_rules.h"

#include <algorithm>
#include <cstdio>

namespace {

wchar_t FoldAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

} // namespace

bool IsFolderOrBelow(std::wstring_view path, std::wstring_view folder)
{
    while (!folder.empty() && folder.back() == L'\\')
        folder.remove_suffix(1);
    if (folder.empty() || path.size() < folder.size() || !SameNoCase(path.substr(0, folder.size()), folder))
        return false;
    // The next character must be a backslash, or "C:\bak\sav_AB" would pass as part of
    // "C:\bak\sav_A".
    return path.size() == folder.size() || path[folder.size()] == L'\\';
}

std::wstring_view FolderPart(std::wstring_view path)
{
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash);
}

std::wstring RunFolderName(const BackupMoment& moment, int attempt)
{
    wchar_t name[64];
    int length = std::swprintf(name, 64, L"%02u-%02u-%02u %02u.%02u.%02u", moment.year % 100, moment.month % 100,
                               moment.day % 100, moment.hour % 100, moment.minute % 100, moment.second % 100);
    if (attempt > 1 && length > 0)
        std::swprintf(name + length, 64 - length, L" (%d)", attempt);
    return name;
}

bool IsDatedFolderName(std::wstring_view name)
{
    static constexpr wchar_t kShape[] = L"00-00-00 00.00.00";
    constexpr size_t kLength = sizeof kShape / sizeof kShape[0] - 1;
    if (name.size() < kLength)
        return false;
    // Only the first 17 characters are checked, so names with " (2)" after them also count as
    // runs.
    for (size_t i = 0; i < kLength; ++i) {
        bool ok = kShape[i] == L'0' ? IsDigit(name[i]) : name[i] == kShape[i];
        if (!ok)
            return false;
    }
    return true;
}

bool HasDigit(std::wstring_view name) { return std::any_of(name.begin(), name.end(), IsDigit); }

int EffectiveSaveFolders(int setting) { return setting < 5 ? 5 : setting; }

bool NewFolderDue(int counter, uint32_t nowMs, uint32_t lastFolderMs, int intervalSeconds)
{
    if (counter < 0)
        return true;
    uint32_t interval = intervalSeconds < 0 ? 0u : static_cast<uint32_t>(intervalSeconds);
    // Unsigned subtraction survives the millisecond clock's wrap: from 4294967000 to 704 gives
    // 1000 ms, one second. An interval of 0 is due at once.
    return (nowMs - lastFolderMs) / 1000u >= interval;
}

std::vector<std::wstring> RotationVictims(std::vector<std::wstring> names, std::wstring_view current,
                                          int saveFolders)
{
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::wstring& name) {
                                   return !IsDatedFolderName(name) || SameNoCase(name, current);
                               }),
                names.end());
    std::sort(names.begin(), names.end());
    // The run in use is one of the folders kept.
    size_t keep = static_cast<size_t>(EffectiveSaveFolders(saveFolders)) - 1;
    if (names.size() <= keep)
        return {};
    names.resize(names.size() - keep);
    return names;
}

bool IsLeftOutOfCopy(std::wstring_view fileName)
{
    return SameNoCase(fileName, L"Qvt_SaveChain.ini") || SameNoCase(fileName, L"Qvt_SaveBackup.ini") ||
           SameNoCase(fileName, L"Qvt_SaveBackup.jpg");
}

bool IsToolFileOfSaveFolder(std::wstring_view fileName)
{
    return IsLeftOutOfCopy(fileName) || SameNoCase(fileName, L"Qvt_EquipSet.ini");
}

FreeSpaceVerdict JudgeFreeSpace(bool queried, uint64_t bytesFreeToCaller)
{
    if (!queried)
        return FreeSpaceVerdict::QueryFailed;
    // No bits above the low 32 means less than 4 GiB: 4294967295 bytes is too little, 4294967296
    // enough.
    return (bytesFreeToCaller >> 32) == 0 ? FreeSpaceVerdict::TooLittle : FreeSpaceVerdict::Enough;
}

uint32_t BytesThatReachedFile(bool ok, bool pending, bool countKnown, uint32_t written, uint32_t asked)
{
    if (!ok && !pending)
        return 0;
    // A known count is capped at `asked`. A pending write, or a success without a count, is taken
    // as complete.
    if (ok && countKnown)
        return written < asked ? written : asked;
    return asked;
}
