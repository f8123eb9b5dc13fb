// The BASS and sample players against the fake bass.dll / bassmidi.dll in a program folder:
// the calls they make with their arguments, loop points from tags, SoundFonts, plug-ins, the
// shared reference count, and the failures of BASS_Init and of missing libraries.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>

#include "common/audio/audio_player.h"
#include "common/audio/bass_player.h"
#include "common/audio/sample_player.h"
#include "tests/audio/program_folder.h"

using namespace audio_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// The log is read anew on each call, so a result covers everything logged so far in this child,
// not just what came since the last look. The default prefix takes the calls of all kinds.
std::vector<std::string> BassCalls(const std::string& prefix = "BASS_")
{
    return LinesStartingWith(ReadLog(L"bass_calls.log"), prefix);
}

// The number that follows "key=" in a log line.
unsigned long Field(const std::string& line, const std::string& key)
{
    // The leading space keeps a key from matching the tail of a longer one. The 2 skips that space
    // and the "=", and base 0 lets strtoul read both "0x11" and "1000". A missing key gives 0, the
    // same as a logged zero.
    size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? 0 : std::strtoul(line.c_str() + at + key.size() + 2, nullptr, 0);
}

// The log holds paths as UTF-8, so expected paths are converted before they are compared.
std::string File(const wchar_t* name) { return Utf8(OwnFolder() + L"\\" + name); }

void LayOutAudioFiles(const ProgramFolder& folder)
{
    // loop.ogg and mono.ogg carry the same tags and differ only in the channel count, so the byte
    // positions of the second must be half those of the first.
    folder.Write(L"loop.ogg", FakeAudio(2, 16, {"TITLE=x", "LOOPSTART=44100", "LOOPLENGTH=88200"}));
    folder.Write(L"mono.ogg", FakeAudio(1, 16, {"LOOPSTART=44100", "LOOPLENGTH=88200"}));
    folder.Write(L"startonly.ogg", FakeAudio(2, 16, {"LoopStart=44100"}));
    folder.Write(L"plain.wav", FakeAudio(2, 16, {}));
    // Lacking the FAKEAUDIO marker, this file exists but cannot be decoded. It leads to the
    // file-form error, where a missing file leads to the file-open error.
    folder.Write(L"text.ogg", "not audio");
    folder.Write(L"song.mid", SmallMidiFile());
    folder.Write(L"font.sf2", "RIFF fake soundfont");
    folder.Write(L"font2.sf2", "RIFF second fake soundfont");
    folder.Write(L"broken.sf2", "garbage");
}
} // namespace

// These tests need a prepared program folder and are started by name from the BassPlayer tests at
// the end. A renamed or added test has to be changed in the list there too.
class BassChild : public ChildTest {};

TEST_F(BassChild, StreamPlaybackAndLoopPoints)
{
    CBassPlayer player(nullptr);
    struct Case {
        const wchar_t* file;
        int loop;
        // The high bit of the flags says that the path is UTF-16; 4 is added for looping once the
        // play count reaches 2.
        unsigned long flags, loopStart, loopEnd;
    } cases[] = {
        {L"loop.ogg", 2, 0x80000004, 176400, 529200},    // loop flag from 2 plays on
        {L"mono.ogg", 1, 0x80000000, 88200, 264600},     // frames of 2 bytes, not 4
        {L"startonly.ogg", 1, 0x80000000, 176400, 0},    // no length: end position 0
        {L"plain.wav", 3, 0x80000004, 0, 0},
    };
    // One player goes through all the files, and Close between them is required because Open keeps
    // a stream that is already open. The log lines therefore come in the order of the cases.
    for (const Case& c : cases) {
        ASSERT_TRUE(player.Open(OwnFolder() + L"\\" + c.file, c.loop)) << Utf8(c.file);
        ASSERT_TRUE(player.Play());
        EXPECT_EQ(player.GetLoopStart(), c.loopStart);
        EXPECT_EQ(player.GetLoopEnd(), c.loopEnd);
        player.Close();
    }
    std::vector<std::string> creates = BassCalls("BASS_StreamCreateFile");
    // The loop below uses the line number as an index into the cases, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(creates.size(), 4u);
    for (size_t i = 0; i < creates.size(); ++i) {
        EXPECT_NE(creates[i].find("mem=0 file=" + File(cases[i].file) + " offset=0 length=0"), std::string::npos);
        EXPECT_EQ(Field(creates[i], "flags"), cases[i].flags) << creates[i];
    }
    std::vector<std::string> positions = BassCalls("BASS_ChannelSetPosition");
    ASSERT_EQ(positions.size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Field(positions[2 * i], "pos"), cases[i].loopStart);
        EXPECT_EQ(Field(positions[2 * i], "mode"), 0x11u); // loop start
        EXPECT_EQ(Field(positions[2 * i + 1], "pos"), cases[i].loopEnd);
        EXPECT_EQ(Field(positions[2 * i + 1], "mode"), 0x10u); // end
    }
    // With restart at 0, playback goes on from the current position, so an earlier Seek is not
    // undone by Play.
    for (const std::string& play : BassCalls("BASS_ChannelPlay"))
        EXPECT_EQ(Field(play, "restart"), 0u);
    EXPECT_EQ(BassCalls("BASS_StreamFree").size(), 4u);
}

