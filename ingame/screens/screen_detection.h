#pragma once
// Which screen the game shows, worked out from the texts it draws (COstrinState::DetectScreen).
// The rules keep family and sub-kind in the state object; the coarser ScreenKind goes to the
// launcher through the hub's slot only when it changes.
#include <windows.h>

#include <string_view>

class COstrinState;

// The x of the dialogue's impression column (0 while unset).
extern int ImpressColumnX;

// What one drawn text decided beyond the state object's own fields.
struct ScreenOutcome {
    int screenKind = 0; // the ScreenKind a rule decided, 0 when none did
    bool saved = false; // the game's saved message
};

// The rules for one drawn text, in their order; family, sub-kind, owner, the skip-once,
// treasure-map and shop flags and the alias-list position are updated in `state`. `text` is the
// drawn text (DrawnText), never read past the game's count.
ScreenOutcome RunScreenRules(COstrinState& state, HDC dc, int x, int y, std::string_view text);
