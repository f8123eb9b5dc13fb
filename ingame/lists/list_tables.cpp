/*
 * Turns the rows of the user tables into rules and evaluates those rules for a row's text, an
 * item's words or a number. Label rules go through CLabelRuleSet, which compiles their patterns in
 * Assign and then answers FindMatch and FindColor, keeping recent results. Finder rules are parsed
 * once into a kind with numbers, and DecodeEnchantText applies them to an item's words with names
 * from the wide and narrow enchantment maps, so BuildNarrowEnchantMaps has to run before it. List
 * colours are steps kept in table order, which PickStepColor searches from one end or the other.
 */
#include "ingame/lists/list_tables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>

#include "common/color_text.h"
#include "common/keyword_pattern.h"
#include "common/text_convert.h"
#include "common/zcsv_table.h"

namespace {

std::wstring OptionText(const CZcsvTable& table, const wchar_t* key)
{
    return table.GetOptionValue(table.OptionIndex(key));
}

// Folds only the ASCII letters, so the result does not depend on the locale; other characters must
// be equal as they are.
bool EqualsFoldingAZ(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i] >= L'A' && a[i] <= L'Z' ? a[i] + 32 : a[i];
        wchar_t y = b[i] >= L'A' && b[i] <= L'Z' ? b[i] + 32 : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// An absent or empty colour option keeps its default; any other text that is not a colour
// ("Nothing" included) switches the colour off.
COLORREF ColorOption(const CZcsvTable& table, const wchar_t* key, COLORREF defaultColor)
{
    std::wstring text = OptionText(table, key);
    return text.empty() ? defaultColor : ParseColorText(text, kNoColor);
}

// ---- bounded narrow text ----

struct NarrowText {
    char* out;
    size_t length = 0;

    void Append(const char* text, size_t bytes)
    {
        // Length never passes kNarrowTextMaxBytes, so the subtraction cannot wrap and the
        // terminator fits in a buffer of 256 bytes.
        size_t room = kNarrowTextMaxBytes - length;
        if (bytes > room)
            bytes = room;
        std::memcpy(out + length, text, bytes);
        length += bytes;
        out[length] = '\0';
    }
    void Append(const std::map<int, std::string>& map, int key)
    {
        // A missing key adds nothing and is no error; callers see it only in the length.
        auto found = map.find(key);
        if (found != map.end())
            Append(found->second.data(), found->second.size());
    }
};

// An entry with an empty text counts as missing, because it would show nothing.
bool HasWideText(const std::map<int, std::wstring>& map, int key)
{
    auto found = map.find(key);
    return found != map.end() && !found->second.empty();
}

// 0 stands for no entry, and UnknownEnchantText likewise treats a stored 0 as unknown.
int InvokeOf(const EnchantTableMaps& wide, int n)
{
    auto found = wide.invoke.find(n);
    return found != wide.invoke.end() ? found->second : 0;
}

void AppendEnchantName(int id, const EnchantTableMaps& wide, const NarrowEnchantMaps& narrow, NarrowText& text)
{
    // The id is split into a class c and a number n: 30025 gives 3 and 25, so the text is prefix
    // 3, enchantment 25, suffix 3. Class 8 goes through the invoke map first: 80012 shows the
    // enchantment that invoke 12 names. Ids below 10000, negative ones included, give c <= 0 and
    // use the other map without prefix or suffix.
    const int c = id / 10000;
    const int n = id % 10000;
    if (c == 8) {
        text.Append(narrow.prefix, 8);
        text.Append(narrow.enchant, InvokeOf(wide, n));
        text.Append(narrow.suffix, 8);
    } else if (c == 9) {
        text.Append(narrow.prefix, 9);
        text.Append(narrow.bullet, n);
        text.Append(narrow.suffix, 9);
    } else if (c <= 0) {
        text.Append(narrow.other, n);
    } else {
        text.Append(narrow.prefix, c);
        text.Append(narrow.enchant, n);
        text.Append(narrow.suffix, c);
    }
}

// The debug text of an enchantment the maps cannot name; false when they can.
bool UnknownEnchantText(int id, const EnchantTableMaps& wide, NarrowText& text)
{
    const int c = id / 10000;
    const int n = id % 10000;
    char buffer[64];
    int written = 0;
    if (c == 8) {
        // Two steps can fail here: without an invoke entry the whole id is reported, and with an
        // entry whose enchantment has no text, the number of that enchantment.
        auto found = wide.invoke.find(n);
        if (found == wide.invoke.end() || found->second == 0)
            written = std::snprintf(buffer, sizeof buffer, "<UnknownInvoke:%d>", id);
        else if (!HasWideText(wide.enchant, found->second))
            written = std::snprintf(buffer, sizeof buffer, "<UnknownInvokedEnc:%d>", found->second);
    } else if (c == 9) {
        if (!HasWideText(wide.bullet, n))
            written = std::snprintf(buffer, sizeof buffer, "<UnknownBullet:%d>", n);
    } else if (c <= 0) {
        if (!HasWideText(wide.other, n))
            written = std::snprintf(buffer, sizeof buffer, "<UnknownOtherEnc:%d>", n);
    } else if (!HasWideText(wide.enchant, n)) {
        written = std::snprintf(buffer, sizeof buffer, "<UnknownEnc:%d>", n);
    }
    // Written stays 0 when a name was found, so a known enchantment leaves the text untouched.
    if (written <= 0)
        return false;
    text.Append(buffer, static_cast<size_t>(written));
    return true;
}

void NarrowCopy(const std::map<int, std::wstring>& wide, std::map<int, std::string>& narrow)
{
    narrow.clear();
    for (const auto& [key, text] : wide) {
        std::string ansi = WideToAnsi(text);
        // Cut at a character, so a long text never ends in half of a double-byte one. The key is
        // kept even when the text comes out empty.
        ansi.resize(CutAtCharacter(ansi.data(), ansi.size(), kNarrowTextMaxBytes));
        narrow[key] = std::move(ansi);
    }
}

// The ANSI code page's lead bytes, asked of the system once: a call per byte of every listed row
// costs more than the row's own test.
struct LeadByteTable {
    bool lead[256] = {};
    LeadByteTable()
    {
        for (int byte = 0; byte < 256; ++byte)
            lead[byte] = IsDBCSLeadByte(static_cast<BYTE>(byte)) != 0;
    }
};

bool SystemLeadByte(unsigned char byte)
{
    // Built on the first call and kept for the life of the process.
    static const LeadByteTable table;
    return table.lead[byte];
}

} // namespace

