// The item-information window in this process: the real enchantment table (QvtConfig.exe) with a
// user "EnchantTable.zcsv", records sent as the library sends them, the list cells, hostile
// records, the layout and a picture.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/records.h"
#include "common/ui/dialog_template.h"
#include "launcher/windows/item_info_dlg.h"
#include "tests/companions/companion_fixture.h"
#include "tests/ui/screenshot.h"

namespace {

using companion_test::CompanionTest;
using companion_test::PumpDialogs;
using companion_test::Text;

// The three columns that carry text, compared as one value so that a whole list can be checked
// with a single EXPECT_EQ.
struct Cells {
    std::wstring id, effect, value;
    bool operator==(const Cells&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Cells;
// without it a failed comparison would not print the texts readably.
void PrintTo(const Cells& cells, std::ostream* out)
{
    *out << testing::PrintToString(cells.id) << " " << testing::PrintToString(cells.effect) << " "
         << testing::PrintToString(cells.value);
}

// Handing over a pointer to a local buffer works because the list belongs to this process. Text
// beyond 255 characters would be cut.
std::wstring Cell(HWND list, int row, int column)
{
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Leaves column 0 out of the result but checks that it is empty in every row, so that a text
// landing in the wrong column is noticed.
std::vector<Cells> ListRows(HWND list)
{
    std::vector<Cells> rows;
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        EXPECT_EQ(Cell(list, row, 0), L"");
        rows.push_back({Cell(list, row, 1), Cell(list, row, 2), Cell(list, row, 3)});
    }
    return rows;
}

// Replaces and adds rows; the built-in table stays for everything else.
const char kUserTable[] = "#column,type,id,text_en,text_jp\r\n"
                          "status,3,Strength test,\xE7\xAD\x8B\xE5\x8A\x9B\xE8\xA9\xA6\xE9\xA8\x93\r\n" // 筋力試験
                          "Weapon,5,Sword test,\xE5\x89\xA3\xE8\xA9\xA6\xE9\xA8\x93\r\n"               // 剣試験
                          "magic,434,Spell test,\xE5\x91\xAA\xE6\x96\x87\xE8\xA9\xA6\xE9\xA8\x93\r\n"  // 呪文試験
                          "other,21,Other test,\xE4\xBB\x96\xE8\xA9\xA6\xE9\xA8\x93\r\n";             // 他試験

class ItemInfoWindow : public CompanionTest {
protected:
    // The user table is written before the window is created, so it is in place whenever the
    // window reads it. Tests call this first, because list is null until then.
    void Open()
    {
        WriteTable(L"EnchantTable.zcsv", kUserTable);
        ASSERT_NE(dlg.CreateItemInfo(hub.Handle()), nullptr);
        PumpDialogs();
        list = dlg.Item(CItemInfoDlg::kListId);
    }
    // Returns the window's own answer: 1 for a record it took, 0 for one it refused. SendMessageW
    // comes back only after the data has been handled, so the caller's bytes need to live no
    // longer than this call. The pump afterwards lets posted follow-up messages run before a test
    // looks at the controls.
    LRESULT Send(ULONG_PTR kind, const void* bytes, DWORD size)
    {
        COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
        LRESULT result = SendMessageW(dlg.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        PumpDialogs();
        return result;
    }
    LRESULT Send(const ItemInfoRecord& record) { return Send(kItemInfoData, &record, sizeof(record)); }
    std::wstring Pick(const wchar_t* english, const wchar_t* japaneseText) const
    {
        return japanese ? japaneseText : english;
    }
    std::wstring Field(int id) const { return Text(dlg.Item(id)); }

    // A member of the derived fixture, so it is destroyed before the base destructor runs and the
    // hub window and the scratch folder outlive it.
    CItemInfoDlg dlg;
    HWND list = nullptr;
};

TEST_F(ItemInfoWindow, ShowsItselfInSlot28WithItsColumns)
{
    Open();
    EXPECT_TRUE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_EQ(SlotToWindow(hub.Slot(HUB_ITEMINFO_HWND)), dlg.Hwnd());
    EXPECT_EQ(Text(dlg.Hwnd()), CompanionCaption(CompanionWindowTitles::ItemInfo));
    EXPECT_EQ(Field(CItemInfoDlg::kChipLabelId), L"ChipID");
    EXPECT_EQ(Field(CItemInfoDlg::kItemLabelId), L"ItemID");
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 4);
    // The first two columns have no width: the ID cells are filled and can be read by message, but
    // a user sees only Effect and Value.
    const int widths[] = {0, 0, 150, 100};
    const wchar_t* headers[] = {L"", L"ID", L"Effect", L"Value"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0), widths[column]) << column;
        wchar_t text[32] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 32;
        SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::wstring(text), headers[column]);
    }
    EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES);
    EXPECT_TRUE(IsWindowEnabled(list));
}

