#pragma once
// The frame dispatcher: the game shows each frame by a BitBlt of its back buffer into its window,
// and every blit of the game passes here (the BitBlt detour, on the game's window thread). The
// whole-window copies are the library's clock: the frame counter, the quick-search pulse, the
// pet feed, the treasure-map notice and the window scaler run on them.
#include <windows.h>

#include <cstdint>
#include <type_traits>

struct FrameCounterState {
    uint32_t frames = 0;
    DWORD start = 0;
    char text[32] = {};
    int length = 0;
};
static_assert(std::is_trivially_destructible_v<FrameCounterState>);
extern FrameCounterState FrameCounter;

// Counts a whole frame, renews the text once a second and draws it into the back buffer
// (`source`) once the game's font is known.
void DrawFrameCounter(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY);

// The dispatch for one blit, around the game's own BitBlt.
BOOL DispatchBitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    DWORD rop);

// For tests: the counter, the pet timing and the party count as at start.
void ResetFrameDispatcher();
