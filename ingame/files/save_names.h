#pragma once
// The character being played, learned when the game reads the first file of a save folder
// ("save\sav_<name>\adata.s1"): the folder's name (also put into the launcher's save-name box),
// the name without "sav_", and the character's save folder, wide and in the ANSI code page.
// Empty until the first such read; a later read in another folder replaces them all.
#include <windows.h>

#include "ingame/files/file_rules.h"

struct SaveNames {
    wchar_t folderName[kSaveFolderNameChars + 1]; // "sav_<name>"
    wchar_t saveName[kSaveFolderNameChars + 1];   // "<name>"
    wchar_t characterSaveFolder[MAX_PATH];        // the game's save folder joined with the folder name
    char characterSaveFolderA[MAX_PATH];
};

// A copy taken under the file detours' lock (they may replace the names on another thread).
SaveNames CurrentSaveNames();

// Fills `names` for a save folder name read in `gameSaveFolder`; false (and `names` empty) when the
// folder name or the joined path does not fit: nothing is filed under a cut name.
bool MakeSaveNames(const wchar_t* gameSaveFolder, std::wstring_view folderName, SaveNames& names);
