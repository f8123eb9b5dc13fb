// The whole road of the party: the test game's characters, the library's records and icon strip,
// and the launcher's Pet Information window showing them. The list's cells live in the launcher's
// process and are read through a buffer there.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/records.h"
#include "common/texts.h"
#include "launcher/windows/pet_window.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/pet/party_scenario.h"
#include "tests/pet/pet_bitmaps.h"
#include "tests/support/test_support.h"

namespace {

using launcher_test::LauncherGame;
using launcher_test::WaitFor;
using Cells = std::vector<std::wstring>;

// LVM_GETITEMTEXTW carries a pointer, which is not carried to another process: the item and
// its text buffer are placed in the launcher's memory.
class RemoteList {
public:
    explicit RemoteList(HWND list) : list_(list)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(list, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_)
            remote_ = static_cast<BYTE*>(
                VirtualAllocEx(process_, nullptr, kBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    ~RemoteList()
    {
        if (remote_)
            VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
        if (process_)
            CloseHandle(process_);
    }
    std::wstring Cell(int row, int column)
    {
        if (!remote_)
            return L"<no buffer>";
        LVITEMW item{};
        item.iSubItem = column;
        item.cchTextMax = kTextChars;
        item.pszText = reinterpret_cast<wchar_t*>(remote_ + sizeof(LVITEMW));
        wchar_t text[kTextChars + 1] = {};
        WriteProcessMemory(process_, remote_, &item, sizeof item, nullptr);
        WriteProcessMemory(process_, remote_ + sizeof(LVITEMW), text, sizeof text, nullptr);
        DWORD_PTR length = 0;
        SendMessageTimeoutW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote_), SMTO_ABORTIFHUNG, 5000,
                            &length);
        ReadProcessMemory(process_, remote_ + sizeof(LVITEMW), text, kTextChars * sizeof(wchar_t), nullptr);
        return text;
    }
    Cells Row(int row)
    {
        Cells cells;
        for (int column = kPetNameColumn; column < kPetColumnCount; ++column)
            cells.push_back(Cell(row, column));
        return cells;
    }

private:
    static constexpr int kTextChars = 256;
    static constexpr SIZE_T kBytes = sizeof(LVITEMW) + (kTextChars + 1) * sizeof(wchar_t);
    HWND list_;
    HANDLE process_ = nullptr;
    BYTE* remote_ = nullptr;
};

LRESULT SendRecord(HWND window, ULONG_PTR kind, const void* bytes, DWORD size)
{
    COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
    DWORD_PTR reply = 99;
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &reply);
    return static_cast<LRESULT>(reply);
}

std::wstring Option(const std::wstring& path, const wchar_t* key)
{
    CZcsvTable table;
    table.Load(path);
    return table.GetOptionValue(table.OptionIndex(key));
}

class PetEndToEnd : public testing::Test {
protected:
    LauncherGame game{L"pet-e2e"};
    bool japanese = qvt_test::TestLanguage() == "ja";

    void SetUp() override
    {
        // Captions are looked up in the launcher's language, which follows the locale here.
        LanguageIndex = japanese ? 1 : 0;
        game.WriteIni({L"enPetInfo=1"});
        ASSERT_TRUE(pet_test::WritePartyPictures(game.GameFolder()));
    }
    std::wstring Live() const { return japanese ? L"生存" : L"Live"; }
    std::wstring Dead() const { return japanese ? L"死亡" : L"Dead"; }
    std::wstring Standby() const { return japanese ? L"待機" : L"Standby"; }
};

