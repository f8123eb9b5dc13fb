/*
 * Checks how every folder path follows from the tool folder, in wide and narrow form. The first
 * tests call the path functions directly on a ProgramFolders of their own: SetToolFolders fills in
 * the tool side, then DeriveGameFolders cuts off the last part to get the game side. The later
 * ones copy a probe program into a temporary folder, run it there and read back the name=value
 * lines it wrote, because the real start-up depends on where the executable lies. Those share
 * ExpectFoldersOf, which compares the whole set of paths.
 */
#include <gtest/gtest.h>

#include "common/folders.h"
#include "common/program_start.h"
#include "common/texts.h"
#include "tests/startup/probe_run.h"
#include "tests/support/test_support.h"

namespace {

using qvt_test::TempDir;

TEST(Folders, GameFoldersAreTheToolFoldersParent)
{
    const struct {
        const wchar_t* tool;
        const wchar_t* game;
        const wchar_t* data;
        const wchar_t* userMusic;
    } cases[] = {
        {L"C:\\Games\\Ostrin\\OstrinVadavuvu", L"C:\\Games\\Ostrin", L"C:\\Games\\Ostrin\\data",
         L"C:\\Games\\Ostrin\\user\\music"},
        // A tool folder at a drive root: the game folder is the drive name alone.
        {L"D:\\", L"D:", L"D:\\data", L"D:\\user\\music"},
        {L"\\\\server\\share\\tools", L"\\\\server\\share", L"\\\\server\\share\\data",
         L"\\\\server\\share\\user\\music"},
    };
    // The narrow folder is converted back to wide before comparing, so one expected column serves
    // both forms.
    for (const auto& c : cases) {
        ProgramFolders folders;
        SetToolFolders(folders, c.tool, WideToAnsi(c.tool));
        ASSERT_TRUE(DeriveGameFolders(folders));
        EXPECT_EQ(folders.gameFolder, c.game);
        EXPECT_EQ(AnsiToWide(folders.gameFolderA), c.game);
        EXPECT_EQ(folders.dataFolder, c.data);
        EXPECT_EQ(folders.userMusicFolder, c.userMusic);
    }
    ProgramFolders folders;
    SetToolFolders(folders, L"NoBackslash", "NoBackslash");
    EXPECT_FALSE(DeriveGameFolders(folders));
    EXPECT_EQ(folders.gameFolder, L"");
    // Both forms must contain a backslash: a good wide folder does not make up for a narrow one
    // that cannot be cut.
    SetToolFolders(folders, L"C:\\wide\\ok", "narrow-without");
    EXPECT_FALSE(DeriveGameFolders(folders));
}

// In Shift-JIS the second byte of a character can be 0x5C, the backslash: the narrow game folder
// must be cut at the real last backslash.
TEST(Folders, NarrowFoldersSkipShiftJisTrailBytes)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "needs code page 932";
    // The last byte of the narrow path is itself 0x5C. A plain search for the last backslash byte
    // would cut inside 表 and leave half a character, instead of cutting before it.
    const std::wstring tool = L"C:\\ソフト\\表";
    ASSERT_EQ(WideToAnsi(tool).back(), '\\') << "表 ends in a 0x5C trail byte";
    ProgramFolders folders;
    SetToolFolders(folders, tool, WideToAnsi(tool));
    ASSERT_TRUE(DeriveGameFolders(folders));
    EXPECT_EQ(AnsiToWide(folders.gameFolderA), L"C:\\ソフト");
    EXPECT_EQ(AnsiToWide(folders.saveFolderA), L"C:\\ソフト\\save");
    EXPECT_EQ(AnsiToWide(folders.saveBakFolderA), tool + L"\\save.bak");
}

