/*
 * Holds the texts that give a screen away and the functions that match a drawn text against them.
 * Titles are looked up whole in TitleMap, message-row texts go through a prompt or phrase table,
 * and list headers and owner lines have matchers of their own. Tables are searched from the top
 * and the first hit wins, so their order carries meaning. The matchers keep no state; TitleMap
 * does, and it is filled and read on different threads through atomics.
 */
#include "ingame/screens/screen_texts.h"

#include <cstring>

// Japanese texts are written as their Shift-JIS bytes; the comment beside each gives the text.

const MenuTitle MenuTitleWords[kMenuRowCount] = {
    {"(unused)", "(unused)"},
    {"Examine", "\x92\xB2\x82\xD7\x82\xE9"},             // 調べる
    {"Drop", "\x92\x75\x82\xAD"},                        // 置く
    {"Eat", "\x90\x48\x82\xD7\x82\xE9"},                 // 食べる
    {"Read", "\x93\xC7\x82\xDE"},                        // 読む
    {"Drink", "\x88\xF9\x82\xDE"},                       // 飲む
    {"Zap", "\x90\x55\x82\xE9"},                         // 振る
    {"Use", "\x8E\x67\x82\xA4"},                         // 使う
    {"Open", "\x8A\x4A\x82\xAD"},                        // 開く
    {"Mix", "\x92\xB2\x8D\x87"},                         // 調合
    {"Mix", "\x8D\xAC\x82\xBA\x82\xE9"},                 // 混ぜる
    {"Throw", "\x93\x8A\x82\xB0\x82\xE9"},               // 投げる
    {"Spell", "\x96\x82\x96\x40"},                       // 魔法
    {"Ancient", "\x91\xE5\x96\x82\x96\x40"},             // 大魔法
    {"Skill", "\x8B\x5A\x94\x5C"},                       // 技能
    {"Chara", "\x8F\xEE\x95\xF1"},                       // 情報
    {"Wear", "\x91\x95\x94\xF5"},                        // 装備
    {"Feat", "\x93\xC1\x92\xA5"},                        // 特徴
    {"Material", "\xCF\xC3\xD8\xB1\xD9"},                // ﾏﾃﾘｱﾙ
    {"Give", "\x93\x6E\x82\xB7"},                        // 渡す
    {"Take", "\x82\xE0\x82\xE7\x82\xA4"},                // もらう
};

// Row order must follow MenuTitleWords. Rows 9 and 10 are both "Mix" in English, where the map
// keeps just the later row, so the two must stay equal here for either Japanese title to mean the
// same screen.
const MenuScreen MenuScreenTable[kMenuRowCount] = {
    {-1, -1, -1}, {3, 1, 4},  {3, 2, 4},   {3, 3, 4},   {3, 4, 4},   {3, 5, 4},  {3, 6, 4},
    {3, 7, 4},    {3, 8, 4},  {3, 9, 4},   {3, 9, 4},   {3, 10, 4},  {5, -1, 7}, {5, -1, 7},
    {6, -1, 8},   {2, 19, 3}, {2, 20, 5},  {2, 21, 6},  {2, 22, 10}, {3, 15, 4}, {3, 16, 4},
};

// Adds each title of one language, or renews its row if the text is already there. Both languages
// fit: English brings 20 different texts, since "Mix" occurs twice, and Japanese 20 more, since
// "(unused)" is shared, which makes 40 of 42 places. Calls must not overlap, as two of them would
// choose the same free place.
void TitleMap::Enter(int gameLanguage)
{
    for (int row = 0; row < kMenuRowCount; ++row) {
        // The words are string literals, so the map can keep the bare pointer.
        const char* word = gameLanguage == 1 ? MenuTitleWords[row].japanese : MenuTitleWords[row].english;
        int count = count_.load(std::memory_order_relaxed);
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i)
            if (std::strcmp(entries_[i].text, word) == 0)
                found = i;
        if (found >= 0) {
            // The entry may be in use by Find at this moment, so just its atomic row changes, not
            // its text.
            entries_[found].row.store(row, std::memory_order_relaxed);
        } else if (count < 2 * kMenuRowCount) {
            entries_[count].text = word;
            entries_[count].row.store(row, std::memory_order_relaxed);
            // The release store pairs with the acquire load in Find: whoever sees the new count
            // also sees the text and row written before it.
            count_.store(count + 1, std::memory_order_release);
        }
    }
}

