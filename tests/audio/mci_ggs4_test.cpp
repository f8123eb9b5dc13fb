// The MCI player under Wine's own MCI sequencer, and the GuruGuruSMF4 player and binding
// against the fake library (whole, lacking exports, missing).
#include <gtest/gtest.h>

#include "common/audio/direct_music_player.h"
#include "common/audio/ggs4_binding.h"
#include "common/audio/mci_player.h"
#include "common/texts.h"
#include "tests/audio/program_folder.h"

using namespace audio_test;

namespace {
// Gives 0 when the device cannot be asked, for example after it was closed. The real modes are not
// 0, so the tests can tell a closed device from a stopped one.
DWORD MciMode(MCIDEVICEID device)
{
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_STATUS_MODE;
    if (mciSendCommandW(device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) != 0)
        return 0;
    return static_cast<DWORD>(status.dwReturn);
}
} // namespace

// These tests expect song.mid beside the program, so they run in the folder that
// MciPlayer.UnderWineSequencer prepares.
class MciChild : public ChildTest {};

// Wine's sequencer has no MIDI output here: a play runs until stopped, and a stop ends a play
// that asked for a notice with one (aborted), which shows which plays asked.
TEST_F(MciChild, LoopValueCountsPlaysAndNotices)
{
    NotifyWindow owner;
    CMciPlayer player(owner.Handle());
    ASSERT_TRUE(player.Open(OwnFolder() + L"\\song.mid", 3));
    std::vector<bool> noticed;
    for (int play = 0; play < 3; ++play) {
        // Notices add up over the whole life of the window, so each round counts from its own
        // start.
        int before = owner.Notices();
        ASSERT_TRUE(player.Play()) << play;
        EXPECT_EQ(MciMode(player.GetDeviceId()), static_cast<DWORD>(MCI_MODE_PLAY));
        player.Stop();
        // The first two notices must come and get up to 5 seconds. The third must not come, so
        // that round always waits its full time, and 300 ms keeps it short.
        noticed.push_back(owner.WaitForNotices(before + 1, play < 2 ? 5000 : 300));
        player.Seek(12345); // back to the start, whatever the position
    }
    // With a loop value of 3, the plays before the last ask for a notice and the last one does
    // not.
    EXPECT_EQ(noticed, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(player.GetPlaysLeft(), 0);
    // No plays left: true, and the device stays stopped.
    EXPECT_TRUE(player.Play());
    EXPECT_NE(MciMode(player.GetDeviceId()), static_cast<DWORD>(MCI_MODE_PLAY));
    player.Close();

    // Made with new so that it can be destroyed in mid-test while its device id is kept for the
    // last check. A loop value of 0 opens the device, but Play reports success without starting
    // it.
    auto* silent = new CMciPlayer(owner.Handle());
    ASSERT_TRUE(silent->Open(OwnFolder() + L"\\song.mid", 0));
    EXPECT_TRUE(silent->Play());
    MCIDEVICEID device = silent->GetDeviceId();
    EXPECT_EQ(MciMode(device), static_cast<DWORD>(MCI_MODE_STOP));
    delete silent; // closes the device it still held
    // The status query fails on the closed device, which MciMode turns into 0.
    EXPECT_EQ(MciMode(device), 0u);
}

TEST_F(MciChild, MissingFileFailsWithTheSystemText)
{
    NotifyWindow owner;
    CMciPlayer player(owner.Handle());
    EXPECT_FALSE(player.Open(OwnFolder() + L"\\missing.mid", 1));
    std::wstring text;
    player.GetErrorText(text);
    wchar_t expected[256] = {};
    // The expected text is asked from the system at run time, so the test does not depend on its
    // wording or language.
    mciGetErrorStringW(MCIERR_FILE_NOT_FOUND, expected, 255);
    EXPECT_EQ(player.GetLastResult(), static_cast<MCIERROR>(MCIERR_FILE_NOT_FOUND));
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(player.Play()); // no device
    // Only some error is required here, not a particular code.
    EXPECT_NE(player.GetLastResult(), 0u);
    std::wstring info;
    player.GetInfoText(info);
    EXPECT_EQ(info, L"N/A");
    EXPECT_FALSE(player.SetSoundFont(L"a.sf2"));
    player.Close();
}

TEST(MciPlayer, UnderWineSequencer)
{
    // No fakes are needed, as the sequencer is the system's own. Both children share the folder;
    // missing.mid is never written, which the second one relies on.
    ProgramFolder folder(L"mci", {});
    folder.Write(L"song.mid", SmallMidiFile());
    folder.RunChild("MciChild.LoopValueCountsPlaysAndNotices");
    folder.RunChild("MciChild.MissingFileFailsWithTheSystemText");
}

class Ggs4Child : public ChildTest {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns from that function only, so the language is set in a
        // skipped test too.
        ChildTest::SetUp();
        SetLanguageIndex(qvt_test::TestLanguage() == "ja" ? 1 : 0);
    }
};

