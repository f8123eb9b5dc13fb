// The player front with real back ends in a program folder (fake BASS and GuruGuruSMF4, Wine's
// MCI): which back end each file and device type reaches, and that every call gets there.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "common/audio/audio_player.h"
#include "common/audio/bass_player.h"
#include "common/audio/direct_music_player.h"
#include "common/audio/mci_player.h"
#include "tests/audio/program_folder.h"

using namespace audio_test;
using ::testing::HasSubstr;

namespace {
std::vector<std::string> Calls(const wchar_t* log, const std::string& prefix)
{
    return LinesStartingWith(ReadLog(log), prefix);
}
const wchar_t kBassLog[] = L"bass_calls.log";
const wchar_t kGgs4Log[] = L"ggs4_calls.log";

std::wstring InFolder(const wchar_t* name) { return OwnFolder() + L"\\" + name; }
} // namespace

class FrontChild : public ChildTest {};

TEST_F(FrontChild, DirectMusicDeviceRoutesByEnding)
{
    NotifyWindow owner;
    CAudioPlayer front(3, owner.Handle());
    ASSERT_NE(dynamic_cast<CDirectMusicPlayer*>(front.GetMidiPlayer()), nullptr);
    std::wstring text;

    // An audio file goes to BASS with every call.
    ASSERT_TRUE(front.Open(InFolder(L"music.ogg"), 1));
    EXPECT_FALSE(front.IsMidiActive());
    EXPECT_TRUE(front.Play());
    front.Seek(4);
    front.SetVolume(0.5f);
    front.Stop();
    front.GetInfoText(text);
    EXPECT_EQ(text, L"48 kHz");
    front.GetErrorText(text);
    EXPECT_EQ(text, L"BASS_OK");
    front.Close();
    EXPECT_EQ(Calls(kBassLog, "BASS_StreamCreateFile").size(), 1u);
    EXPECT_EQ(Calls(kBassLog, "BASS_ChannelPlay").size(), 1u);
    EXPECT_THAT(Calls(kBassLog, "BASS_ChannelSetPosition").back(), HasSubstr("pos=4 mode=0x0"));
    EXPECT_THAT(Calls(kBassLog, "BASS_ChannelSetAttribute").back(), HasSubstr("value=0.500"));
    EXPECT_EQ(Calls(kBassLog, "BASS_ChannelStop").size(), 1u);
    EXPECT_EQ(Calls(kBassLog, "BASS_StreamFree").size(), 1u);
    EXPECT_THAT(Calls(kGgs4Log, "GGS4AddList"), ::testing::IsEmpty());

    // ".MID" in upper case goes to the MIDI player, with every call.
    std::string upper = Utf8(InFolder(L"SONG.MID"));
    ASSERT_TRUE(front.Open(InFolder(L"SONG.MID"), 2));
    EXPECT_TRUE(front.IsMidiActive());
    EXPECT_TRUE(front.Play());
    front.SetVolume(0.25f);
    front.Stop();
    front.GetInfoText(text);
    EXPECT_EQ(text, L"N/A");
    front.GetErrorText(text);
    EXPECT_EQ(text, L"NoError");
    front.Close();
    EXPECT_EQ(Calls(kGgs4Log, "GGS4"),
              (std::vector<std::string>{"GGS4OpenDevice -1100 " +
                                            std::to_string(reinterpret_cast<ULONG_PTR>(owner.Handle())),
                                        "GGS4SetMasterVolume 0", "GGS4AddListFromFileW " + upper + " 0 0",
                                        "GGS4Play 3 0 0 0 0", "GGS4SetMasterVolume -63", "GGS4Stop 0",
                                        "GGS4ClearList"}));
    EXPECT_EQ(Calls(kBassLog, "BASS_StreamCreateFile").size(), 1u);

    // ".midi" goes to BASS (through its MIDI plug-in).
    ASSERT_TRUE(front.Open(InFolder(L"track.midi"), 1));
    EXPECT_FALSE(front.IsMidiActive());
    EXPECT_THAT(Calls(kBassLog, "BASS_StreamCreateFile").back(), HasSubstr("track.midi"));
    front.Close();

    // A shortcut is resolved first: a link to a ".mid" file reaches the MIDI player.
    ASSERT_TRUE(MakeShortcut(InFolder(L"favourite.lnk"), InFolder(L"song.mid")));
    ASSERT_TRUE(front.Open(InFolder(L"favourite.lnk"), 1));
    EXPECT_TRUE(front.IsMidiActive());
    EXPECT_THAT(Calls(kGgs4Log, "GGS4AddListFromFileW").back(), HasSubstr("song.mid 0 0"));

    // A missing MIDI file: the MIDI player's error text.
    EXPECT_FALSE(front.Open(InFolder(L"missing.mid"), 1));
    front.GetErrorText(text);
    EXPECT_EQ(text, L"FileNotFound");

    // The SoundFont always goes to the BASS player.
    EXPECT_TRUE(front.SetSoundFont(InFolder(L"font.sf2")));
    EXPECT_EQ(Calls(kBassLog, "BASS_MIDI_FontInit").size(), 1u);
    EXPECT_EQ(front.GetBassPlayer()->GetVstBits(), 0);
}

