#pragma once
// Files of the host game that the library names by their role. The names are this project's own;
// the test game ships small stand-ins under them.

// The MIDI file the game loads through hmm.dll to reset the synthesiser between tracks.
inline constexpr char kHostMidiResetFile[] = "midi_reset.mid";

// Wave files of the game's sound folder: played when a stored equipment set has been put on again,
// and when the worn equipment has been stored as a set.
inline constexpr char kHostEquipSetDoneSound[] = "equip_set_done.wav";
inline constexpr char kHostEquipSetStoreSound[] = "equip_set_store.wav";
