// The save backup's steps called in this process on real files, as the file detours reach them:
// a save written with OVERLAPPED offsets is mirrored at those offsets, the mirror repeats only
// what reached the game's file, and a folder whose name only begins like the save folder's gets
// no backup. No hub: the backup then writes its note without a picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/folders.h"
#include "common/settings_store.h"
#include "ingame/detour_table.h"
#include "ingame/files/backup_state.h"
#include "ingame/files/file_watch.h"
#include "ingame/files/save_backup.h"
#include "tests/support/test_support.h"

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class SaveBackupSteps : public testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryW((dir_ / L"save").c_str(), nullptr);
        CreateDirectoryW((dir_ / L"save\\sav_Fo").c_str(), nullptr);
        CreateDirectoryW((dir_ / L"save\\sav_Foo").c_str(), nullptr);
        Folders.saveBakFolder = dir_ / L"save.bak";
        Settings.enSaveBackup = 1;
        Settings.iInterval = 9999;
        Settings.iSaveFolders = 5;
    }
    void TearDown() override { Settings.enSaveBackup = 0; }

    // The save names as a read of <folder>\adata.s1 sets them.
    void Play(const wchar_t* folderName)
    {
        SaveNames names;
        ASSERT_TRUE(MakeSaveNames((dir_ / L"save").c_str(), folderName, names));
        FileWatchLock lock;
        TheFileWatch.names = names;
    }
    HANDLE Create(const std::wstring& path, DWORD flags)
    {
        return Hook_CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr);
    }
    std::string Bytes(const std::wstring& path)
    {
        std::string bytes;
        qvt_test::ReadFileBytes(path, bytes);
        return bytes;
    }
    // The numbered folder the backup uses now.
    std::wstring Numbered() { return TheSaveBackup.numberedFolder; }

    qvt_test::TempDir dir_{L"save_backup_steps"};
    qvt_test::MessageBoxRecorder boxes_;
};

} // namespace

TEST_F(SaveBackupSteps, OverlappedWritesAreMirroredAtTheirOffsetsAndOnlyWholeSavesGetANote)
{
    ULARGE_INTEGER free{}, total{}, all{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(dir_.Path().c_str(), &free, &total, &all));
    if (free.QuadPart < (1ull << 32))
        GTEST_SKIP() << "\n!!! less than 4 GiB free on the build drive: the backup refuses to run\n";

    // sav_Fo is being played: a save into sav_Foo is not its.
    Play(L"sav_Fo");
    HANDLE other = Create(dir_ / L"save\\sav_Foo\\gdata.s1", 0);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(TheSaveBackup.openMirrors.load(), 0);
    EXPECT_TRUE(Hook_CloseHandle(other));
    FinishSaveBackup();
    EXPECT_FALSE(Exists(dir_ / L"save.bak"));

    Play(L"sav_Foo");
    const std::wstring game = dir_ / L"save\\sav_Foo\\gdata.s1";
    HANDLE file = Create(game, FILE_FLAG_OVERLAPPED);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_EQ(TheSaveBackup.openMirrors.load(), 1);
    struct Piece {
        DWORD offset;
        const char* bytes;
    };
    for (const Piece& piece : {Piece{6, "second"}, Piece{0, "first-"}}) {
        OVERLAPPED at{};
        at.Offset = piece.offset;
        at.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD written = 0;
        BOOL ok = Hook_WriteFile(file, piece.bytes, 6, nullptr, &at);
        EXPECT_TRUE(ok || GetLastError() == ERROR_IO_PENDING);
        EXPECT_TRUE(GetOverlappedResult(file, &at, &written, TRUE));
        EXPECT_EQ(written, 6u);
        CloseHandle(at.hEvent);
    }
    EXPECT_TRUE(Hook_CloseHandle(file));
    EXPECT_EQ(TheSaveBackup.openMirrors.load(), 0);
    const std::wstring zero = Numbered();
    ASSERT_FALSE(zero.empty());
    EXPECT_EQ(Bytes(game), "first-second");
    EXPECT_EQ(Bytes(zero + L"\\gdata.s1"), "first-second");
    FinishSaveBackup();
    EXPECT_TRUE(Exists(zero + L"\\Qvt_SaveBackup.ini"));

    // A write of the game that fails puts nothing into the mirror; a mirror that fails costs the note.
    file = Create(game, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Exists(zero + L"\\Qvt_SaveBackup.ini")) << "a save into the folder removes its note";
    DWORD written = 0;
    EXPECT_TRUE(Hook_WriteFile(file, "whole", 5, &written, nullptr));
    EXPECT_FALSE(Hook_WriteFile(file, nullptr, 5, &written, nullptr));
    EXPECT_TRUE(Hook_CloseHandle(file));
    EXPECT_EQ(Bytes(zero + L"\\gdata.s1"), "whole");
    FinishSaveBackup();
    EXPECT_TRUE(Exists(zero + L"\\Qvt_SaveBackup.ini"));

    file = Create(game, 0);
    HANDLE held = CreateFileW((zero + L"\\kitem.s1").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    HANDLE blocked = Create(dir_ / L"save\\sav_Foo\\kitem.s1", 0);
    ASSERT_NE(blocked, INVALID_HANDLE_VALUE) << "the game's open is never refused";
    EXPECT_TRUE(Hook_WriteFile(blocked, "kitem", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    EXPECT_TRUE(Hook_CloseHandle(blocked));
    EXPECT_TRUE(Hook_CloseHandle(file));
    CloseHandle(held);
    FinishSaveBackup();
    EXPECT_FALSE(Exists(zero + L"\\Qvt_SaveBackup.ini"));
    EXPECT_EQ(Bytes(dir_ / L"save\\sav_Foo\\kitem.s1"), "kitem");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(SaveBackupSteps, AHandleValueReusedDuringACloseKeepsItsNewMirror)
{
    ULARGE_INTEGER free{}, total{}, all{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(dir_.Path().c_str(), &free, &total, &all));
    if (free.QuadPart < (1ull << 32))
        GTEST_SKIP() << "\n!!! less than 4 GiB free on the build drive: the backup refuses to run\n";

    CreateDirectoryW((dir_ / L"save\\sav_Bar").c_str(), nullptr);
    Play(L"sav_Bar");
    HANDLE first = Create(dir_ / L"save\\sav_Bar\\gdata.s1", 0);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The close detour's steps, with another thread's open landing on the freed handle value
    // between the game's close and the mirror's.
    HANDLE mirror = SaveBackupMirrorDetach(first);
    ASSERT_NE(mirror, nullptr);
    ASSERT_TRUE(True_CloseHandle(first));
    HANDLE second = Create(dir_ / L"save\\sav_Bar\\cdata.s1", 0);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    SaveBackupMirrorClose(mirror);
    if (second != first) {
        Hook_CloseHandle(second);
        FinishSaveBackup();
        GTEST_SKIP() << "the system gave the second open another handle value";
    }
    DWORD written = 0;
    EXPECT_TRUE(Hook_WriteFile(second, "cdata", 5, &written, nullptr));
    EXPECT_TRUE(Hook_CloseHandle(second));
    EXPECT_EQ(TheSaveBackup.openMirrors.load(), 0);
    const std::wstring numbered = Numbered();
    ASSERT_FALSE(numbered.empty());
    EXPECT_EQ(Bytes(numbered + L"\\cdata.s1"), "cdata");
    FinishSaveBackup();
    EXPECT_TRUE(Exists(numbered + L"\\Qvt_SaveBackup.ini"));
}
