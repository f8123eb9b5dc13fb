// The Pet Information window in this test process: blocks of records sent to it as the library
// sends them, its cells, icons and bars, its settings file, and its colour dialog. A picture of
// the window goes to build/screenshots/pet_window_<lang>.bmp for a person to look at.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/color_menu.h"
#include "common/color_text.h"
#include "common/folders.h"
#include "common/hub.h"
#include "common/texts.h"
#include "launcher/windows/pet_color_dlg.h"
#include "launcher/windows/pet_window.h"
#include "tests/logex/log_fixture.h"
#include "tests/pet/pet_bitmaps.h"
#include "tests/support/test_support.h"
#include "tests/ui/screenshot.h"

namespace {

using logex_test::Pump;

// Builds a record from a zeroed struct with fixed bar values. Because expNext stays 25 above exp
// whatever the level (level 12 gives 120 and 145), the experience cell reads "25" in the rows the
// tests compare.
PetRecord Pet(int32_t state, const char* name, int32_t level)
{
    PetRecord record{};
    record.state = state;
    // strncpy adds no terminator when the name fills the limit, so the zeroed struct supplies the
    // one in the last byte.
    std::strncpy(record.name, name, kPetNameBytes - 1);
    record.level = level;
    record.exp = 10 * level;
    record.expNext = 10 * level + 25;
    record.hp = 30;
    record.hpMax = 40;
    record.mp = 5;
    record.mpMax = 20;
    record.st = 70;
    record.stMax = 80;
    return record;
}

// Red tells the cell and green with blue tell the variant: cell 2 of variant 0 is (45, 200, 30),
// cell 4 of variant 1 is (85, 60, 220). RGB keeps one byte of red, so cell 13 wraps from 265 to 9,
// which is still more than Near's tolerance away from cell 0.
COLORREF CellColor(int cell, int variant) { return RGB(20 * cell + 5, variant ? 60 : 200, variant ? 220 : 30); }

// Allows two steps per channel for rounding between the strip and the drawn icon. Neighbouring
// cells differ by 20 in red before wrapping, so the tolerance cannot mix them up.
bool Near(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 2;
}

// Gives every test its own temporary folder, used both as the current folder and as
// Folders.toolFolder. The language, the folders and the kept count are process-wide, so the
// constructor sets them before a window exists, and the destructor puts the language and the
// folders back.
class PetWindowTest : public testing::Test {
protected:
    PetWindowTest()
    {
        savedLanguage_ = LanguageIndex;
        LanguageIndex = qvt_test::TestLanguage() == "ja" ? 1 : 0;
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        savedFolder_ = current;
        savedToolFolder_ = Folders.toolFolder;
        // The launcher folder is the current folder: the table is opened by its plain name.
        SetCurrentDirectoryW(dir.Path().c_str());
        Folders.toolFolder = dir.Path();
        // This count lives outside the window object, so a party size left by an earlier test
        // would otherwise carry over into this one.
        PetPreviousKeptCount = 0;
    }
    ~PetWindowTest() override
    {
        // Esc only hides the window, so it still exists here even after a test that closed it that
        // way.
        if (dlg.Hwnd())
            DestroyWindow(dlg.Hwnd());
        Pump();
        // Leaving the temporary folder must come before its removal, since Windows does not delete
        // a process's current folder. The order holds because this body runs before the members
        // are destroyed.
        SetCurrentDirectoryW(savedFolder_.c_str());
        Folders.toolFolder = savedToolFolder_;
        LanguageIndex = savedLanguage_;
    }

