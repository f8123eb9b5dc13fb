// The music control panel in this process: requests matched and played on the panel's player (the
// fake bass.dll logs what it is asked), the fields, reloads, hostile records, the sliders, the
// volumes written back, the window's size and a picture of it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/folders.h"
#include "common/hub.h"
#include "common/records.h"
#include "common/texts.h"
#include "launcher/windows/music_player_dlg.h"
#include "tests/audio/program_folder.h"
#include "tests/logex/log_fixture.h"
#include "tests/ui/screenshot.h"

namespace {

using Lines = std::vector<std::string>;
using logex_test::FakeHub;
using logex_test::Pump;

// A scratch launcher folder that is the current folder, with the game's music folders in it.
class MusicPanelTest : public testing::Test {
protected:
    MusicPanelTest()
    {
        savedFolders_ = Folders;
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        savedCurrent_ = current;
        SetCurrentDirectoryW(dir.Path().c_str());
        Folders.toolFolder = dir.Path();
        Folders.userFolder = dir.Path();
        for (const wchar_t* name : {L"music", L"sound", L"gamesound"})
            CreateDirectoryW((dir / name).c_str(), nullptr);
        Folders.userMusicFolder = dir / L"music";
        Folders.userSoundFolder = dir / L"sound";
        Folders.soundFolder = dir / L"gamesound";
    }
    ~MusicPanelTest() override
    {
        panel.DestroyPanel();
        Pump();
        SetCurrentDirectoryW(savedCurrent_.c_str());
        Folders = savedFolders_;
        LanguageIndex = savedLanguage_;
    }