TEST_F(BassChild, SeekVolumeStopInfoAndErrors)
{
    CBassPlayer player(nullptr);
    std::wstring text;
    EXPECT_FALSE(player.Play()); // nothing open
    ASSERT_TRUE(player.Open(OwnFolder() + L"\\loop.ogg", 1));
    // A second Open keeps the stream that is open.
    EXPECT_TRUE(player.Open(OwnFolder() + L"\\mono.ogg", 1));
    // Still one creation: the second Open returned true without touching the library. To change
    // files a caller must Close first.
    EXPECT_EQ(BassCalls("BASS_StreamCreateFile").size(), 1u);
    player.Seek(1000);
    player.SetVolume(0.5f);
    player.Stop();
    player.GetInfoText(text);
    // This is the output rate, 48000 by default in the fake, and not the stream's own rate of
    // 44100.
    EXPECT_EQ(text, L"48 kHz");
    player.GetErrorText(text);
    EXPECT_EQ(text, L"BASS_OK");
    player.Close();
    // Every call went to the one stream that Open created.
    unsigned long stream = Field(BassCalls("BASS_ChannelStop").at(0), "handle");
    // Field gives 0 for a missing key, so without this check the comparisons below could pass with
    // 0 on both sides.
    EXPECT_NE(stream, 0u);
    EXPECT_EQ(Field(BassCalls("BASS_ChannelSetPosition").at(0), "handle"), stream);
    EXPECT_EQ(Field(BassCalls("BASS_ChannelSetAttribute").at(0), "handle"), stream);
    // The one position call is the Seek, with its number passed on unscaled. Open alone sets no
    // loop points, although loop.ogg has tags for them; Play does that.
    EXPECT_THAT(BassCalls("BASS_ChannelSetPosition"), ElementsAre(::testing::HasSubstr("pos=1000 mode=0x0")));
    EXPECT_THAT(BassCalls("BASS_ChannelSetAttribute"), ElementsAre(::testing::HasSubstr("attrib=2 value=0.500")));
    EXPECT_EQ(BassCalls("BASS_ChannelStop").size(), 1u);
    EXPECT_EQ(Field(BassCalls("BASS_StreamFree").at(0), "handle"), stream);

    // The player can be used again after Close, and the error text follows the latest failure:
    // first the missing file, then the one that is not audio.
    EXPECT_FALSE(player.Open(OwnFolder() + L"\\missing.ogg", 1));
    player.GetErrorText(text);
    EXPECT_EQ(text, L"BASS_ERROR_FILEOPEN");
    EXPECT_FALSE(player.Open(OwnFolder() + L"\\text.ogg", 1));
    player.GetErrorText(text);
    EXPECT_EQ(text, L"BASS_ERROR_FILEFORM");
    EXPECT_FALSE(player.Play());

    // The changed variable shows that GetInfoText asks the library again and does not repeat the
    // earlier "48 kHz".
    SetEnvironmentVariableW(L"FAKE_BASS_RATE", L"44100");
    player.GetInfoText(text);
    EXPECT_EQ(text, L"44100 Hz");
}

