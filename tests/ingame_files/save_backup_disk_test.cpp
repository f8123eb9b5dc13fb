// The save backup on drives that are short of room, for real: scripts/test mounts a small tmpfs
// per test language under $QVT_TEST_TMPFS/<lang>/disk and links the tool folder's "save.bak" of
// the game folder $QVT_TEST_TMPFS/<lang>/game onto it. Without those mounts the tests say so and
// are skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/text_convert.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/ingame_files/backup_scenes.h"

namespace {

using namespace backup_test;
using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;

// Runs the scripted test game twice against a backup that has too little room: once with
// "save.bak" on a tmpfs filled almost to the brim, once with the whole game folder on a drive
// below 4 GiB. The first backup has to break off midway in silence, the second has to decline with
// one message box. Each test sets up the drive, plays a scenario, then reads the exit code, the
// logs and the files left on disk. In both, the game's own save must hold exactly the bytes the
// game wrote.
constexpr unsigned long long kFourGiB = 1ull << 32;
// What the filler leaves free on the backup's tmpfs: adata.s1 fits, cdata.s1 does not.
constexpr unsigned long long kLeftFree = 96 * 1024;

// $QVT_TEST_TMPFS/<lang> as Wine sees it; empty when scripts/test could not mount.
std::wstring TmpfsRoot()
{
    const char* root = std::getenv("QVT_TEST_TMPFS");
    // Unset and empty count alike: both give the empty root on which the tests are skipped.
    if (root == nullptr || *root == 0)
        return {};
    return qvt_test::WinePath(std::string(root) + "/" + qvt_test::TestLanguage());
}

// Gives 0 when the query fails, so a folder that cannot be measured counts as one without room.
unsigned long long FreeBytes(const std::wstring& folder)
{
    ULARGE_INTEGER free{}, total{}, all{};
    return GetDiskFreeSpaceExW(folder.c_str(), &free, &total, &all) ? free.QuadPart : 0;
}

// Everything in `folder` but the entries named in `keep`.
void EmptyFolder(const std::wstring& folder, const std::vector<std::wstring>& keep = {})
{
    // Both lists are read before the first deletion. Names are compared exactly and on the top
    // level only, so a kept folder keeps everything inside it.
    for (const std::vector<std::wstring>& names : {Folders(folder), Files(folder)})
        for (const std::wstring& name : names)
            if (std::find(keep.begin(), keep.end(), name) == keep.end())
                qvt_test::DeleteTree(folder + L"\\" + name);
}

// `scenario` has to end with a newline, as the exit line is put straight after it. Exit code 5
// therefore shows that the script was played to its end.
GameRunResult RunIn(const std::wstring& game, const std::string& scenario, bool backup)
{
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + scenario + "exit 5\n";
    options.qvtIni = backup ? BackupIni() : qvt_test::QvtIni({"iLanguage=0"});
    return qvt_test::RunGame(game, options);
}

// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself and not in a helper.
#define SKIP_WITHOUT_TMPFS(root)                                                                              \
    if ((root).empty())                                                                                        \
    GTEST_SKIP() << "\n!!! QVT_TEST_TMPFS is not set: scripts/test could not mount the small tmpfs drives.\n" \
                    "!!! The disk-full backup tests did NOT run.\n"

} // namespace