TEST_F(ItemInfoWindow, RecordsInWordsFromBuiltInAndUserTable)
{
    Open();
    ItemInfoRecord record{};
    SetItemInfoName(record, L"Long sword of testing");
    record.chipId = 412;
    record.itemId = 57;
    record.flagBits = (1 << 10) | (1 << 2);
    // The ids take different routes through the tables. 10003 and 40005 use sub ids 3 and 5, whose
    // texts the user table replaces; 80003 goes by invoke index 3 to the replaced magic text 434;
    // 80099 has no such index and keeps empty brackets; 90002 gets its built-in text; 21 is below
    // 10000 and is looked up without a category.
    const ItemEnchant enchants[] = {{10003, 15}, {40005, 2}, {80099, 1}, {80003, 4}, {90002, 6}, {21, 1}};
    // Copies six slots; the remaining ones stay zero from the initialiser and add no rows.
    std::memcpy(record.enchant, enchants, sizeof(enchants));
    EXPECT_EQ(Send(record), 1);

    EXPECT_EQ(Field(CItemInfoDlg::kNameId), L"Long sword of testing");
    EXPECT_EQ(Field(CItemInfoDlg::kChipId), L"412");
    EXPECT_EQ(Field(CItemInfoDlg::kItemId), L"57");
    const std::vector<Cells> expected = {
        {L"1", Pick(L"Burn proof", L"耐熱"), L""},
        {L"1", Pick(L"Living weapon", L"生きている武器"), L""},
        {L"10003", Pick(L"Status up[Strength test]", L"能力上昇[筋力試験]"), L"(15)"},
        {L"40005", Pick(L"[Sword test]", L"[剣試験]"), L"(2)"},
        {L"80099", Pick(L"Invoke skill[]", L"発動効果[]"), L"(1)"},
        {L"80003", Pick(L"Invoke skill[Spell test]", L"発動効果[呪文試験]"), L"(4)"},
        {L"90002", Pick(L"Special ammo[piercing]", L"特殊弾[貫通]"), L"(6)"},
        {L"21", Pick(L"Other test", L"他試験"), L"(1)"},
    };
    EXPECT_EQ(ListRows(list), expected);

    // Bit 3 alone explains nothing; the record before is replaced whole.
    ItemInfoRecord plain{};
    plain.flagBits = 1 << 3;
    EXPECT_EQ(Send(plain), 1);
    EXPECT_TRUE(ListRows(list).empty());

    // No item chosen: empty name, zeros, no rows.
    EXPECT_EQ(Send(record), 1);
    ItemInfoRecord zeros{};
    EXPECT_EQ(Send(zeros), 1);
    EXPECT_EQ(Field(CItemInfoDlg::kNameId), L"");
    EXPECT_EQ(Field(CItemInfoDlg::kChipId), L"0");
    EXPECT_EQ(Field(CItemInfoDlg::kItemId), L"0");
    EXPECT_TRUE(ListRows(list).empty());
}

// A record counts only if both its kind and its exact size match. Anything else has to be answered
// with 0 and leave the shown item as it was.
TEST_F(ItemInfoWindow, HostileRecordsChangeNothingAndNamesAreCut)
{
    Open();
    ItemInfoRecord shown{};
    SetItemInfoName(shown, L"Shown");
    shown.chipId = 1;
    shown.enchant[0] = {10003, 1};
    ASSERT_EQ(Send(shown), 1);

    // Begins with a complete record, so only the size of 400 bytes gives a reason to refuse it.
    std::vector<char> longer(400, 'x');
    std::memcpy(longer.data(), &shown, sizeof(shown));
    ItemInfoRecord other = shown;
    // A different name makes it visible if one of the refused messages is shown after all.
    SetItemInfoName(other, L"Other");
    struct Hostile {
        const char* what;
        ULONG_PTR kind;
        const void* bytes;
        DWORD size;
    };
    const Hostile hostile[] = {
        {"short", kItemInfoData, &other, 100},
        {"long", kItemInfoData, longer.data(), 400},
        {"wrong dwData", 16, &other, sizeof(other)},
        {"empty", kItemInfoData, nullptr, 0},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.what);
        EXPECT_EQ(Send(h.kind, h.bytes, h.size), 0);
        EXPECT_EQ(Field(CItemInfoDlg::kNameId), L"Shown");
        EXPECT_EQ(Field(CItemInfoDlg::kChipId), L"1");
        EXPECT_EQ(ListRows(list).size(), 1u);
    }

    // A name without its terminator: 63 characters are shown.
    ItemInfoRecord unterminated{};
    for (wchar_t& c : unterminated.name)
        c = L'n';
    // Both halves of this number are the character n, so a name read too far would come out longer
    // than 63 characters and fail the comparison.
    unterminated.chipId = 0x6E006E; // what would follow if the name ran on
    EXPECT_EQ(Send(unterminated), 1);
    EXPECT_EQ(Field(CItemInfoDlg::kNameId), std::wstring(63, L'n'));
}

