#pragma once
// The music bridge: with enMusicVadavuvu on, the game's MCI commands and hmm.dll calls become
// music requests to the launcher's "Music Control Panel", and events drawn in the game's texts
// ask for pseudo tracks. Everything runs on the game's window thread.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "ingame/text_dispatcher.h"

// Sends a play request for `name` (ANSI) with the date and place the game's arrays hold now.
void SendMusicPlay(const char* name, int32_t loop);
// The event rules for one drawn text (DrawnText: bounded by the game's count).
void CheckMusicConditions(int y, std::string_view text);
// The dispatcher's music stage: the map-change resend, then the event rules. Leaves the text to
// the game.
int MusicTextStage(const TextCall& call, LONG& result);
