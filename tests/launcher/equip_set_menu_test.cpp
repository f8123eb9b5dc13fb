// The equipment-set menu: its rows and names, and on the real launcher the keys, the commands it
// hands the library through slot 24, renames in the character's file and the missing save folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/hub.h"
#include "common/texts.h"
#include "launcher/windows/equip_set_dlg.h"
#include "tests/launcher/launcher_fixture.h"

using namespace launcher_test;

namespace {


std::wstring Text(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::vector<std::wstring> Rows(HWND list)
{
    std::vector<std::wstring> rows;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t row[256] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 255)
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
        rows.push_back(row);
    }
    return rows;
}

// Posted keys go through the launcher's message loop, as typed keys would.
void Key(HWND list, WPARAM key)
{
    PostMessageW(list, WM_KEYDOWN, key, 1);
    PostMessageW(list, WM_KEYUP, key, 0xC0000001);
}

// The keys are posted: a message sent after them is answered before they are handled, so the test
// waits for what they must bring about.
template <class Condition>
bool Until(Condition condition)
{
    return launcher_test::WaitFor(10000, condition);
}

const bool kJa = qvt_test::TestLanguage() == "ja";

} // namespace

TEST(EquipSetMenu, RowsNamesAndKeys)
{
    const int saved = LanguageIndex;
    for (int language : {0, 1}) {
        LanguageIndex = language;
        EXPECT_EQ(DefaultEquipSetName(0), language ? L"装備セット 1" : L"Set 1");
        EXPECT_EQ(DefaultEquipSetName(9), language ? L"装備セット10" : L"Set10");
    }
    LanguageIndex = saved;
    EXPECT_EQ(EquipSetRowText(0, L"Set 1"), L"1:Set 1");
    EXPECT_EQ(EquipSetRowText(8, L"x"), L"9:x");
    EXPECT_EQ(EquipSetRowText(9, L"Set10"), L"0:Set10");
    EXPECT_EQ(EquipSetRowText(3, L""), L"4:");
    EXPECT_EQ(EquipSetNameKey(3), L"EqSetName_03");
}