bool IsSwitchCellOn(const std::wstring& cell) { return !cell.empty() && cell != L"0"; }

// ---- labels ----

std::vector<LabelRule> ReadLabelRules(const CZcsvTable& table)
{
    const int keyword = table.ColumnIndex(L"keyword");
    const int regex = table.ColumnIndex(L"regex");
    const int exact = table.ColumnIndex(L"exact");
    const int color = table.ColumnIndex(L"color");
    std::vector<LabelRule> rules;
    rules.reserve(static_cast<size_t>(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        // One rule is made for each table row, blank rows included, so a rule's index is its row
        // number and the table's order decides which match comes first.
        LabelRule rule;
        rule.keyword = table.GetCell(row, keyword);
        rule.regex = IsSwitchCellOn(table.GetCell(row, regex));
        rule.exact = IsSwitchCellOn(table.GetCell(row, exact));
        rule.color = ParseColorText(table.GetCell(row, color), kNoColor);
        rules.push_back(std::move(rule));
    }
    return rules;
}

namespace {
// Only the plain form counts: with the regex or exact switch on, "(quest)" is an ordinary keyword
// tested against the text.
bool IsQuestRule(const LabelRule& rule)
{
    return !rule.regex && !rule.exact && EqualsFoldingAZ(rule.keyword, L"(quest)");
}

bool RuleMatches(const LabelRule& rule, const CKeywordPattern* pattern, bool questRule, std::wstring_view text,
                 bool questFlag)
{
    // The switches are tried in this order: with regex on, exact is handed to the pattern run and
    // does not compare the keyword itself. A null pattern matches nothing.
    if (rule.regex)
        return pattern && RunKeywordPattern(*pattern, rule.exact, text);
    if (rule.exact)
        return text == rule.keyword;
    // Decided by the flag alone: the text is not searched, so "(Quest)" written in a name does not
    // set off this rule.
    if (questRule)
        return questFlag;
    return text.find(rule.keyword) != std::wstring_view::npos;
}

std::uint64_t LabelTextKey(std::wstring_view text, bool questFlag)
{
    // The flag is mixed in from the start because the same text can match different rules with and
    // without it, so the two results need separate keys.
    std::uint64_t hash = 14695981039346656037ull ^ (questFlag ? 1u : 0u);
    for (wchar_t c : text) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    hash ^= static_cast<std::uint64_t>(text.size()) << 40;
    // 0 marks an empty slot in kept_, so a hash of 0 is stored as 1 and an unused slot is never
    // taken for a result.
    return hash ? hash : 1;
}
} // namespace

bool LabelRuleMatches(const LabelRule& rule, const CKeywordPattern* pattern, std::wstring_view text, bool questFlag)
{
    return RuleMatches(rule, pattern, IsQuestRule(rule), text, questFlag);
}

CLabelRuleSet::CLabelRuleSet() = default;
CLabelRuleSet::~CLabelRuleSet() = default;
CLabelRuleSet::CLabelRuleSet(CLabelRuleSet&&) noexcept = default;
CLabelRuleSet& CLabelRuleSet::operator=(CLabelRuleSet&&) noexcept = default;

// Rebuilds compiled_ and questRule_ together with rules_, since FindMatch reads all three by the
// same index.
void CLabelRuleSet::Assign(std::vector<LabelRule> rules)
{
    rules_ = std::move(rules);
    compiled_.clear();
    compiled_.resize(rules_.size());
    questRule_.assign(rules_.size(), false);
    for (size_t i = 0; i < rules_.size(); ++i) {
        if (rules_[i].regex)
            compiled_[i] = CompileKeywordPattern(rules_[i].keyword, kLabelPatternMaxChars);
        questRule_[i] = IsQuestRule(rules_[i]);
    }
    // The kept results are indexes into the rules just replaced; left in place they would name the
    // wrong rule or one past the end.
    for (KeptMatch& kept : kept_)
        kept = KeptMatch{};
    nextKept_ = 0;
}

int CLabelRuleSet::FindMatch(std::wstring_view text, bool questFlag) const
{
    // Cut before the key is made, so texts that differ only after 1024 characters share one
    // result.
    if (text.size() > kLabelTextMaxChars)
        text = text.substr(0, kLabelTextMaxChars);
    const std::uint64_t key = LabelTextKey(text, questFlag);
    for (const KeptMatch& kept : kept_)
        if (kept.key == key)
            return kept.index;
    // Looks in table order and stops at the first match, even if that rule has no colour.
    int found = -1;
    for (size_t i = 0; i < rules_.size() && found < 0; ++i)
        if (RuleMatches(rules_[i], compiled_[i].get(), questRule_[i], text, questFlag))
            found = static_cast<int>(i);
    // A miss is kept as -1 too, so rows without a label also skip the rules when drawn again. The
    // slots are used in a ring: after 64 new texts the oldest result is overwritten.
    kept_[nextKept_] = KeptMatch{key, found};
    nextKept_ = (nextKept_ + 1) % kKeptMatches;
    return found;
}

COLORREF CLabelRuleSet::FindColor(std::wstring_view text, bool questFlag) const
{
    // A matching rule without a colour returns kNoColor as well; a caller that must tell it from
    // no match has to use FindMatch.
    int index = FindMatch(text, questFlag);
    return index < 0 ? kNoColor : rules_[static_cast<size_t>(index)].color;
}

COLORREF FindLabelColorCompilingEach(const std::vector<LabelRule>& rules, std::wstring_view text, bool questFlag)
{
    if (text.size() > kLabelTextMaxChars)
        text = text.substr(0, kLabelTextMaxChars);
    // Takes the same cut, the same order and the same test as the rule set, so the colours can be
    // compared, but keeps no results. Each pattern lives only for its own rule's test.
    for (const LabelRule& rule : rules) {
        KeywordPatternPtr pattern;
        if (rule.regex)
            pattern = CompileKeywordPattern(rule.keyword, kLabelPatternMaxChars);
        if (LabelRuleMatches(rule, pattern.get(), text, questFlag))
            return rule.color;
    }
    return kNoColor;
}

// ---- enchantment finds ----

EnchantFinderRule ParseEnchantFinderRule(const std::wstring& text, COLORREF color)
{
    // [0-9] rather than \d: the wide class may take full-width digits, which read as 0. The
    // polynomial matcher keeps a long tail from deepening the stack.
    constexpr auto kFlags = std::regex_constants::ECMAScript | std::regex_constants::__polynomial;
    static const std::wregex kDebug(L"^\\s*debug\\s*,\\s*([0-9]+)\\s*(<.*)?$", kFlags | std::regex_constants::icase);
    static const std::wregex kBit(L"^\\s*bit\\s*,\\s*(-[0-9]+|[0-9]+)\\s*(<.*)?$", kFlags | std::regex_constants::icase);
    static const std::wregex kEnchant(
        L"^\\s*([0-9]+)\\s*,\\s*(-[0-9]+|[0-9]+|\\*)\\s*,\\s*(-[0-9]+|[0-9]+|\\*)\\s*(<.*)?$", kFlags);

    EnchantFinderRule rule;
    rule.text = text;
    rule.color = color;
    std::wsmatch match;
    try {
        // The three forms cannot overlap: the first two begin with a word and the third with a
        // number. For debug the number must be there but is not stored.
        if (std::regex_match(text, match, kDebug)) {
            rule.kind = kFinderDebug;
        } else if (std::regex_match(text, match, kBit)) {
            rule.kind = kFinderFlagBit;
            rule.value = ParseZcsvInt(match[1].str());
        } else if (std::regex_match(text, match, kEnchant)) {
            // "25, 10, *" gives value 25, min 10 and max INT32_MAX. A "*" becomes the end of the
            // int32 range, so DecodeEnchantText needs no special case for an open limit. A text
            // from "<" on is accepted and ignored.
            rule.kind = kFinderEnchant;
            rule.value = ParseZcsvInt(match[1].str());
            rule.min = match[2].str() == L"*" ? INT32_MIN : ParseZcsvInt(match[2].str());
            rule.max = match[3].str() == L"*" ? INT32_MAX : ParseZcsvInt(match[3].str());
        }
    } catch (...) {
        rule.kind = kFinderNone; // a text the matcher gives up on fits no form
    }
    return rule;
}

std::vector<EnchantFinderRule> ReadEnchantFinderRules(const CZcsvTable& table)
{
    const int keyword = table.ColumnIndex(L"keyword");
    const int color = table.ColumnIndex(L"color");
    std::vector<EnchantFinderRule> rules;
    rules.reserve(static_cast<size_t>(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row)
        rules.push_back(ParseEnchantFinderRule(table.GetCell(row, keyword), ParseColorText(table.GetCell(row, color), kNoColor)));
    return rules;
}

// The narrow maps are copies and do not follow later changes, so this has to run again whenever
// the wide maps change.
void BuildNarrowEnchantMaps(const EnchantTableMaps& wide, NarrowEnchantMaps& narrow)
{
    NarrowCopy(wide.enchant, narrow.enchant);
    NarrowCopy(wide.other, narrow.other);
    NarrowCopy(wide.bullet, narrow.bullet);
    NarrowCopy(wide.category, narrow.category);
    NarrowCopy(wide.flag, narrow.flag);
    NarrowCopy(wide.prefix, narrow.prefix);
    NarrowCopy(wide.suffix, narrow.suffix);
}

size_t CutAtCharacter(const char* text, size_t length, size_t maxBytes, bool (*isLeadByte)(unsigned char))
{
    // Shorter than the cap, the whole text fits: a lead byte at its end is kept, as the walk keeps it.
    if (length < maxBytes)
        return length;
    if (!isLeadByte)
        isLeadByte = SystemLeadByte;
    size_t end = 0;
    while (end < length) {
        // A character that would pass the cap is left out whole: with a cap of 24 and a lead byte
        // at offset 23, next is 25 and the result is 23. Walking from the start is what tells a
        // trail byte from a lead byte, as both can have the same value.
        size_t next = end + (isLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > maxBytes)
            break;
        end = next < length ? next : length;
    }
    return end;
}

size_t DecodeEnchantText(const EnchantFinderRule& rule, const int32_t* itemWords, const EnchantTableMaps& wide,
                         const NarrowEnchantMaps& narrow, char* out)
{
    NarrowText text{out};
    out[0] = '\0';
    switch (rule.kind) {
    case kFinderEnchant:
        // Slots are pairs of id and power from word 40 on; slot 14 uses words 68 and 69, the last
        // of the 70. A slot with the right id but a power out of range does not end the search, so
        // a later slot with the same id can still match.
        for (int i = 0; i < kItemEnchantSlots; ++i) {
            int32_t id = itemWords[kItemEnchantFirstWord + 2 * i];
            int32_t power = itemWords[kItemEnchantFirstWord + 2 * i + 1];
            if (id == rule.value && power >= rule.min && power <= rule.max) {
                AppendEnchantName(id, wide, narrow, text);
                break;
            }
        }
        break;
    case kFinderFlagBit: {
        // Only the low five bits of the value choose the bit, which keeps the shift in range,
        // while the text is looked up by the full value: 33 tests bit 1 and shows the text stored
        // under 33. The unsigned casts make bit 31 and negative values well defined.
        uint32_t bit = static_cast<uint32_t>(rule.value) & 31u;
        if ((static_cast<uint32_t>(itemWords[kItemFlagWord]) >> bit) & 1u)
            text.Append(narrow.flag, rule.value);
        break;
    }
    case kFinderDebug:
        // Shows the first enchantment that cannot be named and stops there. Id 0 is passed over as
        // an empty slot.
        for (int i = 0; i < kItemEnchantSlots; ++i) {
            int32_t id = itemWords[kItemEnchantFirstWord + 2 * i];
            if (id != 0 && UnknownEnchantText(id, wide, text))
                break;
        }
        break;
    default:
        break;
    }
    return text.length;
}

// ---- list colours ----

ListColorTable ReadListColorTable(const CZcsvTable& table)
{
    ListColorTable colors;
    colors.topDown = ParseZcsvInt(OptionText(table, L"TopDown")) != 0;
    colors.addSpace = ParseZcsvInt(OptionText(table, L"AddSpace")) != 0;
    colors.identifiedColor = ColorOption(table, L"IdentifiedItemColor", RGB(0, 0, 191));
    colors.notOwnedColor = ColorOption(table, L"NotOwnedItem", RGB(127, 127, 127));
    const int type = table.ColumnIndex(L"type");
    const int threshold = table.ColumnIndex(L"threshold");
    const int color = table.ColumnIndex(L"color");
    for (int row = 0; row < table.RowCount(); ++row) {
        // A row of any other type is skipped. Rows are added in table order and not sorted, so the
        // order the user wrote is the one PickStepColor searches.
        std::wstring kind = table.GetCell(row, type);
        std::vector<ListColorStep>* steps = EqualsFoldingAZ(kind, L"potential") ? &colors.potentialSteps
                                            : EqualsFoldingAZ(kind, L"chance")  ? &colors.chanceSteps
                                            : EqualsFoldingAZ(kind, L"stock")   ? &colors.stockSteps
                                                                                : nullptr;
        if (steps)
            steps->push_back({ParseZcsvInt(table.GetCell(row, threshold)), ParseColorText(table.GetCell(row, color), kNoColor)});
    }
    return colors;
}

COLORREF PickStepColor(const std::vector<ListColorStep>& steps, int32_t value, bool topDown)
{
    // With steps 80, 50, 20 and value 60, top-down stops at 50, the first threshold not above the
    // value. Bottom-up starts at 20 and stops at 80, the first threshold not below it. A value of
    // 10 top-down or 90 bottom-up fits no step. A step that fits but has no colour still ends the
    // search.
    if (topDown) {
        for (const ListColorStep& step : steps)
            if (value >= step.threshold)
                return step.color;
    } else {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            if (step->threshold >= value)
                return step->color;
    }
    return kNoColor;
}

// ---- quick-search colours ----

void ReadQuickSearchColors(const CZcsvTable& table, COLORREF colors[3])
{
    // The order of the keys is the order of the caller's three colours. Unlike the list colours,
    // an absent option has no default here.
    static const wchar_t* const kKeys[3] = {L"BkColor1", L"BkColor2", L"BkColor3"};
    for (int i = 0; i < 3; ++i)
        colors[i] = ParseColorText(OptionText(table, kKeys[i]), kNoColor);
}
