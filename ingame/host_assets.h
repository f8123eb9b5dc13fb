#pragma once
// Files of the host game that the library names by their role. The names are this project's own;
// the test game ships small stand-ins under them.

// The MIDI file the game loads through hmm.dll to reset the synthesiser between tracks.
inline constexpr char kHostMidiResetFile[] = "midi_reset.mid";
