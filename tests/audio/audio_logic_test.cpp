// The players' pure pieces: loop tags, texts, pattern lists, PE bitness, VST records, counts.
#include <gtest/gtest.h>

#include "common/audio/audio_player.h"
#include "common/audio/bass_logic.h"
#include "common/audio/bass_player.h"
#include "common/audio/direct_music_player.h"
#include "common/audio/ggs4_binding.h"
#include "common/audio/mci_player.h"
#include "common/audio/sample_player.h"
#include "common/audio/vst_host.h"

// The tags count in frames and the players need bytes: start is LOOPSTART times the frame size,
// end is LOOPSTART plus LOOPLENGTH times the frame size. In the first row that is 44100 * 4 =
// 176400 and (44100 + 88200) * 4 = 529200.
TEST(LoopTags, BytesFromFramesAndFormat)
{
    struct Case {
        std::vector<std::string> tags;
        unsigned frameBytes;
        // Both are byte positions. An end of 0 stands for "no end position", even when a start was
        // found.
        std::uint64_t start, end;
    } cases[] = {
        {{"LOOPSTART=44100", "LOOPLENGTH=88200"}, 4, 176400, 529200},
        {{"LOOPSTART=44100"}, 4, 176400, 0},                       // no length: no end position
        {{"LOOPLENGTH=1000"}, 4, 0, 4000},                         // start 0, end at the length
        {{"loopstart=10", "LoopLength=5"}, 4, 40, 60},             // keys in any case
        {{"LOOPSTART=44100", "LOOPLENGTH=88200"}, 2, 88200, 264600}, // mono 16-bit
        {{"LOOPSTART=100", "LOOPLENGTH=100"}, 1, 100, 200},        // mono 8-bit
        {{"TITLE=x", "ARTIST=LOOPSTART"}, 4, 0, 0},                // no number after the key
        {{"COMMENT LOOPSTART=7"}, 4, 28, 0},                       // key later in the tag
        {{}, 4, 0, 0},
    };
    for (const Case& c : cases) {
        LoopPoints points = LoopPointsFromTags(c.tags, c.frameBytes);
        EXPECT_EQ(points.start, c.start) << c.tags.size();
        EXPECT_EQ(points.end, c.end) << c.tags.size();
    }
}

TEST(LoopTags, TagListAndFrameSize)
{
    // The zero after each text ends it and the empty text after the last one ends the list, so
    // SplitTagList needs no length.
    const char list[] = "A=1\0LOOPSTART=5\0\0";
    EXPECT_EQ(SplitTagList(list), (std::vector<std::string>{"A=1", "LOOPSTART=5"}));
    // A null list counts as a list without tags, which is what the library hands over for a stream
    // that has none.
    EXPECT_TRUE(SplitTagList(nullptr).empty());
    // The second argument holds stream flags: 1 means one byte per sample, 256 means four, neither
    // means two. Six channels without a flag give 6 * 2 = 12.
    EXPECT_EQ(BytesPerFrame(2, 0), 4u);
    EXPECT_EQ(BytesPerFrame(1, 0), 2u);
    EXPECT_EQ(BytesPerFrame(1, 1), 1u);     // 8-bit
    EXPECT_EQ(BytesPerFrame(2, 256), 8u);   // float
    EXPECT_EQ(BytesPerFrame(6, 0), 12u);
    EXPECT_EQ(BytesPerFrame(0, 0), 4u);     // unknown: 16-bit stereo
}

TEST(BassTexts, ErrorNamesAndRates)
{
    EXPECT_STREQ(BassErrorName(0), L"BASS_OK");
    EXPECT_STREQ(BassErrorName(2), L"BASS_ERROR_FILEOPEN");
    EXPECT_STREQ(BassErrorName(8), L"BASS_ERROR_INIT");
    EXPECT_STREQ(BassErrorName(14), L"BASS_ERROR_ALREADY");
    EXPECT_STREQ(BassErrorName(41), L"BASS_ERROR_FILEFORM");
    EXPECT_STREQ(BassErrorName(46), L"BASS_ERROR_BUSY");
    // -1 has a name of its own, while the other codes without a name, -2 included, share
    // BASS_ERROR_UNDEFINED below.
    EXPECT_STREQ(BassErrorName(-1), L"BASS_ERROR_UNKNOWN");
    for (int undefined : {11, 12, 13, 15, 16, 17, 26, 28, 30, 35, 36, 47, 1000, -2})
        EXPECT_STREQ(BassErrorName(undefined), L"BASS_ERROR_UNDEFINED") << undefined;
    // 48000 is shown in kHz; 44100 is not a whole number of thousands and stays in Hz.
    EXPECT_EQ(FormatOutputRate(48000), L"48 kHz");
    EXPECT_EQ(FormatOutputRate(44100), L"44100 Hz");
}

