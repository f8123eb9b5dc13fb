#pragma once
// The four user tables of the list extender, as rules: labels ("Label.zcsv"), enchantment finds
// ("EnchantFinder.zcsv"), list colours ("ListColor.zcsv") and the quick-search colours
// ("QuickSearch.zcsv"); and how the rules are evaluated. Values in, values out: the loaders that
// read the files and the drawing live in list_vadavuvu.*.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/enchant_table.h"
#include "common/keyword_pattern.h"

class CZcsvTable;

inline constexpr wchar_t kLabelFileName[] = L"Label.zcsv";
inline constexpr wchar_t kEnchantFinderFileName[] = L"EnchantFinder.zcsv";
inline constexpr wchar_t kListColorFileName[] = L"ListColor.zcsv";
inline constexpr wchar_t kQuickSearchFileName[] = L"QuickSearch.zcsv";

// A switch cell is on when it is neither empty nor exactly "0".
bool IsSwitchCellOn(const std::wstring& cell);

// ---- labels ----

struct LabelRule {
    std::wstring keyword;
    bool exact = false;
    bool regex = false;
    COLORREF color = 0xFFFFFFFF; // -1: the match gives no bar
};

std::vector<LabelRule> ReadLabelRules(const CZcsvTable& table);

// The row texts are at most this long; a keyword pattern longer than this is bad (never matches).
inline constexpr size_t kLabelTextMaxChars = 1024;
static_assert(kLabelPatternMaxChars == kLabelTextMaxChars, "a label's pattern may be as long as a row's text");

// One rule's test for one text (at most kLabelTextMaxChars characters). `pattern` is the rule's
// compiled keyword, null when it is not a valid pattern (the rule then never matches as a regex).
bool LabelRuleMatches(const LabelRule& rule, const CKeywordPattern* pattern, std::wstring_view text, bool questFlag);

// The label rules with their keywords compiled once per load.
class CLabelRuleSet {
public:
    CLabelRuleSet();
    ~CLabelRuleSet();
    CLabelRuleSet(CLabelRuleSet&&) noexcept;
    CLabelRuleSet& operator=(CLabelRuleSet&&) noexcept;

    void Assign(std::vector<LabelRule> rules);
    const std::vector<LabelRule>& Rules() const { return rules_; }
    // The first rule that matches ends the search: its index, or -1 when none matches.
    int FindMatch(std::wstring_view text, bool questFlag) const;
    // Its colour; -1 (none) when no rule matches or the first match has no colour.
    COLORREF FindColor(std::wstring_view text, bool questFlag) const;

private:
    // A listed row is drawn again every frame with the same text: the result of the last few texts
    // is kept, by a 64-bit hash of the text and the quest flag (the engine's memory of the texts it
    // gave up on works the same way), until the rules change. Game window thread only.
    struct KeptMatch {
        std::uint64_t key; // 0: empty
        int index;
    };
    static constexpr size_t kKeptMatches = 64;
    std::vector<LabelRule> rules_;
    std::vector<KeywordPatternPtr> compiled_; // null for plain rules and invalid patterns
    std::vector<bool> questRule_;            // plain "(quest)" rules: they match the quest flag
    mutable KeptMatch kept_[kKeptMatches] = {};
    mutable size_t nextKept_ = 0;
};

// The same search with every regular expression compiled for this one call (the benchmark
// compares it with the compiled set).
COLORREF FindLabelColorCompilingEach(const std::vector<LabelRule>& rules, std::wstring_view text, bool questFlag);

// ---- enchantment finds ----

enum EnchantFinderKind : int32_t {
    kFinderNone = 0,
    kFinderEnchant = 1,
    kFinderFlagBit = 2,
    kFinderDebug = 3,
};

struct EnchantFinderRule {
    std::wstring text;
    int32_t kind = kFinderNone;
    int32_t value = 0;
    int32_t min = 0;
    int32_t max = 0;
    COLORREF color = 0xFFFFFFFF;
};

// Parses a rule text: "debug,N", "bit,N" or "id,min,max" (min and max may be "*"), each with an
// optional "<..." tail; anything else is kind 0.
EnchantFinderRule ParseEnchantFinderRule(const std::wstring& text, COLORREF color);
std::vector<EnchantFinderRule> ReadEnchantFinderRules(const CZcsvTable& table);

// The seven text maps of the enchantment table in the ANSI code page, each text at most 255 bytes.
struct NarrowEnchantMaps {
    std::map<int, std::string> enchant;
    std::map<int, std::string> other;
    std::map<int, std::string> bullet;
    std::map<int, std::string> category;
    std::map<int, std::string> flag;
    std::map<int, std::string> prefix;
    std::map<int, std::string> suffix;
};
inline constexpr size_t kNarrowTextMaxBytes = 255;

// Rebuilds every narrow map from the wide maps (same keys).
void BuildNarrowEnchantMaps(const EnchantTableMaps& wide, NarrowEnchantMaps& narrow);

// The length of the longest start of `text` (length bytes) that is at most `maxBytes` long and ends
// at a character boundary; lead bytes are classed by `isLeadByte` scanning from the start, so a
// trail byte is never taken for one. Null: the system's ANSI code page.
size_t CutAtCharacter(const char* text, size_t length, size_t maxBytes, bool (*isLeadByte)(unsigned char) = nullptr);

// An item's inventory record, as the finder reads it.
inline constexpr int kItemWords = 70;
inline constexpr int kItemFlagWord = 35;
inline constexpr int kItemEnchantFirstWord = 40;
inline constexpr int kItemEnchantSlots = 15;

// The rule's text for the item (words: its 70 inventory words) into `out` (at least 256 bytes,
// terminated); returns the length, 0 when the rule shows nothing for this item.
size_t DecodeEnchantText(const EnchantFinderRule& rule, const int32_t* itemWords, const EnchantTableMaps& wide,
                         const NarrowEnchantMaps& narrow, char* out);

// ---- list colours ----

struct ListColorStep {
    int32_t threshold;
    COLORREF color;
};

struct ListColorTable {
    bool topDown = false;
    bool addSpace = false;
    COLORREF identifiedColor = RGB(0, 0, 191);
    COLORREF notOwnedColor = RGB(127, 127, 127);
    std::vector<ListColorStep> potentialSteps;
    std::vector<ListColorStep> chanceSteps;
    std::vector<ListColorStep> stockSteps;
};

ListColorTable ReadListColorTable(const CZcsvTable& table);

// The colour of `value` by the steps; -1 (none) when no step fits.
COLORREF PickStepColor(const std::vector<ListColorStep>& steps, int32_t value, bool topDown);

// ---- quick-search colours ----

// "BkColor1".."BkColor3"; -1 each when absent or invalid.
void ReadQuickSearchColors(const CZcsvTable& table, COLORREF colors[3]);
