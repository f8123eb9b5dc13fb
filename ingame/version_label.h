#pragma once
#include <string>

// "[Apr 20, 2024]" (English, language 0) or "[2024/04/20]" (Japanese), each followed inside the
// brackets by the release suffix.
std::wstring FormatVersionLabel(int language, int year, int month, int day, const wchar_t* suffix);

// Built at attach from the build date, in the current language; appended to the game window's
// title and written into the error suffix.
extern std::wstring VersionLabel;
void BuildVersionLabel();
