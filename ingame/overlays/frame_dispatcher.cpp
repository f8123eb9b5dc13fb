/*
 * Wraps each BitBlt of the game with work that must land in the frame and work that must follow
 * it. Hook_BitBlt passes foreign or late calls straight on; the rest go through DispatchBitBlt,
 * which runs BeforeBlit, the real copy and AfterBlit in that order. Drawing goes into the source
 * bitmap before the copy, so it appears together with the frame. The timing state is plain static
 * data without locks, which relies on these calls staying on the game's window thread.
 */
#include "ingame/overlays/frame_dispatcher.h"

#include <cstring>

#include "common/hub.h"
#include "common/settings_store.h"
#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/game_arrays.h"
#include "ingame/lists/quick_search_colors.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/info_layer.h"
#include "ingame/overlays/overlay_gdi.h"
#include "ingame/overlays/overlay_math.h"
#include "ingame/pet/pet_feed.h"
#include "ingame/pet/pet_strip_worker.h"
#include "ingame/scaler/window_scaler.h"

FrameCounterState FrameCounter;

namespace {
constexpr int kCounterCharWidth = 7;
constexpr int kCounterHeight = 12;
constexpr DWORD kCounterPeriodMs = 1000;
constexpr DWORD kPetSendPeriodMs = 1000;
constexpr size_t kPartySlots = 16;

// lastSend is a time of OverlayClock, and partyCount is the party size for which the icons were
// last built.
struct PetFeedTiming {
    DWORD lastSend;
    int partyCount;
};
PetFeedTiming petTiming = {};

bool FullFrame(int x, int y, int width, int height, int sourceX, int sourceY)
{
    // The comparison uses the client size stored by the first drawn text, so no window call is
    // needed for each blit.
    return IsFullFrameBlit(x, y, width, height, sourceX, sourceY, OstrinState.clientWidth, OstrinState.clientHeight);
}

int PartyCount()
{
    const GameArray& cdata = TheGameArrays.cdata();
    if (!cdata.Found())
        return 0;
    int count = 0;
    for (size_t character = 0; character < kPartySlots; ++character) {
        // A non-zero first word marks a slot as taken. Gaps are allowed, so all the slots are
        // looked at instead of stopping at the first empty one.
        if (ReadGameRecordWord(cdata, character, kCdataRecordWords, 0) != 0)
            ++count;
    }
    return count;
}

void RunPetFeed(bool fullFrame)
{
    int count = PartyCount();
    if (count != petTiming.partyCount) {
        BuildPetIcons();
        petTiming.partyCount = count;
    }
    // The pet window reads the strip when its count of records changes: a block goes out only
    // once the strip on disk is the one asked for.
    if (!ServicePetStrip() || !fullFrame)
        return;
    DWORD now = OverlayClock();
    // Unsigned subtraction keeps the one-second spacing right when the clock wraps.
    if (now - petTiming.lastSend >= kPetSendPeriodMs) {
        SendPetInfo();
        petTiming.lastSend = now;
    }
}

void NoticeTreasureMap()
{
    HWND window = FindCompanionWindow(CompanionWindowTitles::TreasureMap);
    if (window && IsWindow(window))
        PostMessageW(window, WM_HOTKEY, HOTKEY_TREASURE_MAP, 0);
    // Cleared whether or not the window exists: one map read, one notice at most.
    OstrinState.treasureMap = false;
}
} // namespace

void DrawFrameCounter(HDC, int x, int y, int width, int height, HDC source, int sourceX, int sourceY)
{
    if (!FullFrame(x, y, width, height, sourceX, sourceY))
        return;
    FrameCounterState& counter = FrameCounter;
    ++counter.frames;
    DWORD now = OverlayClock();
    DWORD elapsed = now - counter.start;
    // Between renewals the previous text is drawn again on each frame, because the new frame has
    // painted over it. The real elapsed time is passed on since a period rarely ends at exactly
    // 1000 ms.
    if (elapsed >= kCounterPeriodMs)
        counter.length = FormatFrameRate(counter.text, sizeof counter.text, counter.frames, elapsed);
    if (OstrinState.gameFont != nullptr && counter.length > 0) {
        // Right-aligned by a fixed character width: six characters in a 640-pixel frame start at
        // 640 - 6 * 7 = 598.
        POINT place{width - counter.length * kCounterCharWidth, 0};
        if (Settings.enSetInfoPos)
            place = InfoLayerItemPlace(InfoLayerItems[kInfoFrame]);
        HGDIOBJ previousFont = SelectObject(source, OstrinState.gameFont);
        // The black box reaches one pixel past the text on both sides, 597 to 641 in that example,
        // so the digits stay readable over the picture.
        RECT box{place.x - 1, place.y, place.x + counter.length * kCounterCharWidth + 1, place.y + kCounterHeight};
        FillRect(source, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        COLORREF previousColor = SetTextColor(source, RGB(255, 255, 255));
        TextOutA(source, place.x, place.y, counter.text, counter.length);
        // The device context is the game's own; without restoring colour and font its next texts
        // would come out in ours.
        SetTextColor(source, previousColor);
        SelectObject(source, previousFont);
    }
    if (elapsed >= kCounterPeriodMs) {
        // The count restarts only after the text was made from it, so each period starts from zero
        // frames.
        counter.frames = 0;
        counter.start = now;
    }
}

namespace {
void BeforeBlit(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY)
{
    bool fullFrame = FullFrame(x, y, width, height, sourceX, sourceY);
    if (Settings.enFrameCounter)
        DrawFrameCounter(destination, x, y, width, height, source, sourceX, sourceY);
    if (fullFrame)
        QuickSearchMarkColor = QuickSearchPulseColor(OverlayClock(), QuickSearchBkColors[0], QuickSearchBkColors[1],
                                                     QuickSearchBkColors[2]);
    // BuildPetIcons blits through this hook before RunPetFeed has stored the new party count.
    // Without the running test, such a blit would see the old count and start another build.
    if (Settings.enPetInfo && TheGameArrays.cdatan.Found() && !PetIconBuilderRunning)
        RunPetFeed(fullFrame);
}

void AfterBlit(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    if (OstrinState.treasureMap)
        NoticeTreasureMap();
    if (Settings.enOstrinScaler)
        UpdateScaler(destination, x, y, width, height, source, sourceX, sourceY, rop);
}
} // namespace

BOOL DispatchBitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    DWORD rop)
{
    // Nothing may unwind into the game's frames, and the game's own blit happens exactly once.
    try {
        BeforeBlit(destination, x, y, width, height, source, sourceX, sourceY);
    } catch (...) {
    }
    // The call stands outside both try blocks, so an exception in our own work can neither skip
    // nor repeat it, and the game gets its true result.
    BOOL result = True_BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop);
    try {
        AfterBlit(destination, x, y, width, height, source, sourceX, sourceY, rop);
    } catch (...) {
    }
    return result;
}

// Thread: the game's window thread, for every blit the game makes (and the pet-icon builder's
// own blits, which the builder's guard keeps out of the pet feed); the strip worker's blits are
// not frames and pass straight through.
BOOL WINAPI Hook_BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                        DWORD rop)
{
    // Once LibraryAlive is false, none of the library's objects are touched here, only the real
    // function.
    if (!LibraryAlive || IsPetStripWorkerThread())
        return True_BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop);
    return DispatchBitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop);
}

void ResetFrameDispatcher()
{
    // With the party count back at 0, the next frame that finds a party builds the icons again.
    FrameCounter = FrameCounterState{};
    petTiming = PetFeedTiming{};
}
