#pragma once
// Where a music file named in the settings or the game's requests lies.
#include <string>

// "cmap\..." names are joined to the game's user folder and accepted as they are. Other names are
// tried as given, then in the user music, user sound and game sound folders; the first that exists
// is kept (1). When none exists, outPath is the game sound folder's form and the result 0.
int ResolveMusicPath(std::wstring& outPath, const std::wstring& fileName);