// The whole text must be equal, so "Mix" is found but "Mix " is not.
int TitleMap::Find(std::string_view text) const
{
    int count = count_.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        if (text == entries_[i].text)
            return entries_[i].row.load(std::memory_order_relaxed);
    return -1;
}

// Plain byte search. An empty needle is found in every text, so no table entry searched this way
// may be empty.
bool Contains(std::string_view text, std::string_view needle)
{
    return text.find(needle) != std::string_view::npos;
}

// ---- the message row ----

namespace {

struct JapanesePrompt {
    const char* text;
    MessageMatch match;
};

// Prompts share family 3; a sub-kind of -1 marks an item list of no particular kind.
constexpr MessageMatch List(int subKind) { return MessageMatch{MessageEvent::List, 3, subKind}; }
constexpr MessageMatch Event(MessageEvent event) { return MessageMatch{event, 0, 0}; }

// In the order they are tried: the specific prompts before the general one.
const JapanesePrompt kJapanesePrompts[] = {
    {"\x82\xC7\x82\xCC\x83\x41\x83\x43\x83\x65\x83\x80\x82\xF0\x8F\x45\x82\xA4\x81\x48\x20", List(11)}, // どのアイテムを拾う？
    {"\x89\xBD\x82\xF0\x8E\xE6\x82\xE9\x81\x48\x20", List(17)},                 // 何を取る？
    {"\x89\xBD\x82\xF0\x93\xFC\x82\xEA\x82\xE9\x81\x48\x20", List(18)},         // 何を入れる？
    {"\x82\xC7\x82\xEA\x82\xF0\x8D\x77\x93\xFC\x82\xB7\x82\xE9\x81\x48\x20", List(12)}, // どれを購入する？
    {"\x82\xC7\x82\xEA\x82\xF0\x94\x84\x8B\x70\x82\xB7\x82\xE9\x81\x48\x20", List(13)}, // どれを売却する？
    {"\x89\xBD\x82\xC6\x8C\xF0\x8A\xB7\x82\xB7\x82\xE9\x81\x48\x20", List(16)}, // 何と交換する？
    {"\x89\xBD\x82\xF0\x8C\xF0\x8A\xB7\x82\xB7\x82\xE9\x81\x48\x20", List(16)}, // 何を交換する？
    {"\x82\xC7\x82\xEA\x82\xF0\x93\x6E\x82\xB7\x81\x48\x20", List(15)},         // どれを渡す？
    {"\x89\xBD\x82\xF0\x97\xBF\x97\x9D\x82\xB7\x82\xE9\x81\x48\x20", List(14)}, // 何を料理する？
    {"\x89\xBD\x82\xF0\x91\xCE\x8F\xDB\x82\xC9\x82\xB7\x82\xE9\x81\x48\x20", List(7)}, // 何を対象にする？
    {"\x82\xC7\x82\xCC\x83\x41\x83\x43\x83\x65\x83\x80\x82\xF0", List(-1)},     // どのアイテムを
    {"\x82\xF0\x8A\x4F\x82\xB5\x82\xBD\x81\x42", Event(MessageEvent::Unequip)}, // を外した。
    // 何かの場所を記した地図のようだ…
    {"\x89\xBD\x82\xA9\x82\xCC\x8F\xEA\x8F\x8A\x82\xF0\x8B\x4C\x82\xB5\x82\xBD\x92\x6E\x90\x7D\x82\xCC\x82\xE6\x82\xA4"
     "\x82\xBE\x81\x63",
     Event(MessageEvent::TreasureMap)},
    {"\x20\x2A\x95\xDB\x91\xB6", Event(MessageEvent::Saved)},                   //  *保存
    {"\x96\xB3\x8E\x96\x82\xC9\x8B\x4C\x98\x5E\x82\xB3\x82\xEA\x82\xBD\x81\x42", Event(MessageEvent::Saved)}, // 無事に記録された。
};

// An English phrase: its words in drawing order; nullptr as the last word takes any current text.
struct EnglishPhrase {
    // Each word includes its trailing space, because a drawn word is compared whole. Eight places
    // are just enough for the pick-up phrase.
    const char* words[8];
    int count;
    MessageMatch match;
};

// The general phrase ends at "to ", before the deciding word is drawn. "Which item do you want to
// give? " therefore gives sub-kind -1 at "to " and 15 at "give? ".
const EnglishPhrase kEnglishPhrases[] = {
    {{"Which ", "item ", "do ", "you ", "want ", "to ", "pick ", "up? "}, 8, List(11)},
    {{"Take ", "what? "}, 2, List(17)},
    {{"Open ", "what? "}, 2, List(18)},
    {{"What ", "do ", "you ", "want ", "to ", "buy? "}, 6, List(12)},
    {{"What ", "do ", "you ", "want ", "to ", "sell? "}, 6, List(13)},
    {{"Which ", "item ", "do ", "you ", "want ", "to ", "trade? "}, 7, List(16)},
    {{"Which ", "item ", "do ", "you ", "offer ", "for ", nullptr}, 7, List(15)},
    {{"Which ", "item ", "do ", "you ", "want ", "to ", "give? "}, 7, List(15)},
    {{"Cook ", "what? "}, 2, List(14)},
    {{"Target ", "what? "}, 2, List(7)},
    {{"Which ", "item ", "do ", "you ", "want ", "to "}, 6, List(-1)},
    {{"You ", "unequip "}, 2, Event(MessageEvent::Unequip)},
    {{"There ", "is ", "a ", "mark ", "on ", "the ", "map... "}, 7, Event(MessageEvent::TreasureMap)},
};
// Kept out of the table because it is tried last, together with the short "*Sav" mark.
const EnglishPhrase kSavedPhrase = {{"Your ", "game ", "has ", "been ", "saved ", "successfully."}, 6,
                                    Event(MessageEvent::Saved)};

// Compares the current text first, then walks backwards through the ring. For the "buy? " phrase
// of 6 words, one text back must be "to " and five back "What ". An unknown earlier word reads as
// "" and equals no table word, so the phrase fails.
bool PhraseMatches(const EnglishPhrase& phrase, std::string_view text, const EarlierWords& earlier)
{
    const char* last = phrase.words[phrase.count - 1];
    if (last != nullptr && text != last)
        return false;
    for (int back = 1; back < phrase.count; ++back)
        if (std::strcmp(earlier(back), phrase.words[phrase.count - 1 - back]) != 0)
            return false;
    return true;
}

} // namespace