    void Write(const std::wstring& name, const std::string& utf8) { ASSERT_TRUE(qvt_test::WriteFileBytes(dir / name, utf8)); }
    void WriteRules(const std::string& rows)
    {
        Write(L"BGMEx.zcsv", "#format,zcsv\r\n#column,Orgfile,Month,Day,Hour,Playlist\r\n" + rows);
    }
    void Open()
    {
        ASSERT_TRUE(panel.CreatePanel());
        Pump();
    }
    LRESULT SendRaw(ULONG_PTR kind, const void* bytes, DWORD size)
    {
        COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
        LRESULT result = SendMessageW(panel.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        Pump();
        return result;
    }
    LRESULT Play(const wchar_t* name, int month, int day, int hour, int mapObjId = 0, int loop = 0xFFFF)
    {
        MusicRequestRecord record{};
        SetMusicRequestName(record, name);
        record.month = month;
        record.day = day;
        record.hour = hour;
        record.mapObjId = mapObjId;
        record.loop = loop;
        return SendRaw(MUSIC_REQ_PLAY, &record, sizeof record);
    }
    LRESULT Control(ULONG_PTR kind) { return SendRaw(kind, nullptr, 0); }
    std::wstring Text(int id) const
    {
        wchar_t text[600] = {};
        GetDlgItemTextW(panel.Hwnd(), id, text, 600);
        return text;
    }
    int CandidateCount() const
    {
        return static_cast<int>(SendMessageW(panel.Item(kMusicCandidates), LVM_GETITEMCOUNT, 0, 0));
    }
    std::wstring Candidate(int row, int column) const
    {
        wchar_t text[300] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(panel.Item(kMusicCandidates), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    const wchar_t* NotFound() const { return LanguageIndex ? L"ファイルが見つかりません。" : L"File not found."; }

    // First: the panel's texts and captions follow the language of the test run.
    int savedLanguage_ = TakeTestLanguage();
    qvt_test::TempDir dir{L"musicpanel"};
    FakeHub hub;
    CMusicPlayerDlg panel;

private:
    static int TakeTestLanguage()
    {
        int saved = LanguageIndex;
        LanguageIndex = qvt_test::TestLanguage() == "ja" ? 1 : 0;
        return saved;
    }
    ProgramFolders savedFolders_;
    std::wstring savedCurrent_;
};

// The paths the fake bass.dll was asked to open, in order.
Lines OpenedStreams()
{
    Lines files;
    for (const std::string& line :
         audio_test::LinesStartingWith(audio_test::ReadLog(L"bass_calls.log"), "BASS_StreamCreateFile")) {
        size_t start = line.find("file=") + 5;
        files.push_back(line.substr(start, line.find(" offset=") - start));
    }
    return files;
}

Lines VolumeCalls()
{
    return audio_test::LinesStartingWith(audio_test::ReadLog(L"bass_calls.log"), "BASS_ChannelSetAttribute");
}

// These run in a copy of this program beside the fake bass.dll.
class MusicPanelChild : public MusicPanelTest {
protected:
    void SetUp() override
    {
        if (!audio_test::InChild())
            GTEST_SKIP() << "runs inside a program folder only";
        for (const wchar_t* file : {L"music\\night.ogg", L"music\\day.ogg", L"music\\obj5.ogg", L"sound\\raid.ogg",
                                    L"music\\town_qvt.ogg", L"cmap\\castle.ogg"}) {
            CreateDirectoryW((dir / L"cmap").c_str(), nullptr);
            Write(file, audio_test::FakeAudio(2, 16, {}));
        }
    }
    std::string Path(const wchar_t* relative) const { return audio_test::Utf8(dir / relative); }
};

TEST_F(MusicPanelChild, RequestsPlayTheRulesFilesOnceEach)
{
    WriteRules("town_qvt.ogg,12,24,Noon/\xE5\xA4\x9C,night.ogg\r\n" // 夜
               "town_qvt.ogg:5,,,,obj5.ogg\r\n"
               "mcQvtRaid,,,,raid.ogg\r\n"
               "cmap\\castle.ogg,,,,missing.ogg\r\n");
    Write(L"Volume.zcsv", "#format,zcsv\r\n#option,MasterVolume:80\r\n#column,File,Volume\r\n" +
                              Path(L"music\\night.ogg") + ",60\r\n");
    Open();
    EXPECT_EQ(Text(kMusicVolumeValue), L"0");
    EXPECT_EQ(Text(kMusicMasterValue), L"80");

    EXPECT_EQ(Play(L"C:\\game\\user\\music\\town_qvt.ogg", 12, 24, 13, 7), 1);
    EXPECT_EQ(Text(kMusicOriginalFile), L"town_qvt.ogg");
    EXPECT_EQ(Text(kMusicDateTime), LanguageIndex ? L"12/24 13時 [昼]" : L"12/24 13h [Noon]");
    EXPECT_EQ(Text(kMusicMapObjId), L"7");
    ASSERT_EQ(CandidateCount(), 1);
    EXPECT_EQ(Candidate(0, 0), L"night.ogg");
    EXPECT_EQ(Candidate(0, 1), L"60");
    EXPECT_EQ(Text(kMusicRand), L"0");
    EXPECT_EQ(Text(kMusicPlayingFile), dir / L"music\\night.ogg");
    EXPECT_EQ(Text(kMusicVolumeValue), L"60");
    EXPECT_EQ(OpenedStreams(), (Lines{Path(L"music\\night.ogg")}));
    ASSERT_FALSE(VolumeCalls().empty());
    EXPECT_NE(VolumeCalls().back().find("value=0.480"), std::string::npos) << VolumeCalls().back(); // 80 x 60

    // The same request again goes on playing; after a stop it starts again.
    Play(L"C:\\game\\user\\music\\town_qvt.ogg", 12, 24, 13, 7);
    EXPECT_EQ(OpenedStreams().size(), 1u);
    EXPECT_EQ(Control(MUSIC_REQ_STOP), 1);
    EXPECT_EQ(panel.CurrentPath(), L"");
    Play(L"C:\\game\\user\\music\\town_qvt.ogg", 12, 24, 21, 7); // 夜 by its Japanese name
    EXPECT_EQ(OpenedStreams().size(), 2u);

    // Map object 5; no rule: the track itself; a pseudo track falls back; one without rule changes nothing.
    Play(L"C:\\game\\user\\music\\town_qvt.ogg", 1, 1, 1, 5);
    Play(L"C:\\game\\user\\music\\town_qvt.ogg", 1, 1, 1, 6);
    Play(L"mcQvtBabyRaid", 1, 1, 1);
    EXPECT_EQ(Text(kMusicOriginalFile), L"mcQvtBabyRaid");
    Play(L"mcQvtBattle", 1, 1, 1);
    EXPECT_EQ(Text(kMusicOriginalFile), L"mcQvtBattle");
    EXPECT_EQ(Text(kMusicPlayingFile), dir / L"sound\\raid.ogg");
    EXPECT_EQ(OpenedStreams(), (Lines{Path(L"music\\night.ogg"), Path(L"music\\night.ogg"), Path(L"music\\obj5.ogg"),
                                      Path(L"music\\town_qvt.ogg"), Path(L"sound\\raid.ogg")}));

    // A custom map's track whose file no folder holds: the message, and the track before plays on.
    Play(L"C:\\game\\user\\cmap\\castle.ogg", 1, 1, 1);
    EXPECT_EQ(Text(kMusicOriginalFile), L"cmap\\castle.ogg");
    EXPECT_EQ(Text(kMusicPlayingFile), L"[missing.ogg] " + std::wstring(NotFound()));
    EXPECT_FALSE(IsWindowEnabled(panel.Item(kMusicVolumeSlider)));
    EXPECT_EQ(panel.CurrentPath(), dir / L"sound\\raid.ogg");
    // The master slider moved now stores no message as a file.
    SendMessageW(panel.Item(kMusicMasterSlider), TBM_SETPOS, TRUE, 90);
    SendMessageW(panel.Hwnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                 reinterpret_cast<LPARAM>(panel.Item(kMusicMasterSlider)));

    // Written back at the end: the file's row, then the paths in the order they first played.
    panel.SaveState();
    Lines rows = qvt_test::ReadLines(dir / L"Volume.zcsv");
    EXPECT_EQ(rows, (Lines{"#format,zcsv", "#option,MasterVolume:90", "#column,File,Volume",
                           Path(L"music\\night.ogg") + ",60", Path(L"music\\obj5.ogg") + ",100",
                           Path(L"music\\town_qvt.ogg") + ",100", Path(L"sound\\raid.ogg") + ",100"}));
}

TEST_F(MusicPanelChild, ReloadBitHostileRecordsAndSliders)
{
    WriteRules("a.mid,,,,night.ogg\r\n");
    Open();
    Play(L"a.mid", 1, 1, 1);
    EXPECT_EQ(OpenedStreams(), (Lines{Path(L"music\\night.ogg")}));

    // Bit 0x4 reloads the rules before the request; the other bits stay.
    WriteRules("a.mid,,,,day.ogg\r\n");
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_BGMEX | RELOAD_SETTINGS | RELOAD_PETINFO);
    Play(L"a.mid", 1, 1, 1);
    EXPECT_EQ(hub.Slot(HUB_RELOAD_FLAGS), RELOAD_SETTINGS | RELOAD_PETINFO);
    EXPECT_EQ(OpenedStreams(), (Lines{Path(L"music\\night.ogg"), Path(L"music\\day.ogg")}));

    // Records of the wrong size or kind are ignored, and still answered 1.
    std::string bytes(551, '\0');
    EXPECT_EQ(SendRaw(MUSIC_REQ_PLAY, bytes.data(), 551), 1);
    MusicRequestRecord record{};
    SetMusicRequestName(record, L"b.mid");
    EXPECT_EQ(SendRaw(7, &record, sizeof record), 1);
    EXPECT_EQ(SendRaw(MUSIC_REQ_STOP, &record, sizeof record), 1);
    EXPECT_EQ(Text(kMusicOriginalFile), L"a.mid");
    EXPECT_EQ(panel.CurrentPath(), dir / L"music\\day.ogg");

    // A drag shows the numbers at once; the volume changes when it ends.
    size_t before = VolumeCalls().size();
    SendMessageW(panel.Item(kMusicMasterSlider), TBM_SETPOS, TRUE, 70);
    SendMessageW(panel.Item(kMusicVolumeSlider), TBM_SETPOS, TRUE, 60);
    SendMessageW(panel.Hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 60),
                 reinterpret_cast<LPARAM>(panel.Item(kMusicVolumeSlider)));
    EXPECT_EQ(Text(kMusicMasterValue), L"70");
    EXPECT_EQ(Text(kMusicVolumeValue), L"60");
    EXPECT_EQ(VolumeCalls().size(), before);
    SendMessageW(panel.Hwnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                 reinterpret_cast<LPARAM>(panel.Item(kMusicVolumeSlider)));
    ASSERT_EQ(VolumeCalls().size(), before + 1);
    EXPECT_NE(VolumeCalls().back().find("value=0.420"), std::string::npos) << VolumeCalls().back();
    EXPECT_EQ(panel.Volumes().Get(dir / L"music\\day.ogg"), 60);
    EXPECT_EQ(panel.MasterVolume(), 70);

    // A track that ends within 15 seconds of its start is not started again.
    const Lines log = audio_test::ReadLog(L"bass_calls.log");
    const size_t seeks = audio_test::LinesStartingWith(log, "BASS_ChannelSetPosition").size();
    const size_t plays = audio_test::LinesStartingWith(log, "BASS_ChannelPlay").size();
    SendMessageW(panel.Hwnd(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
    const Lines after = audio_test::ReadLog(L"bass_calls.log");
    EXPECT_EQ(audio_test::LinesStartingWith(after, "BASS_ChannelSetPosition").size(), seeks);
    EXPECT_EQ(audio_test::LinesStartingWith(after, "BASS_ChannelPlay").size(), plays);
}

TEST_F(MusicPanelChild, VstInstrumentAndItsEditor)
{
    const std::wstring instrument = audio_test::OwnFolder() + L"\\Synth 32.dll";
    Write(L"BGMEx.zcsv", "#format,zcsv\r\n#option,SoundFont:" + audio_test::Utf8(instrument) +
                             "\r\n#column,Orgfile,Month,Day,Hour,Playlist\r\n");
    Open();
    EXPECT_EQ(Text(kMusicSoundFont), instrument);
    panel.ShowVstEditor();
    std::vector<std::string> commands =
        audio_test::LinesStartingWith(audio_test::ReadLog(L"vst32\\vsthost.log"), "pid=");
    bool editor = false;
    for (const std::string& line : commands)
        editor = editor || line.find(" cmd=6 ") != std::string::npos;
    EXPECT_TRUE(editor) << testing::PrintToString(commands);
}

// A resolved path longer than the 259 characters of a classic path is still one file: asked again,
// it plays on.
TEST_F(MusicPanelChild, ALongPathPlaysOnWhenAskedAgain)
{
    const std::string name = std::string(240, 'n') + ".ogg";
    const std::wstring path = dir / (L"music\\" + std::wstring(name.begin(), name.end()));
    ASSERT_GT(path.size(), 260u);
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, audio_test::FakeAudio(2, 16, {})));
    WriteRules("a.mid,,,," + name + "\r\n");
    Open();
    Play(L"a.mid", 1, 1, 1);
    Play(L"a.mid", 1, 1, 1);
    EXPECT_EQ(OpenedStreams(), (Lines{audio_test::Utf8(path)}));
    EXPECT_EQ(panel.CurrentPath(), path);
    Control(MUSIC_REQ_STOP);
    Play(L"a.mid", 1, 1, 1);
    EXPECT_EQ(OpenedStreams().size(), 2u);
}

struct DialogSearch {
    HWND panel;
    HWND found;
};

BOOL CALLBACK FindOpenDialog(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<DialogSearch*>(data);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (window != search->panel && IsWindowVisible(window) && std::wstring(name) == L"#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The open dialog of this thread, other than the panel; null until it shows.
HWND OpenDialogOf(DWORD thread, HWND panel)
{
    DialogSearch search{panel, nullptr};
    EnumThreadWindows(thread, FindOpenDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// "Change" with an instrument from another folder: the panel takes it, and the launcher's working
// folder is its own folder again whatever the dialog browsed.
TEST_F(MusicPanelChild, ChangeTakesTheChosenInstrumentAndKeepsTheWorkingFolder)
{
    WriteRules("");
    Open();
    const std::wstring other = audio_test::OwnFolder() + L"\\instruments";
    CreateDirectoryW(other.c_str(), nullptr);
    const std::wstring instrument = other + L"\\Synth 32.dll";
    ASSERT_TRUE(CopyFileW((audio_test::OwnFolder() + L"\\Synth 32.dll").c_str(), instrument.c_str(), FALSE));

    const DWORD thread = GetCurrentThreadId();
    const HWND panelWindow = panel.Hwnd();
    bool answered = false;
    bool browsed = false;
    // The user types the other folder (the dialog goes there, and so does the working folder), then
    // the instrument's name.
    std::thread user([&] {
        const DWORD start = GetTickCount();
        HWND dialog = nullptr;
        HWND name = nullptr;
        while (name == nullptr && GetTickCount() - start < 60000) {
            Sleep(20);
            dialog = OpenDialogOf(thread, panelWindow);
            if (dialog == nullptr)
                continue;
            name = GetDlgItem(dialog, 1148); // the file name box
            if (name == nullptr)
                name = GetDlgItem(dialog, 1152);
        }
        if (name == nullptr)
            return;
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(other.c_str()));
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        while (!browsed && GetTickCount() - start < 60000) {
            wchar_t current[MAX_PATH] = {};
            GetCurrentDirectoryW(MAX_PATH, current);
            browsed = lstrcmpiW(current, other.c_str()) == 0;
            Sleep(20);
        }
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Synth 32.dll"));
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        answered = true;
    });
    SendMessageW(panelWindow, WM_COMMAND, MAKEWPARAM(kMusicChangeFont, BN_CLICKED),
                 reinterpret_cast<LPARAM>(panel.Item(kMusicChangeFont)));
    user.join();
    ASSERT_TRUE(answered) << "no open dialog";
    EXPECT_TRUE(browsed) << "the dialog took the working folder to the other folder";
    EXPECT_EQ(Text(kMusicSoundFont), instrument);
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    EXPECT_EQ(std::wstring(current), Folders.toolFolder);
    bool loaded = false;
    for (const std::string& line : audio_test::ReadLog(L"vst32\\vsthost.log"))
        loaded = loaded || (line.find(" cmd=5 ") != std::string::npos &&
                            line.find(" text=" + audio_test::Utf8(instrument)) != std::string::npos);
    EXPECT_TRUE(loaded) << "the instrument host was given the instrument";
}

TEST(MusicPanelInFolder, PlaysThroughTheFakeBass)
{
    if (audio_test::InChild())
        GTEST_SKIP();
    audio_test::ProgramFolder folder(L"musicpanel_bass", {audio_test::kBass});
    EXPECT_TRUE(folder.RunChild("MusicPanelChild.RequestsPlayTheRulesFilesOnceEach"));
    audio_test::ProgramFolder second(L"musicpanel_bass2", {audio_test::kBass});
    EXPECT_TRUE(second.RunChild("MusicPanelChild.ReloadBitHostileRecordsAndSliders"));
    audio_test::ProgramFolder longPath(L"musicpanel_longpath", {audio_test::kBass});
    EXPECT_TRUE(longPath.RunChild("MusicPanelChild.ALongPathPlaysOnWhenAskedAgain"));
    audio_test::ProgramFolder vst(L"musicpanel_vst", {audio_test::kBass, audio_test::kBassMidi, audio_test::kVstHost32});
    vst.Write(L"Synth 32.dll", audio_test::PeImage(0x014C));
    EXPECT_TRUE(vst.RunChild("MusicPanelChild.VstInstrumentAndItsEditor"));
    audio_test::ProgramFolder change(L"musicpanel_change",
                                     {audio_test::kBass, audio_test::kBassMidi, audio_test::kVstHost32});
    change.Write(L"Synth 32.dll", audio_test::PeImage(0x014C));
    EXPECT_TRUE(change.RunChild("MusicPanelChild.ChangeTakesTheChosenInstrumentAndKeepsTheWorkingFolder"));
}

// Each panel seeds its engine from the system's random source: two panels draw differently.
TEST_F(MusicPanelTest, DrawsDifferFromPanelToPanel)
{
    if (audio_test::InChild())
        GTEST_SKIP();
    std::string playlist;
    for (int i = 0; i < 64; ++i)
        playlist.append("f").append(std::to_string(i)).append(".ogg/");
    WriteRules("*,,,," + playlist + "\r\n");
    std::vector<std::wstring> draws[2];
    for (auto& run : draws) {
        Open();
        for (int i = 0; i < 4; ++i) {
            Play(L"a.mid", 1, 1, 1);
            run.push_back(Text(kMusicRand));
        }
        EXPECT_EQ(CandidateCount(), 64);
        panel.DestroyPanel();
        Pump();
    }
    EXPECT_NE(draws[0], draws[1]);
}

// A reload that finds the file gone, empty or unreadable keeps the rules of the last good load; the
// next good file replaces them.
TEST_F(MusicPanelTest, AFailedReloadKeepsTheRules)
{
    if (audio_test::InChild())
        GTEST_SKIP();
    WriteRules("a.mid,,,,night.ogg\r\n");
    Open();
    Play(L"a.mid", 1, 1, 1);
    ASSERT_EQ(CandidateCount(), 1);
    ASSERT_EQ(Candidate(0, 0), L"night.ogg");

    struct Case {
        const char* what;
        std::function<void()> spoil;
    } const cases[] = {
        {"rejected", [this] { Write(L"BGMEx.zcsv", "Orgfile,Playlist\r\na.mid,day.ogg\r\n"); }},
        {"emptied", [this] { Write(L"BGMEx.zcsv", ""); }},
        {"deleted", [this] { DeleteFileW((dir / L"BGMEx.zcsv").c_str()); }},
    };
    for (const Case& c : cases) {
        c.spoil();
        hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_BGMEX);
        Play(L"a.mid", 1, 1, 1);
        EXPECT_EQ(hub.Slot(HUB_RELOAD_FLAGS), 0) << c.what;
        ASSERT_EQ(CandidateCount(), 1) << c.what;
        EXPECT_EQ(Candidate(0, 0), L"night.ogg") << c.what;
    }

    WriteRules("a.mid,,,,day.ogg\r\n");
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_BGMEX);
    Play(L"a.mid", 1, 1, 1);
    ASSERT_EQ(CandidateCount(), 1);
    EXPECT_EQ(Candidate(0, 0), L"day.ogg");
}

// Without bass.dll: the MCI device, the start values, the minimum size and a picture.
TEST_F(MusicPanelTest, MciDeviceStartValuesSizeAndPicture)
{
    if (audio_test::InChild())
        GTEST_SKIP();
    Write(L"BGMEx.zcsv", "#format,zcsv\r\n#option,Device:1\r\n#option,SoundFont:x.sf2\r\n"
                         "#column,Orgfile,Month,Day,Hour,Playlist\r\n");
    Open();
    EXPECT_EQ(panel.PlayerKind(), 2);
    EXPECT_EQ(Text(kMusicSoundFont), LanguageIndex ? L"サウンドフォントを使用していません。（MCI/DirectMusicで演奏中）"
                                                   : L"Sound Font is not loaded. (MCI/DirectMusic)");
    EXPECT_EQ(Text(kMusicVolumeValue), L"0");
    EXPECT_EQ(SendMessageW(panel.Item(kMusicVolumeSlider), TBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(Text(kMusicMasterValue), L"100");
    EXPECT_EQ(Text(kMusicMapObjId), L"N/A");
    wchar_t caption[64] = {};
    GetWindowTextW(panel.Hwnd(), caption, 64);
    EXPECT_EQ(std::wstring(caption), LanguageIndex ? L"音楽コントロールパネル" : L"Music Control Panel");
    EXPECT_EQ(FindCompanionWindow(CompanionWindowTitles::MusicPanel), panel.Hwnd());

    // Dragging an edge stops at 499 x 455 at 96 dpi.
    RECT rect{100, 100, 200, 150};
    SendMessageW(panel.Hwnd(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.right - rect.left, MulDiv(499, panel.dpi, 96));
    EXPECT_EQ(rect.bottom - rect.top, MulDiv(455, panel.dpi, 96));

    // Esc hides the panel; it is not destroyed.
    ShowWindow(panel.Hwnd(), SW_SHOW);
    SetWindowPos(panel.Hwnd(), nullptr, 0, 0, 560, 480, SWP_NOMOVE | SWP_NOZORDER);
    Play(L"C:\\game\\user\\music\\town_qvt.mid", 12, 24, 13, 5);
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    EXPECT_TRUE(SaveWindowPicture(panel.Hwnd(), folder + L"\\music_panel_" + std::wstring(lang.begin(), lang.end()) +
                                                    L".bmp"));
    SendMessageW(panel.Hwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(panel.Hwnd()));
    EXPECT_TRUE(IsWindow(panel.Hwnd()));
}

// A "Volume.zcsv" that the reader rejects is left as it is at the end, not replaced by this run's
// volumes, and the user is told; a readable one is written back without a word.
TEST_F(MusicPanelTest, UnreadableVolumeFileIsNotWrittenOver)
{
    if (audio_test::InChild())
        GTEST_SKIP();
    qvt_test::MessageBoxRecorder boxes;
    const std::string unreadable = "File,Volume\r\nC:\\music\\a.ogg,70\r\n"; // no "#format" row
    Write(L"Volume.zcsv", unreadable);
    Open();
    // Said once, naming the file, however often the state is saved.
    panel.SaveState();
    panel.SaveState();
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(dir / L"Volume.zcsv", bytes));
    EXPECT_EQ(bytes, unreadable);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"\"Volume.zcsv\""), std::wstring::npos);

    panel.DestroyPanel();
    Pump();
    Write(L"Volume.zcsv", "#format,zcsv\r\n#option,MasterVolume:80\r\n#column,File,Volume\r\n");
    Open();
    panel.SaveState();
    EXPECT_EQ(qvt_test::ReadLines(dir / L"Volume.zcsv"),
              (Lines{"#format,zcsv", "#option,MasterVolume:80", "#column,File,Volume"}));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

} // namespace
