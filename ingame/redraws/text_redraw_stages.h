#pragma once
// The text dispatcher's four rewriting stages: the casino's win counter, the creation aid, the
// thousands separators and the game date. Game window thread only.
#include <windows.h>

#include <string_view>

struct TextCall;

// The text output results of the last rewrite drawn by the separators and the date stages.
extern LONG CommaResult;
extern LONG DateResult;

// Draw beside or over the game's text; the game draws it afterwards.
void DrawCasinoWinCount(HDC dc, int x, int y, std::string_view text);
void DrawAbilityLocks(HDC dc, int x, int y, std::string_view text);
// 0 when the text was drawn here in place of the game's, 1 when it is left to the game.
int DrawCommaNumbers(HDC dc, int x, int y, std::string_view text);
int DrawGameDate(HDC dc, int x, int y);

// The stages as the dispatcher calls them.
int CasinoStage(const TextCall& call, LONG& result);
int CharacterCreateStage(const TextCall& call, LONG& result);
int ThousandsStage(const TextCall& call, LONG& result);
int DateFormatStage(const TextCall& call, LONG& result);

// Back to the state at attach (tests).
void ResetTextRedraws();
