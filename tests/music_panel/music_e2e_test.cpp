// The whole road of one music request: the test game plays the track the launcher copied into
// "user\music" by MCI and by hmm.dll, the library sends the requests, and the launcher's music
// panel shows them and plays the rule's file on its player (the fake bass.dll beside the launcher
// logs it); at the end the panel writes "Volume.zcsv".
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "launcher/windows/music_player_dlg.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"

namespace {

using launcher_test::LauncherGame;
using launcher_test::WaitFor;
using Lines = std::vector<std::string>;

std::wstring ControlText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    wchar_t text[600] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 600, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
    return text;
}

std::string FakeSound() { return "FAKEAUDIO\nchans=2\nbits=16\n"; }

class MusicEndToEnd : public testing::Test {
protected:
    LauncherGame game{L"music-e2e"};
    bool japanese = qvt_test::TestLanguage() == "ja";

    void SetUp() override
    {
        LanguageIndex = japanese ? 1 : 0;
        game.WriteIni({L"enMusicVadavuvu=1"});
        const std::wstring tool = game.ToolFolder();
        ASSERT_TRUE(CopyFileW((qvt_test::BuildDir() + L"\\tests\\audio_fakes\\bass.dll").c_str(),
                              (tool + L"\\bass.dll").c_str(), FALSE));
        for (const wchar_t* folder : {L"\\sound", L"\\user", L"\\user\\music"})
            CreateDirectoryW((game.GameFolder() + folder).c_str(), nullptr);
        // The launcher copies the game's town track to "user\music\town_qvt.mid" before the game starts.
        ASSERT_TRUE(qvt_test::WriteFileBytes(game.GameFolder() + L"\\sound\\town.mid", "MThd"));
        ASSERT_TRUE(qvt_test::WriteFileBytes(game.GameFolder() + L"\\user\\music\\noon.ogg", FakeSound()));
        ASSERT_TRUE(qvt_test::WriteFileBytes(tool + L"\\BGMEx.zcsv",
                                             "#format,zcsv\r\n#column,Orgfile,Month,Day,Hour,Playlist\r\n"
                                             "town_qvt.mid,12,24,Noon,noon.ogg\r\n"));
    }

    Lines Streams()
    {
        Lines files;
        for (const std::string& line : qvt_test::ReadLines(game.ToolFolder() + L"\\bass_calls.log")) {
            if (line.rfind("BASS_StreamCreateFile", 0) != 0)
                continue;
            size_t start = line.find("file=") + 5;
            files.push_back(line.substr(start, line.find(" offset=") - start));
        }
        return files;
    }
};

TEST_F(MusicEndToEnd, TheGamesTrackPlaysTheRulesFileOnThePanel)
{
    game.WriteScenario("window Ostrin ver 1.22\nplugins\n"
                       "names Aldreth\nsavefiles save\\\\sav_A 7\nloadsave save\\\\sav_A\n"
                       "setword gdata 11 12\nsetword gdata 12 24\nsetword gdata 13 13\n"
                       "mci open user\\\\music\\\\town_qvt.mid alias bgm\n"
                       "mci play bgm notify\n"
                       "mci play bgm notify\n"
                       "mci stop bgm\n"
                       "dmload user\\\\music\\\\town_qvt.mid\n"
                       "dmplay 1\n"
                       "pump 30000\n");
    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    HWND panel = FindCompanionWindow(CompanionWindowTitles::MusicPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsWindowVisible(panel));

    // MCI, the same request again (no restart), a stop, then hmm.dll: two starts of the rule's file.
    const std::string noon = WideToUtf8(game.GameFolder()) + "\\user\\music\\noon.ogg";
    // Each request reaches the panel as a sent message, so once the game has reported its last call
    // the panel has handled them all.
    ASSERT_TRUE(WaitFor(20000, [&] {
        for (const std::string& line : game.GameResult())
            if (line.rfind("dmplay ", 0) == 0)
                return true;
        return false;
    }))
        << testing::PrintToString(game.GameResult());
    EXPECT_EQ(Streams(), (Lines{noon, noon}));
    EXPECT_EQ(ControlText(panel, kMusicOriginalFile), L"town_qvt.mid");
    EXPECT_EQ(ControlText(panel, kMusicDateTime), japanese ? L"12/24 13時 [昼]" : L"12/24 13h [Noon]");
    EXPECT_EQ(ControlText(panel, kMusicMapObjId), std::to_wstring(7 * 40 + 16));
    EXPECT_EQ(ControlText(panel, kMusicPlayingFile), game.GameFolder() + L"\\user\\music\\noon.ogg");

    // The game's own players never ran.
    for (const std::string& line : qvt_test::ReadLines(game.GameFolder() + L"\\plugins.log"))
        EXPECT_NE(line.rfind("DM", 0), 0u) << line;
    Lines mci;
    for (const std::string& line : game.GameResult())
        if (line.rfind("mci ", 0) == 0)
            mci.push_back(line);
    EXPECT_EQ(mci, Lines(4, "mci 0 "));

    // The tray's "Show Music Control Panel" brings it up again after Esc hid it.
    SendMessageW(panel, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(panel));
    SendMessageW(hub, WM_COMMAND, 34100, 0);
    EXPECT_TRUE(IsWindowVisible(panel));

    EXPECT_TRUE(launcher_test::LetTheLauncherSeeTheGame(hub));
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty()) << testing::PrintToString(game.Boxes());
    EXPECT_EQ(qvt_test::ReadLines(game.ToolFolder() + L"\\Volume.zcsv"),
              (Lines{"#format,zcsv", "#option,MasterVolume:100", "#column,File,Volume", noon + ",100"}));
}

} // namespace
