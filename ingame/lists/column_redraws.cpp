// The column redraws of the character sheet, the spell list and the shop's restock line. Until they
// are drawn here, every text of those screens is left to the game.
#include "ingame/lists/list_vadavuvu.h"

int CListVadavuvu::DrawCharacterExtraPage(HDC, int, int, const char*, int) { return 1; }

int CListVadavuvu::DrawSkillColumns(HDC, int, int, const char*, int) { return 1; }

int CListVadavuvu::DrawSpellColumns(HDC, int, int, const char*, int) { return 1; }

int CListVadavuvu::DrawShopRestock(HDC, int, int, const char*, int) { return 1; }