TEST_F(BassChild, PatternsFromPlugins)
{
    // A file dialog may have left the current folder where a stray "bass*.dll" lies: only the
    // program folder's plug-ins are loaded.
    std::wstring elsewhere = OwnFolder() + L"\\elsewhere";
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    // The copy is a working plug-in whose name fits the search, so a search in the current folder
    // would load it and raise the number of loads checked below.
    ASSERT_TRUE(CopyFileW((OwnFolder() + L"\\bassfake.dll").c_str(), (elsewhere + L"\\bassplanted.dll").c_str(),
                          FALSE));
    // The current folder has to change before the player is built, or the check would prove
    // nothing about the search.
    SetCurrentDirectoryW(elsewhere.c_str());
    CBassPlayer player(nullptr);
    std::vector<std::wstring> patterns;
    for (int i = 0; i < player.GetPatternCount(); ++i)
        patterns.push_back(player.GetPattern(i));
    std::vector<std::wstring> fixed = {L"*.mid", L"*.flac", L"*.ogg", L"*.aac", L"*.m4a", L"*.mp4",
                                       L"*.mp3", L"*.mp2",  L"*.mp1", L"*.wma", L"*.wav", L"*.aif"};
    // Guards the iterators below, which step 12 entries into the list.
    ASSERT_GE(patterns.size(), fixed.size());
    EXPECT_EQ(std::vector<std::wstring>(patterns.begin(), patterns.begin() + 12), fixed);
    // The plug-ins' own, once each, in the order the folder lists them.
    std::vector<std::wstring> added(patterns.begin() + 12, patterns.end());
    // The folder's listing order is not something to rely on, so only the set is compared. "*.IT"
    // keeps the plug-in's own spelling.
    EXPECT_THAT(added, ::testing::UnorderedElementsAre(L"*.midi", L"*.rmi", L"*.kar", L"*.xm", L"*.IT", L"*.opus"));

    // bass.dll itself is never loaded as a plug-in; a DLL that is no plug-in is tried and skipped.
    std::vector<std::string> loads = BassCalls("BASS_PluginLoad");
    EXPECT_EQ(loads.size(), 3u);
    for (const std::string& load : loads) {
        EXPECT_EQ(load.find("\\bass.dll"), std::string::npos) << load;
        EXPECT_THAT(load, ::testing::StartsWith("BASS_PluginLoad file=" + Utf8(OwnFolder()) + "\\bass"));
        EXPECT_EQ(Field(load, "flags"), 0x80000000u);
    }
    // Two queries for three loads: bassnoplugin.dll has no FakePluginInfo export, so its load
    // fails and nothing more is asked about it.
    EXPECT_EQ(BassCalls("BASS_PluginGetInfo").size(), 2u);

    // With BASSMIDI as the MIDI player the merged list holds "*.mid" once.
    CAudioPlayer front(1, nullptr);
    int mids = 0;
    for (int i = 0; i < front.GetPatternCount(); ++i)
        mids += front.GetPattern(i) == L"*.mid";
    EXPECT_EQ(mids, 1);
    // The counts are equal because the merge finds each pattern of one list already in the other.
    EXPECT_EQ(front.GetPatternCount(), player.GetPatternCount());
}

TEST_F(BassChild, ReferenceCountInitialisesOnceAndFreesAtTheLast)
{
    NotifyWindow owner;
    // Raw pointers let the test choose the moment each player goes. The first one brings the
    // window that BASS_Init gets; the other two only raise the count.
    auto* first = new CBassPlayer(owner.Handle());
    auto* second = new CBassPlayer(nullptr);
    CSamplePlayer samples(nullptr, 2);
    std::vector<std::string> inits = BassCalls("BASS_Init");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0], "BASS_Init device=-1 freq=48000 flags=0x0 win=" +
                            std::to_string(reinterpret_cast<ULONG_PTR>(owner.Handle())) + " guid=0");
    EXPECT_EQ(BassReferenceCount(), 3);
    delete first;
    samples.Release();
    samples.Release(); // a second release by the same owner changes nothing
    // The count went from 3 to 2 with the deleted player and to 1 with the first Release. One
    // owner is left, so the library must stay up.
    EXPECT_THAT(BassCalls("BASS_Free"), IsEmpty());
    EXPECT_EQ(BassReferenceCount(), 1);
    delete second;
    std::vector<std::string> calls = BassCalls();
    ASSERT_GE(calls.size(), 2u);
    // Handle 0 frees all plug-ins at once, and this comes before BASS_Free as the last step but
    // one.
    EXPECT_EQ(calls[calls.size() - 2], "BASS_PluginFree handle=0");
    EXPECT_EQ(calls.back(), "BASS_Free");
    EXPECT_EQ(BassReferenceCount(), 0);
}

