// What the save backup decides, as values: the save folder test, folder names, the interval,
// the rotation's choice, the files left out of the copy, the free-space verdict and the bytes a
// mirror repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingame/files/backup_rules.h"

// The comparison ignores case and a trailing backslash on the folder, but a longer path counts as
// below only when the folder's name ends at a separator. That is why sav_Foo\sub is inside sav_Foo
// while sav_Foo2 is not. The match must also start at the beginning of the path: the D: case
// contains the whole folder text further in and is still outside.
TEST(BackupRules, AFileBelongsToTheSaveFolderOnlyWhenItsFolderIsThatFolderOrBelow)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        bool inside;
    };
    const Case cases[] = {
        {L"C:\\Game\\save\\sav_Foo", L"C:\\Game\\save\\sav_Foo", true},
        {L"c:\\game\\SAVE\\SAV_FOO", L"C:\\Game\\save\\sav_Foo", true},
        {L"C:\\Game\\save\\sav_Foo\\sub", L"C:\\Game\\save\\sav_Foo", true},
        {L"C:\\Game\\save\\sav_Foo", L"C:\\Game\\save\\sav_Foo\\", true},
        {L"C:\\Game\\save\\sav_Foo", L"C:\\Game\\save\\sav_Fo", false}, // sav_Fo never catches sav_Foo
        {L"C:\\Game\\save\\sav_Foo2", L"C:\\Game\\save\\sav_Foo", false},
        {L"C:\\Game\\save", L"C:\\Game\\save\\sav_Foo", false},
        {L"C:\\Game\\save\\sav_Foo", L"", false}, // no save name: nothing is inside
        {L"", L"", false},
        {L"D:\\Other\\C:\\Game\\save\\sav_Foo", L"C:\\Game\\save\\sav_Foo", false},
    };
    for (const Case& c : cases) {
        // The case number comes from the element's address, so the loop has to bind by reference;
        // with a copy the subtraction would mean nothing.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(IsFolderOrBelow(c.path, c.folder), c.inside);
    }
    // FolderPart drops the last separator and the file name. A bare file name has no folder and
    // gives an empty string.
    EXPECT_EQ(FolderPart(L"C:\\Game\\save\\sav_Foo\\gdata.s1"), L"C:\\Game\\save\\sav_Foo");
    EXPECT_EQ(FolderPart(L"gdata.s1"), L"");
}

