/*
 * Turns enchantment tables into maps from numbers to words or ids. LoadEnchantTable feeds the
 * built-in table and then the user's file through BuildEnchantTableMaps into the same maps, and
 * this order is what lets the user's entries win. Options fill the invoke map, while rows go to
 * the other maps by their type cell. Nothing here clears the maps, so entries already in them stay
 * unless overwritten.
 */
#include "common/enchant_table.h"

#include <windows.h>

#include <string_view>

#include "common/folders.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "common/zcsv_table.h"

const wchar_t kEnchantTableFileName[] = L"EnchantTable.zcsv";

namespace {

constexpr int kInvokeCount = 100;

// Returns a pointer into `maps`, or null for an unknown type, whose row is then skipped. Six types
// share the enchant map and so one range of ids: the same id under "skill" and "magic" is one
// entry, and the later row wins.
std::map<int, std::wstring>* MapForType(const std::wstring& type, EnchantTableMaps& maps)
{
    const std::wstring folded = ToLowerW(type);
    if (folded == L"category")
        return &maps.category;
    if (folded == L"flag")
        return &maps.flag;
    if (folded == L"status" || folded == L"attribute" || folded == L"weapon" || folded == L"skill" ||
        folded == L"magic" || folded == L"special")
        return &maps.enchant;
    if (folded == L"other")
        return &maps.other;
    if (folded == L"bullet")
        return &maps.bullet;
    if (folded == L"prefix")
        return &maps.prefix;
    if (folded == L"suffix")
        return &maps.suffix;
    return nullptr;
}

} // namespace

void BuildEnchantTableMaps(const CZcsvTable& table, EnchantTableMaps& maps)
{
    for (int n = 0; n < kInvokeCount; ++n) {
        int option = table.OptionIndex(L"invoke" + std::to_wstring(n));
        if (option < 0)
            continue;
        // Option "invoke7" with value 120 sets invoke[7] to 120. A value of 0 or less is not
        // stored, so a user's table can replace a built-in entry but not remove it this way.
        int target = ParseZcsvInt(table.GetOptionValue(option));
        if (target > 0)
            maps.invoke[n] = target;
    }
    const int typeColumn = table.ColumnIndex(L"type");
    const int textColumn = table.ColumnIndex(LanguageIndex != 0 ? L"text_jp" : L"text_en");
    for (int row = 0; row < table.RowCount(); ++row) {
        const CZcsvTable::Row& cells = table.GetRow(row);
        // A row whose first cell starts with '#' is a comment.
        if (!cells.empty() && !cells[0].empty() && cells[0][0] == L'#')
            continue;
        std::wstring type = table.GetCell(row, typeColumn, L"");
        if (type.empty())
            continue;
        std::map<int, std::wstring>* map = MapForType(type, maps);
        if (!map)
            continue;
        (*map)[table.GetCellInt(row, L"id", 0)] = table.GetCell(row, textColumn, L"");
    }
}

int LoadDefaultEnchantTable(CZcsvTable& table, const std::wstring& toolFolder, EnchantTableMaps& maps)
{
    // As a data file: the game process must not run the configuration program's start-up code,
    // and the image need not be relocated next to the game's own.
    const std::wstring path = JoinPath(toolFolder, L"QvtConfig.exe");
    HMODULE module =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return 0;
    int result = 0;
    if (HRSRC resource = FindResourceW(module, L"FILE_ENCHANTTABLE", L"FILE")) {
        HGLOBAL loaded = LoadResource(module, resource);
        const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        // Resource data has no closing NUL, so the view needs the explicit size.
        DWORD size = SizeofResource(module, resource);
        if (data) {
            table.Parse(Utf8ToWide(std::string_view(data, size)));
            BuildEnchantTableMaps(table, maps);
            result = 1;
        }
    }
    // `data` points into the mapped program file, so the module is released only after parsing.
    FreeLibrary(module);
    return result;
}

void LoadEnchantTable(const std::wstring& toolFolder, EnchantTableMaps& maps)
{
    {
        // The block frees the built-in table before the user's is loaded. The result is ignored:
        // without the built-in table the user's file still fills the maps.
        CZcsvTable builtIn;
        LoadDefaultEnchantTable(builtIn, toolFolder, maps);
    }
    CZcsvTable user;
    if (user.Load(JoinPath(toolFolder, kEnchantTableFileName)))
        BuildEnchantTableMaps(user, maps);
}

// Folders.toolFolder must be set before this call. A folder for the other overload has to be a
// std::wstring, because a bare wide literal converts to bool first and would select this one.
void LoadEnchantTable(bool /*inGame*/, EnchantTableMaps& maps)
{
    LoadEnchantTable(Folders.toolFolder, maps);
}
