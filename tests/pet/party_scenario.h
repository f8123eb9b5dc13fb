#pragma once
// The party the end-to-end pet tests give the test game, the pictures in its folders, and what
// the library should make of them.
#include <windows.h>

#include <string>

#include "common/records.h"

namespace pet_test {

// The characters set up by PartySetup (all others are empty slots):
//   0 the player "Aldreth": live, level 12, exp 100 of 180, hp 3.0e10 of 50 (floating values)
//   1 member: live, chip 70, level 5 (named "Pochi", in Shift-JIS "ポチ" when japanese)
//   2 "Tama": dead on the map (state 6), chip 1070
//   3 "Kuro": standing by (state 7), chip 5 (a picture of its own)
//   4 "Member4": empty (state 0, chip 0) until PartyJoin makes it live with chip 40
std::string PartySetup(bool japanese);
std::string PartyJoin();
// count × (a full frame, then `pumpMs` of messages).
std::string Frames(int count, int pumpMs);

// The names the records carry (ANSI bytes) and the list shows.
std::string MemberName(bool japanese);
std::wstring MemberNameText(bool japanese);

// Writes into <game folder>\graphic the character sheet (unless withSheet is false), into
// <game folder>\user\graphic the player's picture and the picture of chip 5.
bool WritePartyPictures(const std::wstring& gameFolder, bool withSheet = true);
// The colours of those pictures.
COLORREF PlayerPictureColor(int x, int y);
constexpr COLORREF kChip5Color = RGB(250, 10, 10);

// Pixel (x, y) of icon `icon` of a strip file's bytes.
COLORREF StripPixel(const std::string& strip, int icon, int x, int y);

} // namespace pet_test
