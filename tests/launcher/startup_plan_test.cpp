/*
 * Checks the launcher's startup as plain values: a flag and a game path give an outcome, a set of
 * switches gives an ordered list of steps, and a folder gives the library path. The music cases
 * look at one rule from two sides. MissingMusicCopies takes its existence test as an argument, so
 * a set of names stands in for the disk, while CopyMissingMusicFiles works on real files relative
 * to the current directory.
 */
#include <gtest/gtest.h>

#include <set>

#include "launcher/music_copy.h"
#include "launcher/startup_plan.h"
#include "tests/support/test_support.h"

// Launch needs both the flag and a path. With the flag off the path makes no difference, and with
// it on an empty path still ends in the configuration program.
TEST(StartupPlan, HandsOverToTheConfigurationProgram)
{
    EXPECT_EQ(DecideStartup(false, L""), StartupOutcome::ConfigWithoutTray);
    EXPECT_EQ(DecideStartup(false, L"C:\\game\\ostrin.exe"), StartupOutcome::ConfigWithoutTray);
    EXPECT_EQ(DecideStartup(true, L""), StartupOutcome::ConfigWithTray);
    EXPECT_EQ(DecideStartup(true, L"C:\\game\\ostrin.exe"), StartupOutcome::Launch);
}

TEST(StartupPlan, StepsFollowTheSwitchesInStartupOrder)
{
    LauncherSwitches none;
    EXPECT_TRUE(PlanStartupSteps(none).empty());

    LauncherSwitches shotOnly;
    shotOnly.screenshot = true;
    auto steps = PlanStartupSteps(shotOnly);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, StartupStep::RegisterHotKey);
    EXPECT_EQ(steps[0].hotKeyId, 33000);
    EXPECT_EQ(steps[0].modifiers, UINT(MOD_CONTROL | MOD_ALT));
    EXPECT_EQ(steps[0].virtualKey, UINT(VK_SNAPSHOT));

    LauncherSwitches all;
    all.screenshot = all.log = all.fullLog = all.petInfo = all.quickSearch = all.music = all.treasureMap =
        all.equipSet = all.itemInfo = true;
    // The order is part of the result, since steps are compared by index. A hotkey step leaves the
    // window at None, and a window step leaves the hotkey id and key at 0.
    steps = PlanStartupSteps(all);
    struct Expected {
        StartupStep::Kind kind;
        int hotKey;
        UINT key;
        CompanionWindow window;
        bool show;
    } expected[] = {
        {StartupStep::RegisterHotKey, 33000, VK_SNAPSHOT, CompanionWindow::None, false},
        {StartupStep::CreateCompanion, 0, 0, CompanionWindow::Log, true},
        {StartupStep::CreateCompanion, 0, 0, CompanionWindow::PetInfo, true},
        {StartupStep::CreateCompanion, 0, 0, CompanionWindow::QuickSearch, true},
        {StartupStep::RegisterHotKey, 34102, 'F', CompanionWindow::None, false},
        {StartupStep::CreateCompanion, 0, 0, CompanionWindow::MusicPanel, true},
        {StartupStep::RegisterHotKey, 34100, 'M', CompanionWindow::None, false},
        {StartupStep::CreateCompanion, 0, 0, CompanionWindow::TreasureMap, false},
        {StartupStep::CreateCompanion, 0, 0, CompanionWindow::EquipSet, false},
        {StartupStep::CreateCompanion, 0, 0, CompanionWindow::ItemInfo, false},
    };
    // Stops here on a wrong count, as the loop would otherwise read past the end of the expected
    // table.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, expected[i].kind) << i;
        EXPECT_EQ(steps[i].hotKeyId, expected[i].hotKey) << i;
        EXPECT_EQ(steps[i].virtualKey, expected[i].key) << i;
        EXPECT_EQ(steps[i].window, expected[i].window) << i;
        EXPECT_EQ(steps[i].show, expected[i].show) << i;
    }
    // The table has no column for this flag. Index 1 is the log window, right after the screenshot
    // hotkey.
    EXPECT_TRUE(steps[1].showFullLog);

    LauncherSwitches extractedOnly;
    extractedOnly.log = true;
    steps = PlanStartupSteps(extractedOnly);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].show);
    EXPECT_FALSE(steps[0].showFullLog);
}

TEST(StartupPlan, LibraryPathIsBoundedToThePathLimit)
{
    EXPECT_EQ(FormatLibraryPathA("C:\\game\\OstrinVadavuvu"), "C:\\game\\OstrinVadavuvu\\QvtDLL.dll");
    // The added "\\QvtDLL.dll" is 11 characters, so 260 - 1 - 11 = 248 letters give a path of 259,
    // which leaves one place for the terminating null. One letter more gives an empty string, not
    // a cut path.
    std::string folder(MAX_PATH - 1 - 11, 'a');
    EXPECT_EQ(FormatLibraryPathA(folder).size(), size_t(MAX_PATH - 1));
    EXPECT_EQ(FormatLibraryPathA(folder + "b"), "");
}

TEST(MusicCopy, OnlyMissingTargetsAndOnlyWithTheMusicExtender)
{
    std::set<std::wstring> present;
    // Captures the set by reference, so the target inserted further down is seen by the same
    // callable.
    auto exists = [&present](const wchar_t* path) { return present.count(path) != 0; };
    EXPECT_TRUE(MissingMusicCopies(false, exists).empty());
    EXPECT_EQ(MissingMusicCopies(true, exists).size(), 3u);
    present.insert(kMusicFileCopies[1].target);
    auto copies = MissingMusicCopies(true, exists);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_STREQ(copies[0].target, kMusicFileCopies[0].target);
    EXPECT_STREQ(copies[1].target, kMusicFileCopies[2].target);
    for (const MusicFileCopy& copy : kMusicFileCopies) {
        EXPECT_EQ(std::wstring(copy.source).rfind(L"sound\\", 0), 0u);
        EXPECT_EQ(std::wstring(copy.target).rfind(L"user\\music\\", 0), 0u);
    }
}

TEST(MusicCopy, CopiesIntoTheGameFolderWithoutOverwriting)
{
    qvt_test::TempDir game(L"music-copy");
    CreateDirectoryW((game / L"sound").c_str(), nullptr);
    CreateDirectoryW((game / L"user").c_str(), nullptr);
    CreateDirectoryW((game / L"user\\music").c_str(), nullptr);
    for (const MusicFileCopy& copy : kMusicFileCopies)
        ASSERT_TRUE(qvt_test::WriteFileBytes(game / copy.source, "MThd source"));
    // Different bytes from the sources, so that an overwrite would show in the last check.
    ASSERT_TRUE(qvt_test::WriteFileBytes(game / kMusicFileCopies[2].target, "user's own"));

    // The copy resolves its relative paths against the current directory, which belongs to the
    // whole process; it is put back before the results are read so that later tests do not run
    // inside this folder.
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(game.Path().c_str());
    CopyMissingMusicFiles(false);
    EXPECT_FALSE(GetFileAttributesW(kMusicFileCopies[0].target) != INVALID_FILE_ATTRIBUTES);
    CopyMissingMusicFiles(true);
    SetCurrentDirectoryW(previous);

    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(game / kMusicFileCopies[0].target, bytes));
    EXPECT_EQ(bytes, "MThd source");
    ASSERT_TRUE(qvt_test::ReadFileBytes(game / kMusicFileCopies[1].target, bytes));
    EXPECT_EQ(bytes, "MThd source");
    ASSERT_TRUE(qvt_test::ReadFileBytes(game / kMusicFileCopies[2].target, bytes));
    EXPECT_EQ(bytes, "user's own");
}