TEST(BassPatterns, PluginExtensionsAddedOnceWithoutRegardToCase)
{
    std::vector<std::wstring> patterns = {L"*.mid", L"*.mp3"};
    // "*.MID" and "*.Mp3" match the existing entries, the empty piece between the two semicolons
    // is dropped, and the second "*.xm" repeats one just added. Only "*.xm" and "*.it" are
    // appended, in order of first appearance.
    AddPluginPatterns(patterns, L"*.MID;*.xm;;*.Mp3;*.it;*.xm");
    EXPECT_EQ(patterns, (std::vector<std::wstring>{L"*.mid", L"*.mp3", L"*.xm", L"*.it"}));
}

TEST(BassPatterns, PeBitness)
{
    // After the four signature bytes comes the machine field, low byte first: 0x014C gives 32 and
    // 0x8664 gives 64.
    const unsigned char pe32[6] = {'P', 'E', 0, 0, 0x4C, 0x01};
    const unsigned char pe64[6] = {'P', 'E', 0, 0, 0x64, 0x86};
    const unsigned char arm[6] = {'P', 'E', 0, 0, 0xC4, 0x01};
    const unsigned char notPe[6] = {'N', 'E', 0, 0, 0x4C, 0x01};
    EXPECT_EQ(PeHeaderBitness(pe32), 32);
    EXPECT_EQ(PeHeaderBitness(pe64), 64);
    // A good signature with another machine gives 0, and so does a wrong signature in front of the
    // 32-bit machine value.
    EXPECT_EQ(PeHeaderBitness(arm), 0);
    EXPECT_EQ(PeHeaderBitness(notPe), 0);
}

