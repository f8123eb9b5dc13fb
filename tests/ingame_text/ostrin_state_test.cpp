// The game-state object and the dispatcher, run in this process against real windows: a hub of
// our own (the slot reads and writes stay in-process) and a game window on this thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/message_box.h"
#include "common/settings_store.h"
#include "ingame/game_arrays.h"
#include "ingame/message_log.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/info_layer.h"
#include "ingame/overlays/weight_graph.h"
#include "ingame/text_dispatcher.h"
#include "common/program_start.h"
#include "tests/support/test_support.h"

namespace {
// Command ids the hub window received, in order. The tests here pump no messages, so a command
// shows up only when it is sent; a posted one would stay in the queue.
std::vector<WORD> hubCommands;

LRESULT CALLBACK HubProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        hubCommands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// Gives each test a real hub window and a memory DC to draw into; the game window exists only once
// a test calls CreateGame. Of the globals, only TheGameArrays is cleared before and after each
// test. Settings, TheTextStages and OstrinState live on, so a test that changes them has to put
// them back itself.
class OstrinStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW hubClass{};
        hubClass.lpfnWndProc = HubProc;
        // The hub's slots live in these extra window bytes. Without them GetWindowLongW and
        // SetWindowLongW would fail at the slot offsets.
        hubClass.cbWndExtra = kHubWindowExtraBytes;
        hubClass.hInstance = instance;
        hubClass.lpszClassName = kHubWindowClass;
        // From the second test on, this fails because the class is already registered in the
        // process. That does no harm: the first registration still stands and the result is not
        // looked at.
        RegisterClassW(&hubClass);
        WNDCLASSW gameClass{};
        gameClass.lpfnWndProc = GameProc;
        gameClass.hInstance = instance;
        gameClass.lpszClassName = L"hspwnd0";
        RegisterClassW(&gameClass);
        hub_ = CreateWindowW(kHubWindowClass, kHubWindowTitle.Current().c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100,
                             100, nullptr, nullptr, instance, nullptr);
        // Another hub window on the desktop would receive the commands and slot writes instead of
        // this one. A failed assertion in SetUp keeps the test body from running.
        ASSERT_EQ(FindHubWindow(), hub_);
        hubCommands.clear();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(800, 600, 1, 32, nullptr);
        // A new memory DC holds a 1x1 monochrome bitmap; this selects a drawing surface of 800x600
        // in 32-bit colour.
        SelectObject(dc_, bitmap_);
        FormatBuildLabel();
        // Points the settings at an ini file in the fixture's temporary directory, which the tests
        // also read and write directly.
        Settings.SetLocation(kSettingsSection, ini_ / L"Qvt.ini");
        TheGameArrays = GameArrays{};
    }
    void TearDown() override
    {
        if (game_)
            DestroyWindow(game_);
        DestroyWindow(hub_);
        FindHubWindow();
        // The DC goes first, since a bitmap cannot be deleted while it is selected into a DC.
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        // The arrays may still point at locals of the test body, which are gone by now.
        TheGameArrays = GameArrays{};
    }
    HWND CreateGame(const wchar_t* title, int clientHeight)
    {
        // clientHeight is the height inside the frame, so the rectangle is grown by the frame and
        // caption before the window is created. A height of 10 gives the window that is not laid
        // out yet.
        RECT frame{0, 0, 800, clientHeight};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        game_ = CreateWindowW(L"hspwnd0", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        return game_;
    }
    std::wstring Title()
    {
        wchar_t title[512] = {};
        GetWindowTextW(game_, title, 512);
        return title;
    }
    void Draw(COstrinState& state, int x, int y, const char* text)
    {
        // Hands the text straight to the state object, without the dispatcher and its stages. The
        // count comes from strlen, so these texts end at a terminator; unterminated ones are
        // tested through the dispatcher.
        state.PreTabbedTextOutA(dc_, x, y, text, static_cast<int>(std::strlen(text)));
    }

    qvt_test::TempDir ini_{L"ostrin_state"};
    HWND hub_ = nullptr;
    HWND game_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};
} // namespace

