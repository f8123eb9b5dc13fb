// The equipment-set machine without a game: its pure rules by tables, and whole store and restore
// passes against a small model of the game's equipment screen that draws a frame of texts and
// reacts to the machine's key presses between frames, as the game does.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/equip_set_command.h"
#include "ingame/equipset/equip_set_machine.h"

namespace {

// 部位/装備品名称, 回復薬, 3個の, 兜, 頭 in Shift-JIS.
const std::string kJaHeader = "\x95\x94\x88\xca/\x91\x95\x94\xf5\x95\x69\x96\xbc\x8f\xcc";
const std::string kPotion = "\x89\xf1\x95\x9c\x96\xf2";
// A digit, then two double-byte characters: 5 bytes in all. In front of kPotion it makes an
// 11-byte name whose last 6 bytes are the stored name.
const std::string kThreeOf = "3\x8c\xc2\x82\xcc";
const std::string kHelmJa = "\x8a\x95";
const std::string kHeadJa = "\x93\xaa";

// The expected coordinates in the tests follow from this header position. The slot column, for
// example, starts 8 left of it and 25 below, at (92, 125), so moving the header means changing the
// literal numbers in the tests too.
constexpr int kHx = 100;
constexpr int kHy = 100;

// Stands in for the game and the system around the machine: public flags set what the machine is
// told, and counters and lists record what it asked for. A pressed key only waits in `keys` until
// EquipScreen::ActOnKeys takes it, so nothing on the screen changes in the middle of a frame.
// Opening and hiding the menu do flip menuVisible at once, because the machine asks for it again
// while the same frame is being drawn.
class FakeWorld : public CEquipSetWorld {
public:
    bool foreground = true;
    bool rightHeld = false;
    bool rightDown = false;
    bool menuVisible = false;
    bool setFileKnown = true;
    int32_t command = 0;
    std::map<std::string, std::string> file; // key -> value
    std::vector<uint16_t> keys;
    int menuOpens = 0;
    int menuHides = 0;
    int commandReads = 0;
    int fileReads = 0;
    int hints = 0;
    std::vector<std::string> notFound;
    int doneSounds = 0;
    int storeSounds = 0;
    int renderFronts = 0;

    bool GameInForeground() override { return foreground; }
    void PressKey(uint16_t key) override { keys.push_back(key); }
    // The two questions about Right have separate flags because they matter at different moments:
    // rightHeld keeps an idle machine from arming, while rightDown makes a ready one open the
    // menu.
    bool RightHeldNow() override { return rightHeld; }
    bool RightKeyDown() override { return rightDown; }
    bool MenuVisible() override { return menuVisible; }
    void OpenMenu() override
    {
        ++menuOpens;
        menuVisible = true;
    }
    void HideMenu() override
    {
        ++menuHides;
        menuVisible = false;
    }
    int32_t TakeCommand() override
    {
        ++commandReads;
        // Reading uses the command up: the value goes to the caller and 0, meaning no command,
        // stays behind. A command therefore starts one pass, however many frames follow.
        return std::exchange(command, 0);
    }
    bool SetFileKnown() override { return setFileKnown; }
    std::string ReadSetEntry(int set, int slot) override
    {
        // Counted before the lookup, so reads of missing entries count too. A restore shows 16
        // reads even when `file` is empty.
        ++fileReads;
        auto found = file.find(EquipSetEntryKey(set, slot));
        // A missing key reads as an empty string, which lets the tests write just the entries they
        // need and leave the remaining slots unnamed.
        return found == file.end() ? std::string() : found->second;
    }
    void WriteSetEntry(int set, int slot, const std::string& value) override
    {
        file[EquipSetEntryKey(set, slot)] = value;
    }
    void DrawHint(int, int) override { ++hints; }
    void SendNotFoundLine(const std::string& item) override { notFound.push_back(item); }
    void PlayDoneSound() override { ++doneSounds; }
    void PlayStoreSound() override { ++storeSounds; }
    void BringRenderWindowToFront() override { ++renderFronts; }
};

void Draw(CEquipSetMachine& machine, FakeWorld& world, int x, int y, const std::string& text, bool japanese = false)
{
    machine.OnText(world, x, y, text.c_str(), static_cast<int>(text.size()), japanese);
}

// The game's equipment screen as far as the machine sees it: slot and item columns under the
// header, a text at the command position, and for an empty slot the game's item list (a text at the
// list position, one choice per row) in place of the columns. Keys act between frames.
struct EquipScreen {
    bool japanese = false;
    std::vector<std::string> slots;
    // Runs parallel to `slots`: both are indexed by row, so a test that resizes one must resize
    // the other.
    std::vector<std::string> worn;    // kEmptySlotMarker for an empty slot
    std::vector<std::string> carried; // what the item list offers
    int listFor = -1;                 // the slot whose item list is open
    int frames = 0;

