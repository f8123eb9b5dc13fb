// The save backup in the test game, with the library loaded as the launcher loads it: what lands
// in "save.bak" after the game's saves, the rotation of old runs, and what a save that fails or
// is cut off leaves behind. The test language chooses the game's language, its saved message
// and the save folder's name.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/text_convert.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/ingame_files/backup_scenes.h"

namespace {

using namespace backup_test;
using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::TempDir;

// Plays whole scenarios in the test game and compares the folders they leave with computed bytes.
// A test prepares a temporary game folder, RunIn plays one process to its exit, and the helpers
// then read the run folders, their numbered folders, the note and the picture. The note is the
// sign of a finished backup, so the tests for broken saves look for its absence. Several tests run
// the game again in the same folder, where each process adds a run of its own. A run cut off by
// the kill step ends with the code below instead of 5.
constexpr int kKilledExitCode = 9;

// Adds the closing exit line, so a return of 5 means that each step was played. The scenario must
// end with a newline.
GameRunResult RunIn(const std::wstring& game, const std::string& scenario, const std::string& ini)
{
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + scenario + "exit 5\n";
    options.qvtIni = ini;
    options.timeoutMs = 240000; // only a hang reaches it; backups of a loaded machine are slow
    return qvt_test::RunGame(game, options);
}

std::wstring Note(const std::wstring& numbered) { return numbered + L"\\Qvt_SaveBackup.ini"; }

// Reads one key of the note's section. A missing note or key gives an empty string, which fails
// the comparisons made with it.
std::wstring NoteValue(const std::wstring& numbered, const wchar_t* key)
{
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"OstrinVadavuvu_v5", key, L"", value, 64, Note(numbered).c_str());
    return value;
}

// Sorted by character code, to be compared directly with a folder listing: "Qvt_SaveBackup.ini"
// comes before "adata.s1", because capitals sort before small letters.
std::vector<std::wstring> Wide(std::vector<std::string> names)
{
    std::vector<std::wstring> wide;
    for (const std::string& name : names)
        wide.push_back(Utf8ToWide(name));
    std::sort(wide.begin(), wide.end());
    return wide;
}

std::vector<std::wstring> AllSaveFilesAnd(std::vector<std::string> more)
{
    for (const char* name : kSaveFileNames)
        more.push_back(name);
    return Wide(more);
}

// The picture's size, as GDI+ decodes it; {0, 0} when it is no picture.
SIZE PictureSize(const std::wstring& path)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    SIZE size{0, 0};
    {
        // The bitmap lives in a block of its own because it has to be destroyed before GDI+ is
        // shut down; until then it also keeps the file open.
        Gdiplus::Bitmap picture(path.c_str());
        // The format is read from the data and not from the file's name, so a picture of another
        // kind named .jpg still gives {0, 0}.
        GUID format{};
        if (picture.GetLastStatus() == Gdiplus::Ok && picture.GetRawFormat(&format) == Gdiplus::Ok &&
            format == Gdiplus::ImageFormatJPEG)
            size = {static_cast<LONG>(picture.GetWidth()), static_cast<LONG>(picture.GetHeight())};
    }
    Gdiplus::GdiplusShutdown(token);
    return size;
}

// Each file of `folder` holds the bytes `expected(f)` gives.
void ExpectSaveFiles(const std::wstring& folder, const std::function<std::string(int)>& expected)
{
    // The comparison sits inside EXPECT_TRUE so that a mismatch prints the file's name and not its
    // binary content. The loop goes on after a failure and reports each wrong file.
    for (int f = 0; f < kSaveFiles; ++f)
        EXPECT_TRUE(Bytes(folder + L"\\" + Utf8ToWide(kSaveFileNames[f])) == expected(f))
            << kSaveFileNames[f] << " in " << WideToUtf8(folder);
}

// The kill step stands where a save has its message, so this save never shows one. Its bytes are
// those of number 5. LoadedGame(false) is what the tests use for a later run in a folder, whose
// files then still hold the earlier saves.
std::string KilledRun() { return LoadedGame(false) + "save " + SaveFolderArgument() + " kill 5\n"; }

} // namespace