TEST_F(OstrinStateTest, FirstUseWaitsForTheLaidOutWindowThenTitlesAndAnnouncesIt)
{
    // A client area 10 high means the game has not laid out its window. The first text must then
    // leave everything alone, and the step has to be tried again with a later text.
    CreateGame(L"Ostrin THROVIK 1.16", 10);
    COstrinState state;
    Draw(state, 0, 0, "Page.3");
    EXPECT_EQ(state.page, 0) << "the rest of the step is skipped while the client is 10 high";
    EXPECT_EQ(Title(), L"Ostrin THROVIK 1.16");
    EXPECT_EQ(GetWindowLongW(hub_, HUB_GAME_HWND), 0);
    EXPECT_TRUE(hubCommands.empty());

    SetWindowPos(game_, nullptr, 0, 0, 816, 639, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    // The outer size is fixed at 816x639, but the frame's thickness depends on the system, so the
    // expected client height is read back rather than written as a number.
    GetClientRect(game_, &client);
    Draw(state, 0, 0, "Page.3");
    // With a THROVIK or 1.16 title the page number is taken as it stands. With other titles it is
    // one less: "Page.3" gives 2 in the test with the 1.22 title.
    EXPECT_EQ(state.page, 3);
    EXPECT_TRUE(state.variant.throvik);
    EXPECT_TRUE(state.variant.v116);
    EXPECT_FALSE(state.variant.zrk);
    EXPECT_EQ(state.clientHeight, client.bottom);
    EXPECT_EQ(Title(), L"Ostrin THROVIK 1.16 / Dazurivo " + BuildLabel);
    EXPECT_FALSE(BuildLabel.empty());
    // A slot holds 32 bits, so the window handle is compared in the form WindowToSlot gives it.
    EXPECT_EQ(GetWindowLongW(hub_, HUB_GAME_HWND), WindowToSlot(game_));
    EXPECT_EQ(GameWindow, game_);
    EXPECT_EQ(hubCommands, std::vector<WORD>{TRAY_WP_RESTORE_DLL});
    EXPECT_EQ(state.statusAnchor.x, 117);
    EXPECT_EQ(state.statusAnchor.y, GameLanguage == 1 ? 17 : 16);

    // A further text must neither append the label a second time nor send the command again.
    Draw(state, 0, 0, "Page.4");
    EXPECT_EQ(Title(), L"Ostrin THROVIK 1.16 / Dazurivo " + BuildLabel) << "titled once";
    EXPECT_EQ(hubCommands.size(), 1u);
}

TEST_F(OstrinStateTest, NoGameWindowAtTheFirstTextIsNotRetried)
{
    // Unlike a window that is too low, a missing window uses up the only attempt. The game window
    // created after the first text therefore keeps its title, and the variant and client size stay
    // unset.
    COstrinState state;
    Draw(state, 0, 0, "Page.2");
    // No title was read, so no variant is set and "Page.2" becomes 1.
    EXPECT_EQ(state.page, 1) << "the other steps still run";
    CreateGame(L"Ostrin Zrk", 600);
    Draw(state, 0, 0, "hello");
    EXPECT_EQ(Title(), L"Ostrin Zrk");
    EXPECT_EQ(state.clientWidth, 0);
    EXPECT_FALSE(state.variant.zrk);
    EXPECT_TRUE(hubCommands.empty());
}

TEST_F(OstrinStateTest, TheTitleScreenFontGoesIntoTheIniAndAnnouncesOnce)
{
    CreateGame(L"Ostrin ver 1.22", 600);
    COstrinState state;
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc_, font);
    // An ordinary text does not settle the game font, even with the font already selected into the
    // DC.
    Draw(state, 0, 0, "Loading");
    EXPECT_EQ(state.gameFont, nullptr);
    // The version text on the title screen is what makes the state take the font of the DC and
    // write its face and height to the ini. Upper case is accepted as well.
    Draw(state, 10, 500, "OSTRIN VERSION 1.22");
    ASSERT_NE(state.gameFont, nullptr);
    wchar_t value[64] = {};
    GetPrivateProfileStringW(kSettingsSection, L"lfFaceName", L"", value, 64, (ini_ / L"Qvt.ini").c_str());
    EXPECT_STREQ(value, L"Arial");
    GetPrivateProfileStringW(kSettingsSection, L"lfHeight", L"", value, 64, (ini_ / L"Qvt.ini").c_str());
    EXPECT_STREQ(value, L"-13");
    EXPECT_EQ(hubCommands.size(), 1u) << "the first text only";
    // The command about the font goes out with the text after the version text, not with the
    // version text itself: the count is 1 up to there and 2 from here on.
    Draw(state, 0, 0, "next");
    EXPECT_EQ(hubCommands.size(), 2u);
    // Seeing the version text again must not announce the font a second time, neither at once nor
    // with the text that follows.
    Draw(state, 0, 0, "Ostrin version 1.22");
    Draw(state, 0, 0, "and on");
    EXPECT_EQ(hubCommands.size(), 2u);
    // The old font goes back into the DC first, because a font that is still selected cannot be
    // deleted.
    SelectObject(dc_, old);
    DeleteObject(font);
}

