/*
 * Turns the game's inventory, character, quest and clock arrays into what a list row shows: its
 * row number, its item, the marks after the item's name and the place of the finder texts. A list
 * index leads through ListItemAt or EquippedItemOf to an item index, and ReadItemWords copies that
 * item's words for the tests here. RefreshQuestTargets and ReadGameClock supply the quests and the
 * time that ComposeItemSuffix needs beside those words, and ComposeName joins a suffix to a name.
 * FinderStrip carries a running position from one Add to the next.
 */
#include "ingame/lists/list_rows.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/text_helpers.h"

namespace {

constexpr size_t kInvIndexWordOfItem = 0;
constexpr int kPartyMembers = 16;

// Inventory words.
constexpr int kWordItemId = 3;
constexpr int kWordIdentification = 8;
constexpr int kWordKindMark = 19;
constexpr int kWordListKind = 21;
constexpr int kWordRankBase = 23;
constexpr int kWordFoodKind = 24;
constexpr int kWordParam1 = 25;
constexpr int kWordParam2 = 26;
constexpr int kWordExpiry = 27;
constexpr int32_t kPiggyBankMark = 11;
constexpr int32_t kFoodKind = 35;
constexpr int32_t kCookedList = 4;

// Player record words and quest records.
constexpr size_t kGdataQuestSlot = 160;
constexpr size_t kGdataClock = 10;
constexpr size_t kQuestRecordWords = 20;
constexpr size_t kQuestWordType = 3;
constexpr size_t kQuestWordActive = 8;
constexpr size_t kQuestWordTarget = 11;

// The list index only names inventory records, so one array without the other counts as nothing
// located.
bool InventoryLocated(const GameArrays& arrays)
{
    return arrays.inv().Found() && arrays.invindex.state == kArrayFound && arrays.invindex.pointer != nullptr;
}

bool IsFood(const int32_t* item)
{
    // The listed ids are food whatever word 24 holds; other items are food by that word alone.
    switch (item[kWordItemId]) {
    case 179: case 187: case 190: case 191: case 193: case 260:
        return true;
    default:
        return item[kWordFoodKind] == kFoodKind;
    }
}

// Writes into a caller's buffer of max + 1 bytes: length never passes max, so the terminator has a
// place. Text that does not fit is cut, and once the buffer is full further calls add nothing.
struct Appender {
    char* out;
    size_t max;
    size_t length = 0;
    void Add(const char* text, size_t bytes)
    {
        if (bytes > max - length)
            bytes = max - length;
        std::memcpy(out + length, text, bytes);
        length += bytes;
        out[length] = '\0';
    }
    void Add(const char* text) { Add(text, std::strlen(text)); }
};

} // namespace

int ListRowAt(int y, int row0Y, int rowHeight, int lastRow)
{
    int d = y - row0Y;
    // The sign test is needed beside the remainder: -38 % 19 is 0, so a text two rows above row 0
    // would otherwise return -2. With row 0 at 66 and rows of 19, y 104 is row 2 and y 105 is no
    // row.
    if (d < 0 || d % rowHeight != 0)
        return -1;
    int row = d / rowHeight;
    return row <= lastRow ? row : -1;
}

int ListItemAt(const GameArrays& arrays, int p)
{
    if (!InventoryLocated(arrays) || p < 0)
        return -1;
    // Counts whole records only. An index past them gives -1, which a caller can tell from item 0.
    if (static_cast<size_t>(p) >= arrays.invindex.WordCount() / kInvIndexRecordWords)
        return -1;
    return ReadGameRecordWord(arrays.invindex, static_cast<size_t>(p), kInvIndexRecordWords, kInvIndexWordOfItem);
}

void ReadItemWords(const GameArrays& arrays, int item, int32_t words[kItemWords])
{
    // Only a negative index is refused here, before the cast to size_t; the upper end is left to
    // the bounded read.
    bool located = InventoryLocated(arrays) && item >= 0;
    for (int w = 0; w < kItemWords; ++w)
        words[w] = located ? ReadGameRecordWord(arrays.inv(), static_cast<size_t>(item), kInvRecordWords,
                                                static_cast<size_t>(w))
                           : 0;
}