TEST(SaveBackupDisk, ABackupThatMeetsAFullDiskNeverCostsTheGameAByte)
{
    const std::wstring root = TmpfsRoot();
    SKIP_WITHOUT_TMPFS(root);
    const std::wstring game = root + L"\\game";
    const std::wstring bak = SaveBak(game);
    ASSERT_TRUE(Exists(bak)) << "scripts/test links " << WideToUtf8(bak) << " onto the tmpfs";
    // The folder is the same on each run of the tests, so leftovers are cleared level by level.
    // "save.bak" is spared because it is the link onto the tmpfs; only what it holds is deleted.
    EmptyFolder(game, {L"OstrinVadavuvu"});
    EmptyFolder(game + L"\\OstrinVadavuvu", {L"save.bak"});
    EmptyFolder(bak);
    ASSERT_TRUE(WriteConfigTxt(game));
    // Only the game's drive is measured against the limit. The tmpfs behind "save.bak" is nearly
    // full by the time the game starts, and a backup is still expected to begin there.
    if (FreeBytes(game) < kFourGiB)
        GTEST_SKIP() << "\n!!! The build drive has less than 4 GiB free: the backup would refuse to run.\n";

    // Fill the tmpfs up to a little room.
    unsigned long long room = FreeBytes(bak);
    // More than 192 KiB must be free: the subtraction below then cannot wrap, and the filler has
    // at least 96 KiB to write.
    ASSERT_GT(room, kLeftFree * 2);
    HANDLE filler = CreateFileW((bak + L"\\filler.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(filler, INVALID_HANDLE_VALUE);
    std::string chunk(1 << 16, 'f');
    // Writes in pieces of 64 KiB with a short one at the end. With 1,000,000 bytes free, 901,696
    // are to be written: 13 full pieces and one of 49,728. A write that fails or stores nothing
    // ends the loop, and the check after it decides whether the drive is full enough.
    for (unsigned long long left = room - kLeftFree; left > 0;) {
        DWORD size = static_cast<DWORD>(left < chunk.size() ? left : chunk.size()), written = 0;
        if (!WriteFile(filler, chunk.data(), size, &written, nullptr) || written == 0)
            break;
        left -= written;
    }
    CloseHandle(filler);
    ASSERT_LT(FreeBytes(bak), kLeftFree * 2);

    // The closing 1 picks the bytes the game writes, the same that SavedBytes(f, 1) gives. The
    // plain run below plays this very string, so the two results can be compared.
    const std::string scenario = LoadedGame(true) + "save " + SaveFolderArgument() + " " + Message() + " 1\n";
    GameRunResult run = RunIn(game, scenario, true);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    EXPECT_EQ(GameRunResult::Count(run.result, "save 9 "), 1) << "every game write returned its full count";
    // Running out of room midway must not put a message box before the player.
    EXPECT_EQ(GameRunResult::Count(run.watchdogLog, "box "), 0);

    // The same save without the backup, for the bytes the game's files must hold.
    qvt_test::TempDir plain(L"backup-disk-plain");
    ASSERT_TRUE(WriteConfigTxt(plain.Path()));
    GameRunResult plainRun = RunIn(plain.Path(), scenario, false);
    ASSERT_EQ(plainRun.exitCode, 5) << plainRun.Dump();
    for (int f = 0; f < kSaveFiles; ++f) {
        std::wstring file = L"\\" + Utf8ToWide(kSaveFileNames[f]);
        EXPECT_TRUE(Bytes(CharacterSaveFolder(game) + file) == Bytes(CharacterSaveFolder(plain.Path()) + file))
            << kSaveFileNames[f];
        // Checked against the computed bytes too, as the two runs could agree and both be wrong.
        EXPECT_TRUE(Bytes(CharacterSaveFolder(game) + file) == SavedBytes(f, 1)) << kSaveFileNames[f];
    }

    // The partial backup has no note.
    std::vector<std::wstring> runs = RunFolders(CharacterBackup(game));
    // Folder 0 must exist, or the missing note would only show that no backup had been started.
    ASSERT_EQ(runs.size(), 1u);
    const std::wstring zero = CharacterBackup(game) + L"\\" + runs[0] + L"\\0";
    EXPECT_TRUE(Exists(zero));
    EXPECT_FALSE(Exists(zero + L"\\Qvt_SaveBackup.ini"));
    EmptyFolder(bak);
}

TEST(SaveBackupDisk, ASaveFolderOnADriveWithLessThanFourGibibytesFreeWarnsOnceAndIsNotBackedUp)
{
    const std::wstring root = TmpfsRoot();
    SKIP_WITHOUT_TMPFS(root);
    // Here the game folder itself lies on the tmpfs, so it is the save folder's own drive that
    // falls short.
    const std::wstring game = root + L"\\disk\\small-game";
    qvt_test::DeleteTree(game);
    ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr));
    ASSERT_TRUE(WriteConfigTxt(game));
    ASSERT_LT(FreeBytes(game), kFourGiB);

    // Saved twice in one run, with the numbers 1 and 2, to show that the second save does not
    // bring the warning back.
    const std::string save = "save " + SaveFolderArgument() + " " + Message();
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + LoadedGame(true) + save + " 1\n" + save + " 2\nexit 5\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=" + std::string(Japanese() ? "1" : "0"), "enSaveBackup=1",
                                       "iInterval=0", "iSaveFolders=5"});
    GameRunResult run = qvt_test::RunGame(game, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    // The log has the box on one line: title, tab, text, with the line break spelled as a
    // backslash and an n.
    const std::string warning =
        "box Ostrin Dazurivo\t" +
        (Japanese() ? WideToUtf8(L"ドライブに十分な空き容量があることを確認できないため、バックアップを行いません。") +
                          "\\n" + WideToUtf8(L"この機能には4GB以上の空き容量が必要です。")
                    : std::string("Not enough disk space for backup!\\nThis function needs 4GB or more drive free space."));
    // Comparing the whole list checks the wording and the count together; a second box of any kind
    // fails it.
    EXPECT_EQ(GameRunResult::All(run.watchdogLog, "box "), std::vector<std::string>{warning});
    EXPECT_EQ(GameRunResult::Count(run.result, "save 9 "), 2);
    // The refusal comes before a backup folder is made.
    EXPECT_FALSE(Exists(SaveBak(game)));
    for (int f = 0; f < kSaveFiles; ++f)
        EXPECT_TRUE(Bytes(CharacterSaveFolder(game) + L"\\" + Utf8ToWide(kSaveFileNames[f])) == SavedBytes(f, 2))
            << kSaveFileNames[f];
    qvt_test::DeleteTree(game);
}
