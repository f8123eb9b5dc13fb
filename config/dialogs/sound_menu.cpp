#include "config/dialogs/sound_menu.h"

std::vector<SoundMenuEntry> BuildSoundMenuModel(const std::array<std::vector<std::wstring>, 5>& groups)
{
    std::vector<SoundMenuEntry> entries;
    for (size_t group = 0; group < groups.size(); ++group) {
        // Ids stay inside their group's block of 10000, so a command tells its group.
        size_t count = groups[group].size() < 10000 ? groups[group].size() : 10000;
        for (size_t i = 0; i < count; ++i) {
            entries.push_back({kSoundMenuFirstIds[group] + static_cast<unsigned>(i), groups[group][i],
                               i % kSoundMenuColumnItems == 0});
        }
    }
    return entries;
}