// Only the end of the path counts, in any case: "a.mid.ogg" and a bare "mid" without its dot are
// refused, while ".mid" with no name before it passes.
TEST(FrontRouting, OnlyDotMidGoesToTheMidiPlayer)
{
    struct Case {
        const wchar_t* path;
        bool midi;
    } cases[] = {
        {L"a.mid", true},   {L"C:\\m\\B.MID", true}, {L".mid", true},     {L"a.midi", false},
        {L"a.smf", false},  {L"mid", false},         {L"", false},        {L"a.ogg", false},
        {L"a.mid.ogg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFrontMidiPath(c.path), c.midi) << c.path;
    // The VST check is wider than the front one: it also takes .midi and .smf, which
    // IsFrontMidiPath refuses.
    for (const wchar_t* vst : {L"a.mid", L"a.MIDI", L"x\\b.Smf"})
        EXPECT_TRUE(IsVstMidiPath(vst)) << vst;
    // A ".mid" in a folder name does not count, nor does a longer extension that merely begins
    // with it.
    for (const wchar_t* other : {L"a.ogg", L"mid", L"dir.mid\\file", L"a.midx"})
        EXPECT_FALSE(IsVstMidiPath(other)) << other;
}

// Unlike AddPluginPatterns, the merge compares with regard to case, so "*.MID" stays beside
// "*.mid" and only the exact repeat is dropped.
TEST(FrontRouting, PatternMergeIsExactAndKeepsOrder)
{
    std::vector<std::wstring> merged = MergePatternLists({L"*.mid", L"*.ogg"}, {L"*.mid", L"*.MID", L"*.rmi"});
    EXPECT_EQ(merged, (std::vector<std::wstring>{L"*.mid", L"*.ogg", L"*.MID", L"*.rmi"}));
}

TEST(VstChannel, CommandLineQuotesTheProgramPath)
{
    // The bitness appears both in the subfolder and in the program name, so a 32-bit and a 64-bit
    // host can lie side by side.
    std::wstring folder = VstHostFolder(L"C:\\Program Files (x86)\\Ostrin\\OstrinVadavuvu", 32);
    EXPECT_EQ(folder, L"C:\\Program Files (x86)\\Ostrin\\OstrinVadavuvu\\vst32");
    // The path holds spaces, so without the quotes it would be split into several arguments.
    // Window handles travel as decimal numbers: 0x10020 becomes 65568, and a null handle becomes
    // 0.
    EXPECT_EQ(VstHostCommandLine(folder, 32, 1234, reinterpret_cast<HWND>(0x10020), reinterpret_cast<HWND>(0)),
              L"\"C:\\Program Files (x86)\\Ostrin\\OstrinVadavuvu\\vst32\\QvtVstHost32.exe\" v=3 pid=1234 "
              L"hwndpf=65568 hwndee=0");
    EXPECT_EQ(VstHostProgram(VstHostFolder(L"D:\\q", 64), 64), L"D:\\q\\vst64\\QvtVstHost64.exe");
}

TEST(VstChannel, RecordTextIsBoundedAndSized)
{
    // The byte count includes the closing zero, at two bytes per character: an empty text takes 2,
    // and the eight characters of "C:\a.mid" take (8 + 1) * 2 = 18.
    VstCommandText empty = MakeVstCommandText(L"");
    EXPECT_EQ(empty.bytes, 2u);
    EXPECT_EQ(empty.text[0], L'\0');
    VstCommandText path = MakeVstCommandText(L"C:\\a.mid");
    EXPECT_EQ(path.bytes, 18u);
    EXPECT_STREQ(path.text, L"C:\\a.mid");
    // The text is cut to 1023 characters so that the closing zero still fits: 1024 * 2 = 2048
    // bytes, with the last x at index 1022.
    VstCommandText longText = MakeVstCommandText(std::wstring(3000, L'x'));
    EXPECT_EQ(longText.bytes, 2048u);
    EXPECT_EQ(longText.text[1022], L'x');
    EXPECT_EQ(longText.text[1023], L'\0');
}

TEST(SampleSlots, ClampedToOneToThree)
{
    EXPECT_EQ(ClampSampleSlots(-4), 1);
    EXPECT_EQ(ClampSampleSlots(0), 1);
    EXPECT_EQ(ClampSampleSlots(2), 2);
    EXPECT_EQ(ClampSampleSlots(3), 3);
    EXPECT_EQ(ClampSampleSlots(5), 3);
}

TEST(MciPlayCount, NotifiesWhileMorePlaysFollow)
{
    // Loop value 3: notify, notify, then the last play without notice; then nothing.
    int left = 3;
    std::vector<bool> notices;
    // The count drops before the next step is asked for, so it runs 3, 2, 1, 0. Notice is wanted
    // while more than one play is left, and 0 ends the loop.
    for (MciPlayStep step = NextMciPlayStep(left); step.play; step = NextMciPlayStep(--left))
        notices.push_back(step.notify);
    EXPECT_EQ(notices, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(NextMciPlayStep(0).play);
    EXPECT_FALSE(NextMciPlayStep(-1).play);
    EXPECT_FALSE(NextMciPlayStep(1).notify);
}

TEST(Ggs4, VolumeMapAndResultNames)
{
    EXPECT_EQ(Ggs4MasterVolume(1.0f), 0);
    EXPECT_EQ(Ggs4MasterVolume(0.0f), -127);
    // The map is not a straight line: a linear one would give about -95 for a quarter of the
    // volume.
    EXPECT_EQ(Ggs4MasterVolume(0.25f), -63);
    EXPECT_EQ(Ggs4MasterVolume(2.0f), 0);     // out of range is pulled in
    EXPECT_EQ(Ggs4MasterVolume(-1.0f), -127);
    EXPECT_STREQ(Ggs4ResultName(0), L"NoError");
    EXPECT_STREQ(Ggs4ResultName(9), L"CannotOpenDevice");
    EXPECT_STREQ(Ggs4ResultName(15), L"ApiNull");
    // Numbers outside the named results give a null pointer and not a text, so a caller has to
    // check before printing.
    EXPECT_EQ(Ggs4ResultName(16), nullptr);
    EXPECT_EQ(Ggs4ResultName(-1), nullptr);
}

TEST(NullPlayer, AcceptsEverythingAndSaysNotAvailable)
{
    CNullPlayer player(nullptr);
    // Open and Play report success although there is nothing to play with; only the SoundFont is
    // refused.
    EXPECT_TRUE(player.Open(L"x.mid", 1));
    EXPECT_TRUE(player.Play());
    EXPECT_FALSE(player.SetSoundFont(L"a.sf2"));
    std::wstring info, error;
    player.GetInfoText(info);
    player.GetErrorText(error);
    EXPECT_EQ(info, L"N/A");
    EXPECT_EQ(error, L"N/A");
    ASSERT_EQ(player.GetPatternCount(), 1);
    EXPECT_EQ(player.GetPattern(0), L"*.mid");
    // An index past the end gives an empty text.
    EXPECT_EQ(player.GetPattern(1), L"");
}
