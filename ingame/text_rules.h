#pragma once
// The tests the text dispatcher applies to each drawn text, as functions of values. Texts are the
// game's narrow texts (ANSI code page, Shift-JIS for Japanese), NUL-terminated.
#include <cstddef>

// The derived versions of the game, told apart by the game window's title.
struct GameVariant {
    bool v116 = false;       // "1.16"
    bool throvik = false;    // "Throvik" in any case
    bool ostrinPlus = false; // "OstrinPlus"
    bool zrk = false;        // "Zrk"
};
GameVariant VariantFromTitle(const wchar_t* title);

// Whether `text` contains `needle`, folding only the letters A-Z. The second byte of a Shift-JIS
// character is never folded or taken as the start of a match, so it cannot fake a letter.
bool ContainsNoCaseA(const char* text, const char* needle);

// The message row is where the game draws its welcome line once a map is loaded.
bool IsMessageRowText(const char* text);
// The game's title screen shows its version line in the game's own font.
bool IsTitleScreenText(const char* text);
// The gold amount of the main view.
bool IsGoldText(const char* text);

// The list row the game marks as selected: the text sits at the row x, a whole number of 19-pixel
// rows below row 0, within rows 0-19, and the game has just sized its highlight for this very text
// (gfini width 7 x count + 30). Returns the row, or -1.
int SelectedRowAt(int x, int y, int count, int rowX, int row0Y, bool gfiniFlag, int gfiniWidth);
constexpr int kListRowHeight = 19;
constexpr int kListRowCount = 20;

// A text containing "Page." (any case) carries the page number from its sixth character on.
// Returns false for other texts; otherwise sets `page`: the number under the "1.16" and Throvik
// variants, the number minus 1 otherwise (a missing number reads as 0).
bool PageFromText(const char* text, const GameVariant& variant, int& page);

// Where the status overlays are anchored: x 117 (116 under Zrk), y 16 (17 for a Japanese game).
struct StatusAnchor {
    int x;
    int y;
};
StatusAnchor StatusAnchorFor(const GameVariant& variant, int gameLanguage);

// The gold line lies this far above the message row.
constexpr int kGoldLineAboveMessageRow = 65;