int EquippedItemOf(const GameArrays& arrays, const char* owner, int p)
{
    if (!InventoryLocated(arrays) || p < 0)
        return -1;
    int member = -1;
    if (owner == nullptr || owner[0] == '\0') {
        member = 0;
    } else {
        char name[kGameNameBytes + 1];
        // Slot 0 is the player, whom an empty owner stands for, so the search starts at 1. It
        // stops at the first match, so of two members with one name the lower slot wins.
        for (int slot = 1; slot < kPartyMembers && member < 0; ++slot) {
            ReadCharacterName(arrays, static_cast<size_t>(slot), name, sizeof name);
            if (name[0] != '\0' && std::strcmp(name, owner) == 0)
                member = slot;
        }
        if (member < 0)
            return -1;
    }
    if (static_cast<size_t>(p) >= arrays.invindex.WordCount() / kInvIndexRecordWords)
        return -1;
    int32_t w = ReadGameRecordWord(arrays.invindex, static_cast<size_t>(p), kInvIndexRecordWords, kInvIndexWordOfItem);
    // A negative word number reads as 0, which the last step turns into -1, no item.
    int32_t v = w < 0 ? 0 : ReadGameRecordWord(arrays.cdata(), static_cast<size_t>(member), kCdataRecordWords,
                                               static_cast<size_t>(w));
    // The low four digits hold the item index plus one: 20046 gives item 45, and 0 gives -1.
    return v % 10000 - 1;
}

void RefreshQuestTargets(const GameArrays& arrays, QuestTarget targets[kQuestSlots])
{
    const GameArray& qdata = arrays.qdata();
    for (int k = 0; k < kQuestSlots; ++k) {
        // Cleared before the checks, so a slot skipped below holds type 0, which IsQuestItem
        // matches with nothing, and no earlier target lingers.
        targets[k] = {0, 0};
        int32_t q = ReadGameWord(arrays.gdata(), kGdataQuestSlot + static_cast<size_t>(k));
        if (!qdata.Found() || q < 0)
            continue;
        auto word = [&](size_t w) {
            return ReadGameRecordWord(qdata, static_cast<size_t>(q), kQuestRecordWords, w);
        };
        if (word(kQuestWordActive) == 0)
            continue;
        targets[k].type = word(kQuestWordType);
        // 1003 asks for a dish: its kind and its rank, as the item keeps them in words 25 and 26.
        if (targets[k].type == 1003)
            targets[k].target = static_cast<int32_t>(static_cast<int64_t>(word(12)) * 1000 + word(13));
        else
            targets[k].target = word(kQuestWordTarget);
    }
}