TEST(EquipSetMenu, ChoicesGoToTheLibraryAndRenamesToTheCharactersFile)
{
    LauncherGame game(L"equipset");
    game.WriteIni({L"iLanguage=-1", L"enEquipSet=1"});
    game.WriteScenario("window Ostrin equip set test\npump 60000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(game.WaitGameWindow(), nullptr);
    HWND menu = SlotToWindow(GetWindowLongW(hub, HUB_EQUIPSET_HWND));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(IsWindowVisible(menu));
    HWND list = GetDlgItem(menu, kEquipSetListId);
    HWND saveNameBox = SlotToWindow(GetWindowLongW(hub, HUB_SAVE_NAME_BOX));

    // No save folder yet: the message, no menu.
    DWORD_PTR reply = 0;
    SendMessageTimeoutW(hub, UWM_OPENEQUIPSETMENU, 0, 0, SMTO_ABORTIFHUNG, 10000, &reply);
    ASSERT_TRUE(game.WaitBoxes(1));
    EXPECT_NE(game.Boxes()[0].find(kJa ? "セーブフォルダを検出できませんでした。" : "Error: Cannot detect character name."),
              std::string::npos)
        << game.Boxes()[0];
    EXPECT_FALSE(IsWindowVisible(menu));

    // The library names the save folder; once it exists the menu opens with the default names.
    const std::wstring folder = game.GameFolder() + L"\\save\\sav_Hero";
    CreateDirectoryW((game.GameFolder() + L"\\save").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    SendMessageTimeoutW(saveNameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"sav_Hero"), SMTO_ABORTIFHUNG, 5000,
                        &reply);
    SendMessageTimeoutW(hub, UWM_OPENEQUIPSETMENU, 0, 0, SMTO_ABORTIFHUNG, 10000, &reply);
    ASSERT_TRUE(WaitFor(5000, [&] { return IsWindowVisible(menu) != FALSE; }));
    EXPECT_EQ(Text(menu), kJa ? L"Qvt [装備セットメニュー]" : L"Qvt [Equip set menu]");
    EXPECT_EQ(Rows(list).size(), 3u);

    // Right: the restore list, rows 1-9 then 0; row 4 chosen hands 11004 to the library.
    Key(list, VK_RIGHT);
    EXPECT_TRUE(Until([&] { return Text(menu) == (kJa ? L"装備セットの呼出" : L"Restore equip set"); })) << Text(menu);
    ASSERT_TRUE(Until([&] { return Rows(list).size() == 10u; }));
    std::vector<std::wstring> rows = Rows(list);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], kJa ? L"1:装備セット 1" : L"1:Set 1");
    EXPECT_EQ(rows[9], kJa ? L"0:装備セット10" : L"0:Set10");
    SendMessageW(list, LB_SETCURSEL, 4, 0);
    Key(list, VK_RETURN);
    EXPECT_TRUE(Until([&] { return GetWindowLongW(hub, HUB_EQUIPSET_COMMAND) == 11004; }));
    EXPECT_TRUE(Until([&] { return Rows(list).empty(); }));
    SetWindowLongW(hub, HUB_EQUIPSET_COMMAND, 0);

    // Left goes back to the menu; the save list's row 4 gives 12004.
    Key(list, VK_LEFT);
    ASSERT_TRUE(Until([&] { return Rows(list).size() == 3u; }));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    Key(list, VK_RIGHT);
    EXPECT_TRUE(Until([&] { return Text(menu) == (kJa ? L"装備セットの保存" : L"Save equip set"); })) << Text(menu);
    ASSERT_TRUE(Until([&] { return Rows(list).size() == 10u; }));
    SendMessageW(list, LB_SETCURSEL, 4, 0);
    Key(list, VK_RIGHT);
    EXPECT_TRUE(Until([&] { return GetWindowLongW(hub, HUB_EQUIPSET_COMMAND) == 12004; }));
    SetWindowLongW(hub, HUB_EQUIPSET_COMMAND, 0);

    // Rename set 4 to nothing: the file holds an empty name and the row shows only "4:".
    Key(list, VK_LEFT);
    ASSERT_TRUE(Until([&] { return Rows(list).size() == 3u; }));
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    Key(list, VK_RETURN);
    EXPECT_TRUE(Until([&] { return Text(menu) == (kJa ? L"装備セットの編集" : L"Edit equip set"); })) << Text(menu);
    ASSERT_TRUE(Until([&] { return Rows(list).size() == 10u; }));
    SendMessageW(list, LB_SETCURSEL, 3, 0);
    Key(list, VK_RETURN);
    HWND edit = nullptr;
    ASSERT_TRUE(WaitFor(10000, [&] {
        HWND dialog = FindWindowW(L"#32770", L"Edit");
        edit = dialog ? GetDlgItem(dialog, 1000) : nullptr;
        return edit != nullptr && IsWindowVisible(dialog);
    }));
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    PostMessageW(GetParent(edit), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor(10000, [&] { return Rows(list).size() == 10 && Rows(list)[3] == L"4:"; }));
    wchar_t value[64] = L"unset";
    GetPrivateProfileStringW(L"Ostrin Dazurivo", L"EqSetName_03", L"unset", value, 64,
                             (folder + L"\\Qvt_EquipSet.ini").c_str());
    EXPECT_EQ(std::wstring(value), L"");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);

    // Esc hides; no command was written by the rename.
    Key(list, VK_ESCAPE);
    ASSERT_TRUE(WaitFor(5000, [&] { return !IsWindowVisible(menu); }));
    EXPECT_EQ(GetWindowLongW(hub, HUB_EQUIPSET_COMMAND), 0);

    // A second character gets its own names.
    const std::wstring second = game.GameFolder() + L"\\save\\sav_Other";
    CreateDirectoryW(second.c_str(), nullptr);
    WritePrivateProfileStringW(L"Ostrin Dazurivo", L"EqSetName_00", L"Travel", (second + L"\\Qvt_EquipSet.ini").c_str());
    SendMessageTimeoutW(saveNameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"sav_Other"), SMTO_ABORTIFHUNG, 5000,
                        &reply);
    SendMessageTimeoutW(hub, UWM_OPENEQUIPSETMENU, 0, 0, SMTO_ABORTIFHUNG, 10000, &reply);
    ASSERT_TRUE(WaitFor(5000, [&] { return IsWindowVisible(menu) != FALSE; }));
    Key(list, VK_RIGHT);
    ASSERT_TRUE(Until([&] { return Rows(list).size() == 10u; }));
    rows = Rows(list);
    EXPECT_EQ(rows[0], L"1:Travel");
    EXPECT_EQ(rows[2], kJa ? L"3:装備セット 3" : L"3:Set 3");

    PostMessageW(game.WaitGameWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
}
