#pragma once
// The equipment-set machine: on the game's equipment screen it learns where the slot and item
// columns are from the header, stores what the character wears as a numbered set, and puts a set
// on again by pressing the game's keys, one drawn text at a time. Pure logic: everything it does
// outside itself goes through CEquipSetWorld, so it runs without a game in tests.
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kEquipSlots = 16;
constexpr int kEquipSlotNameBytes = 16; // with the terminator
constexpr int kEquipItemNameBytes = 256;
constexpr int kEquipRowHeight = 19;
// What the game draws in the item column of an empty slot.
inline constexpr std::string_view kEmptySlotMarker = "-    ";

// Where the equipment screen draws what, from the header at (hx, hy).
struct EquipSetLayout {
    bool known = false;
    bool japanese = false;
    int headerX = 0, headerY = 0;
    int slotX = 0, slotY = 0;     // row 0
    int itemX = 0, itemY = 0;     // row 0
    int choiceX = 0, choiceY = 0; // row 0 of the game's item list for one slot
    int commandX = 0, commandY = 0;
    int listX = 0, listY = 0;
};

// The layout of a header text, or an unknown layout when `text` is not one.
EquipSetLayout EquipSetLayoutFor(std::string_view text, int x, int y);

// Row k of a column (0..maxRows-1), or -1 when (x, y) is not on one of its rows.
int EquipColumnRow(int columnX, int row0Y, int maxRows, int x, int y);

// Item names compare in their leading bytes (the shorter length, more than 0). In a Japanese game
// a count prefix ("3個の") of the drawn text is skipped first.
bool EquipNamesMatch(std::string_view drawn, std::string_view stored, bool japanese);
std::string_view SkipCountPrefix(std::string_view drawn);

// "slot/item" as stored: cut at the first "+", then the first "-", and in a Japanese game at the
// first blank.
std::string StoredEquipValue(std::string_view slot, std::string_view item, bool japanese);

// The set file's key of one slot of a set: "EqSet_05_00".
std::string EquipSetEntryKey(int set, int slot);

// At most maxBytes bytes of `text`, never half a double-byte character (Shift-JIS lead bytes in a
// Japanese game).
std::string CutToWholeCharacters(std::string_view text, size_t maxBytes, bool japanese);

// The hint box's width in letters: the hint's bytes in the game's double-byte code page (a
// full-width character counts two), whatever code page the system uses.
int HintWidthLetters(std::wstring_view hint);

// What the machine needs of the game, the launcher and the files.
class CEquipSetWorld {
public:
    virtual ~CEquipSetWorld() = default;
    virtual bool GameInForeground() = 0;
    virtual void PressKey(uint16_t virtualKey) = 0;
    virtual bool RightHeldNow() = 0;  // GetAsyncKeyState
    virtual bool RightKeyDown() = 0;  // GetKeyState, as the game's messages saw it
    virtual bool MenuVisible() = 0;
    virtual void OpenMenu() = 0;
    virtual void HideMenu() = 0;
    // Reads the launcher's command (hub slot 24) and clears it (0 when none).
    virtual int32_t TakeCommand() = 0;
    // False while the character's save folder is not known: no set file can be read or written.
    virtual bool SetFileKnown() = 0;
    virtual std::string ReadSetEntry(int set, int slot) = 0;
    virtual void WriteSetEntry(int set, int slot, const std::string& value) = 0;
    virtual void DrawHint(int x, int y) = 0;
    virtual void SendNotFoundLine(const std::string& item) = 0;
    virtual void PlayDoneSound() = 0;
    virtual void PlayStoreSound() = 0;
    virtual void BringRenderWindowToFront() = 0;
};

class CEquipSetMachine {
public:
    enum State { Idle = 0, Ready = 1, TakeOff = 2, PutOn = 3, Store = 4 };

    // One drawn text (count bytes at most, stopping at a NUL).
    void OnText(CEquipSetWorld& world, int x, int y, const char* text, int count, bool japaneseGame);

    State CurrentState() const { return state_; }
    const EquipSetLayout& Layout() const { return layout_; }
    int SetNumber() const { return setNumber_; }
    const char* SetItem(int entry) const { return entry >= 0 && entry < kEquipSlots ? setItems_[entry] : ""; }
    const char* SetSlot(int entry) const { return entry >= 0 && entry < kEquipSlots ? setSlots_[entry] : ""; }

    // The set entry that row r's slot name selects, from setIndex on; the entry's item or the
    // empty-slot marker.
    std::string_view MatchEquipSlot(int row, int& setIndex) const;

private:
    void OnReady(CEquipSetWorld& world, int x, int y, std::string_view text);
    void OnTakeOff(CEquipSetWorld& world, int x, int y, std::string_view text);
    void OnPutOn(CEquipSetWorld& world, int x, int y, std::string_view text);
    void OnStore(CEquipSetWorld& world, int x, int y, std::string_view text);
    void LoadSet(CEquipSetWorld& world);
    bool PastLastSlot() const;
    void Press(CEquipSetWorld& world, uint16_t key);
    std::string_view EntryItem(int entry) const;

    State state_ = Idle;
    EquipSetLayout layout_;
    bool japanese_ = false;
    char shownSlots_[kEquipSlots][kEquipSlotNameBytes] = {};
    char setSlots_[kEquipSlots][kEquipSlotNameBytes] = {};
    char setItems_[kEquipSlots][kEquipItemNameBytes] = {};
    int setNumber_ = 0;
    int row_ = 0;
    int setIndex_ = 0;
    int choice_ = 0;
    bool row0Seen_ = false;
};