// The name and the list stretch with the window, while the id fields keep their distance from the
// right edge. The size is changed from outside with SetWindowPos, as when a user drags the border.
TEST_F(ItemInfoWindow, KeepsItsLayoutWhenSizedAndHidesOnEnterAndEsc)
{
    Open();
    SetWindowPos(dlg.Hwnd(), nullptr, 0, 0, 600, 500, SWP_NOZORDER | SWP_NOMOVE);
    PumpDialogs();
    RECT client{};
    GetClientRect(dlg.Hwnd(), &client);
    auto rectOf = [&](int id) {
        RECT rect{};
        GetWindowRect(dlg.Item(id), &rect);
        // Converts both corners from screen to client coordinates, so they can be compared with
        // the client rectangle.
        MapWindowPoints(nullptr, dlg.Hwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    // Converts dialog units to pixels with the dialog's own font, so the expected positions hold
    // at whatever size the font has.
    auto units = [&](int x, int y) {
        RECT rect{0, 0, x, y};
        MapDialogRect(dlg.Hwnd(), &rect);
        return POINT{rect.right, rect.bottom};
    };
    RECT name = rectOf(CItemInfoDlg::kNameId);
    EXPECT_EQ(name.left, units(6, 0).x);
    EXPECT_EQ(name.right, client.right - units(6, 0).x);
    EXPECT_EQ(name.bottom, units(0, 18).y);
    RECT itemId = rectOf(CItemInfoDlg::kItemId);
    // The field runs from 30 to 6 units before the right edge, so it stays 24 units wide however
    // wide the window gets.
    EXPECT_EQ(itemId.left, client.right - units(30, 0).x);
    EXPECT_EQ(itemId.right, client.right - units(6, 0).x);
    RECT chipLabel = rectOf(CItemInfoDlg::kChipLabelId);
    EXPECT_EQ(chipLabel.left, client.right - units(120, 0).x);
    RECT listRect = rectOf(CItemInfoDlg::kListId);
    EXPECT_EQ(listRect.top, units(0, 42).y);
    EXPECT_EQ(listRect.right, client.right - units(6, 0).x);
    EXPECT_EQ(listRect.bottom, client.bottom - units(0, 6).y);

    // Either command only hides the window. It has to survive, because records keep arriving and
    // are still taken while it is hidden. Showing it again at the start of each pass keeps the
    // second check from passing on the first one's result.
    for (WPARAM id : {IDOK, IDCANCEL}) {
        ShowWindow(dlg.Hwnd(), SW_SHOW);
        SendMessageW(dlg.Hwnd(), WM_COMMAND, id, 0);
        EXPECT_FALSE(IsWindowVisible(dlg.Hwnd())) << id;
        EXPECT_TRUE(IsWindow(dlg.Hwnd()));
    }
    // A record while hidden is still taken.
    ItemInfoRecord record{};
    record.itemId = 9;
    EXPECT_EQ(Send(record), 1);
    EXPECT_EQ(Field(CItemInfoDlg::kItemId), L"9");
}

// Fills the window with three flag rows and six enchantments for a person to look at; the test
// itself checks only that the record was taken and the picture saved.
TEST_F(ItemInfoWindow, Picture)
{
    Open();
    ItemInfoRecord record{};
    SetItemInfoName(record, japanese ? L"試験の長剣 +3" : L"Long sword of testing +3");
    record.chipId = 412;
    record.itemId = 57;
    record.flagBits = (1 << 1) | (1 << 2) | (1 << 10);
    const ItemEnchant enchants[] = {{10003, 15}, {20005, 3}, {70005, 12}, {80003, 4}, {90002, 6}, {21, 1}};
    std::memcpy(record.enchant, enchants, sizeof(enchants));
    ASSERT_EQ(Send(record), 1);
    SetForegroundWindow(dlg.Hwnd());
    // Lets the activation and the pending painting finish before the picture is taken.
    PumpDialogs();
    EXPECT_TRUE(SaveWindowPicture(dlg.Hwnd(), companion_test::PicturePath(L"item_info")));
}

} // namespace