    std::string Header() const { return japanese ? kJaHeader : "Category/Name"; }
    // The positions come from the function the machine is tested with, so the screen and the
    // machine agree by construction. The numbers themselves are checked against literals in
    // LayoutFromTheHeader.
    EquipSetLayout Layout() const { return EquipSetLayoutFor(Header(), kHx, kHy); }

    // The order within the frame matters. The header has to come before the columns, since the
    // machine learns from it where they are, and the command text comes after them, so a command
    // is taken when the rows of that frame have gone by. Rows are 19 apart: slot row 2 is drawn at
    // y = 125 + 38 = 163.
    void DrawFrame(CEquipSetMachine& machine, FakeWorld& world)
    {
        const EquipSetLayout layout = Layout();
        // A text away from every position the machine watches, which it has to pass over.
        Draw(machine, world, 20, 20, "Equipment", japanese);
        Draw(machine, world, kHx, kHy, Header(), japanese);
        // An open list replaces the columns and the command text altogether. A machine waiting for
        // the list recognises it by the text at the list position, and no command can be taken
        // while it is shown.
        if (listFor >= 0) {
            Draw(machine, world, layout.listX, layout.listY, "Which one?", japanese);
            for (size_t c = 0; c < carried.size(); ++c)
                Draw(machine, world, layout.choiceX, layout.choiceY + 19 * static_cast<int>(c), carried[c], japanese);
        } else {
            for (size_t k = 0; k < slots.size(); ++k) {
                Draw(machine, world, layout.slotX, layout.slotY + 19 * static_cast<int>(k), slots[k], japanese);
                Draw(machine, world, layout.itemX, layout.itemY + 19 * static_cast<int>(k), worn[k], japanese);
            }
            Draw(machine, world, layout.commandX, layout.commandY, "a-p [Change]", japanese);
        }
        ++frames;
    }

    // Letters count from 'A' and mean a row or a choice depending on whether a list is open when
    // the key is handled, so the same letter can do both in turn. Letters beyond the last row or
    // choice do nothing.
    void ActOnKeys(FakeWorld& world)
    {
        for (uint16_t key : world.keys) {
            const int index = key - 'A';
            // Tested first because this key closes the list; as a letter it would give index 155,
            // which no row or choice has.
            if (key == 0xDC) {
                listFor = -1;
            } else if (listFor >= 0) {
                if (index >= 0 && index < static_cast<int>(carried.size())) {
                    // The item has to be copied out before the erase, which moves the later
                    // choices up by one letter.
                    worn[listFor] = carried[index];
                    carried.erase(carried.begin() + index);
                    listFor = -1;
                }
            } else if (index >= 0 && index < static_cast<int>(slots.size())) {
                // Putting an item on takes two keys, one for the slot and one for the choice, with
                // a frame between them when the machine waits for the list. Taking one off takes a
                // single key.
                if (worn[index] == kEmptySlotMarker) {
                    listFor = index;
                } else {
                    // The item goes to the end of the pack, so the letters of the items already
                    // carried stay the same.
                    carried.push_back(worn[index]);
                    worn[index] = std::string(kEmptySlotMarker);
                }
            }
        }
        // The keys are kept for the tests to compare, then cleared from the world; left there,
        // they would act again after the next frame.
        pressed.insert(pressed.end(), world.keys.begin(), world.keys.end());
        world.keys.clear();
    }

    // Frames until the machine is idle again (at most `limit`).
    void RunUntilIdle(CEquipSetMachine& machine, FakeWorld& world, int limit = 200)
    {
        // The state is looked at after a frame and its keys, so at least one frame is drawn even
        // if the machine starts out idle. Running into the limit is not reported here: a caller
        // that relies on the pass being finished has to check for Idle itself.
        for (int i = 0; i < limit; ++i) {
            DrawFrame(machine, world);
            ActOnKeys(world);
            if (machine.CurrentState() == CEquipSetMachine::Idle)
                return;
        }
    }