TEST_F(BassChild, SoundFontSetAndChange)
{
    CBassPlayer player(nullptr);
    // The fake accepts a MIDI file only when a loaded plug-in offers "*.mid", so this Open also
    // proves that the plug-ins were loaded before it.
    ASSERT_TRUE(player.Open(OwnFolder() + L"\\song.mid", 1)); // MIDI through the BASSMIDI plug-in
    // Opening may already have logged BASSMIDI calls, so the lines below are counted from here.
    size_t before = BassCalls("BASS_MIDI").size();
    ASSERT_TRUE(player.SetSoundFont(OwnFolder() + L"\\font.sf2"));
    std::vector<std::string> midi = BassCalls("BASS_MIDI");
    // The three lines are the font's load, its setting with handle 0 as the default for later
    // streams, and its setting on the stream now open.
    ASSERT_EQ(midi.size(), before + 3);
    EXPECT_EQ(midi[before], "BASS_MIDI_FontInit file=" + File(L"font.sf2") + " flags=0x80000000");
    unsigned long font = 0x20001;
    EXPECT_EQ(midi[before + 1], "BASS_MIDI_StreamSetFonts handle=0 count=1 font=" + std::to_string(font) +
                                    " preset=-1 bank=0");
    EXPECT_NE(Field(midi[before + 2], "handle"), 0u); // the open stream gets it too
    EXPECT_EQ(player.GetVstBits(), 0);

    // A failed change keeps the working font.
    EXPECT_FALSE(player.SetSoundFont(OwnFolder() + L"\\broken.sf2"));
    std::wstring text;
    player.GetErrorText(text);
    EXPECT_EQ(text, L"BASS_ERROR_FILEFORM");
    EXPECT_FALSE(player.SetSoundFont(OwnFolder() + L"\\missing.sf2"));
    player.GetErrorText(text);
    EXPECT_EQ(text, L"BASS_ERROR_FILEOPEN");
    // Neither failure freed a font, so the handle of font.sf2 stays in use.
    EXPECT_THAT(BassCalls("BASS_MIDI_FontFree"), IsEmpty());

    // A good change frees the previous font after the new one is set.
    ASSERT_TRUE(player.SetSoundFont(OwnFolder() + L"\\font2.sf2"));
    midi = BassCalls("BASS_MIDI");
    // The good change logs load, default, open stream, free. Counted from the end, the free is the
    // last line and the default is the third from last. The new handle is just one higher, as the
    // failed loads used none.
    EXPECT_EQ(midi.back(), "BASS_MIDI_FontFree handle=" + std::to_string(font));
    EXPECT_NE(midi[midi.size() - 3].find("handle=0 count=1 font=" + std::to_string(font + 1)), std::string::npos);
    player.Close();
}

TEST_F(BassChild, SamplePlayerRoundRobin)
{
    // The slot count is pulled into 1 to 3, so 5 gives three slots and 0 still gives one.
    CSamplePlayer five(nullptr, 5);
    EXPECT_EQ(five.GetSlotCount(), 3);
    CSamplePlayer none(nullptr, 0);
    EXPECT_EQ(none.GetSlotCount(), 1);

    std::wstring sound = OwnFolder() + L"\\plain.wav";
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(five.Play(sound, 0.25f)) << i;
    // Four sounds over three slots use 0, 1, 2 and 0 again, which leaves slot 1 as the next.
    EXPECT_EQ(five.GetNextSlot(), 1);
    std::vector<std::string> loads = BassCalls("BASS_SampleLoad");
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0], "BASS_SampleLoad mem=0 file=" + File(L"plain.wav") +
                            " offset=0 length=0 max=1 flags=0x80020000");
    // The fourth sound reuses slot 0: the first sample is freed first.
    std::vector<std::string> frees = BassCalls("BASS_SampleFree");
    ASSERT_EQ(frees.size(), 1u);
    // Each play loads its sample and asks for a channel of its own, even though the file is the
    // same each time.
    EXPECT_EQ(BassCalls("BASS_SampleGetChannel").size(), 4u);
    for (const std::string& volume : BassCalls("BASS_ChannelSetAttribute"))
        EXPECT_NE(volume.find("attrib=2 value=0.250"), std::string::npos);
    EXPECT_EQ(BassCalls("BASS_ChannelPlay").size(), 4u);

    // A missing file: false, the slot index stays.
    EXPECT_FALSE(five.Play(OwnFolder() + L"\\missing.wav", 1.0f));
    EXPECT_EQ(five.GetNextSlot(), 1);
    EXPECT_EQ(BassCalls("BASS_ChannelPlay").size(), 4u);
    // A shortcut plays its target.
    ASSERT_TRUE(MakeShortcut(OwnFolder() + L"\\bell.lnk", sound));
    // Played through the other player, so the slots of the first stay as they were.
    ASSERT_TRUE(none.Play(OwnFolder() + L"\\bell.lnk", 1.0f));
    // The space at the end makes sure that the logged path stops at ".wav": the target was loaded,
    // not the shortcut.
    EXPECT_THAT(BassCalls("BASS_SampleLoad").back(), ::testing::HasSubstr("file=" + File(L"plain.wav") + " "));
    five.Release();
    none.Release();
    // Both players share the reference count, so BASS_Free is logged only after the second
    // Release.
    EXPECT_EQ(BassCalls().back(), "BASS_Free");
}