    // A test that wants the window to start with certain settings or icons must write those files
    // before calling this. A failed ASSERT here ends only this helper, not the calling test.
    void Open()
    {
        ASSERT_TRUE(dlg.CreatePetWindow());
        Pump();
    }
    void WritePetInfo(const std::string& body)
    {
        // Puts the "#format" row in front, without which the reader rejects the table. The body
        // brings its own line ends.
        ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"PetInfo.zcsv", "#format,zcsv\r\n" + body));
    }
    std::string PetInfoFile()
    {
        std::string bytes;
        qvt_test::ReadFileBytes(dir / L"PetInfo.zcsv", bytes);
        return bytes;
    }
    // Loads the table from disk on each call, so it shows what was really saved and not what the
    // window holds in memory.
    std::wstring Option(const wchar_t* key)
    {
        CZcsvTable table;
        table.Load(dir / L"PetInfo.zcsv");
        return table.GetOptionValue(table.OptionIndex(key));
    }
    // Draws 16 cells of 48 pixels side by side, the cell being x / 48: pixel 100 falls in cell 2.
    // Calling it again replaces the strip on disk, which lets a test see whether the window has
    // read it again.
    void WriteStrip(int variant)
    {
        ASSERT_TRUE(pet_test::WriteBitmap(dir / L"peticons.bmp", 768, 48,
                                          [variant](int x, int) { return CellColor(x / 48, variant); }));
    }

    // SendMessageW returns only after the window has handled the block, so the answer and the new
    // rows can be checked at once. The result is the window's own reply, 1 for a block it took.
    LRESULT Send(const PetRecordSet& records)
    {
        COPYDATASTRUCT data = MakePetRecordsCopyData(records);
        LRESULT result = SendMessageW(dlg.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        Pump();
        return result;
    }
    // Lets a test pick the kind, pointer and size separately to build malformed messages. The
    // const_cast is there because COPYDATASTRUCT holds a non-const pointer.
    LRESULT SendRaw(ULONG_PTR kind, const void* bytes, DWORD size)
    {
        COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
        LRESULT result = SendMessageW(dlg.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        Pump();
        return result;
    }
    void Command(int id, int code)
    {
        SendMessageW(dlg.Hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(dlg.Item(id)));
        Pump();
    }
    void ChooseFilter(int index)
    {
        // CB_SETCURSEL does not make the combo box notify its parent, so the CBN_SELCHANGE a
        // user's choice would cause is sent by hand.
        SendMessageW(dlg.Item(kPetFilterComboId), CB_SETCURSEL, index, 0);
        Command(kPetFilterComboId, CBN_SELCHANGE);
    }

    std::wstring Cell(int row, int column)
    {
        wchar_t text[256] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(dlg.List(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // Starts at the name column and so leaves out the icon column, which has no text to compare.
    // That gives seven cells for the eight columns.
    std::vector<std::wstring> Row(int row)
    {
        std::vector<std::wstring> cells;
        for (int column = kPetNameColumn; column < kPetColumnCount; ++column)
            cells.push_back(Cell(row, column));
        return cells;
    }
    int ColumnWidth(int column) { return static_cast<int>(SendMessageW(dlg.List(), LVM_GETCOLUMNWIDTH, column, 0)); }
    // The centre pixel of image `index` of the list's image list, drawn onto a bitmap of our own
    // (the list's bitmap stays selected into the image list's own device context).
    COLORREF IconPixel(int index)
    {
        // An index outside the list yields a value that Near reads as white, which no CellColor
        // produces, so the comparison fails instead of matching by chance.
        if (index < 0 || index >= ImageList_GetImageCount(dlg.Images()))
            return 0xFFFFFFFF;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made compatible with the screen, not with dc: a new memory context holds a monochrome
        // bitmap, and one made to match it would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kPetListIconSize, kPetListIconSize);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        ImageList_Draw(dlg.Images(), index, dc, 0, 0, ILD_NORMAL);
        COLORREF color = GetPixel(dc, kPetListIconSize / 2, kPetListIconSize / 2);
        // The bitmap has to be out of the context before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return color;
    }

    // The state words are spelled out here and not fetched from the program's texts, so a wrong
    // entry there fails the test.
    std::wstring Live() const { return LanguageIndex ? L"生存" : L"Live"; }
    std::wstring Dead() const { return LanguageIndex ? L"死亡" : L"Dead"; }
    std::wstring Standby() const { return LanguageIndex ? L"待機" : L"Standby"; }

    // Members are destroyed in reverse order, so the folder and the hub, declared first, outlast
    // the dialog that uses them.
    qvt_test::TempDir dir{L"petwindow"};
    logex_test::FakeHub hub;
    CPetVadavuvuDlg dlg;

private:
    int savedLanguage_ = 0;
    std::wstring savedFolder_;
    std::wstring savedToolFolder_;
};

using Cells = std::vector<std::wstring>;
const Cells kEmptyRow(7);

// The folder holds neither a settings file nor an icon strip, so the values checked here are the
// defaults: first filter, automatic widths on, a name column of 160.
TEST_F(PetWindowTest, OpensWithItsControlsAndSixteenEmptyRows)
{
    Open();
    wchar_t caption[128] = {};
    GetWindowTextW(dlg.Hwnd(), caption, 128);
    EXPECT_EQ(caption, CompanionCaption(CompanionWindowTitles::PetInfo));
    EXPECT_TRUE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_EQ(FindCompanionWindow(CompanionWindowTitles::PetInfo), dlg.Hwnd());
    EXPECT_EQ(SendMessageW(dlg.List(), LVM_GETITEMCOUNT, 0, 0), 16);
    EXPECT_EQ(SendMessageW(dlg.Item(kPetFilterComboId), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(dlg.Item(kPetFilterComboId), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(IsDlgButtonChecked(dlg.Hwnd(), kPetAutoAdjustId), BST_CHECKED);
    HWND header = reinterpret_cast<HWND>(SendMessageW(dlg.List(), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 8);
    EXPECT_EQ(ColumnWidth(kPetNameColumn), 160);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(dlg.Images(), &cx, &cy);
    EXPECT_EQ(cx, 40);
    EXPECT_EQ(cy, 40);
    EXPECT_EQ(Row(0), kEmptyRow);
}

// Filter 0 keeps states 1 and 6 and drops 7, while filter 1 keeps 7 as well. Kept records close
// up: slots 0, 3 and 5 become rows 0, 1 and 2.
TEST_F(PetWindowTest, SameMapKeepsLiveAndDeadOnTheMapAndAllTakesEffectWithTheNextBlock)
{
    Open();
    PetRecordSet block{};
    block[0] = Pet(1, "Aldreth", 12);
    block[3] = Pet(6, "Pochi", 4);
    block[5] = Pet(7, "Tama", 2);
    // The largest int32_t, far above hpMax, has to appear in full in the cell once the filter lets
    // this record through.
    block[5].hp = 2147483647;
    EXPECT_EQ(Send(block), 1);
    EXPECT_EQ(dlg.KeptCount(), 2);
    EXPECT_EQ(Row(0), (Cells{L"Aldreth", Live(), L"12", L"25", L"30/40", L"5/20", L"70/80"}));
    EXPECT_EQ(Row(1), (Cells{L"Pochi", Dead(), L"4", L"25", L"30/40", L"5/20", L"70/80"}));
    EXPECT_EQ(Row(2), kEmptyRow);

    ChooseFilter(1);
    EXPECT_EQ(dlg.WindowSettings().filterIndex, 1);
    EXPECT_EQ(Row(2), kEmptyRow); // not before the next block
    Send(block);
    EXPECT_EQ(dlg.KeptCount(), 3);
    EXPECT_EQ(Row(2), (Cells{L"Tama", Standby(), L"2", L"25", L"2147483647/40", L"5/20", L"70/80"}));

    // Fewer rows: the ones left over are emptied.
    ChooseFilter(0);
    // State 2 does not pass filter 0, and Tama's 7 is dropped again too, so one row is left out of
    // three.
    block[3].state = 2;
    Send(block);
    EXPECT_EQ(dlg.KeptCount(), 1);
    EXPECT_EQ(Row(0)[0], L"Aldreth");
    EXPECT_EQ(Row(1), kEmptyRow);
    EXPECT_EQ(Row(2), kEmptyRow);
}

TEST_F(PetWindowTest, IconsFollowTheReceivedIndexAndAreRebuiltOnlyWhenTheCountChanges)
{
    WriteStrip(0);
    Open();
    PetRecordSet block{};
    block[0] = Pet(1, "Aldreth", 12);
    block[2] = Pet(1, "Pochi", 4);
    block[5] = Pet(1, "Tama", 2);
    Send(block);
    // The list holds 16 images although three records were kept, one for each row of the window.
    ASSERT_EQ(ImageList_GetImageCount(dlg.Images()), 16);
    EXPECT_TRUE(Near(IconPixel(0), CellColor(0, 0)));
    // Row 1 shows the record from slot 2, so its icon must be cell 2 of the strip. Taking the cell
    // by row number would give cell 1.
    EXPECT_TRUE(Near(IconPixel(1), CellColor(2, 0)));
    EXPECT_TRUE(Near(IconPixel(2), CellColor(5, 0)));

    // Another party of the same size: the texts follow, the icons stay as they were.
    WriteStrip(1);
    // Slot 2 leaves and slot 4 joins, so the count stays 3 while the kept slots change from 0, 2,
    // 5 to 0, 4, 5.
    block[2].state = 0;
    block[4] = Pet(1, "Kuro", 9);
    Send(block);
    EXPECT_EQ(Row(1)[0], L"Kuro");
    EXPECT_EQ(Row(1)[2], L"9");
    EXPECT_EQ(Row(2)[0], L"Tama");
    EXPECT_TRUE(Near(IconPixel(1), CellColor(2, 0)));

    // A new size: the icons come from the strip as it is now.
    block[6] = Pet(1, "Shiro", 1);
    Send(block);
    ASSERT_EQ(ImageList_GetImageCount(dlg.Images()), 16);
    // The kept slots are now 0, 4, 5 and 6, so row 1 takes cell 4 and row 3 takes cell 6, both in
    // the colours of the second strip.
    EXPECT_TRUE(Near(IconPixel(1), CellColor(4, 1)));
    EXPECT_TRUE(Near(IconPixel(3), CellColor(6, 1)));
}

TEST_F(PetWindowTest, WithoutTheStripTheIconsStayEmptyAndTheTextsShow)
{
    Open();
    PetRecordSet block{};
    block[0] = Pet(1, "Aldreth", 12);
    Send(block);
    EXPECT_EQ(ImageList_GetImageCount(dlg.Images()), 16);
    EXPECT_EQ(Row(0)[0], L"Aldreth");
}

TEST_F(PetWindowTest, RecordsOfTheWrongKindOrSizeAreIgnored)
{
    Open();
    PetRecordSet block{};
    block[0] = Pet(1, "Aldreth", 12);
    Send(block);
    PetRecordSet other{};
    other[0] = Pet(1, "Intruder", 99);
    // This message has the right size but another kind. The next three keep kind 16 and differ in
    // size or lack the pointer, so each reason for refusal is tried by itself. All must answer 0
    // and leave the first block's rows alone.
    EXPECT_EQ(SendRaw(17, other.data(), sizeof other), 0);
    EXPECT_EQ(SendRaw(16, other.data(), 1000), 0);
    EXPECT_EQ(SendRaw(16, other.data(), 0), 0);
    EXPECT_EQ(SendRaw(16, nullptr, sizeof other), 0);
    EXPECT_EQ(Row(0)[0], L"Aldreth");
    EXPECT_EQ(dlg.KeptCount(), 1);

    // A name that fills its whole field is read up to the field's last byte, which ends it.
    std::memset(other[0].name, 'n', sizeof other[0].name);
    EXPECT_EQ(Send(other), 1);
    EXPECT_EQ(Row(0)[0], std::wstring(63, L'n'));
}

TEST_F(PetWindowTest, TheReloadBitRereadsTheSettingsAndIsCleared)
{
    Open();
    WritePetInfo("#option,iFilterIndex:1,iNameColumnWidth:190\r\n");
    // Two bits are set, and only the pet window's own may be cleared, because the other belongs to
    // a different reader.
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_PETINFO | RELOAD_LOGEX);
    PetRecordSet block{};
    block[0] = Pet(7, "Tama", 2);
    // The new filter must be in force for the very block that triggers the reload: a record in
    // state 7 would be dropped under the default filter, yet the kept count below is 1.
    Send(block);
    EXPECT_EQ(hub.Slot(HUB_RELOAD_FLAGS), RELOAD_LOGEX);
    EXPECT_EQ(dlg.KeptCount(), 1);
    EXPECT_EQ(Row(0)[0], L"Tama");
    EXPECT_EQ(SendMessageW(dlg.Item(kPetFilterComboId), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(ColumnWidth(kPetNameColumn), 190);
    EXPECT_EQ(SendMessageW(dlg.List(), LVM_GETITEMCOUNT, 0, 0), 16); // the controls are not built again
}

TEST_F(PetWindowTest, EscSavesWidthsAndFilterAndKeepsTheColours)
{
    // The chip width and the filter are left out on purpose of the check further down: at Esc the
    // missing width is written with its default, 50, and the filter with the user's choice.
    WritePetInfo("#option,colText:#123456,bAutoAdjustColumn:0,iHpColumnWidth:77\r\n");
    Open();
    EXPECT_EQ(IsDlgButtonChecked(dlg.Hwnd(), kPetAutoAdjustId), BST_UNCHECKED);
    EXPECT_EQ(ColumnWidth(kPetHpColumn), 77);
    // Without the automatic widths a new window size keeps them.
    SetWindowPos(dlg.Hwnd(), nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(ColumnWidth(kPetHpColumn), 77);
    // Changes the width in the list control itself, as dragging the header would. The saved value
    // must therefore be read from the control at Esc.
    SendMessageW(dlg.List(), LVM_SETCOLUMNWIDTH, kPetNameColumn, 201);
    ChooseFilter(1);
    // IDCANCEL is the command a dialog receives for Esc. Here it saves and hides the window but
    // does not destroy it.
    Command(IDCANCEL, BN_CLICKED);
    EXPECT_TRUE(IsWindow(dlg.Hwnd()));
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_EQ(Option(L"iNameColumnWidth"), L"201");
    EXPECT_EQ(Option(L"iHpColumnWidth"), L"77");
    EXPECT_EQ(Option(L"iChipColumnWidth"), L"50");
    EXPECT_EQ(Option(L"iFilterIndex"), L"1");
    EXPECT_EQ(Option(L"bAutoAdjustColumn"), L"0");
    EXPECT_EQ(Option(L"colText"), L"#123456");
}

// A "PetInfo.zcsv" that the reader rejects is not replaced by the window's widths at Esc (or at
// the launcher's end): the colours and whatever else it held stay for the user to mend. The user
// is told once.
TEST_F(PetWindowTest, EscLeavesAnUnreadableSettingsFileAsItWas)
{
    // Set up before the window opens, so that a complaint raised while the settings are loaded is
    // counted as well.
    qvt_test::MessageBoxRecorder boxes;
    const std::string unreadable = "#option,colText:#123456\r\n"; // no "#format" row
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"PetInfo.zcsv", unreadable));
    Open();
    SendMessageW(dlg.List(), LVM_SETCOLUMNWIDTH, kPetNameColumn, 201);
    Command(IDCANCEL, BN_CLICKED);
    EXPECT_FALSE(IsWindowVisible(dlg.Hwnd()));
    EXPECT_EQ(PetInfoFile(), unreadable);
    // A second save, without Esc, must leave the file alone too and must not add a second message
    // box.
    dlg.SaveSettings();
    EXPECT_EQ(PetInfoFile(), unreadable);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"\"PetInfo.zcsv\""), std::wstring::npos);
}

TEST_F(PetWindowTest, AutomaticWidthsFollowTheWindowAndTheSwitch)
{
    // The ratios share the free width 2:1:1:0 among the experience, HP, MP and ST bars, so the
    // last one must come out as 0.
    WritePetInfo("#option,iXpColumnWidthRatio:2,iHpColumnWidthRatio:1,iMpColumnWidthRatio:1,iStColumnWidthRatio:0\r\n");
    Open();
    // Works out the bar widths from the list's present size and columns with the program's own
    // AutoAdjustWidths. The test thus checks when the sharing happens and with which inputs, not
    // the formula.
    auto expected = [this] {
        RECT list{};
        GetWindowRect(dlg.List(), &list);
        std::array<int, kPetColumnCount> widths{};
        for (int column = 0; column < kPetColumnCount; ++column)
            widths[column] = ColumnWidth(column);
        return AutoAdjustWidths(list.right - list.left, GetSystemMetrics(SM_CXVSCROLL), widths, {2, 1, 1, 0});
    };
    auto bars = [this] {
        return std::array<int, 4>{ColumnWidth(4), ColumnWidth(5), ColumnWidth(6), ColumnWidth(7)};
    };
    SetWindowPos(dlg.Hwnd(), nullptr, 0, 0, 1000, 500, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    std::array<int, 4> wide = bars();
    EXPECT_EQ(wide, expected());
    // Keeps the comparison above from passing with nothing but zeros.
    EXPECT_GT(wide[0], 0);
    EXPECT_EQ(wide[3], 0);

    // Only the notification is sent and no click reaches the button, so the window itself has to
    // flip the check mark.
    Command(kPetAutoAdjustId, BN_CLICKED); // off
    EXPECT_EQ(IsDlgButtonChecked(dlg.Hwnd(), kPetAutoAdjustId), BST_UNCHECKED);
    SetWindowPos(dlg.Hwnd(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(bars(), wide);

    Command(kPetAutoAdjustId, BN_CLICKED); // on again: shared at once
    EXPECT_EQ(bars(), expected());
    // Shows that 700 and 1000 pixels really give different widths; otherwise the check made while
    // the switch was off would prove nothing.
    EXPECT_NE(bars(), wide);

    // Narrower than the four fixed columns: the bars get nothing.
    SendMessageW(dlg.List(), LVM_SETCOLUMNWIDTH, kPetNameColumn, 2000);
    SetWindowPos(dlg.Hwnd(), nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(bars(), (std::array<int, 4>{0, 0, 0, 0}));
}

// ---- the colour dialog, driven from inside its modal loop ----

enum class ColorAction { EditAndOk, EditAndCancel };
// The hook is a plain function without parameters for the test, so the choice of button travels
// through this global. Set it before ShowColorDialog.
ColorAction g_action = ColorAction::EditAndOk;
bool g_colorDialogSeen = false;

// Stands in for the popup menu so that no user is needed. Command 1 stands for the first palette
// entry, kColorPalette[0].
UINT ChooseFirstPaletteEntry(HMENU, HWND, POINT) { return 1; }

void DriveColorDialog(CDialogBase& dialog)
{
    // The hook is handed any CDialogBase that starts, so dialogs other than the colour dialog pass
    // through untouched.
    if (!dynamic_cast<CPetInfoColorDlg*>(&dialog))
        return;
    g_colorDialogSeen = true;
    HWND window = dialog.Hwnd();
    SetDlgItemTextW(window, kPetTextColorEditId, L"#0000ff");
    SetDlgItemTextW(window, kPetBkColorEditId, L"not a colour");
    SetDlgItemTextW(window, PetBarColorId(kXpBar, kBarFill, 0), L"#00ff00");
    SetDlgItemTextW(window, PetBarColorId(kMpBar, kBarBackground, 0), L"#zz0000"); // keeps its colour
    CheckDlgButton(window, PetBarRowId(kStBar, kRowCheck), BST_UNCHECKED);
    SetDlgItemTextW(window, PetBarRowId(kHpBar, kRowRatio), L"3");
    HWND select = GetDlgItem(window, PetBarColorId(kHpBar, kBarFrame, 2));
    // Sent, not posted, so the picked colour is in place before the closing command is queued.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(PetBarColorId(kHpBar, kBarFrame, 2), BN_CLICKED),
                 reinterpret_cast<LPARAM>(select));
    // Posted, because the dialog is still starting up: the command waits in the queue until the
    // modal loop runs, and then ends it.
    PostMessageW(window, WM_COMMAND, g_action == ColorAction::EditAndOk ? IDOK : IDCANCEL, 0);
}

// Installs the init hook and the menu tracker for one test and restores the previous ones. This
// destructor runs before the base one, so both are already back when the window is destroyed.
class PetColorDialog : public PetWindowTest {
protected:
    PetColorDialog()
    {
        previousHook_ = CDialogBase::SetInitHook(DriveColorDialog);
        previousTracker_ = SetColorMenuTracker(ChooseFirstPaletteEntry);
        // Cleared so that a dialog seen in an earlier test cannot satisfy this test's assertion.
        g_colorDialogSeen = false;
    }
    ~PetColorDialog() override
    {
        CDialogBase::SetInitHook(previousHook_);
        SetColorMenuTracker(previousTracker_);
    }

private:
    CDialogBase::InitHook previousHook_ = nullptr;
    ColorMenuTracker previousTracker_ = nullptr;
};

TEST_F(PetColorDialog, OkSavesAndTheWindowTakesTheColours)
{
    // The MP background is given an unusual value, so that keeping it after the bad text "#zz0000"
    // can be told from falling back to a default.
    WritePetInfo("#option,iNameColumnWidth:190,colMpBarBk:#010101\r\n");
    Open();
    g_action = ColorAction::EditAndOk;
    // Returns only after the posted command has closed the dialog, so the file and the window can
    // be checked right away.
    dlg.ShowColorDialog();
    ASSERT_TRUE(g_colorDialogSeen);
    EXPECT_EQ(Option(L"colText"), L"#0000ff");
    EXPECT_EQ(Option(L"colBk"), L"#ffffff"); // an unparsable text
    EXPECT_EQ(Option(L"colXpBar"), L"#00ff00");
    EXPECT_EQ(Option(L"colMpBarBk"), L"#010101");
    EXPECT_EQ(Option(L"colHpBarFrame"), FormatColorText(kColorPalette[0].color));
    EXPECT_EQ(Option(L"bStBarEnabled"), L"0");
    EXPECT_EQ(Option(L"bXpBarEnabled"), L"1");
    EXPECT_EQ(Option(L"iHpColumnWidthRatio"), L"3");
    EXPECT_EQ(Option(L"iNameColumnWidth"), L"190"); // the window's options stay
    const PetBarSettings& bars = dlg.BarSettings();
    EXPECT_EQ(bars.text, RGB(0, 0, 255));
    // The colours lie in one flat array with three parts per bar, hence the index bar * 3 + part.
    EXPECT_EQ(bars.colors[kXpBar * 3 + kBarFill], RGB(0, 255, 0));
    EXPECT_FALSE(bars.enabled[kStBar]);
    EXPECT_EQ(bars.ratios[kHpBar], 3);
}

// OK over a "PetInfo.zcsv" that the reader rejects: the file stays as it was, the window still
// takes the colours for this run, and the user hears it once (not again at Esc).
TEST_F(PetColorDialog, OkKeepsAnUnreadableFileAndTheWindowTakesTheColours)
{
    qvt_test::MessageBoxRecorder boxes;
    const std::string unreadable = "#option,iNameColumnWidth:190,colText:#123456\r\n"; // no "#format" row
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"PetInfo.zcsv", unreadable));
    Open();
    g_action = ColorAction::EditAndOk;
    dlg.ShowColorDialog();
    ASSERT_TRUE(g_colorDialogSeen);
    EXPECT_EQ(PetInfoFile(), unreadable);
    EXPECT_EQ(dlg.BarSettings().text, RGB(0, 0, 255));
    EXPECT_FALSE(dlg.BarSettings().enabled[kStBar]);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"\"PetInfo.zcsv\""), std::wstring::npos);

    // Esc tries to save as well. The file must still be left alone, and the box count must stay at
    // one.
    Command(IDCANCEL, BN_CLICKED);
    EXPECT_EQ(PetInfoFile(), unreadable);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(PetColorDialog, CancelLeavesWindowAndFileAsTheyWere)
{
    WritePetInfo("#option,colText:#102030\r\n");
    Open();
    // Read after the window has opened, so the comparison covers only what the dialog does.
    const std::string before = PetInfoFile();
    const PetBarSettings settings = dlg.BarSettings();
    g_action = ColorAction::EditAndCancel;
    dlg.ShowColorDialog();
    ASSERT_TRUE(g_colorDialogSeen);
    EXPECT_EQ(PetInfoFile(), before);
    EXPECT_EQ(dlg.BarSettings().text, settings.text);
    EXPECT_EQ(dlg.BarSettings().colors, settings.colors);
    EXPECT_EQ(dlg.BarSettings().enabled, settings.enabled);
}

// ---- what a person sees ----

TEST_F(PetWindowTest, PictureWithIconsAndTheFourBars)
{
    WriteStrip(0);
    Open();
    PetRecordSet block{};
    const char* names[] = {"Aldreth", "Pochi", "Tama", "Kuro"};
    // Gives each row other fill levels: HP runs 10, 20, 30, 40 of 40, MP 0, 5, 10, 15 of 20 and ST
    // 80, 60, 40, 20 of 80. The picture therefore includes an empty bar and full ones.
    for (int i = 0; i < 4; ++i) {
        block[i] = Pet(1, names[i], 3 + 4 * i);
        block[i].hp = 10 * (i + 1);
        block[i].mp = 5 * i;
        block[i].st = 80 - 20 * i;
    }
    Send(block);
    SetWindowPos(dlg.Hwnd(), HWND_TOP, 0, 0, 900, 420, SWP_NOMOVE);
    Pump();
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    // The result is ignored because the folder may exist from an earlier run; a folder that is
    // really absent shows up when the picture is saved.
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring path = folder + L"\\pet_window_" + std::wstring(LanguageIndex ? L"ja" : L"en") + L".bmp";
    ASSERT_TRUE(SaveWindowPicture(dlg.Hwnd(), path));

    // The HP bar of row 0 (10/40: a quarter filled) in the picture, in its default colours.
    RECT cell{};
    // LVM_GETSUBITEMRECT reads its input from the rectangle it later fills: the column goes in top
    // and the wanted part in left.
    cell.top = kPetHpColumn;
    cell.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(dlg.List(), LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell)));
    PetBarRects bar = PetBarGeometry(cell, 10, 40);
    // Both points lie just inside the bar's edges. The fill ends at a quarter of the width, so a
    // point near the right end falls on the background.
    POINT filled{bar.fill.left + 1, bar.fill.top + 1};
    POINT empty{bar.background.right - 2, bar.background.top + 1};
    // The points go from list coordinates to screen coordinates. Subtracting the window's corner
    // below then gives positions in the picture, which starts at that corner.
    MapWindowPoints(dlg.List(), nullptr, &filled, 1);
    MapWindowPoints(dlg.List(), nullptr, &empty, 1);
    RECT window{};
    GetWindowRect(dlg.Hwnd(), &window);
    std::string picture;
    ASSERT_TRUE(qvt_test::ReadFileBytes(path, picture));
    EXPECT_EQ(pet_test::BitmapPixel(picture, filled.x - window.left, filled.y - window.top), RGB(0xff, 0x9b, 0x9b));
    EXPECT_EQ(pet_test::BitmapPixel(picture, empty.x - window.left, empty.y - window.top), RGB(0, 0, 0));
}

} // namespace
