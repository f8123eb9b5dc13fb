#pragma once
// The start-up steps every program takes before its windows: folders, INI path, installation check,
// settings with the program's presets, language and build label.
#include <string>

#include "common/settings_store.h"

// "[Apr 20, 2024]" in English, "[2024/04/20]" in Japanese, each followed by the release suffix.
std::wstring FormatBuildLabelFor(int year, int month, int day, const wchar_t* suffix, int languageIndex);

// The build label of this program in the current language, kept in BuildLabel.
extern std::wstring BuildLabel;
void FormatBuildLabel();

// Tool folders (and, outside the game, the current folder), INI path, game folders (ends the process
// when the tools are not installed in a folder).
void SetUpProgramFolders(ProgramKind kind);

// The whole start-up sequence: folders, settings of Folders.iniPath with the presets of `kind`,
// LanguageIndex, build label.
void StartUpProgram(ProgramKind kind);