    // Every key since the screen was made or the list last cleared, in the order pressed.
    std::vector<uint16_t> pressed;
};

// Five slots of the sixteen a set can hold, with the last one empty. The helm's "+2" is cut when
// stored, while the sword's "<1d8>" has to survive.
EquipScreen EnglishScreen()
{
    EquipScreen screen;
    screen.slots = {"Head", "Neck", "Body", "Hand", "Feet"};
    screen.worn = {"Iron helm +2", "Silver amulet", "Leather armor", "Long sword <1d8>", std::string(kEmptySlotMarker)};
    return screen;
}

// Arms the machine (idle -> ready) with one frame and brings the menu up.
void ArmAndOpenMenu(CEquipSetMachine& machine, FakeWorld& world, EquipScreen& screen)
{
    // The menu is still hidden in this frame, so no command is taken in it. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    screen.DrawFrame(machine, world);
    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::Ready);
    world.menuVisible = true;
}

// Needs a ready machine and a visible menu, as ArmAndOpenMenu leaves them. With the menu hidden
// the command would stay unread and the frames would run to the limit.
void RunCommand(CEquipSetMachine& machine, FakeWorld& world, EquipScreen& screen, int32_t command)
{
    world.command = command;
    screen.RunUntilIdle(machine, world);
}

} // namespace

