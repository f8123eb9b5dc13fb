#pragma once
// The library's state of the game. Detours reach it on the game's threads, so it stays trivially
// destructible: it is still valid when a detour runs after the library's statics are gone.
#include <type_traits>

struct COstrinState {
    // Written by the _gfini@16 detour: the width the game asked for and that it just asked.
    int gfiniWidth = 0;
    int gfiniFlag = 0;
    // The screen kind last written into the hub (0 before the attach writes the first one).
    int lastScreenKind = 0;
};
static_assert(std::is_trivially_destructible_v<COstrinState>);

extern COstrinState OstrinState;
