#pragma once
// Cell rules shared by the rule-list dialogs, without windows: switch cells,
// volumes, font descriptions and the luma default of a new rule's colour.
#include <string>

// A switch cell counts as on when it is neither empty nor "0", the way the launcher and the
// library read it.
bool SwitchCellOn(const std::wstring& text);
inline const wchar_t* SwitchCellText(bool on) { return on ? L"ON" : L""; }

// "ON" in exactly that case (caseSensitive) or in any case.
bool IsOnText(const std::wstring& text, bool caseSensitive);

// The master volume option: absent → 100; else compared unsigned and held to 50..100, so a
// negative value gives 100.
int ClampMasterVolume(bool present, int value);
// A rule's volume cell for the item dialog: 0 or unparsable → 100, 1..49 → 50, above 100 or
// negative → 100.
int ItemDialogVolume(const std::wstring& cell);

// "Bold", "Italic", "Bold Italic" or "Normal" in the current language's words.
std::wstring FontStyleText(bool bold, bool italic, const std::wstring& boldWord, const std::wstring& italicWord,
                           const std::wstring& normalWord);
// "%ls [%dpt, %ls]".
std::wstring FontDescription(const std::wstring& face, int points, const std::wstring& style);

// The colour of a new rule: black text on a light background (luma R*299 + G*587 + B*114 of
// 127500 or more), else white. `background` is 0x00BBGGRR.
std::wstring NewRuleColorText(unsigned background);