TEST_F(OstrinStateTest, ReloadRereadsTheDisplaySwitchesAndClearsOnlyItsBit)
{
    // The ini holds nonzero values while the ones in memory are set to 0, so a changed value in
    // memory proves that it was read again.
    std::wstring ini = ini_ / L"Qvt.ini";
    WritePrivateProfileStringW(kSettingsSection, L"enLabel", L"1", ini.c_str());
    WritePrivateProfileStringW(kSettingsSection, L"iDateFormat", L"3", ini.c_str());
    WritePrivateProfileStringW(kSettingsSection, L"enQuestNpcDir", L"1", ini.c_str());
    WritePrivateProfileStringW(kSettingsSection, L"enLogVadavuvu", L"1", ini.c_str());
    Settings.enLabel = 0;
    Settings.iDateFormat = 0;
    Settings.enQuestNpcDir = 0;
    Settings.enLogVadavuvu = 0;
    COstrinState state;
    // Taken before the first poll, while `served` is taken after the serving one. The measured
    // span can only be longer than the real one, so the lower limit below holds on a slow machine
    // too.
    DWORD firstPoll = timeGetTime();
    state.ReloadDisplaySettings(); // nothing asked yet
    EXPECT_EQ(Settings.enLabel, 0);

    // The slot is read again only a poll interval after the last read: the request is served by
    // the first text after that, never sooner (a slow machine can only make it later).
    SetWindowLongW(hub_, HUB_RELOAD_FLAGS, RELOAD_SETTINGS | RELOAD_ENCHANTFINDER | RELOAD_LOGEX);
    DWORD served = 0;
    // enLabel turning 1 is the sign that the request was served. The loop gives up after 10
    // seconds, and the assertion behind it then fails instead of the test hanging.
    for (DWORD start = GetTickCount(); Settings.enLabel == 0 && GetTickCount() - start < 10000;) {
        state.ReloadDisplaySettings();
        served = timeGetTime();
        if (Settings.enLabel == 0)
            Sleep(1);
    }
    ASSERT_EQ(Settings.enLabel, 1);
    EXPECT_GE(served - firstPoll, kHubPollIntervalMs);
    EXPECT_EQ(Settings.iDateFormat, 3);
    EXPECT_EQ(Settings.enQuestNpcDir, 1);
    EXPECT_EQ(Settings.enLogVadavuvu, 0) << "not one of the display switches";
    // Only the settings bit is taken out of the slot; the other two requests remain for whoever
    // serves them.
    EXPECT_EQ(GetWindowLongW(hub_, HUB_RELOAD_FLAGS), RELOAD_ENCHANTFINDER | RELOAD_LOGEX);
    Settings.enLabel = 0;
}

TEST_F(OstrinStateTest, SelectedRowPageGoldLineAndMessageRing)
{
    CreateGame(L"Ostrin ver 1.22", 600);
    COstrinState state;
    Draw(state, 0, 0, "first");
    // Rows lie 19 pixels apart, counted from listRow0Y. A text at y 157 is row (157 - 100) / 19 =
    // 3, one at 176 would be row 4, and one at 81 is row -1.
    state.listRowX = 50;
    state.listRow0Y = 100;
    state.NoteGfini(7 * 5 + 30);
    Draw(state, 50, 157, "Sword");
    EXPECT_EQ(state.selectedRow, 3);
    Draw(state, 50, 176, "Spear"); // the flag was cleared after the last text
    EXPECT_EQ(state.selectedRow, 3);
    // Noted again, so that the row of -1 is the only reason left for the selection to stay at 3.
    state.NoteGfini(7 * 5 + 30);
    Draw(state, 50, 81, "Sword");
    EXPECT_EQ(state.selectedRow, 3) << "row -1 changes nothing";

    Draw(state, 0, 0, "Page.3");
    // The title names neither THROVIK nor 1.16, so the page counts from 0.
    EXPECT_EQ(state.page, 2);

    // The message row found through the welcome line once a map is loaded.
    int32_t gdata[32] = {};
    // The array points at the local gdata, so the map id written into element 20 further down is
    // seen without setting the array again.
    TheGameArrays.save[kArrayGdata] = GameArray{reinterpret_cast<const uint8_t*>(gdata), sizeof gdata, kArrayFound};
    state.DetectMessageRow(10, 560, "Welcome to Fake Town.");
    EXPECT_EQ(state.messageRowY, 0) << "map id 0: no map loaded yet";
    gdata[20] = 7;
    state.DetectMessageRow(10, 560, "Welcome to Fake Town.");
    EXPECT_EQ(state.messageRowY, 560);
    // The gold line lies 65 pixels above the message row: 560 - 65 = 495. Its x stays -1 until a
    // fitting text is drawn there.
    EXPECT_EQ(state.goldLineY, 495);
    EXPECT_EQ(state.goldLineX, -1);
    state.DetectMessageRow(20, 300, "Welcome again. ");
    EXPECT_EQ(state.messageRowY, 560) << "learned once";

    SetTextColor(dc_, RGB(0, 0, 0));
    Draw(state, 300, 495, "12 gp");
    EXPECT_EQ(state.goldLineX, -1) << "black text is not the gold line";
    // The colour fits from here on, and the next two texts each miss one other condition: the
    // first is a pixel too low, the second has "GP" in capitals. Only the text at x 320 meets them
    // all.
    SetTextColor(dc_, RGB(250, 250, 100));
    Draw(state, 300, 496, "12 gp");
    Draw(state, 310, 495, "12 GP");
    EXPECT_EQ(state.goldLineX, -1);
    Draw(state, 320, 495, "12 gp");
    EXPECT_EQ(state.goldLineX, 320);

    Draw(state, 10, 560, "The door opens. ");
    if (GameLanguage == 0) {
        EXPECT_STREQ(state.LastMessage(), "The door opens. ");
    }
    std::string longText(5000, 'x');
    // The ring has eight places, and one drawn text moves it on by one place however long it is.
    // After place 7 comes 0.
    int before = state.ringPosition;
    Draw(state, 10, 560, longText.c_str());
    EXPECT_EQ(state.ringPosition, (before + 1) % 8);
    // 5000 characters do not fit into one place of the ring; the text is cut so that its
    // terminator still fits.
    EXPECT_EQ(std::strlen(state.LastMessage()), kMessageRingBytes - 1);
}

