#pragma once
// What the file detours decide about a file, as functions of values: which opened names are
// watched and how, the patch of the game's config.txt, the music-list cursor, the error suffix and
// the save folder of a character. No Windows calls here.
#include <cstddef>
#include <cstdint>
#include <string_view>

// The access bits of an open that matter here (GENERIC_READ, GENERIC_WRITE).
constexpr uint32_t kAccessRead = 0x80000000u;
constexpr uint32_t kAccessWrite = 0x40000000u;

// ---- watched names ----

// The text after the last backslash, or the whole name.
std::wstring_view LastPart(std::wstring_view name);
// "adata.s1", "config.txt", "musiclist.txt" or "error.txt", in any case, as the last part.
bool IsWatchedName(std::wstring_view name);

// How an opened watched file is followed: 0 not at all, 1 the game's config.txt, 2 its music list
// (served from the library's own list while the music extender replaces it).
enum TrackKind : int { kTrackNone = 0, kTrackConfig = 1, kTrackMusicList = 2 };
TrackKind TrackKindFor(std::wstring_view name, uint32_t access, bool musicListReplaced);
// An open of error.txt (in any case) for writing: the library adds its line when it is closed.
bool IsErrorFileOpen(std::wstring_view name, uint32_t access);

// ---- config.txt ----

// The text of a buffer the game read or writes: up to its first zero byte or `bytes`.
size_t TextLength(const char* buffer, size_t bytes);
// The offset of the first `needle` (ASCII letters in any case) in text[0, length), or -1.
long FindNoCase(const char* text, size_t length, const char* needle);
// From `from` to the end of its line (CR, LF or the end of the text): the offset of the digit in
// the first double-quoted digit ("0" ... "9"), or -1.
long QuotedDigitInLine(const char* text, size_t length, size_t from);

// The game language a config text names: 1 Japanese for language. "0", 0 English for "1",
// -1 when the line or the value is missing. Whether "language." is there at all is `found`.
int ConfigGameLanguage(const char* text, size_t length, bool& found);
// The offset of the autoNumlock digit in a config text, or -1.
long AutoNumlockDigitOffset(const char* text, size_t length);

// ---- the music list ----

// Copies what is asked for from `cursor`, but no more than `size` leaves; advances the cursor and
// returns the bytes copied.
size_t TakeFromCursor(const char* data, size_t size, size_t& cursor, char* out, size_t asked);

// ---- error.txt ----

// The line the library adds to the game's error report, in the language of its own texts, with
// the build label (ANSI): at most 255 bytes and a terminating zero. Returns its length.
size_t FormatErrorSuffix(int languageIndex, const char* labelAnsi, char (&out)[256]);

// ---- save folders ----

// The longest save folder name the launcher's box takes.
constexpr size_t kSaveFolderNameChars = 63;

// For the full path of an opened file: whether it is a character's first save file ("adata.s1"
// in any case, in a folder whose path contains "sav_" in any case); `folderName` is then the
// folder's last part.
bool SaveFolderNameOf(std::wstring_view fullPath, std::wstring_view& folderName);
