// The information-layer editor over a stand-in game window of 800 x 600 whose handle a test hub
// holds in slot 0: legacy places, dragging with and without Alt, the anchor menu, the colour
// dialog, the reset menu and the save question; and the "not running" end without a hub.
#include <gtest/gtest.h>

#include "common/color_menu.h"
#include "common/hub.h"
#include "common/zcsv_table.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/info_layer/conf_info_layer_dlg.h"
#include "config/dialogs/info_layer/draggable_static_ctrl.h"
#include "config/dialogs/info_layer/select_edged_text_color.h"
#include "config/dialogs/list_dialog_base.h"
#include "tests/config_dialogs/dialog_driver.h"
#include "tests/config_main/main_fixture.h"
#include "tests/ui/screenshot.h"

using namespace config_test;

namespace {

// Control ids of the labels. The ids follow the item order, with Satiety at 1001 between Stamina
// and Kelvane.
constexpr int kStamina = 1000;
constexpr int kKelvane = 1002;
constexpr int kQuestCount = 1003;

// Answers of the menu and Alt hooks that SetUp installs. The hooks are lambdas without captures,
// so what they return has to live in globals. An answer of 0 stands for a menu closed without a
// choice.
UINT g_menuAnswer = 0;
bool g_altDown = false;

// Gives the label's top-left corner in the editor's client area, the same coordinates in which the
// tests state the places they expect.
POINT LabelPlace(CDialogBase& editor, int id)
{
    RECT rect{};
    GetWindowRect(editor.Item(id), &rect);
    MapWindowPoints(nullptr, editor.Hwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return POINT{rect.left, rect.top};
}

// Pumps until the editor's first tick has placed the labels (at most 5 s).
bool WaitForLabels(CDialogBase& editor)
{
    // The cast holds only for the editor's own script; a nested dialog's script must not call
    // this.
    auto& dialog = static_cast<CConfInfoLayerDlg&>(editor);
    // The script blocks the editor's loop, so the tick that places the labels can only arrive
    // through the pump here. The elapsed time is an unsigned difference, which stays right when
    // the tick count wraps.
    for (DWORD start = GetTickCount(); !dialog.LabelsPlaced() && GetTickCount() - start < 5000;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
    // Asked again after the loop, so a timeout comes back as false and the caller can cancel
    // instead of reading places that were never set.
    return dialog.LabelsPlaced();
}

// A press on the label's corner, a move that brings that corner to `to` in the editor's client
// area, and the release: the messages the mouse would send.
void Drag(CDialogBase& editor, int id, POINT to)
{
    // Pressing at (0, 0) makes the grabbed point the label's corner, so the place of the move is
    // the place of the corner.
    HWND label = editor.Item(id);
    SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
    POINT target = to;
    // Mouse messages carry coordinates of the window they go to, so the target goes from editor to
    // screen to label. For a label at (12, 4) and a target of (13, 7) the message carries (1, 3).
    ClientToScreen(editor.Hwnd(), &target);
    ScreenToClient(label, &target);
    SendMessageW(label, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
}

// Makes the window that plays the game. It has no behaviour of its own; the test that checks the
// editor's size needs its client area to be exactly 800 x 600.
HWND CreateGameWindow()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = L"hspwnd0";
    // The result is not checked: when an earlier test in the same process has registered the
    // class, this call fails and the existing class serves.
    RegisterClassW(&windowClass);
    RECT frame{0, 0, 800, 600};
    // Grows the rectangle from the wanted client area to the whole frame. Left and top become
    // negative, so the window's size has to be taken as right minus left and bottom minus top.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND game = CreateWindowW(L"hspwnd0", L"Ostrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(game);
    return game;
}

// Adds the popup-menu and Alt-key hooks to the driven fixture, so no test needs a real menu or a
// held key.
class InfoLayerEditor : public DrivenDialogTest {
protected:
    // The answers are reset here because they are globals and would otherwise carry over from the
    // test before.
    void SetUp() override
    {
        DrivenDialogTest::SetUp();
        previousTracker_ = SetPopupMenuTracker([](HMENU, HWND, POINT) { return g_menuAnswer; });
        previousAlt_ = CDraggableStaticCtrl::SetAltKeyState([] { return g_altDown; });
        g_menuAnswer = 0;
        g_altDown = false;
    }
    // Gives the hooks back before the base class takes its own part down. The colour-menu hook is
    // not among them; a test that sets it restores it itself.
    void TearDown() override
    {
        SetPopupMenuTracker(previousTracker_);
        CDraggableStaticCtrl::SetAltKeyState(previousAlt_);
        DrivenDialogTest::TearDown();
    }
    void WriteSettings(const std::wstring& extra)
    {
        WriteIniLines({TestLanguageIndex() ? L"iLanguage=1" : L"iLanguage=0", L"lfFaceName=Arial", L"lfHeight=-12",
                       extra});
    }
    // Runs the editor on a desktop of its own with a hub whose slot 0 holds the stand-in game.
    void RunWithGame()
    {
        // A failed ASSERT leaves only this lambda, so the expectations after RunWithGame still run
        // and report too.
        qvt_test::RunOnPrivateDesktop([&] {
            HWND hub = CreateTestHub();
            HWND game = CreateGameWindow();
            ASSERT_NE(hub, nullptr);
            ASSERT_NE(game, nullptr);
            // The slot has to be filled before the editor opens, since that is where it finds the
            // game. The opener blocks until the editor has ended, so both windows outlive it.
            SetWindowLongW(hub, HUB_GAME_HWND, WindowToSlot(game));
            OpenConfInfoLayerDlg();
            DestroyWindow(game);
            DestroyWindow(hub);
        });
    }
    std::wstring FilePath() const { return ToolFolder() + L"\\InfoLayer.zcsv"; }
    std::wstring Option(const CZcsvTable& table, const wchar_t* key) const
    {
        return table.GetOptionValue(table.OptionIndex(key));
    }


private:
    PopupMenuTracker previousTracker_ = nullptr;
    CDraggableStaticCtrl::AltKeyState previousAlt_ = nullptr;
};

// Walks one editor session through placing, dragging, anchoring, a refused reset and a cancelled
// close, then checks the places seen on screen and the options saved in the file.
TEST_F(InfoLayerEditor, LegacyPlacesDragsAnchorsAndTheSaveQuestion)
{
    // This one number holds anchor, x and y: the checks below find it saved as anchor 2, x 100 and
    // y 20.
    WriteSettings(L"iInfoLayerKelvane=201000020");
    RECT client{};
    POINT kelvane{}, dragged{}, draggedWithAlt{}, questBefore{}, questAfter{};
    bool stillOpenAfterCancel = false;
    driver.Then([&](CDialogBase& editor) {
        if (!WaitForLabels(editor)) {
            ADD_FAILURE() << "the labels were never placed";
            editor.EndDialog(IDCANCEL);
            return;
        }
        GetClientRect(editor.Hwnd(), &client);
        kelvane = LabelPlace(editor, kKelvane);

        // Without Alt the drop does not land on the target but on (12, 4), the multiples of 4 just
        // below 13 and 7. The same drag with Alt held lands on (13, 7) exactly.
        Drag(editor, kStamina, POINT{13, 7});
        dragged = LabelPlace(editor, kStamina);
        g_altDown = true;
        Drag(editor, kStamina, POINT{13, 7});
        draggedWithAlt = LabelPlace(editor, kStamina);
        g_altDown = false;

        // Puts the label 100 from the right edge and 50 from the bottom edge of the 800 x 600
        // area, so that the offsets from the new anchor are round numbers.
        SetWindowPos(editor.Item(kQuestCount), nullptr, 700, 550, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        questBefore = LabelPlace(editor, kQuestCount);
        g_menuAnswer = 4; // "Bottom-Right"
        SendMessageW(editor.Item(kQuestCount), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.Item(kQuestCount)),
                     MAKELPARAM(10, 10));
        // Choosing an anchor must leave the label where it is and change only how its place is
        // stored: (700, 550) becomes (100, 50) counted from the bottom-right corner.
        questAfter = LabelPlace(editor, kQuestCount);

        // "Reset Position" answered No moves nothing.
        g_menuAnswer = 1;
        SendMessageW(editor.Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.Hwnd()), MAKELPARAM(10, 10));
        g_menuAnswer = 0;

        // Esc, then Cancel in the question: the editor stays with everything.
        DialogDriver::Click(editor, IDCANCEL);
        stillOpenAfterCancel = IsWindow(editor.Hwnd()) != FALSE;
        DialogDriver::Click(editor, IDCANCEL);
    });
    // Answers are taken in the order the boxes appear, so these lines must keep the order of the
    // steps in the script.
    driver.Answer(IDNO);     // reset all?
    driver.Answer(IDCANCEL); // save? (first Esc)
    driver.Answer(IDYES);    // save? (second Esc)
    RunWithGame();
    EXPECT_TRUE(driver.AllScriptsRan());
    // The editor takes on the client size of the game window, which the offsets from the right and
    // bottom edges depend on.
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    // Anchor 2 counts x from the right edge to the label's left side: 800 - 100 = 700. Its y still
    // counts from the top.
    EXPECT_EQ(kelvane.x, 700);
    EXPECT_EQ(kelvane.y, 20);
    EXPECT_EQ(dragged.x, 12);
    EXPECT_EQ(dragged.y, 4);
    EXPECT_EQ(draggedWithAlt.x, 13);
    EXPECT_EQ(draggedWithAlt.y, 7);
    EXPECT_EQ(questAfter.x, questBefore.x);
    EXPECT_EQ(questAfter.y, questBefore.y);
    EXPECT_TRUE(stillOpenAfterCancel);
    ASSERT_EQ(driver.Boxes().size(), 3u);
    // Box 0 is the reset question, so box 1 is the first save question.
    EXPECT_EQ(driver.Boxes()[1].caption, TestLanguageIndex() ? L"情報レイヤーの設定" : L"Config InfoLayer");

    CZcsvTable table;
    ASSERT_EQ(table.Load(FilePath()), 1);
    EXPECT_EQ(Option(table, L"Kelvane_anchor"), L"2");
    EXPECT_EQ(Option(table, L"Kelvane_x"), L"100");
    EXPECT_EQ(Option(table, L"Kelvane_y"), L"20");
    // The old setting holds no colours, so the item is saved with the defaults, white on black.
    EXPECT_EQ(Option(table, L"Kelvane_colFore"), L"#ffffff");
    EXPECT_EQ(Option(table, L"Kelvane_colBack"), L"#000000");
    EXPECT_EQ(Option(table, L"Stamina_anchor"), L"0");
    // Stamina keeps its top-left anchor, so the place of the last drag, the one with Alt, is
    // stored unchanged.
    EXPECT_EQ(Option(table, L"Stamina_x"), L"13");
    EXPECT_EQ(Option(table, L"Stamina_y"), L"7");
    EXPECT_EQ(Option(table, L"QuestCount_anchor"), L"4");
    EXPECT_EQ(Option(table, L"QuestCount_x"), L"100");
    EXPECT_EQ(Option(table, L"QuestCount_y"), L"50");
    // Thirty options, saved item by item in item order.
    ASSERT_EQ(table.OptionCount(), 30);
    // Six items with five options each (anchor, x, y and two colours) make thirty, so indexes 0
    // and 29 are the first option of the first item and the last of the last.
    EXPECT_EQ(table.OptionKey(0), L"Frame_anchor");
    EXPECT_EQ(table.OptionKey(29), L"QuestNpcDir_colBack");
}

TEST_F(InfoLayerEditor, SelectColorSavesBothColoursAndResetAnsweredYesMovesEveryItemHome)
{
    WriteSettings(L"iInfoLayerKelvane=201000020");
    // Answers each colour menu with no choice. TearDown does not know this hook, so it is given
    // back after the run.
    auto previousColorMenu = SetColorMenuTracker([](HMENU, HWND, POINT) -> UINT { return 0; });
    POINT stamina{}, kelvane{};
    std::wstring edgeAfterCancelledMenu = L"unset";
    driver.Then([&](CDialogBase& editor) {
        if (!WaitForLabels(editor)) {
            ADD_FAILURE() << "the labels were never placed";
            editor.EndDialog(IDCANCEL);
            return;
        }
        // Moves Stamina away from home first, so that the reset has something to undo.
        Drag(editor, kStamina, POINT{40, 30});
        g_menuAnswer = CDraggableStaticCtrl::kSelectColorCommand;
        // Returns only when the nested colour dialog has run the second script and closed, so the
        // new colours are in place before the reset.
        SendMessageW(editor.Item(kStamina), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.Item(kStamina)),
                     MAKELPARAM(10, 10));
        g_menuAnswer = 1; // "Reset Position", answered Yes
        SendMessageW(editor.Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.Hwnd()), MAKELPARAM(10, 10));
        g_menuAnswer = 0;
        // The places are read before OK, because the labels are gone once the editor has ended.
        stamina = LabelPlace(editor, kStamina);
        kelvane = LabelPlace(editor, kKelvane);
        DialogDriver::Click(editor, IDOK);
    });
    driver.Then([&](CDialogBase& colors) {
        // A menu closed without a choice while the edit names no colour empties the edit.
        DialogDriver::SetText(colors, CSelectEdgedTextColor::kEdgeEditId, L"none");
        DialogDriver::Click(colors, CSelectEdgedTextColor::kEdgeSelectId);
        edgeAfterCancelledMenu = colors.GetItemText(CSelectEdgedTextColor::kEdgeEditId);
        DialogDriver::SetText(colors, CSelectEdgedTextColor::kTextEditId, L"#102030");
        DialogDriver::SetText(colors, CSelectEdgedTextColor::kEdgeEditId, L"#405060");
        DialogDriver::Click(colors, IDOK);
    });
    driver.Answer(IDYES); // reset all?
    driver.Answer(IDYES); // save?
    RunWithGame();
    SetColorMenuTracker(previousColorMenu);
    EXPECT_TRUE(driver.AllScriptsRan());
    EXPECT_EQ(edgeAfterCancelledMenu, L"");
    EXPECT_EQ(stamina.x, 0);
    EXPECT_EQ(stamina.y, 0);
    // Kelvane started at (700, 20) from the old setting, so this shows that the reset reaches
    // items nobody touched.
    EXPECT_EQ(kelvane.x, 0);
    EXPECT_EQ(kelvane.y, 0);
    CZcsvTable table;
    ASSERT_EQ(table.Load(FilePath()), 1);
    // The reset moves items but leaves the colours just chosen, and Kelvane keeps its default.
    EXPECT_EQ(Option(table, L"Stamina_colFore"), L"#102030");
    EXPECT_EQ(Option(table, L"Stamina_colBack"), L"#405060");
    EXPECT_EQ(Option(table, L"Stamina_x"), L"0");
    EXPECT_EQ(Option(table, L"Stamina_y"), L"0");
    EXPECT_EQ(Option(table, L"Kelvane_colFore"), L"#ffffff");
}

