/*
 * Searches for a music file in a fixed order of places and reports the first hit through outPath.
 */
#include "common/music_path.h"

#include <windows.h>

#include "common/folders.h"

namespace {
// A folder of that name is no music file.
bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace

int ResolveMusicPath(std::wstring& outPath, const std::wstring& fileName)
{
    // rfind from position 0 tests the prefix alone. The test is case-sensitive, so "Cmap\a.mp3"
    // goes through the search below instead.
    if (fileName.rfind(L"cmap\\", 0) == 0) {
        outPath = JoinPath(Folders.userFolder, fileName);
        return 1;
    }
    // The name as given comes first, so a relative one is tried against the current folder before
    // the user's folders.
    const std::wstring candidates[] = {fileName, JoinPath(Folders.userMusicFolder, fileName),
                                       JoinPath(Folders.userSoundFolder, fileName)};
    for (const std::wstring& candidate : candidates) {
        if (FileExists(candidate)) {
            outPath = candidate;
            return 1;
        }
    }
    outPath = JoinPath(Folders.soundFolder, fileName);
    return FileExists(outPath) ? 1 : 0;
}