TEST_F(BassChild, InitFailure)
{
    // This has to be set before the player is built, because the constructor calls BASS_Init.
    SetEnvironmentVariableW(L"FAKE_BASS_INIT_ERROR", L"23");
    CBassPlayer player(nullptr);
    EXPECT_EQ(BassCalls("BASS_Init").size(), 1u);
    EXPECT_FALSE(player.Open(OwnFolder() + L"\\loop.ogg", 1));
    std::wstring text;
    player.GetErrorText(text);
    // The text belongs to the failed Open, code 8, and not to the 23 that BASS_Init was made to
    // return.
    EXPECT_EQ(text, L"BASS_ERROR_INIT");
    EXPECT_FALSE(player.Play());
    player.GetInfoText(text);
    EXPECT_EQ(text, L"N/A");
    CSamplePlayer samples(nullptr, 1);
    EXPECT_FALSE(samples.Play(OwnFolder() + L"\\plain.wav", 1.0f));
    samples.Release();
}

TEST_F(BassChild, MissingLibraries)
{
    CBassPlayer player(nullptr);
    // The twelve fixed patterns do not depend on the library; only those from plug-ins are gone.
    EXPECT_EQ(player.GetPatternCount(), 12);
    EXPECT_FALSE(player.Open(OwnFolder() + L"\\loop.ogg", 1));
    EXPECT_FALSE(player.Play());
    std::wstring text;
    player.GetErrorText(text);
    EXPECT_EQ(text, L"BASS_ERROR_INIT");
    player.GetInfoText(text);
    EXPECT_EQ(text, L"N/A");
    EXPECT_FALSE(player.SetSoundFont(OwnFolder() + L"\\font.sf2"));
    // These calls have no result to check; the point is that they return without a library behind
    // them.
    player.Seek(10);
    player.SetVolume(0.5f);
    player.Stop();
    player.Close();
    CSamplePlayer samples(nullptr, 1);
    EXPECT_FALSE(samples.Play(OwnFolder() + L"\\plain.wav", 1.0f));
    samples.Release();
}

TEST_F(BassChild, MissingMidiLibrary)
{
    CBassPlayer player(nullptr);
    ASSERT_TRUE(player.Open(OwnFolder() + L"\\loop.ogg", 1));
    EXPECT_FALSE(player.SetSoundFont(OwnFolder() + L"\\font.sf2"));
    std::wstring text;
    player.GetErrorText(text);
    // BASS itself is running here, so the error differs from the BASS_ERROR_INIT given when
    // bass.dll is missing.
    EXPECT_EQ(text, L"BASS_ERROR_NOTAVAIL");
    EXPECT_TRUE(player.Play()); // the stream itself still plays
}

TEST(BassPlayer, AgainstFakeLibrary)
{
    ProgramFolder folder(L"bass", {kBass, kBassMidi, kBassPlugin});
    // This DLL fits the plug-in name pattern but is no plug-in. It is the load that
    // PatternsFromPlugins expects to fail.
    folder.CopyFakeAs(L"GuruGuruSMF4.dll", L"bassnoplugin.dll");
    LayOutAudioFiles(folder);
    for (const char* child : {"StreamPlaybackAndLoopPoints", "SeekVolumeStopInfoAndErrors", "PatternsFromPlugins",
                              "ReferenceCountInitialisesOnceAndFreesAtTheLast", "SoundFontSetAndChange",
                              "SamplePlayerRoundRobin", "InitFailure"}) {
        // The children share one folder and count log lines from the start, so the lines of the
        // one before must go first.
        DeleteFileW((folder / L"bass_calls.log").c_str());
        folder.RunChild(std::string("BassChild.") + child);
    }
}

TEST(BassPlayer, MissingLibrariesFailWithoutCrash)
{
    ProgramFolder none(L"bass-none", {});
    LayOutAudioFiles(none);
    none.RunChild("BassChild.MissingLibraries");

    // A folder of its own with bass.dll only: streams work and SoundFonts do not.
    ProgramFolder noMidi(L"bass-nomidi", {kBass});
    LayOutAudioFiles(noMidi);
    noMidi.RunChild("BassChild.MissingMidiLibrary");
}
