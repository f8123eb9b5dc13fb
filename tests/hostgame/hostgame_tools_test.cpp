// The test tools themselves: the probe logs what the library would send it, and the watchdog
// answers and records the game's message boxes.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "common/hub.h"
#include "common/records.h"
#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunResult;

// Runs work on a new thread and waits for it to finish. SetThreadDesktop fails on a thread that
// already owns windows or hooks, and on a thread of its own the switch ends with that thread
// instead of staying with the test's. If the switch fails, the assertion leaves only the lambda:
// work is skipped and the join still happens.
void OnDesktop(qvt_test::TestDesktop& desktop, const std::function<void()>& work)
{
    std::thread thread([&] {
        ASSERT_TRUE(SetThreadDesktop(desktop.Handle()));
        work();
    });
    thread.join();
}

TEST(Probe, LogsSlotsRecordsCommandsAndMailboxTexts)
{
    qvt_test::TempDir folder(L"probe");
    qvt_test::TestDesktop desktop;
    qvt_test::ProbeProcess probe;
    ASSERT_TRUE(probe.Start(desktop, folder / L"probe.log", L"en", L"--reload-bits 0x12"));
    OnDesktop(desktop, [] {
        HWND hub = FindHubWindow();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(ReadHubSlot(hub, HUB_RELOAD_FLAGS), 0x12);
        WriteHubSlot(hub, HUB_SCREEN_KIND, SCREEN_MAIN);
        SendMessageW(hub, WM_COMMAND, TRAY_WP_RESTORE_DLL, 0);
        SendMessageW(hub, UWM_OPENEQUIPSETMENU, 0, 0);
        // The slot holds the mailbox's window handle. The system carries WM_SETTEXT text across
        // processes, so a plain pointer will do here.
        SendMessageW(SlotToWindow(ReadHubSlot(hub, HUB_SAVE_NAME_BOX)), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(L"sav_Foo"));
        COPYDATASTRUCT line = MakeLogLineCopyData("Welcome home");
        SendMessageW(FindCompanionWindow(CompanionWindowTitles::FullLog), WM_COPYDATA, 0,
                     reinterpret_cast<LPARAM>(&line));
        COPYDATASTRUCT stop = MakeMusicControlCopyData(MUSIC_REQ_STOP);
        SendMessageW(FindCompanionWindow(CompanionWindowTitles::MusicPanel), WM_COPYDATA, 0,
                     reinterpret_cast<LPARAM>(&stop));
        // Posted, not sent, so this call returns before the probe has logged the hotkey.
        PostMessageW(FindCompanionWindow(CompanionWindowTitles::TreasureMap), WM_HOTKEY, HOTKEY_TREASURE_MAP, 0);
        EXPECT_NE(SlotToWindow(ReadHubSlot(hub, HUB_ITEMINFO_HWND)), nullptr);
    });
    // The probe writes "end" only after its message loop finishes, so the log is read after the
    // stop.
    probe.Stop();
    std::vector<std::string> log = probe.Log();
    std::string all;
    for (const std::string& text : log)
        all += text + "\n";
    SCOPED_TRACE(all);
    // Slot values are logged in decimal, so 0x12 appears as 18. The probe's first poll logs it
    // because its remembered slot values start at zero.
    EXPECT_EQ(GameRunResult::Find(log, "slot 8 "), "slot 8 18");
    EXPECT_EQ(GameRunResult::Find(log, "slot 4 "), "slot 4 2");
    EXPECT_EQ(GameRunResult::Find(log, "command "), "command 34099");
    // The hub logs otherwise unhandled messages only from WM_APP up to 0xBFFF, and 0xA000 lies in
    // that range.
    EXPECT_EQ(GameRunResult::Find(log, "message "), "message 0xA000 0 0");
    EXPECT_EQ(GameRunResult::Find(log, "settext "), "settext savename sav_Foo");
    // "Welcome home" and its terminator, as bytes.
    EXPECT_EQ(GameRunResult::Find(log, "copydata fulllog "), "copydata fulllog 16777215 13 57656C636F6D6520686F6D6500");
    // A stop request carries no body, so the line ends with the blank that precedes the empty hex
    // field.
    EXPECT_EQ(GameRunResult::Find(log, "copydata music "), "copydata music 2 0 ");
    EXPECT_EQ(GameRunResult::Find(log, "hotkey "), "hotkey treasuremap 1200");
    EXPECT_EQ(log.back(), "end");
}

TEST(Watchdog, AnswersTheGamesMessageBoxesAndRecordsThem)
{
    qvt_test::TempDir folder(L"watchdog");
    qvt_test::GameRunOptions options;
    // The doubled backslash leaves \x0A as text in the scenario, so the line feed belongs to the
    // message; a real one would end the command.
    options.scenario = "window Ostrin\nmsgbox First line\\x0ASecond line\nmsgbox Again\nexit 3\n";
    options.withLibrary = false;
    options.withProbe = false;
    options.watchdogAnswer = L"cancel";
    GameRunResult run = qvt_test::RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 3) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "msgbox 2"), 2) << run.Dump(); // IDCANCEL
    // A tab separates the caption from the text, and a line break in the text is recorded as a
    // backslash and n, so each box stays on one line.
    std::vector<std::string> expected = {"box hostgame\tFirst line\\nSecond line", "box hostgame\tAgain", "end"};
    EXPECT_EQ(run.watchdogLog, expected);
}

TEST(HostGame, CarriesTheEngineMarker)
{
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(qvt_test::BuildDir() + L"\\tests\\hostgame\\hostgame.exe", bytes));
    // The explicit length of 8 keeps the closing NUL in the search; without it the string would
    // stop after seven characters.
    EXPECT_NE(bytes.find(std::string("hspwnd0\0", 8)), std::string::npos);
}

TEST(HostGame, WithoutTheLibraryNothingIsDetoured)
{
    qvt_test::TempDir folder(L"hostgame-plain");
    qvt_test::GameRunOptions options;
    options.scenario = "startup\nplugins\nhookcheck\nwindow Ostrin\ntext 5 5 abc\nframe\ntitle\n"
                       "heap 8 16\npoke 1 12 7\npoke 1 13 7\npoke 2 0 1\nexit 0\n";
    options.withLibrary = false;
    GameRunResult run = qvt_test::RunGame(folder, options);
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    EXPECT_EQ(GameRunResult::Find(run.result, "startup "), "startup library 0 heapalloc-detoured 0");
    EXPECT_EQ(GameRunResult::Find(run.result, "hooks-in-force "), "hooks-in-force 0");
    EXPECT_EQ(GameRunResult::Find(run.result, "hook-exit "), "hook-exit 0");
    EXPECT_EQ(GameRunResult::Find(run.result, "frame "), "frame 1");
    EXPECT_EQ(GameRunResult::Find(run.result, "title "), "title Ostrin");
    // The last word of block 1 fits; one byte further does not; block 2 does not exist.
    std::vector<std::string> pokes = {"poke 1", "poke -1", "poke -1"};
    // Block 1 has 16 bytes: a four-byte write at offset 12 covers bytes 12 to 15, while one at 13
    // would reach byte 16.
    EXPECT_EQ(GameRunResult::All(run.result, "poke "), pokes);
    // Without the library nobody writes the screen kind.
    EXPECT_EQ(GameRunResult::Find(run.probeLog, "slot 4 "), "");
}

} // namespace
