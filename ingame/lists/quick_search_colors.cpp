/*
 * Holds the starting quick-search colours that LoadQuickSearch later replaces.
 */
#include "ingame/lists/quick_search_colors.h"

// Uncast, -1 in braces would be an ill-formed narrowing.
COLORREF QuickSearchBkColors[3] = {static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), static_cast<COLORREF>(-1)};
COLORREF QuickSearchMarkColor = 0;