TEST_F(OstrinStateTest, MissingArraysBringTheirMessagesInOrderOnce)
{
    // Collects the message boxes in place of showing them; a real one would block the test until
    // somebody closed it.
    qvt_test::MessageBoxRecorder boxes;
    // With no recorded blocks the search for the inventory index has nothing to find, so it is
    // sure to fail and bring its messages.
    TheHeapBlockTable.Reset();
    int32_t gdata[32] = {};
    std::vector<int32_t> cdata(500 * 4);
    TheGameArrays.save[kArrayGdata] = GameArray{reinterpret_cast<const uint8_t*>(gdata), sizeof gdata, kArrayFound};
    COstrinState state;
    state.InitArrays();
    // cdata is not there yet, so the name search has not had its turn: both messages come from the
    // index search, and Init_cdatan is missing.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Init_invindex(inv): 初期化に失敗しました。");
    EXPECT_EQ(boxes.Boxes()[1].text, L"Init_invindex(invindex): 初期化に失敗しました。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"Ostrin Dazurivo");
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_TASKMODAL | MB_ICONERROR));
    EXPECT_EQ(TheGameArrays.invindex.state, kArraySearchFailed);

    // Once cdata is found the name search runs and fails with its own message. The index search is
    // already marked as failed and adds nothing.
    TheGameArrays.save[kArrayCdata] = GameArray{reinterpret_cast<const uint8_t*>(cdata.data()),
                                                static_cast<uint32_t>(cdata.size() * 4), kArrayFound};
    state.InitArrays();
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].text, L"Init_cdatan: 初期化に失敗しました。");
    EXPECT_EQ(TheGameArrays.cdatan.state, kArraySearchFailed);
    state.InitArrays();
    EXPECT_EQ(boxes.Boxes().size(), 3u) << "each search runs once";
}

namespace {
COstrinState* drawingState = nullptr;
int boxDepth = 0;
std::vector<std::wstring> boxTexts;
// A box whose message loop lets the game draw a text: the dispatcher runs the searches again.
int DrawWhileTheBoxIsUp(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    boxTexts.push_back(text);
    // Only a box shown at depth 0 calls back into InitArrays. Boxes that come up inside that
    // nested call are just noted, which keeps the recursion to one level.
    if (drawingState && boxDepth == 0) {
        ++boxDepth;
        drawingState->InitArrays();
        --boxDepth;
    }
    return IDOK;
}
} // namespace