TEST(BackupRules, RunFolderNamesAndTheNamesTheRotationKnows)
{
    // The fields run year, month, day, hour, minute, second. The year is cut to two digits (2026
    // gives 26, 2000 gives 00) and each field is padded with zeros, so within one century the
    // names sort as text in order of time.
    EXPECT_EQ(RunFolderName({2026, 12, 6, 9, 5, 3}), L"26-12-06 09.05.03");
    EXPECT_EQ(RunFolderName({2000, 1, 1, 0, 0, 0}), L"00-01-01 00.00.00");
    // The optional number tells apart runs that start in the same second; it goes behind the date,
    // so the name still counts as dated.
    EXPECT_EQ(RunFolderName({2026, 12, 6, 9, 5, 3}, 2), L"26-12-06 09.05.03 (2)");
    struct Case {
        const wchar_t* name;
        bool dated;
    };
    // Only the first 17 characters decide: digits and separators must stand in their exact places,
    // and whatever follows is accepted. A name one digit short, with another separator or with a
    // leading space is not dated.
    const Case cases[] = {
        {L"26-12-06 09.05.03", true},  {L"26-12-06 09.05.03 (2)", true}, {L"26-12-06 09.05.03 old", true},
        {L"26-12-06 09.05.0", false},  {L"26-12-06_09.05.03", false},    {L"26/12/06 09.05.03", false},
        {L"keep", false},              {L" 26-12-06 09.05.03", false},   {L"2a-12-06 09.05.03", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDatedFolderName(c.name), c.dated) << static_cast<int>(&c - cases);
    EXPECT_TRUE(HasDigit(L"0"));
    EXPECT_TRUE(HasDigit(L"copy 12"));
    EXPECT_FALSE(HasDigit(L"keep"));
    EXPECT_FALSE(HasDigit(L""));
}

TEST(BackupRules, ANewNumberedFolderIsDueAtTheRunsFirstBackupAndAfterTheInterval)
{
    // The clock values are milliseconds and the interval is in seconds: with 600, a difference of
    // 599999 is not yet due and 600000 is. A counter of -1 stands for a run without a backup so
    // far and is due although no time has passed.
    struct Case {
        int counter;
        uint32_t now;
        uint32_t last;
        int interval;
        bool due;
    };
    // The wrap cases need unsigned 32-bit subtraction. 0xFFFFFC18 lies 1000 ms before the wrap, so
    // now 500 gives 1500 ms, below the 2000 asked for, and now 5000 gives 6000 ms. Comparing now
    // with last directly would see a clock running backwards.
    const Case cases[] = {
        {-1, 0, 0, 600, true},
        {0, 599999, 0, 600, false},
        {0, 600000, 0, 600, true},
        {3, 500, 0xFFFFFC18u, 2, false}, // 1.5 s across the clock's wrap
        {3, 5000, 0xFFFFFC18u, 2, true}, // 6 s across the wrap
        {0, 10, 10, 0, true},             // interval 0: every save gets its folder
        {0, 10, 10, -5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewFolderDue(c.counter, c.now, c.last, c.interval), c.due) << static_cast<int>(&c - cases);
}

TEST(BackupRules, TheRotationRemovesTheOldestDatedRunsButNeverTheRunInUse)
{
    // The names are out of order on purpose, so the choice must come from sorting them and not
    // from the order of the listing. "keep" has no date and takes no place in the count.
    const std::vector<std::wstring> five = {L"20-01-05 00.00.00", L"20-01-01 00.00.00", L"keep",
                                            L"20-01-03 00.00.00", L"20-01-02 00.00.00", L"20-01-04 00.00.00"};
    const std::wstring current = L"26-12-06 09.05.03";
    struct Case {
        std::vector<std::wstring> names;
        int saveFolders;
        std::vector<std::wstring> victims;
    };
    // The run in use counts towards the limit though it can't be chosen itself: these are six
    // dated names, so a limit of 5 gives one victim and a limit of 6 gives none.
    std::vector<std::wstring> withCurrent = five;
    withCurrent.push_back(current);
    // Eight old runs and the current one make nine dated names; with 5 kept, four must go, the
    // three of 2019 and then the first of 2020.
    std::vector<std::wstring> eight = withCurrent;
    eight.insert(eight.end(), {L"19-01-03 00.00.00", L"19-01-01 00.00.00", L"19-01-02 00.00.00"});
    const Case cases[] = {
        // Five old runs and the new one: the oldest goes, five remain.
        {withCurrent, 5, {L"20-01-01 00.00.00"}},
        {withCurrent, 6, {}},
        {eight, 5, {L"19-01-01 00.00.00", L"19-01-02 00.00.00", L"19-01-03 00.00.00", L"20-01-01 00.00.00"}},
        // Below 5, and the missing key's 0, count as 5.
        {withCurrent, 3, {L"20-01-01 00.00.00"}},
        {withCurrent, 0, {L"20-01-01 00.00.00"}},
        {withCurrent, -1, {L"20-01-01 00.00.00"}},
        {{L"20-01-01 00.00.00", L"20-01-02 00.00.00", current}, 5, {}},
        {{current}, 5, {}},
        {{}, 5, {}},
        // Names only "keep" and friends: never touched.
        {{L"keep", L"backup", L"x 20-01-01 00.00.00"}, 5, {}},
        // Same-second runs sort after their first.
        {{L"20-01-01 00.00.00 (2)", L"20-01-01 00.00.00", L"20-01-02 00.00.00", L"20-01-03 00.00.00",
          L"20-01-04 00.00.00", current},
         5,
         {L"20-01-01 00.00.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // The vectors are compared element by element, so the victims must also come oldest first.
        EXPECT_EQ(RotationVictims(c.names, current, c.saveFolders), c.victims);
    }
    // The run in use is recognised in any case and is never a victim, however many are kept.
    EXPECT_EQ(RotationVictims({L"20-01-01 00.00.00"}, L"20-01-01 00.00.00", 5), std::vector<std::wstring>{});
}

TEST(BackupRules, TheLibrarysOwnFilesStayOutOfTheCopy)
{
    // The whole name is compared without regard to case.
    for (const wchar_t* name : {L"Qvt_SaveChain.ini", L"qvt_savebackup.INI", L"QVT_SAVEBACKUP.JPG"})
        EXPECT_TRUE(IsLeftOutOfCopy(name)) << static_cast<int>(name[4]);
    // Qvt_EquipSet.ini is copied with the save, although the next test counts it among the tool's
    // own files. A longer name that merely begins like a listed one is copied too.
    for (const wchar_t* name : {L"gdata.s1", L"Qvt_EquipSet.ini", L"Qvt_SaveBackup.ini.old", L""})
        EXPECT_FALSE(IsLeftOutOfCopy(name));
}

TEST(BackupRules, TheToolsOwnFilesInTheSaveFolderAreNoSave)
{
    // This list is wider than the one for the copy: Qvt_EquipSet.ini is in it as well, so that
    // file goes into a backup but does not count as a save.
    for (const wchar_t* name : {L"Qvt_EquipSet.ini", L"QVT_EQUIPSET.INI", L"Qvt_SaveChain.ini", L"qvt_savebackup.ini",
                                L"Qvt_SaveBackup.jpg"})
        EXPECT_TRUE(IsToolFileOfSaveFolder(name)) << static_cast<int>(name[4]);
    for (const wchar_t* name : {L"gdata.s1", L"adata.s1", L"Qvt_EquipSet.ini.bak", L"EquipSet.ini", L""})
        EXPECT_FALSE(IsToolFileOfSaveFolder(name));
}

TEST(BackupRules, FourGibibytesFreeAreEnough)
{
    // A failed query is reported as such even when the number beside it would be plenty, so the
    // caller can tell an unknown amount from a full disk.
    EXPECT_EQ(JudgeFreeSpace(false, 1ull << 40), FreeSpaceVerdict::QueryFailed);
    EXPECT_EQ(JudgeFreeSpace(true, 0), FreeSpaceVerdict::TooLittle);
    // The limit itself is enough: 2^32 bytes pass and one byte less does not.
    EXPECT_EQ(JudgeFreeSpace(true, (1ull << 32) - 1), FreeSpaceVerdict::TooLittle);
    EXPECT_EQ(JudgeFreeSpace(true, 1ull << 32), FreeSpaceVerdict::Enough);
    EXPECT_EQ(JudgeFreeSpace(true, 1ull << 40), FreeSpaceVerdict::Enough);
}

TEST(BackupRules, TheMirrorRepeatsOnlyTheBytesThatReachedTheFile)
{
    // A known count is used but never exceeds what was asked: 40 of 100 gives 40, and 500 of 100
    // gives 100. Without a count, a write that succeeded or is still pending is taken as complete
    // and gives 100. A failed write that is not pending gives 0.
    struct Case {
        bool ok, pending, countKnown;
        uint32_t written, asked, reached;
    };
    const Case cases[] = {
        {true, false, true, 100, 100, 100},  {true, false, true, 40, 100, 40},   {false, false, true, 0, 100, 0},
        {false, true, false, 0, 100, 100},   {true, false, false, 0, 100, 100},  {true, false, true, 500, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesThatReachedFile(c.ok, c.pending, c.countKnown, c.written, c.asked), c.reached)
            << static_cast<int>(&c - cases);
}
