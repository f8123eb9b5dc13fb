#pragma once
// What the save-backup tests share: a loaded game in the test language, the bytes the test game
// writes into its save files, and looks into folders.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/hostgame/game_fixture.h"

namespace backup_test {

constexpr int kSaveFiles = 9;
extern const char* const kSaveFileNames[kSaveFiles];

// The test language decides the game's language, its saved message and the save folder's name
// ("sav_Foo", or sav_アリス under ja_JP).
bool Japanese();
std::wstring SaveFolderName();
// The save folder as a scenario argument (Shift-JIS bytes escaped).
std::string SaveFolderArgument();
// "en" or "ja": the saved message of the "save" command.
std::string Message();

// config.txt naming the game's language; the game folder needs it before LoadedGame.
bool WriteConfigTxt(const std::wstring& gameFolder);
// The scenario of a game that has loaded its save: config.txt read, arrays found, the save read
// through z.hpi (adata.s1 first, which names the save), the message row fixed at y 560. With
// `writeSaveFiles` the save files are first written ("savefiles", generation 0).
std::string LoadedGame(bool writeSaveFiles);
// The Qvt.ini lines of a run with the backup on, plus `more`.
std::string BackupIni(const std::vector<std::string>& more = {});

// The bytes of save file f as "savefiles" writes it (map id 7) and as "save" writes it.
std::string FirstSaveBytes(int file);
std::string SavedBytes(int file, uint32_t generation);

std::wstring SaveBak(const std::wstring& gameFolder);            // <game>\OstrinVadavuvu\save.bak
std::wstring CharacterBackup(const std::wstring& gameFolder);    // ...\save.bak\sav_<name>
std::wstring CharacterSaveFolder(const std::wstring& gameFolder); // <game>\save\sav_<name>

bool Exists(const std::wstring& path);
std::string Bytes(const std::wstring& path);
// The names of the sub-folders (or of the files) of a folder, sorted.
std::vector<std::wstring> Folders(const std::wstring& folder);
std::vector<std::wstring> Files(const std::wstring& folder);
// The sub-folders named like a run folder ("yy-MM-dd HH.mm.ss" first), sorted.
std::vector<std::wstring> RunFolders(const std::wstring& characterBackup);
// The true local time as a run folder is named.
std::wstring RunNameNow();

} // namespace backup_test
