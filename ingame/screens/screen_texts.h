#pragma once
// The texts by which the library tells the game's screens apart, and the matching of one drawn
// text against them, as functions of values. Japanese texts are the Shift-JIS bytes the game draws;
// English messages arrive one word per drawn text, so they are matched word by word. A drawn text
// is taken as the game passed it (DrawnText): bounded by its count, not by a NUL.
#include <atomic>
#include <cstddef>
#include <string_view>
#include <type_traits>

// List windows draw their title at this height.
constexpr int kListTitleY = 41;

// The titles of the game's list windows, English and Japanese; row 0 is not used.
constexpr int kMenuRowCount = 21;
struct MenuTitle {
    const char* english;
    const char* japanese;
};
extern const MenuTitle MenuTitleWords[kMenuRowCount];

// What a screen is inside the library (family, sub-kind) and what the launcher is told (ScreenKind).
struct MenuScreen {
    int family;
    int subKind;
    int screenKind;
};
// Indexed like MenuTitleWords.
extern const MenuScreen MenuScreenTable[kMenuRowCount];

// Whole title text to row. Each read of the game's config.txt enters the titles of the game's
// language then in force; entries are added or overwritten, never removed. Fixed storage, so it
// can sit in the state object that detours reach after unload. Entering runs on whatever thread
// reads config.txt, finding on the window thread: an entry is complete before it is counted.
class TitleMap {
public:
    void Enter(int gameLanguage);
    // The row of a title, or -1.
    int Find(std::string_view text) const;
    int Size() const { return count_.load(std::memory_order_acquire); }

private:
    struct Entry {
        const char* text;
        std::atomic<int> row;
    };
    Entry entries_[2 * kMenuRowCount] = {};
    std::atomic<int> count_{0};
};
static_assert(std::is_trivially_destructible_v<TitleMap>);

// ---- the message row ----

enum class MessageEvent {
    None,
    List,        // an item list: family and sub-kind given
    Unequip,     // the player took an item off
    TreasureMap, // a treasure map was read
    Saved,       // the game saved
};
struct MessageMatch {
    MessageEvent event = MessageEvent::None;
    int family = 0;
    int subKind = 0;
};

// A Japanese message: the text is tested for containing each prompt in turn.
MessageMatch MatchJapaneseMessage(std::string_view text);

// An English message: `text` is the word drawn now; `earlier(k)` is the word drawn k texts before
// it on the message row ("" when unknown). A phrase matches when its last word is `text` and each
// earlier word equals the word that many texts back.
struct EarlierWords {
    const char* const* ring; // the message ring; its entry `position` holds the current word
    size_t size;
    int position;
    const char* operator()(int back) const;
};
MessageMatch MatchEnglishMessage(std::string_view text, const EarlierWords& earlier);

// ---- above and beside a list ----

// The list header drawn above a list (the whole text): true with family and sub-kind on a match.
bool MatchListHeader(int gameLanguage, std::string_view text, int& family, int& subKind);
// The header sits this far above the list's header y, the owner line this far.
constexpr int ListHeaderAbove(int gameLanguage) { return gameLanguage == 1 ? 34 : 35; }
constexpr int OwnerLineAbove(int gameLanguage) { return gameLanguage == 1 ? 32 : 33; }

// The equipment owner line: "<name>の装備品" names the owner (the text without its last 8 bytes);
// another equipment line (Japanese) or a hidden name (English) clears it.
enum class OwnerLine { Named, Cleared, Other };
OwnerLine MatchOwnerLine(int gameLanguage, std::string_view text, size_t& nameBytes);

// Marker texts, by game language where the game draws them in both.
extern const char kAliasCandidates[];      // character creation's alias list
extern const char* const kItemDetail[2];   // the item knowledge window
extern const char kSkillBonus[];           // the character sheet's bonus line
extern const char* const kShopRank[2];     // a shop's header
extern const char* const kImpress[2];      // the dialogue's impression column
extern const char* const kAttract[2];      // the dialogue's interest column

bool Contains(std::string_view text, std::string_view needle);
