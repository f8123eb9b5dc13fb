/*
 * Builds the display texts for one item from its record and the lookup maps alone, without
 * touching a window. An enchantment id is split into a category in steps of 10000 and a number
 * below that; the category decides which map explains the number and whether a name precedes the
 * brackets. A missing key gives empty text instead of an error, so an unknown id still gets its
 * row.
 */
#include "launcher/windows/item_info_rows.h"

#include <string>

#include "common/format.h"

namespace {

// The flag bits the window explains, in the order of its rows.
constexpr int kShownFlagBits[] = {1, 2, 10};

// Categories whose own name is put before the enchantment's; the others show the brackets alone.
constexpr int kNamedCategories[] = {10000, 20000, 30000, 60000, 70000, 80000, 90000};
constexpr int kCategorySize = 10000;
constexpr int kInvokeCategory = 80000;
constexpr int kBulletCategory = 90000;

const std::wstring& TextOf(const std::map<int, std::wstring>& map, int key)
{
    // Static because a reference to it is returned, which must outlive the call.
    static const std::wstring empty;
    auto found = map.find(key);
    return found == map.end() ? empty : found->second;
}

bool IsNamedCategory(int category)
{
    for (int named : kNamedCategories) {
        if (named == category)
            return true;
    }
    return false;
}

std::wstring EffectText(int id, const EnchantTableMaps& maps)
{
    // Id 80012 gives sub 12 and category (80012 / 10000) * 10000 = 80000.
    const int sub = id % kCategorySize;
    const int category = (id / kCategorySize) * kCategorySize;
    // Ids below 10000 have no category and show their text without brackets.
    if (category == 0)
        return TextOf(maps.other, sub);
    std::wstring prefix = IsNamedCategory(category) ? TextOf(maps.category, category) : std::wstring();
    std::wstring name;
    if (category == kInvokeCategory) {
        // Invoke numbers take two lookups: if maps.invoke turns 12 into 345, id 80012 shows the
        // category's name and then the text of enchantment 345 in brackets.
        auto invoke = maps.invoke.find(sub);
        name = TextOf(maps.enchant, invoke == maps.invoke.end() ? 0 : invoke->second);
    } else if (category == kBulletCategory) {
        name = TextOf(maps.bullet, sub);
    } else {
        name = TextOf(maps.enchant, sub);
    }
    return prefix + L"[" + name + L"]";
}

} // namespace

std::vector<ItemInfoRow> BuildItemInfoRows(const ItemInfoRecord& record, const EnchantTableMaps& maps)
{
    std::vector<ItemInfoRow> rows;
    // Unsigned, so that the bits are tested without regard to a sign. A value of 1026, which is
    // 1024 + 2, has bits 10 and 1 set and gives two rows, bit 1 first.
    const auto flags = static_cast<uint32_t>(record.flagBits);
    for (int bit : kShownFlagBits) {
        if (flags & (uint32_t(1) << bit))
            rows.push_back({L"1", TextOf(maps.flag, bit), std::wstring()});
    }
    for (const ItemEnchant& enchant : record.enchant) {
        // An empty slot is skipped rather than ending the loop, so filled slots after it are still
        // listed.
        if (enchant.id == 0)
            continue;
        rows.push_back({FormatW(16, L"%d", static_cast<int>(enchant.id)), EffectText(enchant.id, maps),
                        FormatW(16, L"(%d)", static_cast<int>(enchant.value))});
    }
    return rows;
}

ItemInfoView BuildItemInfoView(const ItemInfoRecord& record, const EnchantTableMaps& maps)
{
    ItemInfoView view;
    view.name = record.name;
    view.chipId = FormatW(16, L"%d", static_cast<int>(record.chipId));
    view.itemId = FormatW(16, L"%d", static_cast<int>(record.itemId));
    view.rows = BuildItemInfoRows(record, maps);
    return view;
}
