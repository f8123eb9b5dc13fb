#pragma once
// The tests the text dispatcher applies to each drawn text, as functions of values. Texts are the
// game's narrow texts (ANSI code page, Shift-JIS for Japanese) as the game drew them: bounded by
// the count it passed, which may end before a NUL, or at the end of a buffer without one.
#include <cstddef>
#include <string_view>

// The derived versions of the game, told apart by the game window's title.
struct GameVariant {
    bool v116 = false;       // "1.16"
    bool throvik = false;    // "Throvik" in any case
    bool ostrinPlus = false; // "OstrinPlus"
    bool zrk = false;        // "Zrk"
};
GameVariant VariantFromTitle(const wchar_t* title);

// The text of one drawing call: at most `count` bytes of `text`, ending early at a NUL. Nothing
// at or past text + count is read. Empty for a null text or a count below 1.
std::string_view DrawnText(const char* text, int count);

// Whether `text` contains `needle`, folding only the letters A-Z. The second byte of a Shift-JIS
// character is never folded or taken as the start of a match, so it cannot fake a letter.
bool ContainsNoCaseA(std::string_view text, std::string_view needle);

// The message row is where the game draws its welcome line once a map is loaded.
bool IsMessageRowText(std::string_view text);
// The game's title screen shows its version line in the game's own font.
bool IsTitleScreenText(std::string_view text);
// The gold amount of the main view.
bool IsGoldText(std::string_view text);

// A game text reaches these tests only through DrawnText: a bare pointer would be read up to a NUL
// that may lie past what was drawn, or past the end of the game's buffer.
bool ContainsNoCaseA(const char* text, std::string_view needle) = delete;
bool IsMessageRowText(const char* text) = delete;
bool IsTitleScreenText(const char* text) = delete;
bool IsGoldText(const char* text) = delete;

// The list row the game marks as selected: the text sits at the row x, a whole number of 19-pixel
// rows below row 0, within rows 0-19, and the game has just sized its highlight for this very text
// (gfini width 7 x count + 30). Returns the row, or -1.
int SelectedRowAt(int x, int y, int count, int rowX, int row0Y, bool gfiniFlag, int gfiniWidth);
constexpr int kListRowHeight = 19;
constexpr int kListRowCount = 20;

// A text containing "Page." (any case) carries the page number from its sixth character on.
// Returns false for other texts; otherwise sets `page`: the number under the "1.16" and Throvik
// variants, the number minus 1 otherwise (a missing number reads as 0).
bool PageFromText(std::string_view text, const GameVariant& variant, int& page);
bool PageFromText(const char* text, const GameVariant& variant, int& page) = delete;

// Where the status overlays are anchored: x 117 (116 under Zrk), y 16 (17 for a Japanese game).
struct StatusAnchor {
    int x;
    int y;
};
StatusAnchor StatusAnchorFor(const GameVariant& variant, int gameLanguage);

// The gold line lies this far above the message row.
constexpr int kGoldLineAboveMessageRow = 65;
