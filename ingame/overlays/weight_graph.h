#pragma once
// The weight graph: a bar beside the inventory lists that shows the player's burden before and
// after the action chosen in the list. Called by the text dispatcher on the game's window thread.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "ingame/text_dispatcher.h"

// The dispatcher's stage (while enWeightGraph is on, the inventory index is found and the screen
// is a list): draws the graph on the weight header and on the rows' weight column. Always leaves
// the text to the game.
int WeightGraphStage(const TextCall& call, LONG& result);

// `text` is the drawn text (DrawnText).
void DrawWeightGraph(HDC dc, int x, int y, std::string_view text, bool rowCase);
// One bar, at the graph's x offset `u`, in `color`.
void FillWeightBar(HDC dc, int u, int64_t value, int64_t maximum, COLORREF color);
// The burden after the list's action on `count` pieces of item `item`.
int32_t RowWeightDelta(int32_t burden, int32_t item, int32_t count);

// For tests: the kept burden after the action.
extern int32_t WeightAfterAction;