TEST(Folders, JoinPathPutsOneBackslashBetween)
{
    EXPECT_EQ(JoinPath(L"C:\\a", L"b"), L"C:\\a\\b");
    EXPECT_EQ(JoinPath(L"C:\\a\\", L"b"), L"C:\\a\\b");
    // A bare drive needs the backslash as well, since "C:data" would mean a path relative to the
    // current folder of drive C.
    EXPECT_EQ(JoinPath(L"C:", L"data"), L"C:\\data");
    EXPECT_EQ(JoinPathA("C:\\a", "b"), "C:\\a\\b");
    // Past the shell's limit the parts are still joined, never cut into another path.
    std::wstring deep(300, L'x');
    EXPECT_EQ(JoinPath(L"C:\\" + deep, L"data"), L"C:\\" + deep + L"\\data");
    EXPECT_EQ(FolderOfPath(L"C:\\a\\QvtConfig.exe"), L"C:\\a");
    // At a drive root the backslash stays, because "C:" alone does not name the root. The game
    // folder in the first test is cut differently and ends up as "D:".
    EXPECT_EQ(FolderOfPath(L"C:\\QvtConfig.exe"), L"C:\\");
}

TEST(Folders, BuildLabelInBothLanguages)
{
    // Language 0 writes the month as a name and the day without padding; language 1 writes numbers
    // padded to two digits. The suffix goes inside the brackets.
    EXPECT_EQ(FormatBuildLabelFor(2024, 4, 20, L"", 0), L"[Apr 20, 2024]");
    EXPECT_EQ(FormatBuildLabelFor(2024, 4, 20, L"", 1), L"[2024/04/20]");
    EXPECT_EQ(FormatBuildLabelFor(2026, 12, 1, L" (beta)", 0), L"[Dec 1, 2026 (beta)]");
    EXPECT_EQ(FormatBuildLabelFor(2026, 1, 5, L" (beta)", 1), L"[2026/01/05 (beta)]");
    // A month outside 1 to 12 becomes "---", and a null suffix counts as an empty one.
    EXPECT_EQ(FormatBuildLabelFor(2026, 0, 5, L"", 0), L"[--- 5, 2026]");
    EXPECT_EQ(FormatBuildLabelFor(2026, 13, 5, nullptr, 0), L"[--- 5, 2026]");

    // LanguageIndex belongs to the whole process, so it is restored for the tests that follow.
    int saved = LanguageIndex;
    LanguageIndex = 1;
    FormatBuildLabel();
    wchar_t expected[32];
    swprintf(expected, 32, L"[%d/%02d/%02d]", QVT_BUILD_YEAR, QVT_BUILD_MONTH, QVT_BUILD_DAY);
    EXPECT_EQ(BuildLabel, expected);
    LanguageIndex = saved;
}

// The tool folder may end in a backslash ("X:\"), so its children are built with JoinPath. The
// game folder is passed without one, so plain appending is enough there.
void ExpectFoldersOf(const ProbeResult& result, const std::wstring& tool, const std::wstring& game)
{
    EXPECT_EQ(result.Get(L"tool"), tool);
    EXPECT_EQ(result.Get(L"toolA"), tool);
    EXPECT_EQ(result.Get(L"saveBak"), JoinPath(tool, L"save.bak"));
    EXPECT_EQ(result.Get(L"saveBakA"), JoinPath(tool, L"save.bak"));
    EXPECT_EQ(result.Get(L"screenshot"), JoinPath(tool, L"screenshot"));
    EXPECT_EQ(result.Get(L"screenshotA"), JoinPath(tool, L"screenshot"));
    EXPECT_EQ(result.Get(L"ini"), JoinPath(tool, L"Qvt.ini"));
    EXPECT_EQ(result.Get(L"game"), game);
    EXPECT_EQ(result.Get(L"gameA"), game);
    EXPECT_EQ(result.Get(L"data"), game + L"\\data");
    EXPECT_EQ(result.Get(L"graphic"), game + L"\\graphic");
    EXPECT_EQ(result.Get(L"sound"), game + L"\\sound");
    EXPECT_EQ(result.Get(L"save"), game + L"\\save");
    EXPECT_EQ(result.Get(L"saveA"), game + L"\\save");
    EXPECT_EQ(result.Get(L"user"), game + L"\\user");
    EXPECT_EQ(result.Get(L"userMusic"), game + L"\\user\\music");
    EXPECT_EQ(result.Get(L"userSound"), game + L"\\user\\sound");
    EXPECT_EQ(result.Get(L"userGraphic"), game + L"\\user\\graphic");
    // A missing value here means that the probe recorded no message box.
    EXPECT_EQ(result.Get(L"box.text"), L"<missing>");
}

