// The list extender's work on each drawn text: which list and row the text belongs to, and what
// is drawn or sent for that row.
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "common/color_text.h"
#include "common/hub.h"
#include "common/records.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "ingame/lists/list_vadavuvu.h"
#include "ingame/lists/list_watch.h"
#include "ingame/lists/quick_search_colors.h"
#include "ingame/ostrin_state.h"
#include "ingame/text_dispatcher.h"
#include "ingame/text_rules.h"

int LastItemInfoIndex = -1;
QuestTarget ItemListQuestTargets[kQuestSlots] = {};

namespace {

constexpr int kEquipmentLastRow = 15;
constexpr int kDetailRowHeight = 18;
constexpr int kRowsPerPage = 16;
constexpr COLORREF kGameIdentifiedColor = RGB(10, 40, 120);

// Header texts (Shift-JIS for the Japanese ones).
constexpr char kItemHeaderEn[] = "Name";
constexpr char kItemHeaderJa[] = "\x83\x41\x83\x43\x83\x65\x83\x80\x82\xcc\x96\xbc\x8f\xcc"; // アイテムの名称
constexpr char kEquipHeaderEn[] = "Category/Name";
constexpr char kEquipHeaderJa[] = "\x95\x94\x88\xca\x2f\x91\x95\x94\xf5\x95\x69\x96\xbc\x8f\xcc"; // 部位/装備品名称

// Where the lists lie relative to their headers.
constexpr int kItemNameDx = 34;
constexpr int kItemRow0Dy = 24;
constexpr int kWeightHeaderDy = 157;
constexpr int kWeightHeaderExtra = 2; // all variants but "1.16"
constexpr int kEquipNameDx = 94;
constexpr int kEquipRow0Dy = 24;
constexpr int kEquipItemHeaderDy = -2;
constexpr int kEquipItemRow0Dy = 22;

// The list index of a row on a page; -1 for a page number the game could not mean.
int ListIndexOf(int page, int row)
{
    long long p = static_cast<long long>(page) * kRowsPerPage + row;
    return p >= 0 && p <= 0x7FFFFFFF ? static_cast<int>(p) : -1;
}

bool TextIs(const char* text, size_t length, const char* word)
{
    return length == std::strlen(word) && std::memcmp(text, word, length) == 0;
}

bool IsOneOf(const char* text, size_t length, const char* a, const char* b)
{
    return TextIs(text, length, a) || TextIs(text, length, b);
}

// ---- the enchantment finder's display ----

struct FinderDisplay {
    bool on = false;
    bool latch = false; // set while Ctrl is up, so only a new press flips the display
};
FinderDisplay g_finder;

ItemRowSwitches CurrentRowSwitches()
{
    ItemRowSwitches switches;
    switches.unappraised = Settings.enShowUnappraised != 0;
    switches.questItem = Settings.enShowQuestItem != 0;
    switches.piggyBank = Settings.enShowPiggyBank != 0;
    switches.foodRank = Settings.enShowFoodRank != 0;
    switches.foodTime = Settings.enShowFoodRemainingTime != 0;
    switches.japanese = LanguageIndex != 0;
    return switches;
}

// The game draws item names it has identified in this colour; the user's colour replaces it.
// True when the text colour was changed (it was the game's identified colour).
bool RecolourIdentified(HDC dc, COLORREF identifiedColor)
{
    if (!Settings.enColorizeIdentifiedItem || identifiedColor == kNoColor || GetTextColor(dc) != kGameIdentifiedColor)
        return false;
    SetTextColor(dc, identifiedColor);
    return true;
}

} // namespace

// ---- the stage ----

int ListExtenderStage(const TextCall& call, LONG& result)
{
    if (ListVadavuvu.PreTabbedTextOutA(call.dc, call.x, call.y, call.text, call.count) != 0)
        return 1;
    result = ListVadavuvu.lastResult;
    return 0;
}

int CListVadavuvu::PreTabbedTextOutA(HDC dc, int x, int y, const char* text, int count)
{
    PollReloadFlags();
    const COstrinState& state = OstrinState;
    switch (state.family) {
    case 1:
        return AliasRow(dc, x, y, text, count);
    case 2:
        if (state.subKind == 19) {
            DrawCharacterExtraPage(dc, x, y, text, count);
            return Settings.enListVadavuvu ? DrawSkillColumns(dc, x, y, text, count) : 1;
        }
        if (state.subKind == 20)
            return Settings.enItemInfo ? EquipmentRow(dc, x, y, text, count) : 1;
        return 1;
    case 3:
        return ItemListRow(dc, x, y, text, count);
    case 4:
        return ItemDetailRow(dc, x, y, text, count);
    case 5:
        return Settings.enListVadavuvu ? DrawSpellColumns(dc, x, y, text, count) : 1;
    case 7:
        return Settings.enShowRestock ? DrawShopRestock(dc, x, y, text, count) : 1;
    default:
        return 1;
    }
}

