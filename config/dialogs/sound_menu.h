#pragma once
// The sound-file menu of the log-extractor rule dialog, without windows: five groups of file
// names (user music "*.wav", user sound "*.wav", game sound "*.wav", user music "*.lnk", user
// sound "*.lnk"), each with its own first command id and a new menu column every 20 items.
#include <array>
#include <string>
#include <vector>

struct SoundMenuEntry {
    unsigned id;
    std::wstring text;
    bool newColumn;
};

inline constexpr unsigned kSoundMenuFirstIds[5] = {1, 10001, 20001, 30001, 40001};
inline constexpr int kSoundMenuColumnItems = 20;

std::vector<SoundMenuEntry> BuildSoundMenuModel(const std::array<std::vector<std::wstring>, 5>& groups);
