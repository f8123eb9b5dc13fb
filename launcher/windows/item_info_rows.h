#pragma once
// What the item-information window shows for one ItemInfoRecord: the name, the two ids and one
// row per protection flag and enchantment, in words from the enchantment table.
#include <string>
#include <vector>

#include "common/enchant_table.h"
#include "common/records.h"

struct ItemInfoRow {
    std::wstring id;     // the hidden "ID" column: "1" for a flag, else the enchantment id
    std::wstring effect; // "Effect"
    std::wstring value;  // "Value": "(%d)" for an enchantment, empty for a flag
};

struct ItemInfoView {
    std::wstring name;
    std::wstring chipId;
    std::wstring itemId;
    std::vector<ItemInfoRow> rows;
};

// The flag rows (bits 1, 2 and 10, in that order) and then one row per enchantment slot whose id
// is not 0. A key missing from a map reads as an empty text (an invoke index as id 0).
std::vector<ItemInfoRow> BuildItemInfoRows(const ItemInfoRecord& record, const EnchantTableMaps& maps);
// The record's name must be terminated (DecodeItemInfo sees to that).
ItemInfoView BuildItemInfoView(const ItemInfoRecord& record, const EnchantTableMaps& maps);
