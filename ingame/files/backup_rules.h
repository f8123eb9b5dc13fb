#pragma once
// What the save backup decides, as functions of values: which files belong to the character's
// save folder, the names of the backup folders, when a new numbered folder is due, which old runs
// the rotation removes, and which files it copies or may delete. No Windows calls here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether `path` is `folder` itself or lies below it, comparing ASCII letters in any case. An
// empty folder holds nothing, so "sav_Fo" never holds "sav_Foo" and no save name means no backup.
bool IsFolderOrBelow(std::wstring_view path, std::wstring_view folder);

// The folder part of a full path (up to its last backslash, without it); empty when it has none.
std::wstring_view FolderPart(std::wstring_view path);

// A moment of the clock, as the run folder is named from it.
struct BackupMoment {
    unsigned year, month, day, hour, minute, second;
};
// "yy-MM-dd HH.mm.ss"; a second run folder made in the same second (`attempt` 2, 3 ...) gets
// " (2)", " (3)" ... so that it never writes into an older run's folders.
std::wstring RunFolderName(const BackupMoment& moment, int attempt = 1);
// A run folder's name: it begins with "dd-dd-dd dd.dd.dd" (d a digit 0-9).
bool IsDatedFolderName(std::wstring_view name);
// A numbered folder inside a run folder: its name holds a digit.
bool HasDigit(std::wstring_view name);

// The number of run folders kept per character: below 5 (0 when the key is missing) counts as 5.
int EffectiveSaveFolders(int setting);
// A new numbered folder is due for the first backup of a run, or when `intervalSeconds` have
// passed since the last one was made (millisecond clock, wrapping; a negative interval counts 0).
bool NewFolderDue(int counter, uint32_t nowMs, uint32_t lastFolderMs, int intervalSeconds);
// The run folders the rotation removes, oldest first: of the dated names other than `current`,
// sorted by name, the first ones while `saveFolders` or more of them remain. `current` (the run
// in use) counts as one of the kept folders and is never among the result.
std::vector<std::wstring> RotationVictims(std::vector<std::wstring> names, std::wstring_view current,
                                          int saveFolders);

// Files of the save folder that the copy into folder 0 leaves out (the library's own, any case).
bool IsLeftOutOfCopy(std::wstring_view fileName);
// The tool's own files that live in a save folder (any case): writing one is no save of the game.
bool IsToolFileOfSaveFolder(std::wstring_view fileName);

// The outcome of the free-space check of a save folder: 4 GiB or more free is enough.
enum class FreeSpaceVerdict { Enough, QueryFailed, TooLittle };
FreeSpaceVerdict JudgeFreeSpace(bool queried, uint64_t bytesFreeToCaller);

// The bytes of a game write that reached its file, which the mirror repeats: none when the write
// failed (unless it is still pending), the count reported when it is known (a write without
// OVERLAPPED that passed a count), else all asked for.
uint32_t BytesThatReachedFile(bool ok, bool pending, bool countKnown, uint32_t written, uint32_t asked);