TEST(SaveBackupEndToEnd, SavesAreMirroredWithTheWholeSaveFolderANoteAndAPictureThenTheNextRunStartsAFolder)
{
    TempDir folder(L"backup-save");
    const std::wstring& game = folder.Path();
    ASSERT_TRUE(WriteConfigTxt(game));
    const std::string save = "save " + SaveFolderArgument() + " " + Message();
    // The run folder is named by the time at which it is made, so names taken before and after the
    // run enclose it. They compare as text because the year comes first and each part has a fixed
    // width, as in "20-01-01 00.00.00".
    std::wstring before = RunNameNow();
    // Three saves: number 1 writes gdata and cdata, number 2 gdata again, number 3 only adata. The
    // first two share folder 0, and the clock step of 3,600,000 ms, one hour, parts them from the
    // third.
    GameRunResult run = RunIn(game,
                            LoadedGame(true) + save + " 1 gdata cdata\n" + save + " 2 gdata\n"
                            // iInterval is an hour: the library's clock moved past it, the next
                            // save makes folder 1.
                            "libclock 3600000\n" + save + " 3 adata\n",
                            BackupIni());
    std::wstring after = RunNameNow();
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    // The figure in the result line is the count of files written: one save of two files, then two
    // saves of one file each.
    EXPECT_EQ(GameRunResult::Count(run.result, "save 2 "), 1);
    EXPECT_EQ(GameRunResult::Count(run.result, "save 1 "), 2);
    EXPECT_EQ(GameRunResult::Find(run.result, "libclock "), "libclock 1");

    std::vector<std::wstring> runs = RunFolders(CharacterBackup(game));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LE(before, runs[0]);
    EXPECT_GE(after, runs[0]);
    const std::wstring run0 = CharacterBackup(game) + L"\\" + runs[0];
    EXPECT_EQ(Folders(run0), (std::vector<std::wstring>{L"0", L"1"}));

    // Folder 0: the two saves within the interval, and the rest of the save folder.
    const std::wstring zero = run0 + L"\\0";
    EXPECT_EQ(Files(zero), AllSaveFilesAnd({"Qvt_SaveBackup.ini", "Qvt_SaveBackup.jpg"}));
    // Index 3 is gdata, written by both saves, so the later bytes count; index 1 is cdata from the
    // first save. The rest, adata included, still has the bytes from before, which shows that the
    // third save did not reach back into this folder.
    ExpectSaveFiles(zero, [](int f) {
        return f == 3 ? SavedBytes(f, 2) : f == 1 ? SavedBytes(f, 1) : FirstSaveBytes(f);
    });
    // The first eight characters of a run name are the date. Two dates are accepted, since
    // midnight may pass during the run.
    std::wstring today = RunNameNow().substr(0, 8);
    EXPECT_TRUE(NoteValue(zero, L"BackupDate") == today || NoteValue(zero, L"BackupDate") == before.substr(0, 8));
    EXPECT_TRUE(std::regex_match(NoteValue(zero, L"BackupTime"), std::wregex(L"\\d{2}:\\d{2}:\\d{2}")));
    SIZE picture = PictureSize(zero + L"\\Qvt_SaveBackup.jpg");
    EXPECT_EQ(picture.cx, 800);
    EXPECT_EQ(picture.cy, 600);

    // Folder 1: only what the later save wrote.
    const std::wstring one = run0 + L"\\1";
    EXPECT_EQ(Files(one), Wide({"adata.s1", "Qvt_SaveBackup.ini", "Qvt_SaveBackup.jpg"}));
    EXPECT_TRUE(Bytes(one + L"\\adata.s1") == SavedBytes(0, 3));
    // The game's own folder has the sum of the three saves, where the backup spreads them over two
    // folders.
    ExpectSaveFiles(CharacterSaveFolder(game), [](int f) {
        return f == 0 ? SavedBytes(f, 3) : f == 3 ? SavedBytes(f, 2) : f == 1 ? SavedBytes(f, 1) : FirstSaveBytes(f);
    });

    // The next run, with the game's clock on a custom date: a new run folder named by the true clock.
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Picks the following month, with December going to January: 5 gives 6, 12 gives 1. It is
    // never the current month, so a folder named by the custom date would fall outside the two
    // names taken around the run.
    const int customMonth = now.wMonth % 12 + 1;
    before = RunNameNow();
    run = RunIn(game, LoadedGame(false) + "localtime\n" + save + " 4 pcc\n",
              BackupIni({"enCustomRealDate=1", "iCustomRealDate_Month=" + std::to_string(customMonth),
                         "iCustomRealDate_Day=1"}));
    after = RunNameNow();
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    // For June this is "-06-01 ". Finding it in the game's own local time proves that the custom
    // date was in force; without that, the check of the folder's name would show nothing.
    char custom[16];
    std::snprintf(custom, sizeof custom, "-%02d-01 ", customMonth);
    EXPECT_NE(GameRunResult::Find(run.result, "localtime ").find(custom), std::string::npos) << run.Dump();
    runs = RunFolders(CharacterBackup(game));
    ASSERT_EQ(runs.size(), 2u) << run.Dump();
    EXPECT_LE(before, runs[1]);
    EXPECT_GE(after, runs[1]);
    const std::wstring next = CharacterBackup(game) + L"\\" + runs[1] + L"\\0";
    EXPECT_TRUE(Exists(Note(next)));
    // A new process begins with a full copy again: pcc, index 8, from this save, and the other
    // files as the three saves of the first run left them.
    ExpectSaveFiles(next, [](int f) {
        return f == 8   ? SavedBytes(f, 4)
               : f == 0 ? SavedBytes(f, 3)
               : f == 3 ? SavedBytes(f, 2)
               : f == 1 ? SavedBytes(f, 1)
                        : FirstSaveBytes(f);
    });
}

