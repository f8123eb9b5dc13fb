// The VST host channel against the fake host program: its start (quoted command line, program
// folder, working folder), the seven commands in order, and hosts that never appear.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "common/audio/bass_player.h"
#include "common/audio/vst_host.h"
#include "common/format.h"
#include "tests/audio/program_folder.h"

using namespace audio_test;

namespace {
std::vector<std::string> HostLog(const wchar_t* hostFolder)
{
    return ReadLog((std::wstring(hostFolder) + L"\\vsthost.log").c_str());
}

// The commands of one host process as "cmd text" lines, checking the record's frame.
std::vector<std::string> Commands(const std::vector<std::string>& log, const std::string& pid)
{
    std::vector<std::string> commands;
    for (const std::string& line : LinesStartingWith(log, "pid=" + pid + " cmd=")) {
        size_t cmd = line.find("cmd=");
        size_t text = line.find(" text=");
        EXPECT_NE(line.find(" self=1 "), std::string::npos) << line; // wParam is the host's own window
        std::string value = line.substr(text + 6);
        size_t bytes = std::strtoul(line.c_str() + line.find("bytes=") + 6, nullptr, 10);
        EXPECT_EQ(bytes, (Utf8ToWide(value).size() + 1) * 2) << line;
        commands.push_back(line.substr(cmd + 4, line.find(' ', cmd) - cmd - 4) + " " + value);
    }
    return commands;
}

std::string PidOfStart(const std::string& startLine)
{
    return startLine.substr(4, startLine.find(' ') - 4);
}
} // namespace

class VstChild : public ChildTest {};

TEST_F(VstChild, HostStartAndTheSevenCommands)
{
    NotifyWindow pf;
    NotifyWindow ee;
    // The current folder is not where the hosts live: they start from the program folder.
    std::wstring elsewhere = OwnFolder() + L"\\elsewhere";
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    SetCurrentDirectoryW(elsewhere.c_str());

    CBassPlayer player(nullptr);
    player.SetVstWindows(pf.Handle(), ee.Handle());
    std::wstring instrument = OwnFolder() + L"\\Synth 32.dll";
    // It waits for the host's window and serves the host's messages meanwhile; a host without a
    // window fails the start (HostThatNeverAppears).
    ASSERT_TRUE(player.SetSoundFont(instrument));
    EXPECT_EQ(player.GetVstBits(), 32);

    std::wstring song = OwnFolder() + L"\\song.mid";
    EXPECT_FALSE(player.Open(song, 2)); // no BASS stream in VST mode
    EXPECT_TRUE(player.IsVstMode());
    EXPECT_TRUE(player.Play());
    player.Stop();
    player.Close();
    EXPECT_EQ(SendVstCommandBare(VST_CMD_SHOW_EDITOR), TRUE);
    player.QuitVstHost();

    std::vector<std::string> log = HostLog(L"vst32");
    std::vector<std::string> starts = LinesStartingWith(log, "pid=");
    ASSERT_FALSE(starts.empty());
    std::string pid = PidOfStart(starts[0]);
    std::string folder = Utf8(OwnFolder() + L"\\vst32");
    std::string expectedStart = FormatA(4096, "pid=%s start cwd=%s cmdline=\"%s\\QvtVstHost32.exe\" v=3 pid=%lu "
                                              "hwndpf=%lu hwndee=%lu",
                                        pid.c_str(), folder.c_str(), folder.c_str(), GetCurrentProcessId(),
                                        static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(pf.Handle())),
                                        static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(ee.Handle())));
    EXPECT_EQ(starts[0], expectedStart);
    EXPECT_THAT(log, ::testing::Contains("pid=" + pid + " ping answered=1"));
    EXPECT_EQ(Commands(log, pid), (std::vector<std::string>{"5 " + Utf8(instrument), "1 " + Utf8(song), "2 ", "3 ",
                                                             "4 ", "6 ", "7 "}));

    // Back to a SoundFont file: the MIDI file goes to BASS again.
    player.SetSoundFont(OwnFolder() + L"\\font.sf2");
    EXPECT_EQ(player.GetVstBits(), 0);
    player.Open(song, 1);
    EXPECT_FALSE(player.IsVstMode());
}

