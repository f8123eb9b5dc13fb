/*
 * Stores and restores sets of equipment by watching the text the game draws and pressing keys in
 * answer. The first header recognised by OnText fixes the layout, from which the positions of the
 * other texts are derived; after that the state decides which handler gets a text. Idle leads to
 * Ready, and a menu command leads from there to TakeOff and PutOn, or to Store, both ending in
 * Idle. The handlers share the current row, the current set entry and the name tables, and they
 * advance only as the game draws its rows again.
 */
#include "ingame/equipset/equip_set_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/equip_set_command.h"

namespace {

// 部位/装備品名称 and 個の in Shift-JIS.
constexpr std::string_view kJapaneseHeader = "\x95\x94\x88\xca/\x91\x95\x94\xf5\x95\x69\x96\xbc\x8f\xcc";
// Must stay in lower case, because ContainsFolded folds the searched text but not the needle.
constexpr std::string_view kEnglishHeader = "category/name";
constexpr std::string_view kCountWord = "\x8c\xc2\x82\xcc";

constexpr uint16_t kFirstRowKey = 0x41; // 'A'
constexpr uint16_t kCloseListKey = 0xDC;
constexpr int kMaxChoiceRows = 26;     // letters A-Z

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsFolded(std::string_view text, std::string_view lowerNeedle)
{
    if (lowerNeedle.size() > text.size())
        return false;
    for (size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < lowerNeedle.size() && FoldAscii(text[i + j]) == lowerNeedle[j])
            ++j;
        if (j == lowerNeedle.size())
            return true;
    }
    return false;
}

// Shift-JIS lead bytes; the gap between the ranges holds the half-width kana, which are single
// bytes. The parameter is unsigned because a signed char would be negative here.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Compares over the shorter length, so a name still matches when either side was cut: "long sword
// +2" agrees with "long sword". An empty side never agrees, or blank entries would match
// everything.
bool LeadingBytesAgree(std::string_view a, std::string_view b)
{
    const size_t length = std::min(a.size(), b.size());
    return length > 0 && a.substr(0, length) == b.substr(0, length);
}

// fieldBytes includes the terminator and must be at least 1. Bytes after the terminator keep their
// old content, so a field has to be read as a terminated string.
void StoreName(char* field, size_t fieldBytes, std::string_view text, bool japanese)
{
    const std::string cut = CutToWholeCharacters(text, fieldBytes - 1, japanese);
    std::memcpy(field, cut.data(), cut.size());
    field[cut.size()] = 0;
}

} // namespace

// All positions are fixed offsets from the header. An English header at (100, 80) puts the first
// slot at (92, 105), the first item at (194, 104), the first choice at (159, 102), the command
// point at (199, 45) and the list title at (233, 43). Text without a header returns before known
// is set.
EquipSetLayout EquipSetLayoutFor(std::string_view text, int x, int y)
{
    EquipSetLayout layout;
    if (text.find(kJapaneseHeader) != std::string_view::npos)
        layout.japanese = true;
    else if (!ContainsFolded(text, kEnglishHeader))
        return layout;
    layout.known = true;
    layout.headerX = x;
    layout.headerY = y;
    layout.slotX = x - 8;
    layout.slotY = y + 25;
    layout.itemX = x + 94;
    layout.itemY = y + 24;
    layout.choiceX = x + 59;
    layout.choiceY = y + 22;
    layout.commandX = x + (layout.japanese ? 111 : 99);
    layout.commandY = y - (layout.japanese ? 34 : 35);
    layout.listX = x + (layout.japanese ? 89 : 133);
    layout.listY = y - (layout.japanese ? 36 : 37);
    return layout;
}

// Accepts only exact positions: y = row0Y + 2 * kEquipRowHeight gives row 2. The test for y above
// the first row comes before the remainder, since a negative multiple would also leave 0.
int EquipColumnRow(int columnX, int row0Y, int maxRows, int x, int y)
{
    if (x != columnX || y < row0Y || (y - row0Y) % kEquipRowHeight != 0)
        return -1;
    const int row = (y - row0Y) / kEquipRowHeight;
    return row < maxRows ? row : -1;
}

// Cuts through the count word only when a digit stands right before it, so "3個の矢" becomes "矢" and
// a name that merely contains the word stays whole. A digit is never the second byte of a
// Shift-JIS character, so looking at one byte is enough.
std::string_view SkipCountPrefix(std::string_view drawn)
{
    const size_t at = drawn.find(kCountWord);
    if (at == std::string_view::npos || at == 0 || drawn[at - 1] < '0' || drawn[at - 1] > '9')
        return drawn;
    return drawn.substr(at + kCountWord.size());
}