TEST_F(OstrinStateTest, ATextDrawnWhileAnArrayMessageIsUpDoesNotSearchAgain)
{
    TheHeapBlockTable.Reset();
    int32_t gdata[32] = {};
    std::vector<int32_t> cdata(500 * 4);
    TheGameArrays.save[kArrayGdata] = GameArray{reinterpret_cast<const uint8_t*>(gdata), sizeof gdata, kArrayFound};
    TheGameArrays.save[kArrayCdata] = GameArray{reinterpret_cast<const uint8_t*>(cdata.data()),
                                                static_cast<uint32_t>(cdata.size() * 4), kArrayFound};
    COstrinState state;
    // Lets the box function reach this test's state object. It is cleared again after the call,
    // because the state is a local.
    drawingState = &state;
    boxTexts.clear();
    MessageBoxSink previous = SetMessageBoxSink(DrawWhileTheBoxIsUp);
    // While the first box is up, the nested call must already see the index search as done. It
    // goes on to the name search, whose box comes up inside the first. A state set only after its
    // box closed would start the same search again and show its messages twice.
    state.InitArrays();
    SetMessageBoxSink(previous);
    drawingState = nullptr;
    // The text drawn under the first box runs the name search (its turn has come), but neither search twice.
    EXPECT_EQ(boxTexts.size(), 3u);
    // Only the first message has a fixed place; for the others it matters that each comes exactly
    // once.
    for (const wchar_t* text : {L"Init_invindex(inv): 初期化に失敗しました。", L"Init_invindex(invindex): 初期化に失敗しました。",
                                L"Init_cdatan: 初期化に失敗しました。"})
        EXPECT_EQ(std::count(boxTexts.begin(), boxTexts.end(), text), 1) << text;
    EXPECT_EQ(boxTexts[0], L"Init_invindex(inv): 初期化に失敗しました。");
    EXPECT_EQ(TheGameArrays.invindex.state, kArraySearchFailed);
    EXPECT_EQ(TheGameArrays.cdatan.state, kArraySearchFailed);
}

namespace {
int trueCalls = 0;
int lastBkMode = 0;
COLORREF lastBkColor = 0;
// Takes the place of the game's own text function. It notes the background mode and colour in
// force at the moment of the call, and returns 7 per byte, so the result tells which count reached
// it: "abc" gives 21.
LONG WINAPI FakeTabbedTextOut(HDC dc, int, int, LPCSTR, int count, int, const INT*, int)
{
    ++trueCalls;
    lastBkMode = GetBkMode(dc);
    lastBkColor = GetBkColor(dc);
    return count * 7;
}
// A stage that has drawn the text returns 0 and leaves the value for the game in `result`; 1
// passes the text on.
int DrawsMine(const TextCall& call, LONG& result)
{
    if (std::strcmp(call.text, "mine") != 0)
        return 1;
    result = 1234;
    return 0;
}

// Marks the text for the quick-search background, then draws it itself after all.
int MarksAndDrawsMine(const TextCall& call, LONG& result)
{
    TheQuickSearchMark = QuickSearchMark{call.dc, RGB(0, 200, 0), TRANSPARENT, RGB(1, 2, 3)};
    return DrawsMine(call, result);
}
} // namespace

TEST_F(OstrinStateTest, DispatcherStagesThatDrawReturnTheirOwnResult)
{
    CreateGame(L"Ostrin ver 1.22", 600);
    trueCalls = 0;
    EXPECT_EQ(DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "abc", 3, 0, nullptr, 0), 21);
    EXPECT_EQ(trueCalls, 1);

    // The stage draws the text, so its 1234 comes back and the count of calls to the game's
    // function stays at 1.
    TheTextStages.listExtender = DrawsMine;
    EXPECT_EQ(DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "mine", 4, 0, nullptr, 0), 1234);
    EXPECT_EQ(trueCalls, 1);
    TheTextStages.listExtender = LeaveTextToGame;

    // With the switch off the stage is not asked, although it would draw this text: the game's
    // function returns 4 * 7 = 28.
    Settings.enUseComma = 0;
    TheTextStages.thousands = DrawsMine;
    EXPECT_EQ(DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "mine", 4, 0, nullptr, 0), 28) << "switched off";
    Settings.enUseComma = 1;
    EXPECT_EQ(DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "mine", 4, 0, nullptr, 0), 1234);
    Settings.enUseComma = 0;
    TheTextStages.thousands = LeaveTextToGame;

    // パーティなし is hidden only in the 10-pixel font.
    const char* noParty = "\x83\x70\x81\x5b\x83\x65\x83\x42\x82\xc8\x82\xb5";
    // The text is six double-byte characters, so its count is 12. Hidden means that the dispatcher
    // returns 0 without calling the game's function.
    Settings.enHideNoParty = 1;
    HFONT small = CreateFontW(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HFONT other = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc_, small);
    trueCalls = 0;
    EXPECT_EQ(DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, noParty, 12, 0, nullptr, 0), 0);
    EXPECT_EQ(trueCalls, 0);
    SelectObject(dc_, other);
    DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, noParty, 12, 0, nullptr, 0);
    EXPECT_EQ(trueCalls, 1);
    SelectObject(dc_, old);
    DeleteObject(small);
    DeleteObject(other);
    Settings.enHideNoParty = 0;

    // The quick-search mark: one opaque text, then the previous mode and colour are back.
    SetBkMode(dc_, TRANSPARENT);
    SetBkColor(dc_, RGB(1, 2, 3));
    // The mark names the DC and the background colour for the next text, followed by the mode and
    // colour to go back to afterwards.
    TheQuickSearchMark = QuickSearchMark{dc_, RGB(200, 0, 0), TRANSPARENT, RGB(1, 2, 3)};
    DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "Potion", 6, 0, nullptr, 0);
    EXPECT_EQ(lastBkMode, OPAQUE);
    EXPECT_EQ(lastBkColor, RGB(200, 0, 0));
    EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
    EXPECT_EQ(GetBkColor(dc_), RGB(1, 2, 3));
    DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "Potion", 6, 0, nullptr, 0);
    EXPECT_EQ(lastBkMode, TRANSPARENT) << "the mark holds for one text";

    // Also for a text that a stage drew itself: the next text is the game's, unmarked.
    TheTextStages.listExtender = MarksAndDrawsMine;
    // The stage sets a mark and then draws the text itself, so the mark never reaches the game's
    // function. It must still be used up here, or the next "Potion" would be drawn opaque on
    // RGB(0, 200, 0).
    EXPECT_EQ(DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "mine", 4, 0, nullptr, 0), 1234);
    TheTextStages.listExtender = LeaveTextToGame;
    DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, "Potion", 6, 0, nullptr, 0);
    EXPECT_EQ(lastBkMode, TRANSPARENT);
    EXPECT_EQ(lastBkColor, RGB(1, 2, 3));
}