TEST_F(VstChild, ChangingInstrumentQuitsTheRunningHost)
{
    CBassPlayer player(nullptr);
    ASSERT_TRUE(player.SetSoundFont(OwnFolder() + L"\\Synth 32.dll"));
    ASSERT_TRUE(player.SetSoundFont(OwnFolder() + L"\\synth64.dll"));
    EXPECT_EQ(player.GetVstBits(), 64);
    // An instrument whose header cannot be read keeps the bitness.
    ASSERT_TRUE(player.SetSoundFont(OwnFolder() + L"\\short.dll"));
    EXPECT_EQ(player.GetVstBits(), 64);
    player.QuitVstHost();

    std::vector<std::string> log32 = HostLog(L"vst32");
    std::vector<std::string> log64 = HostLog(L"vst64");
    std::string pid32 = PidOfStart(LinesStartingWith(log32, "pid=").at(0));
    std::vector<std::string> starts64;
    for (const std::string& line : log64) {
        if (line.find(" start ") != std::string::npos)
            starts64.push_back(PidOfStart(line));
    }
    ASSERT_EQ(starts64.size(), 2u);
    EXPECT_THAT(log64[0], ::testing::HasSubstr("QvtVstHost64.exe\" v=3"));
    EXPECT_EQ(Commands(log32, pid32), (std::vector<std::string>{"5 " + Utf8(OwnFolder() + L"\\Synth 32.dll"), "7 "}));
    EXPECT_EQ(Commands(log64, starts64[0]), (std::vector<std::string>{"5 " + Utf8(OwnFolder() + L"\\synth64.dll"),
                                                                       "7 "}));
    EXPECT_EQ(Commands(log64, starts64[1]), (std::vector<std::string>{"5 " + Utf8(OwnFolder() + L"\\short.dll"),
                                                                       "7 "}));
}

TEST_F(VstChild, HostThatNeverAppears)
{
    CBassPlayer player(nullptr);
    // The host program starts but ends without a window.
    EXPECT_FALSE(player.SetSoundFont(OwnFolder() + L"\\Synth 32.dll"));
    EXPECT_THAT(HostLog(L"vst32"), ::testing::Contains(::testing::HasSubstr("end without window")));
    // No host program for 64 bits at all.
    EXPECT_FALSE(player.SetSoundFont(OwnFolder() + L"\\synth64.dll"));
    // Without a host window commands are not sent, and nothing fails.
    EXPECT_EQ(SendVstCommandBare(VST_CMD_PLAY), 0);
    EXPECT_EQ(FindVstHostWindow(), nullptr);
}

TEST(VstHost, FakeHostProgram)
{
    ProgramFolder folder(L"vst host", {kBass, kBassMidi, kVstHost32, kVstHost64});
    folder.Write(L"Synth 32.dll", PeImage(0x014C));
    folder.Write(L"synth64.dll", PeImage(0x8664));
    folder.Write(L"short.dll", "MZ");
    folder.Write(L"song.mid", SmallMidiFile());
    folder.Write(L"font.sf2", "RIFF fake soundfont");
    folder.Write(L"vst32\\ping_first", "");
    folder.RunChild("VstChild.HostStartAndTheSevenCommands");
    DeleteFileW((folder / L"vst32\\vsthost.log").c_str());
    folder.RunChild("VstChild.ChangingInstrumentQuitsTheRunningHost");

    ProgramFolder silent(L"vst-silent", {kBass, kVstHost32});
    silent.Write(L"vst32\\no_window", "");
    silent.Write(L"Synth 32.dll", PeImage(0x014C));
    silent.Write(L"synth64.dll", PeImage(0x8664));
    silent.RunChild("VstChild.HostThatNeverAppears");
}