bool EquipNamesMatch(std::string_view drawn, std::string_view stored, bool japanese)
{
    return LeadingBytesAgree(japanese ? SkipCountPrefix(drawn) : drawn, stored);
}

// Builds "slot/item" and cuts it where the changeable part of a name begins. "Hand" with "long
// sword +2" gives "Hand/long sword ", which still matches after the bonus changes. Two empty names
// give "/", which LoadSet reads back as an empty entry.
std::string StoredEquipValue(std::string_view slot, std::string_view item, bool japanese)
{
    std::string value = std::string(slot) + "/" + std::string(item);
    if (value.size() > kEquipItemNameBytes - 1)
        value = CutToWholeCharacters(value, kEquipItemNameBytes - 1, japanese);
    for (char cut : {'+', '-'}) {
        const size_t at = value.find(cut);
        if (at != std::string::npos)
            value.erase(at);
    }
    if (japanese) {
        const size_t at = value.find(' ');
        if (at != std::string::npos)
            value.erase(at);
    }
    return value;
}

// Set 1, slot 3 gives "EqSet_01_03". Storing and loading have to use the same form to find each
// other's entries.
std::string EquipSetEntryKey(int set, int slot)
{
    char key[32];
    std::snprintf(key, sizeof key, "EqSet_%02d_%02d", set, slot);
    return key;
}

int HintWidthLetters(std::wstring_view hint)
{
    int letters = 0;
    for (wchar_t c : hint)
        letters += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2; // ASCII and half-width kana: one byte
    return letters;
}

// Ends at a NUL or at maxBytes, whichever comes first. Japanese text is walked from its start,
// because a trailing byte cannot be told from a single-byte letter on its own: three two-byte
// characters cut to 5 bytes leave 4.
std::string CutToWholeCharacters(std::string_view text, size_t maxBytes, bool japanese)
{
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (text.size() <= maxBytes)
        return std::string(text);
    if (!japanese)
        return std::string(text.substr(0, maxBytes));
    size_t end = 0;
    while (end < text.size()) {
        // The text is longer than maxBytes here, so a two-byte step that fits the limit also stays
        // inside the text.
        const size_t width = IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return std::string(text.substr(0, end));
}

// The bounds test is needed because the set index can step past the last entry; that reads as an
// empty item.
std::string_view CEquipSetMachine::EntryItem(int entry) const
{
    return entry >= 0 && entry < kEquipSlots ? std::string_view(setItems_[entry]) : std::string_view();
}

// Returns the item wanted for a shown row and moves setIndex to the entry found. The empty marker
// means either that no entry matched, with setIndex unchanged, or that the matched entry has no
// item; callers tell these apart through EntryItem.
std::string_view CEquipSetMachine::MatchEquipSlot(int row, int& setIndex) const
{
    if (row < 0 || row >= kEquipSlots)
        return kEmptySlotMarker;
    std::string_view shown = shownSlots_[row];
    if (japanese_)
        shown = SkipCountPrefix(shown);
    // Searching only forward gives two slots of the same name two different entries, once the
    // caller has moved past the first. The first entry with an empty slot name ends the search.
    for (int entry = std::max(setIndex, 0); entry < kEquipSlots && setSlots_[entry][0] != 0; ++entry) {
        if (LeadingBytesAgree(shown, setSlots_[entry])) {
            setIndex = entry;
            return setItems_[entry][0] != 0 ? std::string_view(setItems_[entry]) : kEmptySlotMarker;
        }
    }
    return kEmptySlotMarker;
}

// The range test comes first, as row_ may equal kEquipSlots. A blank slot name marks the end of
// the rows the screen showed.
bool CEquipSetMachine::PastLastSlot() const { return row_ >= kEquipSlots || shownSlots_[row_][0] == 0; }

void CEquipSetMachine::Press(CEquipSetWorld& world, uint16_t key)
{
    // Keys go to whatever has the focus: only while the game has it.
    if (world.GameInForeground())
        world.PressKey(key);
}

void CEquipSetMachine::OnText(CEquipSetWorld& world, int x, int y, const char* text, int count, bool japaneseGame)
{
    if (text == nullptr || count <= 0)
        return;
    // The text may end at a NUL before count, and it need not have one within count.
    size_t length = 0;
    while (length < static_cast<size_t>(count) && text[length] != 0)
        ++length;
    const std::string_view drawn(text, length);
    japanese_ = japaneseGame;

    if (!layout_.known) {
        layout_ = EquipSetLayoutFor(drawn, x, y);
        if (!layout_.known)
            return;
    }
    switch (state_) {
    case Idle:
        // The first slot being drawn shows that the equipment screen is up. This text only starts
        // the machine; the names are collected later, in TakeOff or Store.
        if (y > 0 && x == layout_.slotX && y == layout_.slotY && !world.RightHeldNow()) {
            std::memset(shownSlots_, 0, sizeof shownSlots_);
            state_ = Ready;
        }
        break;
    case Ready:
        OnReady(world, x, y, drawn);
        break;
    case TakeOff:
        OnTakeOff(world, x, y, drawn);
        break;
    case PutOn:
        OnPutOn(world, x, y, drawn);
        break;
    case Store:
        OnStore(world, x, y, drawn);
        break;
    }
}

void CEquipSetMachine::LoadSet(CEquipSetWorld& world)
{
    // Cleared first, so an entry missing from this set does not keep a name from the set loaded
    // before.
    std::memset(setSlots_, 0, sizeof setSlots_);
    std::memset(setItems_, 0, sizeof setItems_);
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        const std::string value = world.ReadSetEntry(setNumber_, slot);
        // Splits at the first slash, so further slashes belong to the item name.
        const size_t slash = value.find('/');
        if (slash == std::string::npos)
            continue; // an entry without "/" stays empty
        // A hand-edited name too long for its field is cut at a whole character.
        StoreName(setSlots_[slot], kEquipSlotNameBytes, std::string_view(value).substr(0, slash), japanese_);
        StoreName(setItems_[slot], kEquipItemNameBytes, std::string_view(value).substr(slash + 1), japanese_);
    }
}