// Within the interval, a save of another save folder still starts a run of its own there, with its
// own folder 0; the first folder's backup stays whole.
TEST(SaveBackupEndToEnd, AnotherSaveFolderStartsItsOwnRun)
{
    TempDir folder(L"backup-two-saves");
    const std::wstring& game = folder.Path();
    ASSERT_TRUE(WriteConfigTxt(game));
    const std::string other = "save\\sav_Bar";
    // No clock step lies between the saves, so the interval alone would put both into one numbered
    // folder. The loadsave step reads the other folder's files and so makes it the save being
    // played; the backup follows only that one.
    GameRunResult run = RunIn(game,
                            LoadedGame(true) + "save " + SaveFolderArgument() + " " + Message() + " 1\n" +
                                "savefiles " + other + " 7\nloadsave " + other + "\n" + "save " + other + " " +
                                Message() + " 2\n",
                            BackupIni());
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    EXPECT_EQ(GameRunResult::Count(run.result, "save 9 "), 2);

    struct Expected {
        std::wstring backup;
        uint32_t generation;
    } const expected[] = {{CharacterBackup(game), 1}, {SaveBak(game) + L"\\sav_Bar", 2}};
    for (const Expected& e : expected) {
        std::vector<std::wstring> runs = RunFolders(e.backup);
        ASSERT_EQ(runs.size(), 1u) << WideToUtf8(e.backup);
        const std::wstring run0 = e.backup + L"\\" + runs[0];
        // Each folder counts from 0 by itself; the second save is not folder 1 of the first one's
        // run.
        EXPECT_EQ(Folders(run0), std::vector<std::wstring>{L"0"}) << WideToUtf8(run0);
        EXPECT_TRUE(Exists(Note(run0 + L"\\0"))) << WideToUtf8(run0);
        const uint32_t generation = e.generation;
        ExpectSaveFiles(run0 + L"\\0", [generation](int f) { return SavedBytes(f, generation); });
    }
}

