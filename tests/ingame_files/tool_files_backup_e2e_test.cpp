// The save backup beside the tool's own files in the save folder, in the test game with the
// library loaded as the launcher loads it: an equipment set stored after a save is no save, so
// the backup of that save keeps its note and picture when the player then quits without saving,
// however the set file is opened.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/hostgame/game_fixture.h"
#include "tests/ingame_files/backup_scenes.h"

namespace {

using namespace backup_test;
using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::TempDir;

// The tool's set file written through the game's CreateFileW, as the profile functions open it
// on a system whose build routes them through that export (Wine's profile code calls past it):
// set 0 of an earlier store.
std::string SetFileThroughTheDetour()
{
    return "writefile " + SaveFolderArgument() +
           "\\Qvt_EquipSet.ini [Ostrin Dazurivo]\\x0d\\x0aEqSet_00_00=Head/Cap\\x0d\\x0a\n";
}

// The equipment screen with its header at (100, 100), as the library reads it to store set 5 on
// the command the menu left in slot 24: the header (the layout), slot row 0 (the machine is
// ready), the command position (the command is taken), the row again, its item, and the command
// position once more (the set is written with the profile functions).
std::string StoreSetFive()
{
    return "hubset 24 12005\n"
           "text 100 100 Category/Name\n"
           "text 92 125 Head\n"
           "text 199 65 Help\n"
           "text 92 125 Head\n"
           "text 194 124 Helm\n"
           "text 199 65 Help\n";
}

std::wstring SetEntry(const std::wstring& file, const wchar_t* key)
{
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"Ostrin Dazurivo", key, L"", value, 64, file.c_str());
    return value;
}

std::wstring Note(const std::wstring& numbered) { return numbered + L"\\Qvt_SaveBackup.ini"; }

std::wstring NoteValue(const std::wstring& numbered, const wchar_t* key)
{
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"OstrinVadavuvu_v5", key, L"", value, 64, Note(numbered).c_str());
    return value;
}

} // namespace

TEST(ToolFilesBackupEndToEnd, AStoredEquipmentSetAfterASaveLeavesThatBackupWhole)
{
    TempDir folder(L"backup-equipset");
    const std::wstring& game = folder.Path();
    ASSERT_TRUE(WriteConfigTxt(game));
    GameRunOptions options;
    // The store comes well within iInterval of the save: a new save there would reuse folder 0.
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + LoadedGame(true) + "save " + SaveFolderArgument() +
                       " " + Message() + " 1\n" + SetFileThroughTheDetour() + StoreSetFive() + "exit 5\n";
    options.qvtIni = qvt_test::QvtIni(
        {"iLanguage=0", "enSaveBackup=1", "iInterval=600", "iSaveFolders=5", "enEquipSet=1"});
    options.probeEquipSetMenu = true;
    options.timeoutMs = 240000; // only a hang reaches it
    GameRunResult run = qvt_test::RunGame(game, options);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());

    // Both writes reached the set file in the character's save folder.
    const std::wstring setFile = CharacterSaveFolder(game) + L"\\Qvt_EquipSet.ini";
    ASSERT_EQ(SetEntry(setFile, L"EqSet_00_00"), L"Head/Cap");
    ASSERT_EQ(SetEntry(setFile, L"EqSet_05_00"), L"Head/Helm");

    // The save's backup is whole: its note, its picture, and no mirror of the set file.
    std::vector<std::wstring> runs = RunFolders(CharacterBackup(game));
    ASSERT_EQ(runs.size(), 1u);
    const std::wstring run0 = CharacterBackup(game) + L"\\" + runs[0];
    EXPECT_EQ(Folders(run0), std::vector<std::wstring>{L"0"});
    const std::wstring zero = run0 + L"\\0";
    EXPECT_FALSE(NoteValue(zero, L"BackupDate").empty());
    EXPECT_FALSE(NoteValue(zero, L"BackupTime").empty());
    EXPECT_TRUE(Exists(zero + L"\\Qvt_SaveBackup.jpg"));
    EXPECT_FALSE(Exists(zero + L"\\Qvt_EquipSet.ini"));
}