bool IsQuestItem(const int32_t* item, const QuestTarget targets[kQuestSlots])
{
    // The same key as a type 1003 target: the division drops the last three digits of word 25 and
    // word 26 takes their place. With 7003 and 5 the key is 7005, which equals a quest whose words
    // 12 and 13 are 7 and 5. The sum is made in 64 bits so that it cannot overflow before it is
    // narrowed.
    int32_t key = static_cast<int32_t>(static_cast<int64_t>(item[kWordParam1] / 1000) * 1000 + item[kWordParam2]);
    for (int k = 0; k < kQuestSlots; ++k) {
        switch (targets[k].type) {
        case 1002: case 1004: case 1011:
            if (targets[k].target == item[kWordItemId])
                return true;
            break;
        case 1003:
            if (targets[k].target == key)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

GameClock ReadGameClock(const GameArrays& arrays)
{
    const GameArray& gdata = arrays.gdata();
    return {ReadGameWord(gdata, kGdataClock), ReadGameWord(gdata, kGdataClock + 1), ReadGameWord(gdata, kGdataClock + 2),
            ReadGameWord(gdata, kGdataClock + 3)};
}

size_t ComposeItemSuffix(const int32_t* item, bool kindIdentified, const QuestTarget targets[kQuestSlots],
                         const GameClock& clock, const ItemRowSwitches& switches, char* out, bool& isQuest)
{
    // One byte less than the 128 the caller provides, for the terminator.
    Appender suffix{out, 127};
    out[0] = '\0';
    // Both branches add six bytes, so the marks that follow start at the same column whether or
    // not "(?)" is shown.
    if (switches.unappraised && item[kWordIdentification] < 3 && !kindIdentified)
        suffix.Add("(?)   ");
    else
        suffix.Add("      ");

    isQuest = switches.questItem && IsQuestItem(item, targets);
    if (isQuest)
        suffix.Add("(Quest)");

    char buffer[48];
    if (switches.piggyBank && item[kWordKindMark] == kPiggyBankMark) {
        std::snprintf(buffer, sizeof buffer, "(%s)", FormatThousandsA(item[kWordParam1]).c_str());
        suffix.Add(buffer);
    }
    const bool food = IsFood(item);
    if (switches.foodRank) {
        // A cooked dish counts its rank from 0 in word 23, so 4 is shown as 5; the 64-bit sum
        // keeps the largest value from overflowing. Other food shows word 26 as it stands, and
        // nothing for 0 or less.
        if (item[kWordListKind] == kCookedList) {
            if (item[kWordRankBase] >= 0) {
                std::snprintf(buffer, sizeof buffer, "(Rank:%lld)", static_cast<long long>(item[kWordRankBase]) + 1);
                suffix.Add(buffer);
            }
        } else if (food && item[kWordParam2] > 0) {
            std::snprintf(buffer, sizeof buffer, "(Rank:%d)", static_cast<int>(item[kWordParam2]));
            suffix.Add(buffer);
        }
    }
    if (switches.foodTime && food && item[kWordListKind] != kCookedList) {
        // Hours on a calendar of 12 months of 30 days, the scale word 27 is compared on. Year 517,
        // month 8, day 12, hour 16 is 4472944, so an expiry of 4472950 shows "(6hr)". Food at or
        // past its expiry gets no mark.
        int64_t now = ((static_cast<int64_t>(clock.year) * 12 + clock.month) * 30 + clock.day) * 24 + clock.hour;
        int64_t left = item[kWordExpiry] - now;
        if (left > 0) {
            // "時間" in Shift-JIS.
            std::snprintf(buffer, sizeof buffer, "(%lld%s)", static_cast<long long>(left),
                          switches.japanese ? "\x8e\x9e\x8a\xd4" : "hr");
            suffix.Add(buffer);
        }
    }
    return suffix.length;
}

size_t ComposeName(const char* text, size_t textLength, const char* suffix, size_t suffixLength, char* out,
                   bool (*isLeadByte)(unsigned char))
{
    // The name takes its room first and the suffix gets what is left: after a name of 250 bytes, 5
    // bytes of suffix remain.
    size_t head = CutAtCharacter(text, textLength, kComposedNameMaxBytes, isLeadByte);
    std::memcpy(out, text, head);
    size_t tail = suffixLength < kComposedNameMaxBytes - head ? suffixLength : kComposedNameMaxBytes - head;
    std::memcpy(out + head, suffix, tail);
    out[head + tail] = '\0';
    return head + tail;
}

bool FinderStrip::Add(const char* text, size_t length, int y, RECT& fill)
{
    // The blank after a text is not tested, so used_ can reach 41; line_ has 42 bytes for that
    // blank and the terminator. After a 10-byte text used_ is 11, so 29 more bytes fit and 30 do
    // not.
    if (length == 0 || used_ + static_cast<int>(length) > kMaxUsed)
        return false;
    const int width = kCharWidth * static_cast<int>(length);
    // The rectangle reaches one pixel past the text on both sides. For x 100 the first text starts
    // at 289; with 10 bytes it is painted from 288 to 360 and the next text starts at 366.
    fill = {pos_ - 1, y, pos_ + width + 1, y + 14};
    std::memcpy(line_ + lineLength_, text, length);
    lineLength_ += length;
    line_[lineLength_++] = ' ';
    line_[lineLength_] = '\0';
    pos_ += width + kCharWidth;
    used_ += static_cast<int>(length) + 1;
    return true;
}

size_t GameTextLength(const char* text, int count)
{
    // The NUL is looked for within count bytes only, so the text need not be terminated.
    return text != nullptr && count > 0 ? strnlen(text, static_cast<size_t>(count)) : 0;
}

size_t GameTextToWide(const char* text, int count, wchar_t* out)
{
    out[0] = L'\0';
    // Each byte gives at most one character, so a cut at a character boundary always fits.
    size_t bytes = CutAtCharacter(text, GameTextLength(text, count), kLabelTextMaxChars);
    if (bytes == 0)
        return 0;
    // Given a byte count without a NUL, the call writes no terminator, so one is set below; a
    // failed call returns 0 and leaves an empty text.
    int written = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(bytes), out, static_cast<int>(kLabelTextMaxChars));
    size_t chars = written > 0 ? static_cast<size_t>(written) : 0;
    out[chars] = L'\0';
    return chars;
}