int CListVadavuvu::AliasRow(HDC dc, int x, int y, const char* text, int count)
{
    const COstrinState& state = OstrinState;
    // Alias candidates get their bars whatever enLabel says: only the item lists follow it.
    if (x == state.aliasListX14 && (y - state.aliasListY49) % kListRowHeight == 0)
        DrawLabelBar(dc, x, y, text, count, false);
    return 1;
}

int CListVadavuvu::EquipmentRow(HDC dc, int x, int y, const char* text, int count)
{
    COstrinState& state = OstrinState;
    const size_t length = GameTextLength(text, count);
    if (state.equipRow0Y == 0) {
        if (IsOneOf(text, length, kEquipHeaderEn, kEquipHeaderJa)) {
            state.equipRowX = x + kEquipNameDx;
            state.equipRow0Y = y + kEquipRow0Dy;
            if (state.listHeaderY == 0) {
                state.listHeaderY = y + kEquipItemHeaderDy;
                state.listRow0Y = y + kEquipItemRow0Dy;
            }
        }
        return 1;
    }
    int row = ListRowAt(y, state.equipRow0Y, kListRowHeight, kEquipmentLastRow);
    if (row < 0 || x != state.equipRowX)
        return 1;
    int item = state.EquippedItemOfRow(ListIndexOf(state.page, row));
    if (item < 0)
        return 1;
    if (row == state.selectedRow && state.selectedRow >= 0)
        SendItemInfo(state.EquippedItemOfRow(ListIndexOf(state.page, state.selectedRow)), text, count);
    // The game draws the name in the new colour; its own colour is put back after that draw.
    if (RecolourIdentified(dc, identifiedColor))
        TheTextColorRestore = TextColorRestore{dc, kGameIdentifiedColor};
    if (QuickSearchFieldVisible())
        MatchQuickSearch(dc, text, count);
    bool shown = Settings.enEnchantFinder && DrawEnchantFinder(dc, x, y, item);
    if (!shown)
        return 1;
    return DrawName(dc, x, y, text, length, true);
}

int CListVadavuvu::ItemListRow(HDC dc, int x, int y, const char* text, int count)
{
    COstrinState& state = OstrinState;
    const size_t length = GameTextLength(text, count);
    if (state.listHeaderX == 0) {
        if (x != 0 && IsOneOf(text, length, kItemHeaderEn, kItemHeaderJa)) {
            state.listHeaderX = x;
            state.listHeaderY = y;
            state.listRowX = x + kItemNameDx;
            state.listRow0Y = y + kItemRow0Dy;
            state.weightHeaderY = y + kWeightHeaderDy + (state.variant.v116 ? 0 : kWeightHeaderExtra);
        }
        return 1;
    }
    if (Settings.enShowQuestItem && ContainsNoCaseA(std::string_view(text, length), "Page."))
        RefreshQuestTargets(TheGameArrays, ItemListQuestTargets);

    int row = ListRowAt(y, state.listRow0Y, kListRowHeight, kListRowCount - 1);
    if (row < 0 || x != state.listRowX)
        return 1;
    const int item = ListItemAt(TheGameArrays, ListIndexOf(state.page, row));
    if (Settings.enItemInfo && row == state.selectedRow && state.selectedRow >= 0)
        SendItemInfo(ListItemAt(TheGameArrays, ListIndexOf(state.page, state.selectedRow)), text, count);

    int32_t words[kItemWords];
    ReadItemWords(TheGameArrays, item, words);
    // The row's own colours are for this name only: the game may draw its next rows without
    // setting its colour again, and they must not inherit the grey or the identified colour.
    const COLORREF gameColor = GetTextColor(dc);
    RecolourIdentified(dc, identifiedColor);
    if (Settings.enColorizeNotOwnedItem && state.subKind == 11 && words[21] == 1 && notOwnedColor != kNoColor)
        SetTextColor(dc, notOwnedColor);
    if (QuickSearchFieldVisible())
        MatchQuickSearch(dc, text, count);

    const bool kindIdentified = TheGameArrays.kitem().Found() && IsItemKindIdentified(TheGameArrays, static_cast<size_t>(static_cast<uint32_t>(words[3])));
    char suffix[128];
    bool quest = false;
    size_t suffixLength = ComposeItemSuffix(words, kindIdentified, ItemListQuestTargets, ReadGameClock(TheGameArrays),
                                            CurrentRowSwitches(), suffix, quest);
    if (Settings.enLabel)
        DrawLabelBar(dc, x, y, text, count, quest);
    bool shown = Settings.enEnchantFinder && DrawEnchantFinder(dc, x, y, item);

    char name[kComposedNameMaxBytes + 1];
    size_t nameLength = ComposeName(text, length, suffix, suffixLength, name);
    const int drawn = DrawName(dc, x, y, name, nameLength, shown);
    SetTextColor(dc, gameColor);
    return drawn;
}