// Drives the player through a full session and then compares the fake's log with the exact list of
// library calls.
TEST_F(Ggs4Child, WholeLibrary)
{
    qvt_test::MessageBoxRecorder boxes;
    // Not a real window: the fake only logs the value, which appears as 4660 in the first line.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    std::wstring song = OwnFolder() + L"\\song.mid";
    {
        // Lives in its own block so that its destructor has run before the binding and the log are
        // checked.
        CDirectMusicPlayer player(owner);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_TRUE(CGgs4Binding::Instance().IsBound());
        for (int i = 0; i < CGgs4Binding::kExportCount; ++i)
            EXPECT_TRUE(CGgs4Binding::Instance().HasExport(static_cast<CGgs4Binding::Export>(i))) << i;
        EXPECT_TRUE(player.Open(song, 1));
        EXPECT_TRUE(player.Play());
        // The second song is opened without a Close between. The loop value shows in the first
        // number of GGS4Play: 2 for one play, 3 for two.
        EXPECT_TRUE(player.Open(song, 2));
        EXPECT_TRUE(player.Play());
        std::wstring text = L"unchanged";
        player.GetErrorText(text);
        EXPECT_EQ(text, L"NoError");
        // The three volumes reach the library as 0, -127 and -63.
        player.SetVolume(1.0f);
        player.SetVolume(0.0f);
        player.SetVolume(0.25f);
        // Leaves no line in the log: GGS4Stop follows directly on the last volume.
        player.Seek(100);
        player.Stop();
        player.Close();
        EXPECT_FALSE(player.Open(OwnFolder() + L"\\missing.mid", 1));
        player.GetErrorText(text);
        EXPECT_EQ(text, L"FileNotFound");
        EXPECT_FALSE(player.Play()); // the list is empty after Close
        player.GetErrorText(text);
        EXPECT_EQ(text, L"UndefinedId");
        player.GetInfoText(text);
        EXPECT_EQ(text, L"N/A");
        EXPECT_FALSE(player.SetSoundFont(L"x.sf2"));
        unsigned char status[CGgs4Binding::kPlayerStatusBytes];
        unsigned char information[CGgs4Binding::kSmfInformationBytes];
        // The binding passes the buffer size itself; the log shows 20 here and 36 for the next
        // call.
        EXPECT_EQ(CGgs4Binding::Instance().GetPlayerStatus(status), 0);
        EXPECT_EQ(CGgs4Binding::Instance().GetSmfInformation(information, 0), 0);
    }
    // No player is left, and the binding went with the last one.
    EXPECT_FALSE(CGgs4Binding::Instance().IsBound());
    std::string path = Utf8(song);
    // The whole log is compared, so an added, lost or reordered call fails the test. Both
    // GGS4CloseDevice lines come from the player's destruction, as the block ends right after the
    // two direct calls.
    EXPECT_EQ(ReadLog(L"ggs4_calls.log"),
              (std::vector<std::string>{
                  "GGS4OpenDevice -1100 4660", "GGS4SetMasterVolume 0", "GGS4AddListFromFileW " + path + " 0 0",
                  "GGS4Play 2 0 0 0 0", "GGS4AddListFromFileW " + path + " 0 0", "GGS4Play 3 0 0 0 0",
                  "GGS4SetMasterVolume 0", "GGS4SetMasterVolume -127", "GGS4SetMasterVolume -63", "GGS4Stop 0",
                  "GGS4ClearList", "GGS4AddListFromFileW " + Utf8(OwnFolder()) + "\\missing.mid 0 0",
                  "GGS4Play 2 0 0 0 0", "GGS4GetPlayerStatus 20", "GGS4GetSmfInformation 36 0",
                  "GGS4CloseDevice", "GGS4CloseDevice"}));
}