// Uses the text at the command point as a tick: one look at the menu each time it is drawn.
// Opening the menu returns at once, so its command is read at a later tick.
void CEquipSetMachine::OnReady(CEquipSetWorld& world, int x, int y, std::string_view)
{
    if (x == layout_.headerX && y == layout_.headerY) {
        world.DrawHint(x, y);
        return;
    }
    if (x != layout_.commandX || y != layout_.commandY)
        return;
    // One look at the menu per frame: under Wine each is a round trip to another process.
    const bool menuVisible = world.MenuVisible();
    if (!menuVisible && world.GameInForeground() && world.RightKeyDown()) {
        world.OpenMenu();
        return;
    }
    if (!menuVisible)
        return;
    const EquipSetCommand command = DecodeEquipSetCommand(world.TakeCommand());
    if (command.kind == EquipSetCommand::None)
        return;
    // Without the character's save folder there is no set file: the command is used up.
    if (!world.SetFileKnown()) {
        world.HideMenu();
        return;
    }
    setNumber_ = command.index;
    if (command.kind == EquipSetCommand::Restore) {
        world.HideMenu();
        LoadSet(world);
        row_ = 0;
        setIndex_ = 0;
        state_ = TakeOff;
    } else {
        // Rows the screen does not draw are stored empty, never as names left from a restore.
        std::memset(shownSlots_, 0, sizeof shownSlots_);
        std::memset(setItems_, 0, sizeof setItems_);
        // Store begins at the command point, so the next one ends it only if the first slot row
        // was drawn in between.
        row0Seen_ = false;
        state_ = Store;
    }
}

// Works on one row at a time, and a pressed key does not advance it: the row moves on only when a
// later drawing shows the right item or none. Slot names have to be recorded before the item text
// of their row arrives, because a blank name counts as the end.
void CEquipSetMachine::OnTakeOff(CEquipSetWorld& world, int x, int y, std::string_view text)
{
    const int slotRow = EquipColumnRow(layout_.slotX, layout_.slotY, kEquipSlots, x, y);
    if (slotRow >= 0) {
        if (shownSlots_[slotRow][0] == 0)
            StoreName(shownSlots_[slotRow], kEquipSlotNameBytes, text, japanese_);
        return;
    }
    const int itemRow = EquipColumnRow(layout_.itemX, layout_.itemY, kEquipSlots, x, y);
    if (itemRow < 0)
        return;
    if (PastLastSlot()) {
        row_ = 0;
        setIndex_ = 0;
        state_ = PutOn;
        return;
    }
    if (itemRow != row_)
        return;
    const std::string_view wanted = MatchEquipSlot(row_, setIndex_);
    // No entry fits this slot while the current entry still has an item: the row is left as it is
    // and the entry waits for a later row. A slot stored as empty does not stop here, so its item
    // is taken off.
    if (wanted == kEmptySlotMarker && !EntryItem(setIndex_).empty()) {
        ++row_;
        return;
    }
    if (text == kEmptySlotMarker || EquipNamesMatch(text, wanted, japanese_)) {
        ++row_;
        ++setIndex_;
        return;
    }
    // The game takes the item off; the row is compared again when it is drawn next.
    Press(world, static_cast<uint16_t>(kFirstRowKey + row_));
}

