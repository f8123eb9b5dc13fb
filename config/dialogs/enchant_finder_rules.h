#pragma once
// The enchant finder's rule composer: the categories and entries offered for a rule, and the
// rule text written for a chosen entry, all from one set of enchantment maps.
#include <string>
#include <vector>

#include "common/enchant_table.h"
#include "common/texts.h"

// The category list, in its fixed order: the seven numbered categories "%5d %s", then
// "0 Others", "bit flag" and "debug ---" in the current language.
std::vector<std::wstring> FinderCategoryTexts(const EnchantTableMaps& maps);

// The entries of a category text ("%4d %s" and so on), ids ascending; none for an unknown text.
std::vector<std::wstring> FinderEntryTexts(const EnchantTableMaps& maps, const std::wstring& categoryText);

// The rule text for a category text and one of its entry texts, read back as numbers and looked
// up again in the maps; empty for an unknown category.
std::wstring FinderRuleText(const EnchantTableMaps& maps, const std::wstring& categoryText,
                            const std::wstring& entryText);

// "Show unknown enchant ID", the one entry of the debug category.
extern const TextPair kFinderDebugEntry;