// The slot, item and choice columns have the same place in both languages; only the command and
// list positions differ. Case and outer blanks of the header are ignored, but blanks around the
// slash make it a different text.
TEST(EquipSetRules, LayoutFromTheHeader)
{
    struct Case {
        std::string text;
        bool known, japanese;
        int commandX, commandY, listX, listY;
    } cases[] = {
        {"Category/Name", true, false, 199, 65, 233, 63},
        {"  CATEGORY/NAME  ", true, false, 199, 65, 233, 63},
        {kJaHeader, true, true, 211, 66, 189, 64},
        {"Category / Name", false, false, 0, 0, 0, 0},
        {"Category", false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const EquipSetLayout layout = EquipSetLayoutFor(c.text, kHx, kHy);
        EXPECT_EQ(layout.known, c.known) << c.text;
        if (!c.known)
            continue;
        EXPECT_EQ(layout.japanese, c.japanese) << c.text;
        EXPECT_EQ(std::make_pair(layout.slotX, layout.slotY), std::make_pair(92, 125));
        EXPECT_EQ(std::make_pair(layout.itemX, layout.itemY), std::make_pair(194, 124));
        EXPECT_EQ(std::make_pair(layout.choiceX, layout.choiceY), std::make_pair(159, 122));
        EXPECT_EQ(std::make_pair(layout.commandX, layout.commandY), std::make_pair(c.commandX, c.commandY)) << c.text;
        EXPECT_EQ(std::make_pair(layout.listX, layout.listY), std::make_pair(c.listX, c.listY)) << c.text;
    }
}

// A text belongs to a row only if its x is the column's and its y lies exactly on the 19-step
// grid: y = 144 is (144 - 125) / 19 = row 1, y = 126 is none. The row count is an exclusive bound,
// so y = 429 would be row 16 and gives -1 in a column of 16. One step above the first row, y =
// 106, is -1 as well.
TEST(EquipSetRules, ColumnRows)
{
    struct Case {
        int x, y, rows, expected;
    } cases[] = {
        {92, 125, 16, 0}, {92, 144, 16, 1}, {92, 125 + 19 * 15, 16, 15}, {92, 125 + 19 * 16, 16, -1},
        {92, 126, 16, -1}, {92, 106, 16, -1}, {93, 125, 16, -1}, {92, 125 + 19 * 25, 26, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EquipColumnRow(92, 125, c.rows, c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Comparing over the shorter length is what lets a drawn "Iron helm +2" match its stored cut. An
// empty name needs a rule of its own: with a length of 0 it would otherwise match every item.
TEST(EquipSetRules, NamesCompareInTheirLeadingBytes)
{
    struct Case {
        std::string drawn, stored;
        bool japanese, match;
    } cases[] = {
        {"Iron helm +2", "Iron helm ", false, true},
        {"Iron helm", "Iron helm +2", false, true}, // the shorter length decides
        {"Iron hat", "Iron helm", false, false},
        {"", "Iron helm", false, false},
        {"Iron helm", "", false, false},
        {kThreeOf + kPotion, kPotion, true, true},  // a count prefix in a Japanese game
        {kThreeOf + kPotion, kPotion, false, false}, // not in an English one
        {"\x8c\xc2\x82\xcc" + kPotion, kPotion, true, false}, // no digit before it
        {"12" "\x8c\xc2\x82\xcc" + kPotion, kPotion, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EquipNamesMatch(c.drawn, c.stored, c.japanese), c.match) << c.drawn << " / " << c.stored;
}

// An item is cut at its first plus or minus part, whichever comes first, so both "Mail -1 +3" and
// "Mail +3 (-1)" leave "Mail ". The Japanese cut also drops the blank before it. An empty slot
// stores its name and the slash with nothing after it, which a restore reads as a slot to be left
// bare.
TEST(EquipSetRules, StoredValuesAreCut)
{
    struct Case {
        std::string slot, item;
        bool japanese;
        std::string stored;
    } cases[] = {
        {"Head", "Iron helm +2", false, "Head/Iron helm "}, // the blank before "+" stays in English
        {"Feet", std::string(kEmptySlotMarker), false, "Feet/"},
        {"Hand", "Long sword <1d8>", false, "Hand/Long sword <1d8>"},
        {"Body", "Mail -1 +3", false, "Body/Mail "},
        {"Body", "Mail +3 (-1)", false, "Body/Mail "},
        {kHeadJa, kHelmJa + " +2", true, kHeadJa + "/" + kHelmJa},
        {kHeadJa, kHelmJa + "(x)", true, kHeadJa + "/" + kHelmJa + "(x)"},
        {"", "", false, "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredEquipValue(c.slot, c.item, c.japanese), c.stored) << c.item;
    // The whole value is 255 bytes at most.
    EXPECT_EQ(StoredEquipValue("Head", std::string(300, 'x'), false).size(), 255u);
    // The set number is padded to at least two digits and grows to three when it needs them; the
    // slot number has two.
    EXPECT_EQ(EquipSetEntryKey(5, 0), "EqSet_05_00");
    EXPECT_EQ(EquipSetEntryKey(999, 15), "EqSet_999_15");
}

// The text is 2 + 6 = 8 bytes long. A limit of 5 would fall inside the second double-byte
// character, so the cut goes back to 4; a limit of 4 is already a boundary. Outside Japanese each
// byte counts as a character and the cut is exactly 5.
TEST(EquipSetRules, CutsKeepWholeCharacters)
{
    const std::string ja = std::string("ab") + kPotion; // a, b, then three double-byte characters
    EXPECT_EQ(CutToWholeCharacters(ja, 5, true), "ab" + kPotion.substr(0, 2));
    EXPECT_EQ(CutToWholeCharacters(ja, 4, true), "ab" + kPotion.substr(0, 2));
    EXPECT_EQ(CutToWholeCharacters(ja, 5, false), ja.substr(0, 5));
    EXPECT_EQ(CutToWholeCharacters(std::string("ab\0cd", 5), 10, true), "ab");
}

TEST(EquipSetRules, HintWidthCountsFullWidthCharactersTwice)
{
    EXPECT_EQ(HintWidthLetters(L""), 0);
    EXPECT_EQ(HintWidthLetters(L"NUM6 [Menu]"), 11);
    // The arrow counts 2, ", NUM6 [" 8, the menu name 14 and the closing bracket 1: 25 together.
    EXPECT_EQ(HintWidthLetters(L"\u2192, NUM6 [Equip Set Menu]"), 25);
    EXPECT_EQ(HintWidthLetters(L"[\u88c5\u5099\u30bb\u30c3\u30c8]"), 12);
    EXPECT_EQ(HintWidthLetters(L"\uff71\uff72"), 2) << "half-width kana are one byte";
}

TEST(EquipSetMachine, ArmsOnlyWithRightReleasedAndOpensTheMenuWithRight)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    // Texts before the header teach nothing.
    Draw(machine, world, 92, 125, "Head");
    // A slot's text at the right place means nothing until a header has given the layout.
    EXPECT_FALSE(machine.Layout().known);

    world.rightHeld = true; // Right held while the screen opens: the machine stays idle
    screen.DrawFrame(machine, world);
    screen.DrawFrame(machine, world);
    EXPECT_EQ(machine.CurrentState(), CEquipSetMachine::Idle);
    EXPECT_EQ(world.hints, 0);
    world.rightHeld = false;
    screen.DrawFrame(machine, world);
    EXPECT_EQ(machine.CurrentState(), CEquipSetMachine::Ready);
    // A second frame is needed for the hint: the slot row that arms the machine is drawn after the
    // header, so the hint waits for the next header. One hint over both frames shows that the
    // arming frame drew none.
    screen.DrawFrame(machine, world);
    EXPECT_EQ(world.hints, 1);

    // Right down at the command text: the menu is asked for only while the game has the focus.
    world.rightDown = true;
    world.foreground = false;
    screen.DrawFrame(machine, world);
    EXPECT_EQ(world.menuOpens, 0);
    world.foreground = true;
    screen.DrawFrame(machine, world);
    EXPECT_EQ(world.menuOpens, 1);
    screen.DrawFrame(machine, world); // visible now: not asked again
    EXPECT_EQ(world.menuOpens, 1);
    // Opening the menu is no state of its own: the machine stays ready and looks for a command
    // whenever the command text is drawn.
    EXPECT_EQ(machine.CurrentState(), CEquipSetMachine::Ready);
}

// Commands from 11000 to 11999 restore set 0 to 999, those from 12000 to 12999 store it, and other
// values are used up without effect. A restore hides the menu and reads its 16 entries at once. A
// store has done neither at this point, since it first has to see the columns drawn. A set number
// of -1 in the table means it is not checked.
TEST(EquipSetMachine, CommandsAreTakenOnlyWhileTheMenuIsShown)
{
    struct Case {
        int32_t command;
        bool fileKnown;
        CEquipSetMachine::State state;
        int setNumber;
        int fileReads;
        int menuHides;
    } cases[] = {
        {11999, true, CEquipSetMachine::TakeOff, 999, 16, 1},
        {11000, true, CEquipSetMachine::TakeOff, 0, 16, 1},
        {12005, true, CEquipSetMachine::Store, 5, 0, 0},
        {13000, true, CEquipSetMachine::Ready, -1, 0, 0},
        {10999, true, CEquipSetMachine::Ready, -1, 0, 0},
        {12999, true, CEquipSetMachine::Store, 999, 0, 0},
        // No save folder: the command is used up and nothing is read or written.
        {11004, false, CEquipSetMachine::Ready, -1, 0, 1},
        {12004, false, CEquipSetMachine::Ready, -1, 0, 1},
    };
    for (const Case& c : cases) {
        CEquipSetMachine machine;
        FakeWorld world;
        world.setFileKnown = c.fileKnown;
        EquipScreen screen = EnglishScreen();
        // The first frame arms the machine, and the frame after the command is set shows that a
        // hidden menu leaves the command unread.
        screen.DrawFrame(machine, world);
        world.command = c.command;
        screen.DrawFrame(machine, world);
        EXPECT_EQ(world.command, c.command) << "read while the menu was hidden: " << c.command;
        world.menuVisible = true;
        // Only the command text is drawn, not a whole frame, so the state is seen just after the
        // command is taken and before any column text can move the pass on.
        Draw(machine, world, 199, 65, "a-p [Change]");
        EXPECT_EQ(world.command, 0) << c.command;
        EXPECT_EQ(machine.CurrentState(), c.state) << c.command;
        if (c.setNumber >= 0) {
            EXPECT_EQ(machine.SetNumber(), c.setNumber) << c.command;
        }
        EXPECT_EQ(world.fileReads, c.fileReads) << c.command;
        EXPECT_EQ(world.menuHides, c.menuHides) << c.command;
        EXPECT_TRUE(world.file.empty()) << c.command;
    }
}

TEST(EquipSetMachine, StoresTheWornSetWithItsCuts)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    ArmAndOpenMenu(machine, world, screen);
    RunCommand(machine, world, screen, EncodeEquipSetSave(5));
    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::Idle);
    EXPECT_EQ(world.file["EqSet_05_00"], "Head/Iron helm ");
    EXPECT_EQ(world.file["EqSet_05_01"], "Neck/Silver amulet");
    EXPECT_EQ(world.file["EqSet_05_03"], "Hand/Long sword <1d8>");
    EXPECT_EQ(world.file["EqSet_05_04"], "Feet/");
    // Slots the screen does not have are written as "/" rather than left out. All 16 keys are
    // replaced, so storing over an older, longer set leaves none of its entries behind.
    for (int slot = 5; slot < 16; ++slot)
        EXPECT_EQ(world.file[EquipSetEntryKey(5, slot)], "/") << slot;
    EXPECT_EQ(world.file.size(), 16u);
    EXPECT_EQ(world.storeSounds, 1);
    EXPECT_FALSE(world.menuVisible);
    EXPECT_EQ(world.command, 0);
}

TEST(EquipSetMachine, AStoreAfterARestoreKeepsNoNamesOfTheRestoredSet)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    // Eight named entries, more than the five rows on the screen, so the restore loads names that
    // no drawn row will replace later.
    for (int slot = 0; slot < 8; ++slot)
        world.file[EquipSetEntryKey(1, slot)] = "Slot" + std::to_string(slot) + "/Thing" + std::to_string(slot);
    ArmAndOpenMenu(machine, world, screen);
    RunCommand(machine, world, screen, EncodeEquipSetRestore(1));
    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::Idle);

    // With two rows left, nothing drawn during the store can fill slots 2 to 15. A name still held
    // from set 1, such as "Slot2", would then turn up in EqSet_02_02 in place of "/".
    screen.slots.resize(2);
    screen.worn.resize(2);
    ArmAndOpenMenu(machine, world, screen);
    RunCommand(machine, world, screen, EncodeEquipSetSave(2));
    EXPECT_EQ(world.file["EqSet_02_01"], "Neck/Silver amulet");
    for (int slot = 2; slot < 16; ++slot)
        EXPECT_EQ(world.file[EquipSetEntryKey(2, slot)], "/") << slot;
}

TEST(EquipSetMachine, RestorePutsTheStoredSetBackKeyByKey)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    ArmAndOpenMenu(machine, world, screen);
    RunCommand(machine, world, screen, EncodeEquipSetSave(5));

    // The worn items change: the helm goes to the pack, other boots are worn.
    screen.worn = {std::string(kEmptySlotMarker), "Silver amulet", "Leather armor", "Long sword <1d8>", "Fur boots"};
    // The helm is choice B, and it stays B after the boots are taken off, because they join the
    // pack behind it. Its stored name "Iron helm " matches the drawn "Iron helm +2" by its leading
    // bytes.
    screen.carried = {"Apple", "Iron helm +2"};
    // Drops the keys of the earlier pass so that the comparison below covers the restore alone.
    screen.pressed.clear();
    ArmAndOpenMenu(machine, world, screen);
    RunCommand(machine, world, screen, EncodeEquipSetRestore(5));

    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::Idle);
    EXPECT_EQ(screen.worn[0], "Iron helm +2");
    EXPECT_EQ(screen.worn[1], "Silver amulet");
    EXPECT_EQ(screen.worn[4], kEmptySlotMarker);
    // Take the boots off (E), open the head's list (A), choose the helm (B).
    EXPECT_EQ(screen.pressed, (std::vector<uint16_t>{'E', 'A', 'B'}));
    EXPECT_TRUE(world.notFound.empty());
    // The sound and the window change come once for the whole pass, not for each slot.
    EXPECT_EQ(world.doneSounds, 1);
    EXPECT_EQ(world.renderFronts, 1);
    EXPECT_FALSE(world.menuVisible);

    // Idle until the screen is drawn again with Right released.
    screen.DrawFrame(machine, world);
    EXPECT_EQ(machine.CurrentState(), CEquipSetMachine::Ready);
}

TEST(EquipSetMachine, AnItemNoLongerCarriedIsReportedAndTheNextSlotDone)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    world.file["EqSet_03_00"] = "Head/Iron helm ";
    world.file["EqSet_03_01"] = "Neck/Silver amulet";
    world.file["EqSet_03_02"] = "Body/Leather armor";
    world.file["EqSet_03_03"] = "Hand/Long sword <1d8>";
    world.file["EqSet_03_04"] = "Feet/Fur boots";
    screen.worn = {std::string(kEmptySlotMarker), "Silver amulet", "Leather armor", "Long sword <1d8>",
                   std::string(kEmptySlotMarker)};
    screen.carried = {"Apple", "Fur boots"};
    ArmAndOpenMenu(machine, world, screen);
    RunCommand(machine, world, screen, EncodeEquipSetRestore(3));

    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::Idle);
    // The line names the item as stored, cut and with its trailing blank, since no drawn name was
    // found for it.
    EXPECT_EQ(world.notFound, std::vector<std::string>{"Iron helm "});
    EXPECT_EQ(screen.worn[0], kEmptySlotMarker);
    EXPECT_EQ(screen.worn[4], "Fur boots");
    // A opens the head's list, where neither choice matches, and 0xDC closes it again. E then
    // opens the list for the feet and B takes the boots, the second item carried. The three slots
    // that already wear what the set names get no key.
    EXPECT_EQ(screen.pressed, (std::vector<uint16_t>{'A', 0xDC, 'E', 'B'}));
    EXPECT_EQ(world.doneSounds, 1);
}