// Handles three places: the item column chooses the slot, the list title counts frames, and the
// choice rows select the item. Row and entry normally advance when the item column shows the
// result, or when the list is given up.
void CEquipSetMachine::OnPutOn(CEquipSetWorld& world, int x, int y, std::string_view text)
{
    const int itemRow = EquipColumnRow(layout_.itemX, layout_.itemY, kEquipSlots, x, y);
    if (itemRow >= 0) {
        if (PastLastSlot()) {
            world.PlayDoneSound();
            world.BringRenderWindowToFront();
            state_ = Idle;
            return;
        }
        if (itemRow != row_)
            return;
        if (MatchEquipSlot(row_, setIndex_) == kEmptySlotMarker) {
            ++row_;
            return;
        }
        if (text == kEmptySlotMarker) {
            // The game opens its item list for this slot.
            Press(world, static_cast<uint16_t>(kFirstRowKey + row_));
            // Starts the count for the list about to open: its title makes this -2, then the rows
            // of that frame are searched, and the next title makes it -1, which gives up.
            choice_ = -3;
            return;
        }
        // Another item in the slot moves only the row on; the entry is then sought in the
        // following rows.
        if (EquipNamesMatch(text, EntryItem(setIndex_), japanese_))
            ++setIndex_;
        ++row_;
        return;
    }
    if (x == layout_.listX && y == layout_.listY) {
        if (choice_ < -1)
            ++choice_;
        if (choice_ != -1)
            return;
        // Only a key closes the list: without the focus the next slot would be sought in this list.
        if (!world.GameInForeground())
            return;
        // Two frames of the list without the item: say so and close the list.
        if (!EntryItem(setIndex_).empty()) {
            world.SendNotFoundLine(std::string(EntryItem(setIndex_)));
            choice_ = -3;
        }
        ++row_;
        ++setIndex_;
        Press(world, kCloseListKey);
        return;
    }
    const int choiceRow = EquipColumnRow(layout_.choiceX, layout_.choiceY, kMaxChoiceRows, x, y);
    if (choiceRow < 0)
        return;
    // Nothing to look for, so the next list title closes the list without a message.
    if (EntryItem(setIndex_).empty()) {
        choice_ = -1;
    } else if (EquipNamesMatch(text, EntryItem(setIndex_), japanese_)) {
        // A row number of 0 or more stops the count, so the title does not close the list while
        // the game handles the key.
        choice_ = choiceRow;
        Press(world, static_cast<uint16_t>(kFirstRowKey + choiceRow));
    }
}

// Overwrites names each time they are drawn and writes the set at the command point, so the latest
// drawing is what gets stored.
void CEquipSetMachine::OnStore(CEquipSetWorld& world, int x, int y, std::string_view text)
{
    const int slotRow = EquipColumnRow(layout_.slotX, layout_.slotY, kEquipSlots, x, y);
    if (slotRow >= 0) {
        StoreName(shownSlots_[slotRow], kEquipSlotNameBytes, text, japanese_);
        if (slotRow == 0)
            row0Seen_ = true;
        return;
    }
    const int itemRow = EquipColumnRow(layout_.itemX, layout_.itemY, kEquipSlots, x, y);
    if (itemRow >= 0) {
        StoreName(setItems_[itemRow], kEquipItemNameBytes, text, japanese_);
        return;
    }
    if (!row0Seen_ || x != layout_.commandX || y != layout_.commandY)
        return;
    // Writes every slot, including blank ones, so entries of a longer set stored earlier under
    // this number do not survive.
    for (int slot = 0; slot < kEquipSlots; ++slot)
        world.WriteSetEntry(setNumber_, slot, StoredEquipValue(shownSlots_[slot], setItems_[slot], japanese_));
    world.TakeCommand();
    world.HideMenu();
    world.PlayStoreSound();
    state_ = Idle;
}