TEST_F(FrontChild, DeviceTypesChooseTheMidiPlayer)
{
    NotifyWindow owner;
    std::wstring text;
    for (int type : {0, 7, -1}) {
        CAudioPlayer front(type, owner.Handle());
        ASSERT_NE(dynamic_cast<CNullPlayer*>(front.GetMidiPlayer()), nullptr) << type;
        EXPECT_TRUE(front.Open(InFolder(L"song.mid"), 1));
        EXPECT_TRUE(front.Play());
        front.GetInfoText(text);
        EXPECT_EQ(text, L"N/A");
        front.GetErrorText(text);
        EXPECT_EQ(text, L"N/A");
        front.Close();
    }
    {
        CAudioPlayer front(1, owner.Handle());
        EXPECT_EQ(front.GetMidiPlayer(), front.GetBassPlayer());
        size_t before = Calls(kBassLog, "BASS_StreamCreateFile").size();
        ASSERT_TRUE(front.Open(InFolder(L"song.mid"), 1));
        EXPECT_TRUE(front.IsMidiActive());
        EXPECT_EQ(Calls(kBassLog, "BASS_StreamCreateFile").size(), before + 1);
        EXPECT_TRUE(front.Play());
        front.Close();
    } // the shared player is deleted once (a double delete would crash here)
    {
        CAudioPlayer front(2, owner.Handle());
        auto* mci = dynamic_cast<CMciPlayer*>(front.GetMidiPlayer());
        ASSERT_NE(mci, nullptr);
        ASSERT_TRUE(front.Open(InFolder(L"song.mid"), 1));
        EXPECT_NE(mci->GetDeviceId(), 0u);
        EXPECT_TRUE(front.Play());
        front.Stop();
        front.Close();
        EXPECT_FALSE(front.Open(InFolder(L"missing.mid"), 1));
        front.GetErrorText(text);
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(front.SetSoundFont(InFolder(L"none.sf2"))); // BASS's, not MCI's
        EXPECT_EQ(Calls(kBassLog, "BASS_MIDI_FontInit").size(), 1u);
    }
    // Each front held BASS alone: freed as each went.
    EXPECT_EQ(Calls(kBassLog, "BASS_Init").size(), 5u);
    EXPECT_EQ(Calls(kBassLog, "BASS_Free").size(), 5u);
}

TEST(AudioFront, ChoosesBackEndByFileAndDeviceType)
{
    ProgramFolder folder(L"front", {kBass, kBassMidi, kGgs4});
    folder.Write(L"music.ogg", FakeAudio(2, 16, {}));
    folder.Write(L"SONG.MID", SmallMidiFile());
    folder.Write(L"track.midi", SmallMidiFile());
    folder.Write(L"font.sf2", "RIFF fake soundfont");
    folder.RunChild("FrontChild.DirectMusicDeviceRoutesByEnding");
    DeleteFileW((folder / L"bass_calls.log").c_str());
    folder.RunChild("FrontChild.DeviceTypesChooseTheMidiPlayer");
}
