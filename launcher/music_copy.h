#pragma once
// Three of the game's own MIDI files are copied into "user\music" under the names that the
// library's replacement music list uses, so the music extender has them to play.
#include <functional>
#include <vector>

struct MusicFileCopy {
    const wchar_t* source; // relative to the game folder
    const wchar_t* target; // relative to the game folder: the source's stem plus "_qvt"
};

// A march, an unrest theme and a town theme.
extern const MusicFileCopy kMusicFileCopies[3];

// The copies to make: none while the music extender is off, else each pair whose target is missing.
std::vector<MusicFileCopy> MissingMusicCopies(bool musicOn, const std::function<bool(const wchar_t*)>& targetExists);

// Makes the missing copies relative to the current folder (the game folder), never overwriting a
// target; a failed copy is left alone.
void CopyMissingMusicFiles(bool musicOn);
