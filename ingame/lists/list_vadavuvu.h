#pragma once
// The list extender: the game's item, equipment, alias, spell and shop lists, row by row, as the
// game draws them through the text dispatcher (game window thread only). It recolours item names,
// paints label bars, appends marks, shows enchantment finds, marks rows holding the quick-search
// word and sends the selected item to the launcher's item window. Its tables are loaded at attach
// and again when the configuration program sets their reload bits.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/zcsv_table.h"
#include "ingame/lists/list_rows.h"
#include "ingame/lists/list_tables.h"

struct TextCall;

class CListVadavuvu {
public:
    // 0: the extender drew the text itself (or suppressed it); the dispatcher returns lastResult.
    // 1: the game draws it.
    int PreTabbedTextOutA(HDC dc, int x, int y, const char* text, int count);

    void LoadLabel();
    void LoadListColor();
    // The same from tables already read (tests, and the loaders above).
    void ApplyLabelTable(const CZcsvTable& labels);
    void ApplyListColorTable(const CZcsvTable& colors);

    // The colour of the first label rule that matches the text (count bytes, ANSI); -1 for none.
    COLORREF FindLabelColor(const char* text, int count, bool questFlag) const;
    COLORREF PickListColor(const std::vector<ListColorStep>& steps, int32_t value) const;
    void DrawLabelBar(HDC dc, int x, int y, const char* text, int count, bool questFlag) const;

    // Handles the reload bits of this feature's tables, at most once per poll interval.
    void PollReloadFlags();

    // The column redraws of the character sheet, the spell list and the shop; each returns like
    // PreTabbedTextOutA.
    int DrawCharacterExtraPage(HDC dc, int x, int y, const char* text, int count);
    int DrawSkillColumns(HDC dc, int x, int y, const char* text, int count);
    int DrawSpellColumns(HDC dc, int x, int y, const char* text, int count);
    int DrawShopRestock(HDC dc, int x, int y, const char* text, int count);
    // One skill-level text of the sheet, and one cost/stock text of the spell list.
    void DrawPotentialColumn(HDC dc, int x, int y, const char* text, int count);
    void DrawStockColumn(HDC dc, int spellNameX, int y, const char* text, int count);

    int columnState = 0;
    LONG lastResult = 0;
    CZcsvTable table;
    CLabelRuleSet labelRules;
    std::vector<ListColorStep> potentialSteps;
    std::vector<ListColorStep> chanceSteps;
    std::vector<ListColorStep> stockSteps;
    COLORREF identifiedColor = 0;
    COLORREF notOwnedColor = 0;
    bool topDown = false;
    bool addSpace = false;
    int skillBonus = 0;
    int sheetCharacter = -1;

private:
    int AliasRow(HDC dc, int x, int y, const char* text, int count);
    int EquipmentRow(HDC dc, int x, int y, const char* text, int count);
    int ItemListRow(HDC dc, int x, int y, const char* text, int count);
    int ItemDetailRow(HDC dc, int x, int y, const char* text, int count);
    // Draws a composed name in place of the game's text; returns 0 for the dispatcher.
    int DrawName(HDC dc, int x, int y, const char* name, size_t length, bool finderShown);

    bool reloadPolled_ = false;
    DWORD lastReloadPoll_ = 0;
};

extern CListVadavuvu ListVadavuvu;

// The text dispatcher's list-extender stage.
int ListExtenderStage(const TextCall& call, LONG& result);

// ---- library-wide pieces beside the object ----

// The enchantment finder's rules and the enchantment names it shows.
extern std::vector<EnchantFinderRule> EnchantFinderRules;
extern EnchantTableMaps EnchantMaps;
extern NarrowEnchantMaps NarrowEnchantNames;

// Reads "EnchantFinder.zcsv" into `table`, replaces the finder rules, then BuildEnchantNames.
void LoadEnchantFinder(CZcsvTable& table);
void ApplyEnchantFinderTable(const CZcsvTable& table);
// The enchantment maps (built-in table, then the user's), and their narrow copies.
void BuildEnchantNames();
// Reads "QuickSearch.zcsv" and sets QuickSearchBkColors.
void LoadQuickSearch();
// At attach, in this order: labels, finder, list colours, quick-search colours.
void LoadListTables();

// The finder's text of the rule for the item (its inventory index), into `out` (256 bytes).
size_t DecodeEnchantText(const EnchantFinderRule& rule, int item, char* out);

// A solid brush of the colour, kept for the next rows (the last 16 colours asked for). Never delete it.
HBRUSH ListBrush(COLORREF color);

// Toggled by each new press of Ctrl while a list is drawn; draws the strip of the item's finds
// right of the row when on. Returns whether the display is on after this call.
bool DrawEnchantFinder(HDC dc, int x, int y, int item);
// The finder display starts off and Ctrl counts as held until seen up (tests set both).
void ResetEnchantFinderDisplay(bool on);

// Whether the quick-search word occurs in the text; sets (or clears) the quick-search mark.
bool MatchQuickSearch(HDC dc, const char* text, int count);
// Whether the launcher's quick-search field is shown, as the list watcher saw it last.
bool QuickSearchFieldVisible();

// Sends the item to the launcher's item window, unless it is the item sent last.
void SendItemInfo(int item, const char* text, int count);
// The item sent last, -1 at start (tests set it back).
extern int LastItemInfoIndex;

// The quest targets read at the item list's page line.
extern QuestTarget ItemListQuestTargets[kQuestSlots];