namespace {
// Names of the stages the dispatcher called for the latest text, in the order of the calls.
std::vector<std::string> stagesRun;
// Makes one recording stage per index. N picks the name and also goes into the result, so 4002 can
// only come from listExtender. The names have to stand in the same order as the stages are put
// into TextStages, or a call would be noted under the wrong name.
template <int N>
int RecordStage(const TextCall& call, LONG& result)
{
    static const char* const kNames[] = {"infoLayer", "equipSet",        "listExtender", "weightGraph", "music",
                                         "casinoFix", "characterCreate", "thousands",    "dateFormat"};
    stagesRun.push_back(kNames[N]);
    // A stage draws the text itself when the text names it.
    if (std::strcmp(call.text, kNames[N]) != 0)
        return 1;
    result = 4000 + N;
    return 0;
}

// Pairs a stage's name with the setting that switches it; the member pointer lets one loop go
// through different settings.
struct StageSwitch {
    const char* stage;
    int CSettingsStore::*setting;
};
// infoLayer and listExtender are not listed: in this test they run whatever these switches say.
const StageSwitch kStageSwitches[] = {
    {"equipSet", &CSettingsStore::enEquipSet},
    {"weightGraph", &CSettingsStore::enWeightGraph},
    {"music", &CSettingsStore::enMusicVadavuvu},
    {"casinoFix", &CSettingsStore::enCasinoFix},
    {"characterCreate", &CSettingsStore::enCharacterCreateHelper},
    {"thousands", &CSettingsStore::enUseComma},
    {"dateFormat", &CSettingsStore::enDateFormat},
};
} // namespace

