#pragma once
// What the list extender works out for one row of a game list, as functions of values: which row
// a text is on, which item the row shows, the marks appended to an item's name, the finder strip's
// layout. The game's data comes in through GameArrays and its bounded reads.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "ingame/game_arrays.h"
#include "ingame/lists/list_tables.h"

// The row of a text at y in a list whose row 0 is at row0Y: the distance must be a whole number of
// rows, and the row at most lastRow. -1 otherwise.
int ListRowAt(int y, int row0Y, int rowHeight, int lastRow);

// The item index of list index p (word 0 of its list-index record); -1 while the inventory and its
// list index are not both located, or when p lies outside the list index.
int ListItemAt(const GameArrays& arrays, int p);
// The item's 70 inventory words; all 0 while the inventory and its list index are not both
// located, or for an index outside the inventory.
void ReadItemWords(const GameArrays& arrays, int item, int32_t words[kItemWords]);

// The item an equipment-list row shows: the owner (the player when `owner` is empty, else the first
// party member 1..15 whose name equals it), the character-record word the list index names, that
// word % 10000 - 1. -1 when the arrays are not located or no member has that name.
int EquippedItemOf(const GameArrays& arrays, const char* owner, int p);

// ---- quest items ----

struct QuestTarget {
    int32_t type;
    int32_t target;
};
constexpr int kQuestSlots = 5;
// From the player's quest slots (gdata 160..164) and the active quest records.
void RefreshQuestTargets(const GameArrays& arrays, QuestTarget targets[kQuestSlots]);
// Type 1002, 1004 and 1011 quests ask for an item id; type 1003 for the key built from words 25, 26.
bool IsQuestItem(const int32_t* item, const QuestTarget targets[kQuestSlots]);

// ---- the marks after an item's name ----

struct ItemRowSwitches {
    bool unappraised = false; // enShowUnappraised
    bool questItem = false;   // enShowQuestItem
    bool piggyBank = false;   // enShowPiggyBank
    bool foodRank = false;    // enShowFoodRank
    bool foodTime = false;    // enShowFoodRemainingTime
    bool japanese = false;    // the library's texts in Japanese ("時間" for "hr")
};

struct GameClock {
    int32_t year, month, day, hour;
};
GameClock ReadGameClock(const GameArrays& arrays);

inline constexpr size_t kComposedNameMaxBytes = 255;

// The suffix of an item row into `out` (at least 128 bytes, terminated): "(?)   " or six blanks,
// then "(Quest)", the piggy bank's gold, the food's rank and remaining hours. Returns its length;
// `isQuest` tells whether "(Quest)" was added.
size_t ComposeItemSuffix(const int32_t* item, bool kindIdentified, const QuestTarget targets[kQuestSlots],
                         const GameClock& clock, const ItemRowSwitches& switches, char* out, bool& isQuest);

// text + suffix, at most 255 bytes (cut at a character), into `out` (256 bytes). Returns the length.
size_t ComposeName(const char* text, size_t textLength, const char* suffix, size_t suffixLength, char* out,
                   bool (*isLeadByte)(unsigned char) = nullptr);

// With the finder shown, a name is drawn as its first 24 bytes at most, never half a character.
inline constexpr size_t kFinderNameMaxBytes = 24;

// ---- the finder strip ----

// The enchantment texts right of a row: each on its colour, seven pixels a byte, 40 bytes in all
// (each text counts one blank more); a text that does not fit is skipped, a later shorter one may
// still fit.
class FinderStrip {
public:
    static constexpr int kOffset = 189;
    static constexpr int kMaxUsed = 40;
    static constexpr int kCharWidth = 7;

    explicit FinderStrip(int x) : pos_(x + kOffset) {}
    // Adds a text; false when it is empty or does not fit. `fill` gets the rectangle to paint.
    bool Add(const char* text, size_t length, int y, RECT& fill);
    const char* Line() const { return line_; }
    size_t LineLength() const { return lineLength_; }

private:
    int pos_;
    int used_ = 0;
    char line_[kMaxUsed + 2] = {};
    size_t lineLength_ = 0;
};

// ---- the game's texts ----

// The bytes of a drawn text: count bytes, or fewer when a NUL comes first.
size_t GameTextLength(const char* text, int count);
// The text in wide characters (ANSI code page), at most kLabelTextMaxChars of them, into `out`
// (kLabelTextMaxChars + 1 characters, terminated). Returns the number of characters.
size_t GameTextToWide(const char* text, int count, wchar_t* out);
