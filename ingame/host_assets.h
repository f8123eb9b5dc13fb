#pragma once
// File names of the host game's own pictures that the library reads. The game's real names are
// its own business; these are the plain names this tool-set looks for (the test game ships
// stand-in files under them). Folders are the game's graphic and user graphic folders.

// The character sheet in the graphic folder: 48 x 48 icons, 33 to a row.
inline constexpr wchar_t kCharacterSheetFile[] = L"character.bmp";
// A picture for one character chip (0-999) in the user graphic folder.
inline constexpr wchar_t kCharacterPictureFormat[] = L"chara_%d.bmp";
// The player's own picture in the user graphic folder.
inline constexpr wchar_t kPlayerIconFile[] = L"qvt_player_icon.bmp";
// A body-part layer of the player's figure in the graphic folder, by layer kind and number.
inline constexpr wchar_t kBodyLayerFormat[] = L"pcc_%ls_%d.bmp";
