#include "ingame/lists/list_vadavuvu.h"

#include "common/color_text.h"
#include "common/folders.h"
#include "common/hub.h"
#include "common/settings_store.h"
#include "ingame/lists/quick_search_colors.h"
#include "ingame/ostrin_state.h"

CListVadavuvu ListVadavuvu;
std::vector<EnchantFinderRule> EnchantFinderRules;
EnchantTableMaps EnchantMaps;
NarrowEnchantMaps NarrowEnchantNames;

namespace {

// The quick-search file has a table object of its own: the extender's table holds the others.
CZcsvTable g_quickSearchTable;

// A table that holds only the named file: empty when it is missing or rejected.
void LoadOnly(CZcsvTable& table, const wchar_t* fileName)
{
    table = CZcsvTable();
    table.Load(JoinPath(Folders.toolFolder, fileName));
}

} // namespace

// ---- the object's tables ----

void CListVadavuvu::LoadLabel()
{
    LoadOnly(table, kLabelFileName);
    ApplyLabelTable(table);
}

void CListVadavuvu::ApplyLabelTable(const CZcsvTable& labels) { labelRules.Assign(ReadLabelRules(labels)); }

void CListVadavuvu::LoadListColor()
{
    LoadOnly(table, kListColorFileName);
    ApplyListColorTable(table);
}

void CListVadavuvu::ApplyListColorTable(const CZcsvTable& colors)
{
    ListColorTable read = ReadListColorTable(colors);
    topDown = read.topDown;
    addSpace = read.addSpace;
    identifiedColor = read.identifiedColor;
    notOwnedColor = read.notOwnedColor;
    potentialSteps = std::move(read.potentialSteps);
    chanceSteps = std::move(read.chanceSteps);
    stockSteps = std::move(read.stockSteps);
}

COLORREF CListVadavuvu::FindLabelColor(const char* text, int count, bool questFlag) const
{
    wchar_t wide[kLabelTextMaxChars + 1];
    size_t chars = GameTextToWide(text, count, wide);
    return labelRules.FindColor(std::wstring_view(wide, chars), questFlag);
}

COLORREF CListVadavuvu::PickListColor(const std::vector<ListColorStep>& steps, int32_t value) const
{
    return PickStepColor(steps, value, topDown);
}

void CListVadavuvu::DrawLabelBar(HDC dc, int x, int y, const char* text, int count, bool questFlag) const
{
    COLORREF color = FindLabelColor(text, count, questFlag);
    if (color == kNoColor)
        return;
    RECT bar{x - 7, y - 2, x - 3, y + 14};
    FillRect(dc, &bar, ListBrush(color));
}

HBRUSH ListBrush(COLORREF color)
{
    // A list draws the same few colours on every row of every frame: their brushes are kept rather
    // than made and deleted per row.
    struct KeptBrush {
        COLORREF color;
        HBRUSH brush;
    };
    static KeptBrush kept[16] = {};
    static size_t next = 0;
    for (const KeptBrush& slot : kept)
        if (slot.brush && slot.color == color)
            return slot.brush;
    KeptBrush& slot = kept[next];
    next = (next + 1) % (sizeof kept / sizeof kept[0]);
    if (slot.brush)
        DeleteObject(slot.brush);
    slot = KeptBrush{color, CreateSolidBrush(color)};
    return slot.brush;
}

void CListVadavuvu::PollReloadFlags()
{
    // Under Wine each read of the launcher's window is a server round trip; a request is served
    // within one poll interval instead of at the very next text.
    DWORD now = HubPollClock();
    if (reloadPolled_ && now - lastReloadPoll_ < kHubPollIntervalMs)
        return;
    reloadPolled_ = true;
    lastReloadPoll_ = now;
    LONG flags = ReadHubSlot(CachedHubWindow(), HUB_RELOAD_FLAGS);
    if (!(flags & (RELOAD_LISTCOLOR | RELOAD_LABEL | RELOAD_ENCHANTFINDER | RELOAD_SATIETY | RELOAD_QUICKSEARCH_DLL)))
        return;
    // Each bit is cleared right after its reload, by a fresh read of the slot of the hub found
    // anew, so a bit set meanwhile by another program survives.
    if (flags & RELOAD_LISTCOLOR) {
        int* const colours[] = {&Settings.enColorizeIdentifiedItem, &Settings.enColorizeNotOwnedItem};
        Settings.ReloadMembers(colours);
        LoadListColor();
        ClearReloadFlags(RELOAD_LISTCOLOR);
    }
    if (flags & RELOAD_LABEL) {
        LoadLabel();
        ClearReloadFlags(RELOAD_LABEL);
    }
    if (flags & RELOAD_ENCHANTFINDER) {
        LoadEnchantFinder(table);
        ClearReloadFlags(RELOAD_ENCHANTFINDER);
    }
    if (flags & RELOAD_SATIETY) {
        Settings.iSatietyFormat = Settings.Reload(SettingKey::iSatietyFormat);
        ClearReloadFlags(RELOAD_SATIETY);
    }
    if (flags & RELOAD_QUICKSEARCH_DLL) {
        LoadQuickSearch();
        ClearReloadFlags(RELOAD_QUICKSEARCH_DLL);
    }
}

// ---- the library-wide tables ----

void LoadEnchantFinder(CZcsvTable& finderTable)
{
    LoadOnly(finderTable, kEnchantFinderFileName);
    ApplyEnchantFinderTable(finderTable);
}

void ApplyEnchantFinderTable(const CZcsvTable& finderTable)
{
    EnchantFinderRules = ReadEnchantFinderRules(finderTable);
    BuildEnchantNames();
}

void BuildEnchantNames()
{
    // Entries are added or overwritten, never removed: a name the user deleted stays until the
    // game is restarted.
    LoadEnchantTable(true, EnchantMaps);
    BuildNarrowEnchantMaps(EnchantMaps, NarrowEnchantNames);
}

void LoadQuickSearch()
{
    LoadOnly(g_quickSearchTable, kQuickSearchFileName);
    ReadQuickSearchColors(g_quickSearchTable, QuickSearchBkColors);
    // The frame path blends the pulsing colour from here on; until its first frame the mark
    // shows the middle colour.
    QuickSearchMarkColor = QuickSearchBkColors[1];
}

void LoadListTables()
{
    ListVadavuvu.LoadLabel();
    LoadEnchantFinder(ListVadavuvu.table);
    ListVadavuvu.LoadListColor();
    LoadQuickSearch();
}

size_t DecodeEnchantText(const EnchantFinderRule& rule, int item, char* out)
{
    int32_t words[kItemWords];
    ReadItemWords(TheGameArrays, item, words);
    return DecodeEnchantText(rule, words, EnchantMaps, NarrowEnchantNames, out);
}