TEST(EquipSetMachine, AJapaneseCountPrefixMatchesTheStoredName)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen;
    screen.japanese = true;
    screen.slots = {kHeadJa, "\x8e\xe8"}; // 頭, 手
    screen.worn = {kHelmJa, std::string(kEmptySlotMarker)};
    screen.carried = {"\x83\x8a\x83\x93\x83\x53", kThreeOf + kPotion}; // リンゴ, 3個の回復薬
    world.file["EqSet_00_00"] = kHeadJa + "/" + kHelmJa;
    world.file["EqSet_00_01"] = "\x8e\xe8/" + kPotion;
    ArmAndOpenMenu(machine, world, screen);
    RunCommand(machine, world, screen, EncodeEquipSetRestore(0));
    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::Idle);
    EXPECT_EQ(screen.worn[1], kThreeOf + kPotion);
    // The same letter twice with two meanings: the first B is row 1, the empty hand slot, and
    // opens its list; the second is choice 1, the potion with its count. The head already wears
    // its stored item and needs no key.
    EXPECT_EQ(screen.pressed, (std::vector<uint16_t>{'B', 'B'}));
    EXPECT_TRUE(world.notFound.empty());
}

TEST(EquipSetMachine, KeysWaitForTheGameToHaveTheFocus)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    // A slot named with no item after the slash is one the set wants empty, so the worn helm has
    // to come off.
    world.file["EqSet_07_00"] = "Head/";
    ArmAndOpenMenu(machine, world, screen);
    world.command = EncodeEquipSetRestore(7);
    world.foreground = false;
    // The command is taken and the menu hidden even without the focus; only the key presses wait.
    // The pass stays in TakeOff however many frames go by, and resumes from there.
    for (int i = 0; i < 5; ++i) {
        screen.DrawFrame(machine, world);
        screen.ActOnKeys(world);
    }
    EXPECT_TRUE(screen.pressed.empty());
    EXPECT_EQ(machine.CurrentState(), CEquipSetMachine::TakeOff);
    world.foreground = true;
    screen.RunUntilIdle(machine, world);
    EXPECT_EQ(machine.CurrentState(), CEquipSetMachine::Idle);
    EXPECT_EQ(screen.worn[0], kEmptySlotMarker);
    // Slots the set does not name are taken off too.
    EXPECT_EQ(screen.worn[1], kEmptySlotMarker);
}