// The partial library loads, so binding succeeds, and the lack shows only when a call is made.
TEST_F(Ggs4Child, MissingExports)
{
    qvt_test::MessageBoxRecorder boxes;
    ASSERT_EQ(CGgs4Binding::Bind(), 0);
    CGgs4Binding& ggs = CGgs4Binding::Instance();
    EXPECT_FALSE(ggs.HasExport(CGgs4Binding::kPlay));
    EXPECT_EQ(ggs.Play(2, 0, 0, 0, 0), 15);
    // Not every call reports 15 as Play does; these three give 0.
    EXPECT_EQ(ggs.CloseDevice(), 0);
    EXPECT_EQ(ggs.GetPlayerStatus(nullptr), 0);
    EXPECT_EQ(ggs.SetMasterTempo(1.5f), 0);
    EXPECT_EQ(ggs.EnumList(), 15);
    ggs.ClearList(); // no result: nothing happens
    EXPECT_EQ(ggs.OpenDevice(-1100, nullptr), 0); // present exports still work
    // Ends the binding made by hand above, before the player is constructed.
    CGgs4Binding::Unbind();

    CDirectMusicPlayer player(nullptr);
    // The message box is for a library that cannot be loaded, not for one that lacks exports.
    EXPECT_TRUE(boxes.Boxes().empty());
    // Adding the file still works, so the lack of GGS4Play comes out only in Play.
    EXPECT_TRUE(player.Open(OwnFolder() + L"\\song.mid", 1));
    EXPECT_FALSE(player.Play());
    std::wstring text;
    player.GetErrorText(text);
    EXPECT_EQ(text, L"ApiNull");
}

TEST_F(Ggs4Child, MissingLibrary)
{
    qvt_test::MessageBoxRecorder boxes;
    const wchar_t* expected = LanguageIndex
        ? L"BGM拡張：GuruGuruSMF4.dll を読み込めないため、MIDI ファイルは演奏できません。"
        : L"BGMEx: Cannot load GuruGuruSMF4.dll. MIDI files will not be played.";
    // The second round shows that the message is not limited to once per process.
    for (int round = 0; round < 2; ++round) {
        CDirectMusicPlayer player(nullptr);
        ASSERT_EQ(boxes.Boxes().size(), static_cast<size_t>(round + 1)); // at each construction
        EXPECT_EQ(boxes.Boxes().back().text, expected);
        EXPECT_EQ(boxes.Boxes().back().caption, L"");
        EXPECT_EQ(boxes.Boxes().back().type, static_cast<UINT>(MB_OK));
        // Without the library, Open and Play fail with ApiNull, and the calls without a result
        // must simply return.
        EXPECT_FALSE(player.Open(OwnFolder() + L"\\song.mid", 1));
        EXPECT_FALSE(player.Play());
        std::wstring text;
        player.GetErrorText(text);
        EXPECT_EQ(text, L"ApiNull");
        player.SetVolume(0.5f);
        player.Stop();
        player.Close();
    }
    // 1 means the library could not be loaded, where the partial library gave 0.
    EXPECT_EQ(CGgs4Binding::Bind(), 1);
}

// One folder for each state of the library. Each child is a new process, so a binding made in one
// cannot reach the next.
TEST(DirectMusicPlayer, AgainstFakeLibrary)
{
    ProgramFolder whole(L"ggs4-whole", {kGgs4});
    whole.Write(L"song.mid", SmallMidiFile());
    whole.RunChild("Ggs4Child.WholeLibrary");

    ProgramFolder partial(L"ggs4-partial", {kGgs4Partial});
    partial.Write(L"song.mid", SmallMidiFile());
    partial.RunChild("Ggs4Child.MissingExports");

    ProgramFolder missing(L"ggs4-missing", {});
    missing.Write(L"song.mid", SmallMidiFile());
    missing.RunChild("Ggs4Child.MissingLibrary");
}
