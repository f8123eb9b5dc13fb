#pragma once
// The information layer: numbers beside the game's status words and free-standing texts that
// the user places with "InfoLayer.zcsv". Run by the text dispatcher for every text the game
// draws, before the game draws it, on the game's window thread; it never suppresses a text.
#include <windows.h>

#include <string_view>
#include <type_traits>

#include "ingame/text_dispatcher.h"

// One placed overlay: where (anchor and distances as read, the anchor applied when it is drawn,
// against the client size of that moment) and its colours (-1: the DC's current colour).
struct InfoLayerItem {
    int anchor = 0;
    int x = 0;
    int y = 0;
    COLORREF colFore = static_cast<COLORREF>(-1);
    COLORREF colBack = static_cast<COLORREF>(-1);
};
static_assert(std::is_trivially_destructible_v<InfoLayerItem>);

enum InfoLayerItemId : int {
    kInfoFrame,
    kInfoStamina,
    kInfoSatiety,
    kInfoKelvane,
    kInfoQuestCount,
    kInfoQuestNpcDir,
    kInfoLayerItemCount,
};
// "Frame", "Stamina", "Satiety", "Kelvane", "QuestCount", "QuestNpcDir".
extern const char* const kInfoLayerItemNames[kInfoLayerItemCount];
extern InfoLayerItem InfoLayerItems[kInfoLayerItemCount];

class CZcsvTable;
// Reads the five options of item `name` from the table (absent integers 0, absent colours -1).
void ReadInfoLayerItem(const CZcsvTable& table, InfoLayerItem& item, const wchar_t* name);
// With enSetInfoPos off, an overlay puts its fixed place into its item and draws white on black.
void SetDefaultInfoLayerPlace(InfoLayerItem& item, int x, int y);
// The game window's client size now (the window may have been resized since the game began).
SIZE InfoLayerClientSize();
// The item's place in the client area now.
POINT InfoLayerItemPlace(const InfoLayerItem& item);
// The item's colours, -1 replaced by the DC's current text colour.
COLORREF InfoLayerForeColor(HDC dc, const InfoLayerItem& item);
COLORREF InfoLayerBackColor(HDC dc, const InfoLayerItem& item);

// The dispatcher's stage: draws what belongs beside or near this text; always leaves the text
// to the game. `text` is the drawn text (DrawnText), never read past the game's count.
void DrawInfoLayer(HDC dc, int x, int y, std::string_view text);

// The same as the dispatcher's stage; leaves the text to the game.
int InfoLayerStage(const TextCall& call, LONG& result);

// Whether the text is drawn at the status anchor, where free-standing overlays are refreshed.
bool AtStatusAnchor(int x, int y);

// For tests: forget the table, the new-game switch-off, the casino flag and the burden change.
void ResetInfoLayer();