TEST(EquipSetMachine, SetEntriesAreFoundBySlotNameInOrder)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    // A hand-edited file: slots out of the screen's order, one entry without "/", a slot name too
    // long for its field (cut to 15 bytes, so it still matches what the screen draws).
    world.file["EqSet_09_00"] = "Neck/Silver amulet";
    world.file["EqSet_09_01"] = "Head/Iron helm";
    world.file["EqSet_09_02"] = "garbage";
    world.file["EqSet_09_03"] = "Body armour slot name/Leather armor";
    // Exactly 15 bytes, the length the stored name is cut to.
    screen.slots[2] = "Body armour slo";
    ArmAndOpenMenu(machine, world, screen);
    world.command = EncodeEquipSetRestore(9);
    screen.DrawFrame(machine, world); // the command text comes last in the frame
    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::TakeOff);
    // Draws the slot column alone, giving MatchEquipSlot the row names that it compares with the
    // set's entries.
    for (size_t k = 0; k < screen.slots.size(); ++k)
        Draw(machine, world, 92, 125 + 19 * static_cast<int>(k), screen.slots[k]);
    EXPECT_EQ(std::string(machine.SetSlot(3)), "Body armour slo");
    // An entry without a slash gives neither a slot nor an item, and its empty slot name then ends
    // a search.
    EXPECT_EQ(std::string(machine.SetSlot(2)), "");
    EXPECT_EQ(std::string(machine.SetItem(2)), "");

    // `index` is the entry the search starts from. A miss leaves it unchanged and returns the
    // empty-slot marker, so a slot the set does not name is treated like one it wants bare.
    int index = 0;
    EXPECT_EQ(machine.MatchEquipSlot(1, index), "Silver amulet"); // row 1 shows "Neck"
    EXPECT_EQ(index, 0);
    index = 1;
    EXPECT_EQ(machine.MatchEquipSlot(0, index), "Iron helm");
    EXPECT_EQ(index, 1);
    // The search stops at the entry with an empty slot name: "Body..." after it is not reached.
    index = 0;
    EXPECT_EQ(machine.MatchEquipSlot(2, index), kEmptySlotMarker);
    EXPECT_EQ(index, 0);
    // One past the last entry, 15: the search has nothing to look at and must end as a miss.
    index = 16;
    EXPECT_EQ(machine.MatchEquipSlot(0, index), kEmptySlotMarker);
    EXPECT_EQ(index, 16);
}