// The program's real location decides every folder; it becomes the current folder.
TEST(Folders, DerivedFromTheProgramsOwnFolder)
{
    TempDir dir(L"folders-normal");
    std::wstring tools = dir / L"OstrinVadavuvu";
    CreateDirectoryW(tools.c_str(), nullptr);
    ProbeResult result = RunProbe(tools + L"\\QvtConfig.exe", L"folders", dir / L"out.txt");
    // RunProbe leaves the exit code at -1 when the probe cannot be copied, so this stops before a
    // long list of misleading mismatches.
    ASSERT_EQ(result.exitCode, 1);
    ExpectFoldersOf(result, tools, dir.Path());
    // RunProbe starts the child in the build folder, so this value shows that the program itself
    // changed its current folder.
    EXPECT_EQ(result.Get(L"current"), tools);
}

// A Japanese folder name under the Japanese code page, narrow folders included.
TEST(Folders, DerivedFromAJapaneseFolder)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "needs code page 932";
    TempDir dir(L"folders-japanese");
    // 表 ends in the byte 0x5C, directly before the real separator in the narrow path, so a cut at
    // the wrong byte would show in the narrow game and save folders.
    std::wstring game = dir / L"ソフト表";
    std::wstring tools = game + L"\\OstrinVadavuvu";
    CreateDirectoryW(game.c_str(), nullptr);
    CreateDirectoryW(tools.c_str(), nullptr);
    ProbeResult result = RunProbe(tools + L"\\QvtConfig.exe", L"folders", dir / L"out.txt");
    ASSERT_EQ(result.exitCode, 1);
    ExpectFoldersOf(result, tools, game);
}

// In the game, the tools are "OstrinVadavuvu" beside the game program, and the current folder stays.
TEST(Folders, InGameTheToolFolderIsBesideTheGameProgram)
{
    TempDir dir(L"folders-ingame");
    ProbeResult result = RunProbe(dir / L"game.exe", L"in-game", dir / L"out.txt");
    ASSERT_EQ(result.exitCode, 1);
    // The test never creates the tool folder, so its path has to come from the game program's
    // location alone.
    ExpectFoldersOf(result, dir / L"OstrinVadavuvu", dir.Path());
    EXPECT_EQ(result.Get(L"current"), qvt_test::BuildDir());
}

// A drive whose root holds the program: the game folder is the drive name alone, and no message.
TEST(Folders, ProgramAtTheRootOfADrive)
{
    TempDir dir(L"folders-root");
    std::wstring drive;
    ProbeResult result;
    {
        // The mapping lasts only for this block. The results are already copied into strings and
        // the output file lies in the temporary folder, so the checks below do not need the drive.
        MappedDrive mapped(dir.Path());
        ASSERT_TRUE(mapped.Mapped());
        drive = mapped.Drive();
        result = RunProbe(drive + L"\\QvtConfig.exe", L"folders", dir / L"out.txt");
    }
    ASSERT_EQ(result.exitCode, 1);
    // The tool folder keeps its root backslash while the game folder loses it, as with "D:\" and
    // "D:" in the first test.
    ExpectFoldersOf(result, drive + L"\\", drive);
    EXPECT_EQ(result.Get(L"ini"), drive + L"\\Qvt.ini");
    EXPECT_EQ(result.Get(L"data"), drive + L"\\data");
}

// No backslash in the tool folder: the installation message without caption, then exit code 0.
TEST(Folders, InstallationCheckEndsTheProcessWithItsMessage)
{
    TempDir dir(L"folders-install");
    ProbeResult result = RunProbe(dir / L"probe.exe", L"install-check", dir / L"out.txt");
    // The other probe runs here end with 1, so 0 shows that the check itself ended the process.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.Get(L"returned"), L"<missing>");
    EXPECT_EQ(result.Get(L"box.text"), L"Ostrin Dazurivo is not installed correctly.");
    EXPECT_EQ(result.Get(L"box.caption"), L"(none)");
    EXPECT_EQ(result.Get(L"box.type"), std::to_wstring(MB_OK)) << "no icon";
}

} // namespace
