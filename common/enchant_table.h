#pragma once
// The enchantment table: the game's enchantment numbers as words. The built-in table is a resource
// of QvtConfig.exe; the user's "EnchantTable.zcsv" in the tool folder is read after it and adds to
// or overrides its entries. Texts are taken in the language current when the maps are built.
#include <map>
#include <string>

class CZcsvTable;

struct EnchantTableMaps {
    std::map<int, int> invoke;            // invoke index 0-99 -> skill or spell id
    std::map<int, std::wstring> category; // category number x 10000
    std::map<int, std::wstring> flag;     // bit of the item's flag word
    std::map<int, std::wstring> enchant;  // status, attribute, weapon, skill, magic, special
    std::map<int, std::wstring> other;    // enchantments without a category
    std::map<int, std::wstring> bullet;   // kind of special ammunition
    std::map<int, std::wstring> prefix;   // category number -> text before the name
    std::map<int, std::wstring> suffix;   // category number -> text after the name
};

// Fills the maps from a parsed table; existing entries are overwritten, others kept.
void BuildEnchantTableMaps(const CZcsvTable& table, EnchantTableMaps& maps);

// The built-in table only, from "QvtConfig.exe" in toolFolder, opened as a data file so none of
// its code runs. 1 done, 0 when the program or its resource is missing (maps untouched).
int LoadDefaultEnchantTable(CZcsvTable& table, const std::wstring& toolFolder, EnchantTableMaps& maps);

// The built-in table, then the user's "EnchantTable.zcsv" from toolFolder when it loads.
void LoadEnchantTable(const std::wstring& toolFolder, EnchantTableMaps& maps);
// The same for the running program, from its tool folder in the folder globals: the program's own
// folder, or in the in-game library OstrinVadavuvu beside the game's program. Each program sets
// that folder up its own way at start-up, so inGame needs no path of its own here.
void LoadEnchantTable(bool inGame, EnchantTableMaps& maps);

extern const wchar_t kEnchantTableFileName[];