TEST_F(OstrinStateTest, DispatcherRunsTheStagesInOrderEachBehindItsOwnCondition)
{
    CreateGame(L"Ostrin ver 1.22", 600);
    // The stage table is global and the fixture does not reset it, so it is saved here and put
    // back at the end.
    const TextStages saved = TheTextStages;
    TheTextStages = TextStages{RecordStage<0>, RecordStage<1>, RecordStage<2>, RecordStage<3>, RecordStage<4>,
                               RecordStage<5>, RecordStage<6>, RecordStage<7>, RecordStage<8>};
    for (const StageSwitch& s : kStageSwitches)
        Settings.*s.setting = 1;
    // Two more conditions of the weight graph, besides its switch: the inventory index is found
    // and the family is 3.
    TheGameArrays.invindex.state = kArrayFound;
    OstrinState.family = 3;
    // Clears the records first, so the checks after a run speak of that one text only.
    auto run = [&](const char* text) {
        stagesRun.clear();
        trueCalls = 0;
        return DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, 5, 5, text, static_cast<int>(std::strlen(text)), 0,
                                      nullptr, 0);
    };

    EXPECT_EQ(run("plain"), 35);
    EXPECT_EQ(stagesRun, (std::vector<std::string>{"infoLayer", "equipSet", "listExtender", "weightGraph", "music",
                                                   "casinoFix", "characterCreate", "thousands", "dateFormat"}));
    EXPECT_EQ(trueCalls, 1);

    // A stage that draws ends the dispatch with its own result; the game's function is not called.
    EXPECT_EQ(run("listExtender"), 4002);
    EXPECT_EQ(stagesRun, (std::vector<std::string>{"infoLayer", "equipSet", "listExtender"}));
    EXPECT_EQ(run("thousands"), 4007);
    EXPECT_EQ(stagesRun.back(), "thousands");
    EXPECT_EQ(run("dateFormat"), 4008);
    EXPECT_EQ(trueCalls, 0);
    // The other stages draw beside the text: their result does not end the dispatch.
    for (const char* beside : {"infoLayer", "equipSet", "weightGraph", "music", "casinoFix", "characterCreate"}) {
        // The stage reports its text as drawn with a result of 4000 and up, yet the game's
        // function still runs and its value counts: "infoLayer" gives 9 * 7 = 63.
        EXPECT_EQ(run(beside), static_cast<LONG>(std::strlen(beside)) * 7) << beside;
        EXPECT_EQ(stagesRun.size(), 9u) << beside;
    }

    // Each switch keeps its own stage out, and only that one.
    for (const StageSwitch& s : kStageSwitches) {
        // Switched off for one run only, so each pass has eight of the nine stages left and the
        // missing one must be its own.
        Settings.*s.setting = 0;
        run("plain");
        Settings.*s.setting = 1;
        EXPECT_EQ(stagesRun.size(), 8u) << s.stage;
        EXPECT_EQ(std::find(stagesRun.begin(), stagesRun.end(), s.stage), stagesRun.end()) << s.stage;
    }
    // The weight graph also waits for the inventory index and the list screens.
    OstrinState.family = 2;
    run("plain");
    EXPECT_EQ(std::find(stagesRun.begin(), stagesRun.end(), "weightGraph"), stagesRun.end());
    // The family is put back before the index is marked as failed, so each of the two conditions
    // is seen to keep the stage out by itself.
    OstrinState.family = 3;
    TheGameArrays.invindex.state = kArraySearchFailed;
    run("plain");
    EXPECT_EQ(std::find(stagesRun.begin(), stagesRun.end(), "weightGraph"), stagesRun.end());

    // The log feed comes before the list extender: a row text the list extender draws still joins the line.
    Settings.enLogVadavuvu = 1;
    // `run` draws at y 5, so every text now lies on the message row and goes to the log feed.
    OstrinState.messageRowY = 5;
    run("listExtender");
    EXPECT_STREQ(TheMessageLogFeed.Buffer().Text(), "listExtender");
    run("]"); // ends the line (no log window here) and empties the buffer
    EXPECT_EQ(TheMessageLogFeed.Buffer().Length(), 0u);
    OstrinState.messageRowY = 0;
    Settings.enLogVadavuvu = 0;

    OstrinState.family = 0;
    // The switches were turned on for this test; other tests expect these stages to stay out.
    for (const StageSwitch& s : kStageSwitches)
        Settings.*s.setting = 0;
    TheTextStages = saved;
}

