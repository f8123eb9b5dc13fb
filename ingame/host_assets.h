#pragma once
// Files of the host game that the library names by their role. The names are this project's own;
// the test game ships small stand-ins under them.

// The MIDI file the game loads through hmm.dll to reset the synthesiser between tracks.
inline constexpr char kHostMidiResetFile[] = "midi_reset.mid";

// The character sheet in the graphic folder: 48 x 48 icons, 33 to a row.
inline constexpr wchar_t kCharacterSheetFile[] = L"character.bmp";
// A picture for one character chip (0-999) in the user graphic folder.
inline constexpr wchar_t kCharacterPictureFormat[] = L"chara_%d.bmp";
// The player's own picture in the user graphic folder.
inline constexpr wchar_t kPlayerIconFile[] = L"qvt_player_icon.bmp";
// A body-part layer of the player's figure in the graphic folder, by layer kind and number.
inline constexpr wchar_t kBodyLayerFormat[] = L"pcc_%ls_%d.bmp";
// Wave files of the game's sound folder: played when a stored equipment set has been put on again,
// and when the worn equipment has been stored as a set.
inline constexpr char kHostEquipSetDoneSound[] = "equip_set_done.wav";
inline constexpr char kHostEquipSetStoreSound[] = "equip_set_store.wav";

// The sound the game plays when a page is turned, in the sound folder.
inline constexpr wchar_t kPageSoundFile[] = L"page.wav";
// The game's interface parts in the graphic folder; the restock icon lies at (120, 360), 24 x 16.
inline constexpr wchar_t kInterfaceBitmapFile[] = L"interface.bmp";