TEST_F(InfoLayerEditor, TheTablePlacesItsItemsAndNoKeepsTheFileAsItWas)
{
    WriteSettings(L"iInfoLayerKelvane=201000020");
    // The table places Satiety only and leaves out its back colour, to show the defaults. The
    // option "Mine" belongs to no item and is there for the byte comparison at the end.
    const std::string file = "#format,zcsv\r\n#option,Mine:1,Satiety_anchor:4,Satiety_x:100,Satiety_y:50,"
                             "Satiety_colFore:#ff0000\r\n";
    ASSERT_TRUE(qvt_test::WriteFileBytes(FilePath(), file));
    POINT satiety{}, kelvane{};
    driver.Then([&](CDialogBase& editor) {
        if (!WaitForLabels(editor)) {
            ADD_FAILURE() << "the labels were never placed";
            editor.EndDialog(IDCANCEL);
            return;
        }
        EXPECT_TRUE(SaveWindowPicture(editor.Hwnd(), DialogPicturePath(L"info_layer")));
        satiety = LabelPlace(editor, 1001);
        kelvane = LabelPlace(editor, kKelvane);
        auto& dialog = static_cast<CConfInfoLayerDlg&>(editor);
        // Index 2 is Satiety, after Frame and Stamina. Its missing back colour falls back to
        // black.
        EXPECT_EQ(dialog.items[2].fore, RGB(255, 0, 0));
        EXPECT_EQ(dialog.items[2].back, RGB(0, 0, 0));
        DialogDriver::Click(editor, IDOK);
    });
    // OK asks whether to save as well, and No must leave the file alone.
    driver.Answer(IDNO);
    RunWithGame();
    // Anchor 4 counts from the bottom-right corner: 800 - 100 = 700 and 600 - 50 = 550.
    EXPECT_EQ(satiety.x, 700);
    EXPECT_EQ(satiety.y, 550);
    // With a table, the legacy settings are not read: an item without options sits at (0, 0).
    EXPECT_EQ(kelvane.x, 0);
    EXPECT_EQ(kelvane.y, 0);
    std::string bytes;
    qvt_test::ReadFileBytes(FilePath(), bytes);
    EXPECT_EQ(bytes, file);
}

TEST_F(InfoLayerEditor, WithoutTheLauncherItSaysSoAndEndsWithCancel)
{
    WriteSettings(L"");
    INT_PTR result = 0;
    qvt_test::RunOnPrivateDesktop([&] {
        // Opened directly because the opener gives no result back. With no hub the dialog ends
        // inside its own start, so no script is queued for it.
        CConfInfoLayerDlg editor;
        result = editor.DoModal(nullptr);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text,
              TestLanguageIndex() ? L"この設定はOstrinを起動した状態でないとできません。" : L"Ostrin is not running.");
    EXPECT_EQ(driver.Boxes()[0].caption, L"");
    // An editor that never got going must not leave a settings file behind.
    EXPECT_EQ(GetFileAttributesW(FilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