const char* EarlierWords::operator()(int back) const
{
    // A step back of the full ring size would come round to the current word, so it counts as
    // unknown.
    if (ring == nullptr || size == 0 || back < 0 || static_cast<size_t>(back) >= size)
        return "";
    // Adding size before subtracting keeps the unsigned value from wrapping below zero. In a ring
    // of 8 at position 2, five back is (2 + 8 - 5) % 8 = 5.
    size_t index = (static_cast<size_t>(position) % size + size - static_cast<size_t>(back)) % size;
    // An unfilled entry becomes "", since the caller hands the result to strcmp.
    return ring[index] ? ring[index] : "";
}

MessageMatch MatchJapaneseMessage(std::string_view text)
{
    // The pick-up prompt also contains the general prompt further down; being tried first, it
    // gives sub-kind 11 instead of -1.
    for (const JapanesePrompt& prompt : kJapanesePrompts)
        if (Contains(text, prompt.text))
            return prompt.match;
    return {};
}

MessageMatch MatchEnglishMessage(std::string_view text, const EarlierWords& earlier)
{
    for (const EnglishPhrase& phrase : kEnglishPhrases)
        if (PhraseMatches(phrase, text, earlier))
            return phrase.match;
    // "*Sav" may stand anywhere in the current word and needs no earlier ones.
    if (Contains(text, "*Sav") || PhraseMatches(kSavedPhrase, text, earlier))
        return kSavedPhrase.match;
    return {};
}

