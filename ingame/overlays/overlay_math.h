#pragma once
// The arithmetic of the overlays, as functions of values: texts, places, levels, bar heights,
// colours and directions. No window or device context is touched here.
#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- information layer ----

// The corner an item's x and y are measured from.
enum InfoLayerAnchor : int {
    kAnchorTopLeft = 1,
    kAnchorTopRight = 2,
    kAnchorBottomLeft = 3,
    kAnchorBottomRight = 4,
};
struct OverlayPoint {
    int x;
    int y;
};
// The client-area place of an item read as (anchor, x, y), against the client size of now.
OverlayPoint ApplyInfoLayerAnchor(int anchor, int x, int y, int clientWidth, int clientHeight);

// The satiety text of format `format` (integer division); `buffer` gets at most size - 1 bytes.
void FormatSatiety(char* buffer, size_t size, int format, int satiety);
// Bit 16 of the position setting limits the satiety overlay to satiety below 5000.
bool SatietyHidden(int positionSetting, int satiety);
// The position mode in the low 16 bits of the position setting.
inline int SatietyPositionMode(int positionSetting) { return positionSetting & 0xFFFF; }

// Days to the next Kelvane wind: negative before it, 0..10 within it. A last-wind month of 0
// (gdata not located, or no wind yet) counts as 6.
int KelvaneDays(int month, int day, int lastWindMonth);
// 0 no alert, 1 "Alert" (-10..-1), 2 "Alert!" (0..10).
int KelvaneAlertLevel(int days);

// The burden text: "50.0%", or "100.0% (+1.5s)" while a change of `changeMs` is shown. False
// (and an empty text) when the limit is 0: there is no percentage to show.
bool FormatBurden(char* buffer, size_t size, int burden, int limit, double changeMs);

// The quest score line for quest type `type` (1006, 1008, 1009), in language `language`
// (0 English, 1 Japanese); false for other types.
bool FormatQuestScore(wchar_t* buffer, size_t size, int language, int type, int score, int goal, int minutes);

// ---- frame dispatcher ----

// A blit of the whole back buffer to the whole window. A client size of 0 is never a whole frame.
bool IsFullFrameBlit(int x, int y, int width, int height, int sourceX, int sourceY, int clientWidth,
                     int clientHeight);

// The frame-rate text, "%3d.%d fps" with r = count x 10000 / elapsed; returns its length.
int FormatFrameRate(char* buffer, size_t size, uint32_t frames, uint32_t elapsedMs);

// The pulsing background of quick-search marks at `timeMs`: from colour 2 to colour 3 and back,
// then to colour 1 and back, once every 1800 ms. Colours are 0x00BBGGRR; kNoPulseColor (-1) is no
// background, and so is every blend that a colour of -1 takes part in.
constexpr uint32_t kNoPulseColor = 0xFFFFFFFFu;
uint32_t QuickSearchPulseColor(uint32_t timeMs, uint32_t color1, uint32_t color2, uint32_t color3);

// ---- weight graph ----

// 0..4: up to half, above half, above three quarters, above the maximum, above twice it.
int BurdenLevel(int64_t value, int64_t maximum);
// The bar height in pixels (0..400) of `value` against `maximum` (0 when the maximum is 0).
int WeightBarHeight(int64_t value, int64_t maximum);
// +1 where the list's action adds to the burden, -1 where it takes away, 0 elsewhere.
int WeightSignOfSubKind(int subKind);
// The burden after `count` pieces of weight `weight` are added (sign +1) or taken (sign -1):
// counts of 0 or less add nothing; a product or sum beyond the 32-bit range gives INT_MAX.
int32_t BurdenAfterAction(int32_t burden, int32_t weight, int32_t count, int sign);

// Whether the game draws the inventory's weight header at (x, y): L, T the list header.
bool IsWeightHeaderAt(int x, int y, int headerX, int headerY, int gameLanguage, bool v116);
// Whether (x, y) lies on the weight column of a list row: X the row x, Y the weight column y.
bool IsWeightRowAt(int x, int y, int rowX, int weightY);
// The count the row text names: "%d" under the "1.16" variant (1 when absent), else the first
// of "%d(%d)". False when the text names none. Only the text's own bytes are read (it need not
// end in a NUL).
bool ReadRowCount(std::string_view text, bool v116, int& count);

// ---- quest arrow ----

extern const int32_t ArrowAngleTable[33];
// One of 32 directions counted counter-clockwise from east (8 north, 16 west, 24 south; the
// map's y grows southward). (0, 0) gives 0.
int ArrowDirection(int64_t dx, int64_t dy);
