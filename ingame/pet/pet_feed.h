#pragma once
// The pet feed: the party's icon strip ("peticons.bmp") and the 16 PetRecord records for the
// launcher's Pet Information window. Both run on the game's window thread, from the frame
// dispatcher.

// Set while BuildPetIcons runs: its own BitBlt calls come back through the frame dispatcher,
// which must not start another build from inside one.
extern volatile bool PetIconBuilderRunning;

// Builds the 768 x 48 icon strip of characters 0-15 and writes it into the tool folder.
void BuildPetIcons();
// Fills the 16 PetRecord records and sends them to the launcher's pet window.
void SendPetInfo();