// A drawn text is `count` bytes: the game's buffer may go on past it to a NUL (words that were
// never drawn), or end right there without one.
TEST_F(OstrinStateTest, DrawnTextsAreReadOnlyUpToTheirCount)
{
    CreateGame(L"Ostrin ver 1.22", 600);
    qvt_test::MessageBoxRecorder boxes;
    int32_t gdata[32] = {};
    gdata[20] = 7;
    TheGameArrays.save[kArrayGdata] = GameArray{reinterpret_cast<const uint8_t*>(gdata), sizeof gdata, kArrayFound};
    TheGameArrays.invindex.state = kArraySearchFailed; // no heap search here: only the map id is needed
    // Zero stands for a message row that is not known yet. OstrinState is shared between tests, so
    // a row learned earlier would hide whether the welcome text is recognised here.
    OstrinState.messageRowX = OstrinState.messageRowY = 0;
    const std::string noParty = "\x83\x70\x81\x5b\x83\x65\x83\x42\x82\xc8\x82\xb5";
    HFONT small = CreateFontW(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    // The font, the text colour and the switch are all set so that the hidden words and the gold
    // line would be recognised. Whatever is not recognised below fails on the drawn bytes alone.
    HGDIOBJ oldFont = SelectObject(dc_, small);
    SetTextColor(dc_, RGB(250, 250, 100));
    Settings.enHideNoParty = 1;
    auto dispatch = [this](int x, int y, const char* text, int count) {
        return DispatchTabbedTextOutA(FakeTabbedTextOut, dc_, x, y, text, count, 0, nullptr, 0);
    };

    // Prefixes of longer buffers.
    trueCalls = 0;
    // Only "ab" is drawn, 2 * 7 = 14. Were the buffer read up to its terminator, the hidden words
    // would be among the bytes looked at.
    EXPECT_EQ(dispatch(5, 5, ("ab" + noParty).c_str(), 2), 14);
    EXPECT_EQ(trueCalls, 1) << "the hidden words lie past the count";
    dispatch(10, 560, "Hello Welcome to Fake Town.", 5);
    EXPECT_EQ(OstrinState.messageRowY, 0) << "the welcome words were not drawn";
    int page = OstrinState.page;
    // Four bytes are "Next"; the page number behind them must not count.
    dispatch(10, 300, "Next Page.9", 4);
    EXPECT_EQ(OstrinState.page, page);

    // Texts without a terminator that end where the readable memory ends.
    auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(pages, nullptr);
    // Only the first of the two reserved pages is made readable. A text that ends at its last byte
    // is followed by memory without access, so reading a single byte too far stops the test with
    // an access violation.
    ASSERT_NE(VirtualAlloc(pages, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
    // Copies the text so that its last byte is the last of the page: "Page.4" starts at offset
    // 4090. All texts share this page, so a returned pointer holds its text only until the next
    // call.
    auto atPageEnd = [pages](const std::string& text) {
        char* start = pages + 4096 - text.size();
        std::memcpy(start, text.data(), text.size());
        return start;
    };
    trueCalls = 0;
    EXPECT_EQ(dispatch(5, 5, atPageEnd(noParty), 12), 0);
    EXPECT_EQ(trueCalls, 0);
    dispatch(10, 300, atPageEnd("Page.4"), 6);
    // The shared state keeps the variant it took from a title earlier, which may have happened in
    // another test, so both ways of counting pages are allowed for.
    EXPECT_EQ(OstrinState.page, OstrinState.variant.v116 || OstrinState.variant.throvik ? 4 : 3);
    dispatch(12, 560, atPageEnd("Welcome back"), 12);
    EXPECT_EQ(OstrinState.messageRowY, 560);
    // The row learned just above puts the gold line at 560 - 65 = 495, and the text colour was set
    // at the start.
    dispatch(300, 495, atPageEnd("12 gp"), 5);
    EXPECT_EQ(OstrinState.goldLineX, 300);
    dispatch(12, 560, atPageEnd("The door opens. "), 16);
    if (GameLanguage == 0) {
        EXPECT_STREQ(OstrinState.LastMessage(), "The door opens. ");
    }

    // The stages read the same bytes: status words beside which the information layer draws, the
    // casino greeting, a message-row text the music events look at, a weight-graph row.
    const int savedSwitches[] = {Settings.enShowWeight, Settings.enMusicVadavuvu, Settings.enWeightGraph};
    Settings.enShowWeight = 1;
    Settings.enMusicVadavuvu = 1;
    Settings.enWeightGraph = 1;
    // This text and the two after it have no expectation of their own: they pass if no stage reads
    // beyond the page.
    dispatch(10, 100, atPageEnd("Burden"), 6);
    dispatch(10, 120, atPageEnd("Welcome to the casino, Fortune cookie!"), 38);
    dispatch(12, 560, atPageEnd("Ambush!"), 7);
    int32_t invindex[3 * 20] = {};
    TheGameArrays.invindex = GameArray{reinterpret_cast<const uint8_t*>(invindex), sizeof invindex, kArrayFound};
    OstrinState.family = 3;
    // The text below is drawn at x 150, right of the list, and at y 200, the height given here,
    // which is where the weight graph looks for a row.
    OstrinState.listRowX = 100;
    OstrinState.weightHeaderY = 200;
    const int savedPage = OstrinState.page;
    const int savedRow = OstrinState.selectedRow;
    OstrinState.page = OstrinState.selectedRow = 0; // the first row: entry 0 of the index above
    // A value the calculation does not give here, so the 0 checked below shows that the row was
    // really worked out.
    WeightAfterAction = -1;
    trueCalls = 0;
    dispatch(150, 200, atPageEnd("12(3)"), 5);
    EXPECT_EQ(trueCalls, 1);
    EXPECT_EQ(WeightAfterAction, 0) << "the row's count was read (an item of weight 0 adds nothing)";
    OstrinState.page = savedPage;
    OstrinState.selectedRow = savedRow;
    // The array pointed at the local index. The state goes back to failed, as at the start, so
    // that no text starts the heap search.
    TheGameArrays.invindex = GameArray{};
    TheGameArrays.invindex.state = kArraySearchFailed;
    OstrinState.listRowX = OstrinState.weightHeaderY = 0;
    Settings.enShowWeight = savedSwitches[0];
    Settings.enMusicVadavuvu = savedSwitches[1];
    Settings.enWeightGraph = savedSwitches[2];
    ResetInfoLayer();
    // The release takes the address from the reservation and a size of 0, and frees both pages
    // together.
    VirtualFree(pages, 0, MEM_RELEASE);
    // None of the texts may have set off an array search that failed with a message.
    EXPECT_TRUE(boxes.Boxes().empty());

    Settings.enHideNoParty = 0;
    SelectObject(dc_, oldFont);
    DeleteObject(small);
    // Left in place, the learned row would make texts at y 560 in later tests count as messages.
    OstrinState.messageRowX = OstrinState.messageRowY = 0;
    OstrinState.goldLineX = -1;
    OstrinState.goldLineY = 0;
}
