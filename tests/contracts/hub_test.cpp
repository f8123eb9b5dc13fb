/*
 * Pins down what programs that talk through the hub window must agree on: message numbers, slot
 * offsets, command codes, reload bits, captions and file names. The first three tests compare
 * helpers and constants with literal values, so a changed number or text fails here. The last one
 * runs the helpers on a real window of the hub's class, and its steps build on each other: later
 * checks read the slots and bits that earlier ones left.
 */
#include <gtest/gtest.h>

#include "common/hub.h"
#include "tests/support/test_support.h"

namespace {

TEST(Hub, EquipSetCommands)
{
    // A command is one LONG, a base plus a set index from 0 to 999: 11000 restores, 12000 saves.
    // So 12005 decodes to Save and 5, while 10999 and 13000, just outside the ranges, give None
    // and index 0. The sign counts too: -11000 is no command.
    struct Case {
        LONG value;
        EquipSetCommand::Kind kind;
        int index;
    } cases[] = {
        {0, EquipSetCommand::None, 0},         {11000, EquipSetCommand::Restore, 0},
        {11999, EquipSetCommand::Restore, 999}, {12005, EquipSetCommand::Save, 5},
        {12999, EquipSetCommand::Save, 999},    {13000, EquipSetCommand::None, 0},
        {10999, EquipSetCommand::None, 0},      {-11000, EquipSetCommand::None, 0},
    };
    for (const Case& c : cases) {
        EquipSetCommand command = DecodeEquipSetCommand(c.value);
        EXPECT_EQ(command.kind, c.kind) << c.value;
        EXPECT_EQ(command.index, c.index) << c.value;
    }
    EXPECT_EQ(EncodeEquipSetSave(5), 12005);
    EXPECT_EQ(EncodeEquipSetRestore(7), 11007);
}

TEST(Hub, NumbersBothSidesRelyOn)
{
    EXPECT_EQ(UWM_TRAYNOTIFY, 0x8001u);
    EXPECT_EQ(UWM_GETLOGWINDOW, 0x9000u);
    EXPECT_EQ(UWM_CLEARLOG, 0x9001u);
    EXPECT_EQ(UWM_OPENEQUIPSETMENU, 0xA000u);
    // A slot is an offset into the window's extra bytes. 2 falls inside a slot, and -4 is where
    // Windows keeps the window procedure, which a slot write must not replace.
    EXPECT_TRUE(IsHubSlot(HUB_SCALER_HWND));
    EXPECT_FALSE(IsHubSlot(40));
    EXPECT_FALSE(IsHubSlot(2));
    EXPECT_FALSE(IsHubSlot(-4));
    EXPECT_FALSE(IsScreenKind(1));
    EXPECT_TRUE(IsScreenKind(SCREEN_MAIN));
    EXPECT_TRUE(IsScreenKind(SCREEN_DIALOGUE));
    EXPECT_FALSE(IsScreenKind(12));
    EXPECT_EQ(WithReloadBits(RELOAD_LOGEX, RELOAD_LABEL), 0x12);
    // 0x612 loses 0x200 and 0x10 and keeps 0x400 and 0x02.
    EXPECT_EQ(WithoutReloadBits(0x612, RELOAD_QUICKSEARCH_DLL | RELOAD_LABEL), 0x402);
}

TEST(Hub, CompanionCaptions)
{
    using namespace CompanionWindowTitles;
    // The second argument picks the language, 0 for English and 1 for Japanese.
    EXPECT_EQ(CompanionCaption(FullLog, 0), L"Full Log - Ostrin Dazurivo");
    EXPECT_EQ(CompanionCaption(FullLog, 1), L"全ログ - Ostrin Dazurivo");
    EXPECT_EQ(CompanionCaption(PetInfo, 0), L"Pet Information - Ostrin Dazurivo");
    EXPECT_EQ(CompanionCaption(MusicPanel, 0), L"Music Control Panel");
    EXPECT_EQ(CompanionCaption(MusicPanel, 1), L"音楽コントロールパネル");
    EXPECT_EQ(CompanionCaption(TreasureMap, 1), L"宝の地図 - Ostrin Dazurivo");
    EXPECT_EQ(std::wstring(ShareFileNames[0]), L"Qvt.ini");
    EXPECT_EQ(std::wstring(LibraryShareFileNames[12]), L"Qvt_EquipSet.ini");
}

HWND CreateHub()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    // The slots live in these extra bytes; Windows zeroes them, so a new hub starts with every
    // slot at 0.
    windowClass.cbWndExtra = kHubWindowExtraBytes;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kHubWindowClass;
    RegisterClassW(&windowClass);
    return CreateWindowW(kHubWindowClass, L"Ostrin Dazurivo", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

TEST(Hub, SlotsAndTheReloadProtocolOnARealHub)
{
    qvt_test::RunOnPrivateDesktop([] {
        EXPECT_EQ(FindHubWindow(), nullptr); // no hub yet: reads 0, writes do nothing
        EXPECT_EQ(ReadHubSlot(CachedHubWindow(), HUB_SCREEN_KIND), 0);
        WriteHubSlot(nullptr, HUB_SCREEN_KIND, 2);
        SetReloadFlags(RELOAD_SETTINGS);
        ClearReloadFlags(RELOAD_SETTINGS);

        HWND hub = CreateHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(CachedHubWindow(), nullptr); // the cache keeps what the last search found
        EXPECT_EQ(FindHubWindow(), hub);
        EXPECT_EQ(CachedHubWindow(), hub);

        WriteHubSlot(hub, HUB_SCREEN_KIND, SCREEN_ITEM_LIST);
        WriteHubSlot(hub, HUB_SCALER_HWND, WindowToSlot(hub));
        EXPECT_EQ(ReadHubSlot(hub, HUB_SCREEN_KIND), SCREEN_ITEM_LIST);
        EXPECT_EQ(SlotToWindow(ReadHubSlot(hub, HUB_SCALER_HWND)), hub);
        WriteHubSlot(hub, 40, 5); // past the slots: ignored
        EXPECT_EQ(ReadHubSlot(hub, 40), 0);

        // A setter ORs its bit in; a consumer clears only its own, and a bit set between its read
        // and its write survives.
        SetReloadFlags(RELOAD_LABEL);
        SetReloadFlags(RELOAD_LOGEX);
        EXPECT_EQ(ReadHubSlot(hub, HUB_RELOAD_FLAGS), RELOAD_LABEL | RELOAD_LOGEX);
        // A bit must be both asked for and set to come back: RELOAD_LISTCOLOR is not set yet, and
        // RELOAD_LOGEX is not asked for.
        EXPECT_EQ(PendingReloadFlags(RELOAD_LABEL | RELOAD_LISTCOLOR), RELOAD_LABEL);
        SetReloadFlags(RELOAD_LISTCOLOR); // arrives while the consumer reloads
        ClearReloadFlags(RELOAD_LABEL);
        EXPECT_EQ(ReadHubSlot(hub, HUB_RELOAD_FLAGS), RELOAD_LOGEX | RELOAD_LISTCOLOR);

        // A companion dialog is found by its caption in the current language.
        HWND dialog = CreateWindowW(CompanionWindowTitles::kDialogClass,
                                    CompanionCaption(CompanionWindowTitles::PetInfo).c_str(), WS_POPUP, 0, 0, 10, 10,
                                    nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(FindCompanionWindow(CompanionWindowTitles::PetInfo), dialog);
        // A dialog of the same class is open, so null shows that the class alone does not make a
        // match.
        EXPECT_EQ(FindCompanionWindow(CompanionWindowTitles::FullLog), nullptr);
        DestroyWindow(dialog);

        DestroyWindow(hub);
        // The search returned this window before; null now shows that it does not hand back a
        // remembered handle.
        EXPECT_EQ(FindHubWindow(), nullptr);
        ClearReloadFlags(RELOAD_LOGEX); // the hub is gone: nothing happens
    });
}

} // namespace
