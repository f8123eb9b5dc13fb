#pragma once
// The text dispatcher: every text the game draws passes here (the TabbedTextOutA detour, on the
// game's window thread) and is handed, in a fixed order, to the game-state object and to each
// feature before the game's own function draws it.
#include <windows.h>

#include <cstdint>
#include <string_view>

// One drawn text as the stages see it: `text` holds the `count` bytes the game drew, followed by a
// zero (a copy: the game's buffer need not be terminated), so a stage may treat it as a C string.
struct TextCall {
    HDC dc;
    int x;
    int y;
    const char* text;
    int count;
};

// Texts longer than this are seen cut by the stages (the game still draws them whole).
constexpr size_t kBoundedTextBytes = 4096;
// Copies `drawn` into buffer (cut to bytes - 1) with a terminating zero; the copy's view.
std::string_view BoundedCopy(std::string_view drawn, char* buffer, size_t bytes);

// A stage that draws the text itself, in place of the game, returns 0 and stores the result of
// its own last text output in `result`; the dispatcher then returns that without calling the
// game's function. A stage that leaves the text to the game returns 1.
using TextStage = int (*)(const TextCall& call, LONG& result);

// The stages that features fill in; each starts as a stage that leaves the text to the game.
struct TextStages {
    TextStage infoLayer;          // 3: information layer (draws beside the text, never in place)
    TextStage equipSet;           // 6: while enEquipSet
    TextStage listExtender;       // 7
    TextStage weightGraph;        // 8: while enWeightGraph, the index found and family 3
    TextStage music;              // 9: while enMusicVadavuvu
    TextStage casinoFix;          // 10: while enCasinoFix
    TextStage characterCreate;    // 11: while enCharacterCreateHelper
    TextStage thousands;          // 12: while enUseComma
    TextStage dateFormat;         // 13: while enDateFormat
};
extern TextStages TheTextStages;
int LeaveTextToGame(const TextCall& call, LONG& result);

// The quick-search background the list extender asks for on one text: the next true call is drawn
// opaque in `color`, then the device context gets its previous mode and colour back.
struct QuickSearchMark {
    HDC dc = nullptr;
    COLORREF color = 0;
    int previousBkMode = 0;
    COLORREF previousBkColor = 0;
};
extern QuickSearchMark TheQuickSearchMark;

// The game's text colour that a stage changed for one text which the game then draws itself: put
// back once the text is drawn, since the game may draw its next texts without setting a colour.
struct TextColorRestore {
    HDC dc = nullptr;
    COLORREF color = 0;
};
extern TextColorRestore TheTextColorRestore;

using TabbedTextOutFunction = LONG(WINAPI*)(HDC, int, int, LPCSTR, int, int, const INT*, int);

// The whole dispatch for one text; `trueFunction` is the game's own TabbedTextOutA.
LONG DispatchTabbedTextOutA(TabbedTextOutFunction trueFunction, HDC dc, int x, int y, LPCSTR text, int count,
                            int tabCount, const INT* tabPositions, int tabOrigin);

// "パーティなし" drawn in the 10-pixel font is hidden while enHideNoParty is on. `text` is the drawn
// text (DrawnText).
bool IsHiddenNoPartyText(HDC dc, std::string_view text);
