/*
 * Copies those of three fixed file pairs whose target does not exist yet.
 */
#include "launcher/music_copy.h"

#include <windows.h>
#include <shlwapi.h>

const MusicFileCopy kMusicFileCopies[3] = {
    {L"sound\\march.mid", L"user\\music\\march_qvt.mid"},
    {L"sound\\unrest.mid", L"user\\music\\unrest_qvt.mid"},
    {L"sound\\town.mid", L"user\\music\\town_qvt.mid"},
};

std::vector<MusicFileCopy> MissingMusicCopies(bool musicOn, const std::function<bool(const wchar_t*)>& targetExists)
{
    std::vector<MusicFileCopy> copies;
    for (const MusicFileCopy& copy : kMusicFileCopies) {
        if (musicOn && !targetExists(copy.target))
            copies.push_back(copy);
    }
    return copies;
}

void CopyMissingMusicFiles(bool musicOn)
{
    // Source and target are relative paths, so the check and the copy depend on the current
    // folder; LaunchGame sets it to the game folder before the call.
    auto exists = [](const wchar_t* path) { return PathFileExistsW(path) != FALSE; };
    for (const MusicFileCopy& copy : MissingMusicCopies(musicOn, exists))
        CopyFileW(copy.source, copy.target, TRUE);
}