// ---- above and beside a list ----

namespace {
struct ListHeader {
    const char* english;
    const char* japanese;
    int subKind;
};
const ListHeader kListHeaders[] = {
    {"Buy", "\x8D\x77\x93\xFC\x82\xB7\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", 12},     // 購入するアイテムの選択
    {"Sell", "\x94\x84\x8B\x70\x82\xB7\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", 13},    // 売却するアイテムの選択
    {"Get", "\x8E\xE6\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", 17},                     // 取るアイテムの選択
    {"Put", "\x93\xFC\x82\xEA\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", 17},             // 入れるアイテムの選択
    {"Trade", "\x8C\xF0\x8A\xB7\x82\xB7\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", 16},   // 交換するアイテムの選択
    {"Present", "\x92\xF1\x8E\xA6\x82\xB7\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", 15}, // 提示するアイテムの選択
    {"Give", "\x93\x6E\x82\xB7\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", 15},                    // 渡すアイテムの選択
    {"Wear", "\x91\x95\x94\xF5\x82\xB7\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", -1},    // 装備するアイテムの選択
    {"Offer", "\x95\xF9\x82\xB0\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", -1},           // 捧げるアイテムの選択
};

const char kOwnerSuffix[] = "\x82\xCC\x91\x95\x94\xF5\x95\x69"; // の装備品
// This is also the tail of kOwnerSuffix, so a named line contains both.
const char kEquipment[] = "\x91\x95\x94\xF5\x95\x69";            // 装備品
// Without the terminating zero: four characters of two bytes, 8 in all.
constexpr size_t kOwnerSuffixBytes = sizeof kOwnerSuffix - 1;
} // namespace

// Needs the whole text to be equal: "Buy" gives family 3 and sub-kind 12. Without a match both
// outputs keep the caller's values.
bool MatchListHeader(int gameLanguage, std::string_view text, int& family, int& subKind)
{
    for (const ListHeader& header : kListHeaders) {
        if (text == (gameLanguage == 1 ? header.japanese : header.english)) {
            family = 3;
            subKind = header.subKind;
            return true;
        }
    }
    return false;
}

// The suffix has to be tested first, or a named Japanese line would count as cleared. nameBytes is
// written for Named alone, and it is a name's length when the suffix ends the text: 12 bytes leave
// a name of 4.
OwnerLine MatchOwnerLine(int gameLanguage, std::string_view text, size_t& nameBytes)
{
    if (Contains(text, kOwnerSuffix)) {
        nameBytes = text.size() - kOwnerSuffixBytes; // the text holds the suffix, so it is that long
        return OwnerLine::Named;
    }
    if (Contains(text, gameLanguage == 1 ? kEquipment : "????"))
        return OwnerLine::Cleared;
    return OwnerLine::Other;
}

const char kAliasCandidates[] = "\x88\xD9\x96\xBC\x82\xCC\x8C\xF3\x95\xE2"; // 異名の候補
// In these pairs index 0 is English and 1 Japanese, so the language must be reduced to 0 or 1
// before indexing.
const char* const kItemDetail[2] = {"Item Detail",
                                    "\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x92\x6D\x8E\xAF"}; // アイテムの知識
// のボーナスをスキルに分配できる
const char kSkillBonus[] =
    "\x82\xCC\x83\x7B\x81\x5B\x83\x69\x83\x58\x82\xF0\x83\x58\x83\x4C\x83\x8B\x82\xC9\x95\xAA\x94\x7A\x82\xC5\x82\xAB\x82\xE9";
const char* const kShopRank[2] = {"Shop Rank:", "\x93\x58\x82\xCC\x8B\x4B\x96\xCD\x3A"}; // 店の規模:
const char* const kImpress[2] = {"Impress", "\x97\x46\x8D\x44"};                         // 友好
const char* const kAttract[2] = {"Attract", "\x8B\xBB\x96\xA1"};                         // 興味
