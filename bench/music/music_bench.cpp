// Costs of the music extender, all from one start of this program:
// - the game's wait for one play request: the music panel's handling of a request (in this
//   process) with 200 rules that do not name the track, against no rules;
// - the frame time of the test game (60 texts and one BitBlt a frame) with the music stage on and
//   the vendor flag set (character 57's name is read for every text), against the stage off.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/folders.h"
#include "common/records.h"
#include "launcher/windows/music_player_dlg.h"
#include "bench/frames.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kRequests = 2000;
// These frames run first under their own benchframes line, so start-up work stays out of the timed
// 600.
constexpr int kWarmFrames = 50;
constexpr int kFrames = 600;

// The tick difference is scaled to microseconds before the division and in double, so fractions
// survive: 25,000 ticks at 10,000,000 per second give 2500.
double Microseconds(LARGE_INTEGER start, LARGE_INTEGER end)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

// Mean microseconds of one play request of `track` with `ruleCount` rules in "BGMEx.zcsv".
double RequestMicroseconds(int ruleCount, const wchar_t* track)
{
    // Declared before the panel, so the folder outlives it on every return path.
    qvt_test::TempDir folder(L"bench-music-" + std::to_wstring(ruleCount));
    SetCurrentDirectoryW(folder.Path().c_str());
    // Folders is shared by the whole process, so each call points it at its own folder again
    // before the panel is created.
    Folders.toolFolder = folder.Path();
    Folders.userFolder = folder.Path();
    Folders.userMusicFolder = folder / L"music";
    Folders.userSoundFolder = folder / L"sound";
    Folders.soundFolder = folder / L"gamesound";
    std::string table = "#format,zcsv\r\n#column,Orgfile,Month,Day,Hour,Playlist\r\n";
    // The names run from track0.mid to track199.mid and none equals a track that main asks for.
    // With ruleCount 0 the table keeps just its two header lines.
    for (int i = 0; i < ruleCount; ++i)
        table += "track" + std::to_string(i) + ".mid/other" + std::to_string(i) + ".mid,1/2/3,1/15,Noon/Dusk,a.ogg/b.ogg\r\n";
    qvt_test::WriteFileBytes(folder / L"BGMEx.zcsv", table);

    CMusicPlayerDlg panel;
    // The -1 cannot pass for a time: Ratio turns it into 0, and main's exit code needs rulesPseudo
    // above 0.
    if (!panel.CreatePanel())
        return -1;
    MusicRequestRecord record{};
    SetMusicRequestName(record, track);
    record.month = 12;
    record.day = 24;
    record.hour = 13;
    COPYDATASTRUCT data = MakeMusicPlayCopyData(record);
    // Fifty untimed requests come first, so what only the first one costs, such as starting a
    // track, stays out of the mean.
    for (int i = 0; i < 50; ++i)
        SendMessageW(panel.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    // SendMessageW returns only after the panel's window procedure has handled the message, so the
    // loop times the whole handling and not just a queueing. The same record is sent each time.
    for (int i = 0; i < kRequests; ++i)
        SendMessageW(panel.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    QueryPerformanceCounter(&end);
    panel.DestroyPanel();
    return Microseconds(start, end) / kRequests;
}

bench::FrameFigures FrameFigures(const wchar_t* name, bool musicOn)
{
    qvt_test::TempDir folder(name);
    qvt_test::GameRunOptions options;
    // Both runs play this same script. The name's backslashes are doubled, so the script receives
    // the \x escapes as text, not as raw bytes.
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "pattern 6024 6024 4000\n"
                       "names Aldreth\n"
                       "savefiles save\\sav_A 5\n"
                       "loadsave save\\sav_A\n"
                       "charname 57 \\x8d\\x73\\x8f\\xa4\\x90\\x6c\\x82\\xcc\\x83\\x4b\n" // 行商人のガ
                       "text 10 40 before\n"
                       "setword gdata 20 2\n"
                       "text 10 560 Welcome to Fake Town. \n"
                       "benchframes " + std::to_string(kWarmFrames) + "\n"
                       "benchframes " + std::to_string(kFrames) + "\n"
                       "exit 0\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", musicOn ? "enMusicVadavuvu=1" : "enMusicVadavuvu=0"});
    options.timeoutMs = 120000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    // The frame count and the closing space pick the timed run's line: "benchframes 50 " of the
    // warm-up does not match "benchframes 600 ".
    const std::string prefix = "benchframes " + std::to_string(kFrames) + " ";
    std::string line = qvt_test::GameRunResult::Find(run.result, prefix);
    if (run.exitCode != 0 || line.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return {};
    }
    // With the stage on, exactly one such record is expected. Another count only prints a note,
    // and the run's figures are still used.
    if (musicOn && qvt_test::GameRunResult::Count(run.probeLog, "copydata music 0 ") != 1)
        std::printf("note: the vendor's track was not sent once; the flag may not be set\n");
    return bench::ParseFrameFigures(line.c_str() + prefix.size());
}

// A zero or negative time on either side gives 0 instead of a meaningless ratio; 30 against 25
// gives 1.2.
double Ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; }

} // namespace

int main()
{
    // RequestMicroseconds moves the process into its temporary folders, so the starting directory
    // is kept here and restored before the game runs.
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    double noRulesPseudo = RequestMicroseconds(0, L"mcQvtBattle");
    double rulesPseudo = RequestMicroseconds(200, L"mcQvtBattle");
    double noRulesTrack = RequestMicroseconds(0, L"C:\\game\\user\\music\\town_qvt.mid");
    double rulesTrack = RequestMicroseconds(200, L"C:\\game\\user\\music\\town_qvt.mid");
    SetCurrentDirectoryW(current);

    const bench::FrameFigures off = FrameFigures(L"bench-music-off", false);
    const bench::FrameFigures on = FrameFigures(L"bench-music-on", true);

    std::printf("one play request handled by the panel, mean of %d\n", kRequests);
    std::printf("  pseudo track without a rule, no rules:       %8.1f us\n", noRulesPseudo);
    std::printf("  pseudo track without a rule, 200 rules:      %8.1f us  ratio %.3f\n", rulesPseudo,
                Ratio(rulesPseudo, noRulesPseudo));
    std::printf("  the track again (no restart), no rules:      %8.1f us\n", noRulesTrack);
    std::printf("  the track again (no restart), 200 rules:     %8.1f us  ratio %.3f\n", rulesTrack,
                Ratio(rulesTrack, noRulesTrack));
    std::printf("frame of 60 texts + BitBlt, %d frames\n", kFrames);
    bench::PrintFrameRow("music stage off:", off);
    bench::PrintFrameRow("music stage on, vendor flag set:", on, &off);
    // Success needs usable figures from both game runs and a measured request with 200 rules. The
    // ratios are for reading only: a slow result does not fail the program.
    return off.Valid() && on.Valid() && rulesPseudo > 0 ? 0 : 1;
}