int CListVadavuvu::ItemDetailRow(HDC dc, int x, int y, const char* text, int count)
{
    const COstrinState& state = OstrinState;
    if (state.listRowX == 0 || x != state.listRowX || (y - state.listRow0Y) % kDetailRowHeight != 0)
        return 1;
    if (Settings.enLabel)
        DrawLabelBar(dc, x, y, text, count, false);
    if (QuickSearchFieldVisible())
        MatchQuickSearch(dc, text, count);
    return 1;
}

int CListVadavuvu::DrawName(HDC dc, int x, int y, const char* name, size_t length, bool finderShown)
{
    // A name shorter than two bytes is drawn as it is: nothing past its end is ever drawn.
    if (finderShown)
        length = CutAtCharacter(name, length, kFinderNameMaxBytes);
    QuickSearchMark mark = TheQuickSearchMark;
    TheQuickSearchMark = QuickSearchMark{};
    if (mark.dc) {
        SetBkMode(mark.dc, OPAQUE);
        SetBkColor(mark.dc, mark.color);
    }
    lastResult = TextOutA(dc, x, y, name, static_cast<int>(length));
    if (mark.dc) {
        SetBkMode(mark.dc, mark.previousBkMode);
        SetBkColor(mark.dc, mark.previousBkColor);
    }
    return 0;
}

// ---- the enchantment finder ----

void ResetEnchantFinderDisplay(bool on)
{
    g_finder = FinderDisplay{};
    g_finder.on = on;
}

bool DrawEnchantFinder(HDC dc, int x, int y, int item)
{
    // Ctrl as the watcher saw it last: a press shows within one refresh, as the game's own keys
    // show at its next frame. Before its first look the key's state is not known: nothing flips.
    const ListWatchValues& watched = ListWatchLatest();
    if (watched.read) {
        if (g_finder.latch && watched.ctrlDown) {
            g_finder.on = !g_finder.on;
            g_finder.latch = false;
        }
        if (!watched.ctrlDown)
            g_finder.latch = true;
    }
    if (!g_finder.on)
        return false;

    int32_t words[kItemWords];
    ReadItemWords(TheGameArrays, item, words);
    FinderStrip strip(x);
    char text[kNarrowTextMaxBytes + 1];
    for (const EnchantFinderRule& rule : EnchantFinderRules) {
        size_t length = DecodeEnchantText(rule, words, EnchantMaps, NarrowEnchantNames, text);
        RECT fill;
        if (!strip.Add(text, length, y, fill) || rule.color == kNoColor)
            continue;
        FillRect(dc, &fill, ListBrush(rule.color));
    }
    if (strip.LineLength() > 0) {
        COLORREF previous = GetTextColor(dc);
        const int lineLength = static_cast<int>(strip.LineLength());
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutA(dc, x + FinderStrip::kOffset + 1, y + 1, strip.Line(), lineLength);
        SetTextColor(dc, RGB(255, 255, 255));
        TextOutA(dc, x + FinderStrip::kOffset, y, strip.Line(), lineLength);
        SetTextColor(dc, previous);
    }
    return true;
}

// ---- the quick search ----

bool QuickSearchFieldVisible() { return ListWatchLatest().fieldVisible; }

bool MatchQuickSearch(HDC dc, const char* text, int count)
{
    TheQuickSearchMark = QuickSearchMark{};
    const ListWatchValues& field = ListWatchLatest();
    if (field.word[0] == L'\0')
        return false;
    wchar_t wide[kLabelTextMaxChars + 1];
    GameTextToWide(text, count, wide);
    if (std::wcsstr(wide, field.word) == nullptr)
        return false;
    // A mark colour of -1 ("Nothing") paints no background.
    if (QuickSearchMarkColor != kNoColor)
        TheQuickSearchMark = QuickSearchMark{dc, QuickSearchMarkColor, GetBkMode(dc), GetBkColor(dc)};
    return true;
}

// ---- the item window ----

void SendItemInfo(int item, const char* text, int count)
{
    if (item == LastItemInfoIndex)
        return;
    LastItemInfoIndex = item;
    ItemInfoRecord record{};
    if (item >= 0) {
        wchar_t name[kLabelTextMaxChars + 1];
        GameTextToWide(text, count, name);
        SetItemInfoName(record, name);
        int32_t words[kItemWords];
        ReadItemWords(TheGameArrays, item, words);
        record.chipId = words[2];
        record.itemId = words[3];
        record.flagBits = words[kItemFlagWord];
        for (int i = 0; i < kItemEnchantCount; ++i)
            record.enchant[i] = {words[kItemEnchantFirstWord + 2 * i], words[kItemEnchantFirstWord + 2 * i + 1]};
    }
    COPYDATASTRUCT data = MakeItemInfoCopyData(record);
    HWND window = SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_ITEMINFO_HWND));
    if (window)
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// ---- the equipment list's items ----

int COstrinState::EquippedItemOfRow(int p) const
{
    char name[sizeof owner];
    size_t length = strnlen(owner, sizeof owner - 1);
    std::memcpy(name, owner, length);
    name[length] = '\0';
    return EquippedItemOf(TheGameArrays, name, p);
}