TEST(EquipSetMachine, ALongJapaneseSlotNameIsCutAtAWholeCharacter)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen;
    screen.japanese = true;
    screen.slots = {kHeadJa};
    screen.worn = {kHelmJa};
    std::string longSlot;
    for (int i = 0; i < 8; ++i)
        longSlot += kHeadJa; // 16 bytes: one more than the field holds
    world.file["EqSet_00_00"] = longSlot + "/" + kHelmJa;
    ArmAndOpenMenu(machine, world, screen);
    world.command = EncodeEquipSetRestore(0);
    screen.DrawFrame(machine, world);
    ASSERT_EQ(machine.CurrentState(), CEquipSetMachine::TakeOff);
    // Cut at 15 bytes, the eighth character would lose its second half, so the name ends after
    // seven characters, 14 bytes. The item is still found whole, as it is taken from behind the
    // slash of the uncut entry.
    EXPECT_EQ(std::string(machine.SetSlot(0)), longSlot.substr(0, 14));
    EXPECT_EQ(std::string(machine.SetItem(0)), kHelmJa);
}

TEST(EquipSetMachine, AnOpenItemListWaitsForTheFocusBeforeItIsGivenUp)
{
    CEquipSetMachine machine;
    FakeWorld world;
    EquipScreen screen = EnglishScreen();
    const char* set[] = {"Head/Crown", "Neck/Silver amulet", "Body/Leather armor", "Hand/Long sword <1d8>",
                         "Feet/Fur boots"};
    for (int slot = 0; slot < 5; ++slot)
        world.file[EquipSetEntryKey(2, slot)] = set[slot];
    // The head is bare and the set wants a crown that is not carried, so its list is opened and
    // then has to be given up.
    screen.worn[0] = std::string(kEmptySlotMarker);
    screen.carried = {"Fur boots"};
    ArmAndOpenMenu(machine, world, screen);
    world.command = EncodeEquipSetRestore(2);
    // Stops as soon as the head's list is open, to take the focus away at just that moment. The
    // bound of 20 frames keeps a machine that never opens it from looping forever; the ASSERT
    // below then fails.
    for (int i = 0; screen.listFor < 0 && i < 20; ++i) {
        screen.DrawFrame(machine, world);
        screen.ActOnKeys(world);
    }
    ASSERT_EQ(screen.listFor, 0);
    world.foreground = false;
    for (int i = 0; i < 5; ++i) {
        screen.DrawFrame(machine, world);
        screen.ActOnKeys(world);
    }
    // Giving up means both reporting the item and pressing the key that closes the list. Without
    // the focus neither happens, so the line is not sent ahead of the key.
    EXPECT_TRUE(world.notFound.empty());
    EXPECT_EQ(screen.listFor, 0);
    world.foreground = true;
    screen.RunUntilIdle(machine, world);
    // Reported once, although the unmatched list was drawn in several frames, and the pass then
    // goes on to the boots.
    EXPECT_EQ(world.notFound, std::vector<std::string>{"Crown"});
    EXPECT_EQ(screen.worn[4], "Fur boots");
}