TEST_F(PetEndToEnd, ThePartyReachesTheWindowWithItsIconsAndFollowsItsChanges)
{
    // Five seconds of frames before a member joins, then frames until the test closes the game.
    game.WriteScenario("window Ostrin ver 1.22\nplugins\n" + pet_test::PartySetup(japanese) +
                       pet_test::Frames(50, 100) + pet_test::PartyJoin() + pet_test::Frames(600, 100));
    ASSERT_TRUE(game.Start());
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    HWND pet = nullptr;
    ASSERT_TRUE(WaitFor(15000, [&pet] { return (pet = FindCompanionWindow(CompanionWindowTitles::PetInfo)) != nullptr; }));
    EXPECT_TRUE(IsWindowVisible(pet));
    RemoteList list(GetDlgItem(pet, kPetListId));

    // The player and the two members on the map ("Same map"); the one standing by is not listed.
    const Cells player{L"Aldreth", Live(), L"12", L"80", L"2147483647/50", L"5/9", L"70/80"};
    const Cells member{pet_test::MemberNameText(japanese), Live(), L"5", L"55", L"21/31", L"6/10", L"71/81"};
    const Cells tama{L"Tama", Dead(), L"3", L"13", L"22/32", L"7/11", L"72/82"};
    ASSERT_TRUE(WaitFor(10000, [&] { return list.Row(0) == player; })) << testing::PrintToString(list.Row(0));
    EXPECT_EQ(list.Row(1), member);
    EXPECT_EQ(list.Row(2), tama);
    EXPECT_EQ(list.Row(3), Cells(7));

    // A member joins: a fourth row, and the strip rebuilt with its icon.
    const Cells joined{L"Member4", Live(), L"2", L"9", L"24/34", L"9/13", L"74/84"};
    ASSERT_TRUE(WaitFor(15000, [&] { return list.Row(3) == joined; })) << testing::PrintToString(list.Row(3));
    std::string strip;
    ASSERT_TRUE(WaitFor(5000, [&] {
        qvt_test::ReadFileBytes(game.ToolFolder() + L"\\peticons.bmp", strip);
        return strip.size() == 110646 && pet_test::StripPixel(strip, 4, 24, 24) == pet_test::SheetTileColor(40);
    }));
    EXPECT_EQ(pet_test::StripPixel(strip, 1, 24, 24), pet_test::SheetTileColor(70));
    EXPECT_EQ(pet_test::StripPixel(strip, 2, 24, 24), pet_test::SheetTileColor(70));
    EXPECT_EQ(pet_test::StripPixel(strip, 0, 47, 47), pet_test::PlayerPictureColor(47, 47));

    // "All" applies from the next block on: the one standing by comes in as the fourth row.
    HWND combo = GetDlgItem(pet, kPetFilterComboId);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SendMessageW(pet, WM_COMMAND, MAKEWPARAM(kPetFilterComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    const Cells kuro{L"Kuro", Standby(), L"8", L"1", L"23/33", L"8/12", L"73/83"};
    ASSERT_TRUE(WaitFor(10000, [&] { return list.Row(3) == kuro; })) << testing::PrintToString(list.Row(3));
    EXPECT_EQ(list.Row(4), joined);

    // Records of another kind or size change nothing.
    PetRecordSet hostile{};
    hostile[0].state = 1;
    std::strcpy(hostile[0].name, "Intruder");
    EXPECT_EQ(SendRecord(pet, 17, hostile.data(), sizeof hostile), 0);
    EXPECT_EQ(SendRecord(pet, 16, hostile.data(), 100), 0);
    EXPECT_EQ(list.Cell(0, kPetNameColumn), L"Aldreth");

    // Esc hides the window and saves its settings.
    SendMessageW(pet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(pet));
    EXPECT_EQ(Option(game.ToolFolder() + L"\\PetInfo.zcsv", L"iFilterIndex"), L"1");
    EXPECT_EQ(Option(game.ToolFolder() + L"\\PetInfo.zcsv", L"iNameColumnWidth"), L"160");
    // The tray's "Show Pet Info Panel" brings it back where it was.
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    PostMessageW(hub, WM_COMMAND, 34105, 0);
    EXPECT_TRUE(WaitFor(5000, [pet] { return IsWindowVisible(pet) != FALSE; }));

    // The launcher's 100 ms watch timer must have seen the game window before the game goes.
    ASSERT_TRUE(launcher_test::LetTheLauncherSeeTheGame(hub));
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty()) << testing::PrintToString(game.Boxes());
}

} // namespace
