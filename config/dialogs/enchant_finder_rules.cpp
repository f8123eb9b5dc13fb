/*
 * Turns enchantment maps into two levels of list text and turns a chosen pair of texts back into a
 * rule. The texts themselves carry the state: a marker inside the category text selects a row of
 * one table, and that row gives the source map, the id range and the entry format. Listing and
 * composing both go through that row and the same name lookup, so a rule repeats the name its
 * entry showed.
 */
#include "config/dialogs/enchant_finder_rules.h"

#include <cwchar>
#include <cwctype>
#include <map>

#include "common/zcsv_table.h"

// Needs the header's extern declaration in view: a const at namespace scope is otherwise local to
// its source file.
const TextPair kFinderDebugEntry{L"Show unknown enchant ID", L"未知のエンチャントID表示"};

namespace {
const TextPair kOthers{L"0 Others", L"0 その他"};
const TextPair kBitFlag{L"bit flag", L"bit フラグ"};
const TextPair kDebug{L"debug ---", L"debug デバッグ"};

const int kNumberedCategories[] = {10000, 20000, 30000, 60000, 70000, 80000, 90000};

enum class EntrySource { Enchant, Invoke, Bullet, Other, Flag, Debug };

// One row per category. Both language versions of the unnumbered categories contain the same
// marker, so a text is recognised whichever language produced it.
struct CategoryKind {
    const wchar_t* marker; // looked for in the category text, in table order
    EntrySource source;
    int firstId;
    int lastId;
    const wchar_t* entryFormat;
};

// "10000 " also holds "0 ", so the numbered kinds come first.
const CategoryKind kKinds[] = {
    {L"10000 ", EntrySource::Enchant, 0, 49, L"%4d %ls"},
    {L"20000 ", EntrySource::Enchant, 50, 99, L"%4d %ls"},
    {L"30000 ", EntrySource::Enchant, 100, 399, L"%4d %ls"},
    {L"60000 ", EntrySource::Enchant, 0, 49, L"%4d %ls"},
    {L"70000 ", EntrySource::Enchant, 50, 99, L"%4d %ls"},
    {L"80000 ", EntrySource::Invoke, 0, 99, L"%2d %ls"},
    {L"90000 ", EntrySource::Bullet, 0, 99, L"%2d %ls"},
    {L"0 ", EntrySource::Other, 0, 999, L"%4d %ls"},
    {L"bit ", EntrySource::Flag, 1, 10, L"%2d %ls"},
    {L"debug ", EntrySource::Debug, 1, 1, nullptr},
};

const CategoryKind* KindOf(const std::wstring& categoryText)
{
    for (const CategoryKind& kind : kKinds) {
        if (categoryText.find(kind.marker) != std::wstring::npos)
            return &kind;
    }
    // Callers take null as an unknown category and return an empty result.
    return nullptr;
}

std::wstring NameIn(const std::map<int, std::wstring>& map, int id)
{
    auto found = map.find(id);
    return found == map.end() ? std::wstring() : found->second;
}

// The name an entry shows and its rule repeats; false when the maps hold no such entry.
bool EntryName(const EnchantTableMaps& maps, EntrySource source, int id, std::wstring& name)
{
    const std::map<int, std::wstring>* map = nullptr;
    switch (source) {
    case EntrySource::Enchant: map = &maps.enchant; break;
    case EntrySource::Bullet: map = &maps.bullet; break;
    case EntrySource::Other: map = &maps.other; break;
    case EntrySource::Flag: map = &maps.flag; break;
    // Two steps: the id gives an enchant id, which gives the name. A target without a name still
    // counts as found, so its entry is listed with an empty name.
    case EntrySource::Invoke: {
        auto target = maps.invoke.find(id);
        if (target == maps.invoke.end())
            return false;
        name = NameIn(maps.enchant, target->second);
        return true;
    }
    case EntrySource::Debug: name = kFinderDebugEntry.Current(); return true;
    }
    auto found = map->find(id);
    if (found == map->end())
        return false;
    name = found->second;
    return true;
}

std::wstring Format(const wchar_t* format, int number, const std::wstring& text)
{
    wchar_t buffer[1024];
    // A negative count means the text did not fit or could not be formatted; the result is then
    // empty rather than cut short.
    int n = swprintf(buffer, 1024, format, number, text.c_str());
    return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}

std::wstring Format(const wchar_t* format, int number, const std::wstring& first, const std::wstring& second)
{
    wchar_t buffer[2048];
    int n = swprintf(buffer, 2048, format, number, first.c_str(), second.c_str());
    return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}
} // namespace

std::vector<std::wstring> FinderCategoryTexts(const EnchantTableMaps& maps)
{
    std::vector<std::wstring> texts;
    // The format puts a space after the number even when the map has no name, so "10000 " is still
    // there for KindOf to find.
    for (int number : kNumberedCategories)
        texts.push_back(Format(L"%5d %ls", number, NameIn(maps.category, number)));
    texts.push_back(kOthers.Current());
    texts.push_back(kBitFlag.Current());
    texts.push_back(kDebug.Current());
    return texts;
}

std::vector<std::wstring> FinderEntryTexts(const EnchantTableMaps& maps, const std::wstring& categoryText)
{
    std::vector<std::wstring> entries;
    const CategoryKind* kind = KindOf(categoryText);
    if (!kind)
        return entries;
    if (kind->source == EntrySource::Debug) {
        entries.push_back(kFinderDebugEntry.Current());
        return entries;
    }
    // Both ends of the range are included, and ids the maps do not hold leave no gap in the list.
    for (int id = kind->firstId; id <= kind->lastId; ++id) {
        std::wstring name;
        if (EntryName(maps, kind->source, id, name))
            entries.push_back(Format(kind->entryFormat, id, name));
    }
    return entries;
}

std::wstring FinderRuleText(const EnchantTableMaps& maps, const std::wstring& categoryText,
                            const std::wstring& entryText)
{
    const CategoryKind* kind = KindOf(categoryText);
    if (!kind)
        return {};
    // Each text starts with its number, so "30000 A" and " 120 B" give 30000 and 120. The default
    // case adds them and writes "30120,1,* <A,B>", while Other writes the id alone and Flag puts
    // it after "bit,".
    int category = ParseZcsvInt(categoryText);
    int id = ParseZcsvInt(entryText);
    std::wstring name;
    switch (kind->source) {
    case EntrySource::Debug:
        return Format(L"debug,%d <%ls>", 1, kFinderDebugEntry.Current());
    case EntrySource::Flag:
        // The result is not checked: for an id the maps lack, name stays empty and the rule is
        // still written.
        EntryName(maps, kind->source, id, name);
        return Format(L"bit,%d <%ls>", id, name);
    case EntrySource::Other:
        EntryName(maps, kind->source, id, name);
        return Format(L"%d,1,* <%ls>", id, name);
    default:
        EntryName(maps, kind->source, id, name);
        return Format(L"%d,1,* <%ls,%ls>", category + id, NameIn(maps.category, category), name);
    }
}