// Five dated runs are there already and the save adds a sixth, so with room for five the oldest
// has to give way. What is under test is how narrow the deletion is: one run, and in it only the
// numbered folder.
TEST(SaveBackupEndToEnd, TheRotationTakesOnlyTheOldestDatedRunAndLeavesKeepAndTheUsersFile)
{
    TempDir folder(L"backup-rotate");
    const std::wstring& game = folder.Path();
    ASSERT_TRUE(WriteConfigTxt(game));
    const std::wstring character = CharacterBackup(game);
    // CreateDirectoryW makes only the last part of a path, so each level is created in turn.
    ASSERT_TRUE(CreateDirectoryW((game + L"\\OstrinVadavuvu").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(SaveBak(game).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(character.c_str(), nullptr));
    const std::vector<std::wstring> old = {L"20-01-01 00.00.00", L"20-01-02 00.00.00", L"20-01-03 00.00.00",
                                           L"20-01-04 00.00.00", L"20-01-05 00.00.00"};
    for (const std::wstring& name : old) {
        ASSERT_TRUE(CreateDirectoryW((character + L"\\" + name).c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((character + L"\\" + name + L"\\0").c_str(), nullptr));
        ASSERT_TRUE(qvt_test::WriteFileBytes(character + L"\\" + name + L"\\0\\gdata.s1", "old"));
    }
    // A file of the user's in the very run that is due to go: it must outlive the rotation, and
    // with it the folder around it.
    ASSERT_TRUE(qvt_test::WriteFileBytes(character + L"\\" + old[0] + L"\\mine.txt", "the user's"));
    // "keep" has no date for a name, so it neither counts as a run nor gets deleted, though it is
    // built like one inside.
    ASSERT_TRUE(CreateDirectoryW((character + L"\\keep").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((character + L"\\keep\\0").c_str(), nullptr));
    ASSERT_TRUE(qvt_test::WriteFileBytes(character + L"\\keep\\0\\gdata.s1", "kept"));

    GameRunResult run = RunIn(game, LoadedGame(true) + "save " + SaveFolderArgument() + " " + Message() + " 1\n",
                            BackupIni());
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    std::vector<std::wstring> runs = RunFolders(character);
    // Six and not five: the emptied oldest folder still stands because of mine.txt. The names are
    // in time order, so the new run is the last.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(std::vector<std::wstring>(runs.begin(), runs.begin() + 5), old);
    EXPECT_TRUE(Exists(Note(character + L"\\" + runs[5] + L"\\0")));
    // The oldest run lost its backup; the user's file and the folder holding it stay.
    EXPECT_EQ(Folders(character + L"\\" + old[0]), std::vector<std::wstring>{});
    EXPECT_EQ(Bytes(character + L"\\" + old[0] + L"\\mine.txt"), "the user's");
    for (size_t i = 1; i < old.size(); ++i)
        EXPECT_EQ(Bytes(character + L"\\" + old[i] + L"\\0\\gdata.s1"), "old") << i;
    EXPECT_EQ(Bytes(character + L"\\keep\\0\\gdata.s1"), "kept");
}

TEST(SaveBackupEndToEnd, WithoutASaveNameNothingIsWrittenAnywhere)
{
    TempDir folder(L"backup-noname");
    const std::wstring& game = folder.Path();
    ASSERT_TRUE(WriteConfigTxt(game));
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    // Windows puts an ini file that is named without a path into the Windows folder, so a note
    // written with no folder before its name would turn up here. One left from earlier is deleted
    // first, so that the check below speaks for this run alone.
    const std::wstring strayNote = std::wstring(windows) + L"\\Qvt_SaveBackup.ini";
    DeleteFileW(strayNote.c_str());
    // The arrays are loaded (the message row is found) but adata.s1 is never read: no save name.
    const std::string folderArgument = SaveFolderArgument();
    // The loadsave step lists its files by name and leaves out adata, the one whose reading sets
    // the save name. The save itself is complete and shows its message, so the missing name is
    // what holds the backup back.
    GameRunResult run = RunIn(game,
                            "readfile config.txt\npattern 6024 6024 4000\nnames Aldreth\n"
                            "savefiles " + folderArgument + " 7\n"
                            "loadsave " + folderArgument + " cdata odcdata gdata kitem qdata sdata inv pcc\n"
                            "text 10 560 Welcome to Fake Town. \n"
                            "save " + folderArgument + " " + Message() + " 1\n",
                            BackupIni());
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    // Confirms the premise: no save name was set during the run.
    EXPECT_EQ(GameRunResult::Count(run.probeLog, "settext savename"), 0) << run.Dump();
    EXPECT_FALSE(Exists(SaveBak(game)));
    EXPECT_FALSE(Exists(strayNote));
    // The folders above and around the save, where a path built from an empty name could end up.
    for (const std::wstring& place : {game, game + L"\\OstrinVadavuvu", CharacterSaveFolder(game)}) {
        EXPECT_FALSE(Exists(place + L"\\Qvt_SaveBackup.ini")) << WideToUtf8(place);
        EXPECT_FALSE(Exists(place + L"\\Qvt_SaveBackup.jpg")) << WideToUtf8(place);
    }
    // The game's save has to arrive in full even though nothing is backed up.
    ExpectSaveFiles(CharacterSaveFolder(game), [](int f) { return SavedBytes(f, 1); });
}

TEST(SaveBackupEndToEnd, AMirrorHeldOpenByAnotherProcessCostsTheBackupItsNoteButNeverTheSave)
{
    TempDir folder(L"backup-locked");
    const std::wstring& game = folder.Path();
    ASSERT_TRUE(WriteConfigTxt(game));
    const std::wstring flag = game + L"\\locked.flag";
    // Once folder 0 of the run is good, cdata.s1 of folder 1 is held open without sharing. The wait
    // is long: on a loaded machine the first backup alone can take half a minute.
    HANDLE held = INVALID_HANDLE_VALUE;
    // The thread acts as the other process. It waits for the note of folder 0, which marks that
    // backup as finished, then makes folder 1 ahead of the library and takes cdata.s1 in it with
    // share mode 0, so a further open of that file is refused.
    std::thread locker([&] {
        const DWORD start = GetTickCount();
        while (held == INVALID_HANDLE_VALUE && GetTickCount() - start < 120000) {
            std::vector<std::wstring> runs = RunFolders(CharacterBackup(game));
            if (!runs.empty()) {
                std::wstring run0 = CharacterBackup(game) + L"\\" + runs[0];
                if (Exists(Note(run0 + L"\\0"))) {
                    CreateDirectoryW((run0 + L"\\1").c_str(), nullptr);
                    held = CreateFileW((run0 + L"\\1\\cdata.s1").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                       nullptr);
                    // Written only after the attempt to hold the file, since the game goes on as
                    // soon as the flag appears. An attempt that fails still raises it, which
                    // spares the game the long wait.
                    qvt_test::WriteFileBytes(flag, "locked");
                    break;
                }
            }
            Sleep(20);
        }
    });
    const std::string save = "save " + SaveFolderArgument() + " " + Message();
    // The order matters: save 1 fills folder 0, the wait lets the thread take its file, and the
    // clock step of one hour sends save 2 to folder 1, where that file is blocked.
    GameRunResult run = RunIn(game,
                            LoadedGame(true) + save + " 1\n"
                            "waitfile locked.flag 120000\n"
                            "libclock 3600000\n" + save + " 2\n",
                            BackupIni());
    // The thread sets `held` without a lock, so it may be read only after the join. The join also
    // has to come before an assertion can leave the test, as destroying a running std::thread ends
    // the process.
    locker.join();
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << run.Dump();
    // Released before the other checks, so that a failing one does not leave the file held when
    // the temporary folder is removed.
    CloseHandle(held);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    EXPECT_EQ(GameRunResult::Find(run.result, "waitfile "), "waitfile 1");
    EXPECT_EQ(GameRunResult::Count(run.result, "save 9 "), 2) << "every game write returned its full count";
    ExpectSaveFiles(CharacterSaveFolder(game), [](int f) { return SavedBytes(f, 2); });
    std::vector<std::wstring> runs = RunFolders(CharacterBackup(game));
    ASSERT_EQ(runs.size(), 1u);
    const std::wstring run0 = CharacterBackup(game) + L"\\" + runs[0];
    EXPECT_TRUE(Exists(Note(run0 + L"\\0")));
    ExpectSaveFiles(run0 + L"\\0", [](int f) { return SavedBytes(f, 1); });
    // One blocked mirror is enough to withhold the note from the whole folder, while the remaining
    // files are still copied.
    EXPECT_FALSE(Exists(Note(run0 + L"\\1")));
    EXPECT_TRUE(Bytes(run0 + L"\\1\\gdata.s1") == SavedBytes(3, 2)) << "the other mirrors were written";
}

TEST(SaveBackupEndToEnd, AGameKilledInTheMiddleOfASaveLeavesNoNoteAndTheOnlyGoodRunIsKept)
{
    TempDir folder(L"backup-killed");
    const std::wstring& game = folder.Path();
    ASSERT_TRUE(WriteConfigTxt(game));
    const std::string save = "save " + SaveFolderArgument() + " " + Message();
    GameRunResult run = RunIn(game, LoadedGame(true) + save + " 1\n", BackupIni());
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    std::vector<std::wstring> runs = RunFolders(CharacterBackup(game));
    ASSERT_EQ(runs.size(), 1u) << run.Dump();
    // The name is remembered because this is the one finished backup, and the loop checks that it
    // stays the oldest.
    const std::wstring good = runs[0];

    // Five runs whose game is killed between the two writes of cdata.s1, before its saved message.
    for (int killed = 1; killed <= 5; ++killed) {
        SCOPED_TRACE(killed);
        // Each killed process starts a run folder of its own, so the unfinished ones pile up
        // behind the good one.
        run = RunIn(game, KilledRun(), BackupIni());
        ASSERT_EQ(run.exitCode, kKilledExitCode) << run.Dump();
        // adata.s1 was written whole; cdata.s1 holds only its second half; the rest is the last save's.
        ExpectSaveFiles(CharacterSaveFolder(game), [](int f) {
            if (f == 0)
                return SavedBytes(f, 5);
            if (f != 1)
                return SavedBytes(f, 1);
            // The kill falls after the second half was written and before the first. The gap in
            // front of the written part reads as zeros, not as the bytes of save 1.
            std::string bytes = SavedBytes(f, 5);
            std::fill(bytes.begin(), bytes.begin() + bytes.size() / 2, '\0');
            return bytes;
        });
        runs = RunFolders(CharacterBackup(game));
        // After the fifth kill there are six runs, one over the five that the rotation leaves: a
        // run that never finished does not push out an older one.
        ASSERT_EQ(runs.size(), static_cast<size_t>(1 + killed));
        EXPECT_FALSE(Exists(Note(CharacterBackup(game) + L"\\" + runs.back() + L"\\0")));
        // The good run stays however many unfinished ones come after it.
        EXPECT_EQ(runs[0], good);
        EXPECT_TRUE(Exists(Note(CharacterBackup(game) + L"\\" + good + L"\\0")));
    }

    // A good backup again: the rotation now leaves five runs, the new one among them.
    run = RunIn(game, LoadedGame(false) + save + " 6\n", BackupIni());
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    runs = RunFolders(CharacterBackup(game));
    // The good run, five unfinished ones and the new one make seven, so two have to go.
    ASSERT_EQ(runs.size(), 5u) << run.Dump();
    EXPECT_TRUE(Exists(Note(CharacterBackup(game) + L"\\" + runs.back() + L"\\0")));
    // The once good run is the oldest and may go now, because a newer finished backup has taken
    // its place.
    EXPECT_FALSE(Exists(CharacterBackup(game) + L"\\" + good));
}
