// The file detours called in this process on real files, as the game's calls reach them: the
// music list comes from the shipped library's resource (loaded as data), the save-name box is a
// static control in a hub of our own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "common/folders.h"
#include "common/hub.h"
#include "common/program_start.h"
#include "common/settings_store.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/files/file_watch.h"
#include "ingame/ostrin_state.h"
#include "tests/support/test_support.h"

namespace {

// The bytes are written as escapes so that they stay Shift-JIS whatever encoding the source is
// compiled in. The config.txt test looks this word up in the title map once the language has been
// read.
const char kWearJa[] = "\x91\x95\x94\xF5"; // 装備

// Each test calls the Hook_ functions directly and then looks at three things: what the caller got
// back, what is on disk, and the process-wide state (TheFileWatch, Settings, GameLanguage,
// Folders). That state outlives a test, so SetUp puts the parts used here back to known values and
// TearDown undoes what points at the fixture's own window and module.
class FileHooksTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW hubClass{};
        hubClass.lpfnWndProc = DefWindowProcW;
        // Without these extra bytes the SetWindowLongW below would have no slot to write the box's
        // handle into.
        hubClass.cbWndExtra = kHubWindowExtraBytes;
        hubClass.hInstance = GetModuleHandleW(nullptr);
        hubClass.lpszClassName = kHubWindowClass;
        // The class stays registered for the life of the process, so from the second test on this
        // call fails and the first registration is used. That is why its result is not checked.
        RegisterClassW(&hubClass);
        hub_ = CreateWindowW(kHubWindowClass, kHubWindowTitle.Current().c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100,
                             100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        box_ = CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, 160, 24, hub_, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
        SetWindowLongW(hub_, HUB_SAVE_NAME_BOX, WindowToSlot(box_));
        // The detours can reach the box only through the hub, so a search that found another
        // window, or none, would make the box checks meaningless.
        ASSERT_EQ(FindHubWindow(), hub_);
        // Loaded as data, the library's resources can be read but none of its code runs, so it
        // installs nothing in the test process. The detours under test are those linked into the
        // test itself.
        library_ = LoadLibraryExW((qvt_test::DistDir() + L"\\QvtDLL.dll").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(library_, nullptr);
        LibraryModule = library_;
        // Windows reuses handle values, so a handle left over from an earlier test could match a
        // file opened in this one. The digit -1 stands for none saved yet.
        TheFileWatch.tracked = {nullptr, kTrackNone};
        TheFileWatch.errorFile = nullptr;
        TheFileWatch.savedNumlockDigit = -1;
        TheFileWatch.names = SaveNames{};
        Settings.enNumlockOff = 1;
        Settings.enMusicVadavuvu = 1;
        Settings.enMusicVadavuvu_NoReplace = 0;
        GameLanguage = 0;
        Folders.saveFolder = dir_ / L"save";
        CreateDirectoryW(Folders.saveFolder.c_str(), nullptr);
    }
    // The language index goes back to 0 before the label is formatted, because the label follows
    // the language and ErrorTxtEndsWithTheLibrarysLineInItsLanguage leaves it at 1. Destroying the
    // hub also destroys the box, its child window.
    void TearDown() override
    {
        // Cleared before FreeLibrary so that the global does not name a module that is already
        // gone.
        LibraryModule = nullptr;
        FreeLibrary(library_);
        DestroyWindow(hub_);
        FindHubWindow();
        SetLanguageIndex(0);
        FormatBuildLabel();
        GameLanguage = 0;
    }

    // Goes through the ANSI detour, so the path must survive the conversion to the system code
    // page. Sharing allows other readers only: a handle from here has to be closed before the same
    // file can be opened for writing.
    HANDLE Open(const std::wstring& path, DWORD access, DWORD creation = OPEN_EXISTING)
    {
        return Hook_CreateFileA(WideToAnsi(path).c_str(), access, FILE_SHARE_READ, nullptr, creation, 0, nullptr);
    }
    // The string is cut to the count the detour reported, so comparing it checks both the bytes
    // and their number. A read at the end of the file must still succeed and gives an empty
    // string.
    std::string Read(HANDLE file, DWORD count)
    {
        std::string bytes(count, '\0');
        DWORD got = 0;
        EXPECT_TRUE(Hook_ReadFile(file, bytes.data(), count, &got, nullptr));
        bytes.resize(got);
        return bytes;
    }
    std::wstring BoxText()
    {
        wchar_t text[260] = {};
        GetWindowTextW(box_, text, 260);
        return text;
    }
    std::string FileBytes(const std::wstring& path)
    {
        std::string bytes;
        qvt_test::ReadFileBytes(path, bytes);
        return bytes;
    }

    qvt_test::TempDir dir_{L"file_hooks"};
    HWND hub_ = nullptr;
    HWND box_ = nullptr;
    HMODULE library_ = nullptr;
};

} // namespace

// Follows one digit through a full cycle. The file holds "1", the game is shown "0", the game
// writes "0" back, and the file must hold "1" again. The digit seen in the read is therefore
// remembered past the close of that handle and put in place by a later write through another one.
TEST_F(FileHooksTest, ConfigTxtTeachesTheLanguageAndTheUsersNumlockDigitSurvivesAReadOnlyWrite)
{
    const std::wstring config = dir_ / L"config.txt";
    ASSERT_TRUE(qvt_test::WriteFileBytes(config, "language.\t\"0\"\r\nautoNumlock.\t\"1\"\r\n"));
    HANDLE file = Open(config, GENERIC_READ);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Read(file, 4096), "language.\t\"0\"\r\nautoNumlock.\t\"0\"\r\n") << "the game never switches Num Lock";
    // SetUp left 0 here, so the 1 can only come from the read: the file's "0" gives language 1,
    // and "1" would give 0.
    EXPECT_EQ(GameLanguage, 1);
    EXPECT_EQ(OstrinState.titleMap.Find(kWearJa), 16);
    EXPECT_TRUE(Hook_CloseHandle(file));
    EXPECT_EQ(TheFileWatch.tracked.handle, nullptr) << "closed: forgotten";

    // The game writes its settings back from a buffer the library must not change.
    const char written[] = "language.\t\"0\"\r\nautoNumlock.\t\"0\"\r\n";
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // A page of its own is needed because protection works on whole pages. Once it is
    // PAGE_READONLY, a detour that patched the digit in the caller's buffer would fault here
    // instead of passing unnoticed.
    char* page = static_cast<char*>(VirtualAlloc(nullptr, info.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(page, nullptr);
    std::memcpy(page, written, sizeof written - 1);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(page, info.dwPageSize, PAGE_READONLY, &old));
    file = Open(config, GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    // The size leaves out the literal's closing zero, which must not reach the file. The count
    // reported back must be the game's own 33 bytes even though one of them differs on disk.
    EXPECT_TRUE(Hook_WriteFile(file, page, sizeof written - 1, &count, nullptr));
    EXPECT_EQ(count, sizeof written - 1);
    EXPECT_TRUE(Hook_CloseHandle(file));
    EXPECT_EQ(FileBytes(config), "language.\t\"0\"\r\nautoNumlock.\t\"1\"\r\n");
    EXPECT_EQ(std::string(page, sizeof written - 1), written);
    VirtualFree(page, 0, MEM_RELEASE);

    // Without enNumlockOff the game's own value goes through both ways.
    Settings.enNumlockOff = 0;
    // The file still holds the "1" restored above, so seeing it unchanged shows that the read no
    // longer swaps the digit.
    file = Open(config, GENERIC_READ);
    EXPECT_EQ(Read(file, 4096), "language.\t\"0\"\r\nautoNumlock.\t\"1\"\r\n");
    Hook_CloseHandle(file);
}

// Only one file is followed at a time. The name user_config.txt is not watched at all, while
// Config.txt in another case is watched but not followed, and opening it still ends the following
// of config.txt.
TEST_F(FileHooksTest, OnlyTheGamesExactConfigNameIsFollowedAndAnotherWatchedOpenReplacesIt)
{
    const std::string content = "language.\t\"1\"\r\nautoNumlock.\t\"1\"\r\n";
    CreateDirectoryW((dir_ / L"other").c_str(), nullptr);
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir_ / L"user_config.txt", content));
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir_ / L"other\\Config.txt", content));
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir_ / L"config.txt", content));
    // The files say "1", which would set the language to 0. Starting from 1 makes a wrongly
    // followed read visible.
    GameLanguage = 1;

    HANDLE user = Open(dir_ / L"user_config.txt", GENERIC_READ);
    EXPECT_EQ(Read(user, 4096), content);
    Hook_CloseHandle(user);
    EXPECT_EQ(GameLanguage, 1);

    HANDLE config = Open(dir_ / L"config.txt", GENERIC_READ);
    // Opened while config.txt is still open and before it is read: this order is what makes the
    // later open take its place.
    HANDLE other = Open(dir_ / L"other\\Config.txt", GENERIC_READ);
    EXPECT_EQ(Read(other, 4096), content);
    EXPECT_EQ(Read(config, 4096), content) << "the later watched open replaced the followed file";
    EXPECT_EQ(GameLanguage, 1);
    Hook_CloseHandle(other);
    Hook_CloseHandle(config);
}

// The game's own list is 100 bytes and the resource 981, so every size and read tells which of the
// two was served. The game measures the list by seeking to its end, so the seek has to answer for
// the resource as well as the reads.
TEST_F(FileHooksTest, TheMusicListComesFromTheLibraryAndItsHandleStaysOpen)
{
    std::string resource;
    ASSERT_TRUE(qvt_test::ReadFileBytes(qvt_test::SourceDir() + L"\\resources\\musiclist_qvt.txt", resource));
    ASSERT_EQ(resource.size(), 981u);
    const std::wstring list = dir_ / L"musiclist.txt";
    const std::string own(100, 'g');
    ASSERT_TRUE(qvt_test::WriteFileBytes(list, own));

    HANDLE file = Open(list, GENERIC_READ);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Hook_SetFilePointer(file, 0, nullptr, FILE_END), 981u);
    EXPECT_EQ(Hook_SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
    EXPECT_EQ(Read(file, 900), resource.substr(0, 900));
    // The first read took 900 of the 981 bytes, so this one asks for 900 and gets the remaining
    // 81.
    EXPECT_EQ(Read(file, 900), resource.substr(900)) << "no more than is left";
    EXPECT_EQ(Read(file, 900), "");
    EXPECT_TRUE(Hook_CloseHandle(file));
    // The detour reports success but leaves the real handle open. GetFileSize bypasses the detours
    // and still sees the 100 bytes on disk, and the test then closes the handle itself.
    EXPECT_EQ(GetFileSize(file, nullptr), 100u) << "the handle was not closed";
    CloseHandle(file);

    // Replacement off, or the feature off: the game's own list.
    for (int step = 0; step < 2; ++step) {
        // Step 0 keeps the feature on with replacement switched off; step 1 switches the feature
        // off and leaves NoReplace at 0. Each setting is thus shown to be enough by itself.
        Settings.enMusicVadavuvu_NoReplace = step == 0;
        Settings.enMusicVadavuvu = step == 1 ? 0 : 1;
        file = Open(list, GENERIC_READ);
        EXPECT_EQ(Hook_SetFilePointer(file, 0, nullptr, FILE_END), 100u);
        Hook_SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        EXPECT_EQ(Read(file, 981), own);
        EXPECT_TRUE(Hook_CloseHandle(file));
        EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE) << "closed for real";
    }

    // Without the resource the list is followed, but the game reads its own file.
    Settings.enMusicVadavuvu = 1;
    Settings.enMusicVadavuvu_NoReplace = 0;
    // Takes away the module the resource is looked up in, while both settings ask for replacement.
    // The seek and the read must then agree on the 100 bytes of the real file.
    LibraryModule = nullptr;
    file = Open(list, GENERIC_READ);
    EXPECT_EQ(Hook_SetFilePointer(file, 0, nullptr, FILE_END), 100u);
    Hook_SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    EXPECT_EQ(Read(file, 981), own);
    EXPECT_TRUE(Hook_CloseHandle(file));
    CloseHandle(file);
}

// The folder "missing" is never created, so each open fails although its name is a watched one.
// Following INVALID_HANDLE_VALUE would tie the state to a handle that is no file.
TEST_F(FileHooksTest, AFailedOpenIsNeverFollowed)
{
    const std::wstring missing = dir_ / L"missing\\";
    for (const wchar_t* name : {L"musiclist.txt", L"config.txt"}) {
        HANDLE file = Open(missing + name, GENERIC_READ);
        ASSERT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(TheFileWatch.tracked.handle, nullptr) << name;
    }
    HANDLE file = Open(missing + L"error.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_EQ(file, INVALID_HANDLE_VALUE);
    // Whatever the detour does after the real open must leave the last error as it was. It is read
    // here before any other file call can replace it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << "the game sees the open's own error";
    EXPECT_EQ(TheFileWatch.errorFile, nullptr);
}

// Uses the wide detour, and a name in capitals, to show that the error file is recognised in any
// case. CREATE_ALWAYS empties the file on the second round, so the two languages' lines do not
// pile up.
TEST_F(FileHooksTest, ErrorTxtEndsWithTheLibrarysLineInItsLanguage)
{
    for (int language : {0, 1}) {
        SetLanguageIndex(language);
        // Must follow SetLanguageIndex: the expected text below is built from BuildLabel, which
        // has to be in the same language as the line the detour adds.
        FormatBuildLabel();
        const std::wstring error = dir_ / L"ERROR.txt";
        HANDLE file = Hook_CreateFileW(error.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD count = 0;
        Hook_WriteFile(file, "boom", 4, &count, nullptr);
        EXPECT_TRUE(Hook_CloseHandle(file));
        std::string label = WideToAnsi(BuildLabel);
        std::string expected =
            language == 0 ? "boom\r\n\r\nThis error occurred during running Ostrin Dazurivo " + label + "."
                          : "boom\r\n\r\n\x82\xB1\x82\xCC\x83\x47\x83\x89\x81\x5B\x82\xCDOstrin Dazurivo " + label +
                                "\x82\xF0\x8E\xC0\x8D\x73\x92\x86\x82\xC9\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5"
                                "\x82\xBD\x81\x42";
        // The file was opened with no sharing, so it can be read back only after the close.
        EXPECT_EQ(FileBytes(error), expected);
        EXPECT_EQ(TheFileWatch.errorFile, nullptr) << "forgotten after its close";
    }
    // Read only: no line is added.
    HANDLE file = Open(dir_ / L"ERROR.txt", GENERIC_READ);
    // Taken while the handle is still open and compared with the bytes after the close, so a line
    // added on closing would show.
    std::string before = FileBytes(dir_ / L"ERROR.txt");
    Hook_CloseHandle(file);
    EXPECT_EQ(FileBytes(dir_ / L"ERROR.txt"), before);
}

// Reading adata.s1 files the save's names in two places, the box in the hub and CurrentSaveNames,
// and the two are checked together so that they cannot drift apart.
TEST_F(FileHooksTest, ASavesFirstFileNamesTheCharacterAndTheLaunchersBox)
{
    auto makeSave = [&](const std::wstring& folder) {
        std::wstring path = Folders.saveFolder + L"\\" + folder;
        CreateDirectoryW(path.c_str(), nullptr);
        qvt_test::WriteFileBytes(path + L"\\adata.s1", "data");
        return path;
    };
    std::wstring foo = makeSave(L"sav_Foo");
    // The file on disk is adata.s1; the capitals check that the name is matched in any case.
    HANDLE file = Open(foo + L"\\ADATA.s1", GENERIC_READ);
    Hook_CloseHandle(file);
    EXPECT_EQ(BoxText(), L"sav_Foo");
    SaveNames names = CurrentSaveNames();
    EXPECT_STREQ(names.folderName, L"sav_Foo");
    EXPECT_STREQ(names.saveName, L"Foo");
    EXPECT_EQ(std::wstring(names.characterSaveFolder), foo);
    EXPECT_EQ(std::string(names.characterSaveFolderA), WideToAnsi(foo));

    // A write (the game saving) names nothing; another save read replaces the names.
    std::wstring bar = makeSave(L"sav_Bar");
    // The file exists and the open succeeds, so only the access asked for keeps the names at
    // sav_Foo.
    Hook_CloseHandle(Open(bar + L"\\adata.s1", GENERIC_WRITE));
    EXPECT_EQ(BoxText(), L"sav_Foo");
    Hook_CloseHandle(Open(bar + L"\\adata.s1", GENERIC_READ));
    EXPECT_EQ(BoxText(), L"sav_Bar");
    EXPECT_STREQ(CurrentSaveNames().saveName, L"Bar");

    // A name the launcher's box cannot hold whole is not filed at all.
    std::wstring tooLong = makeSave(L"sav_" + std::wstring(66, L'x'));
    Hook_CloseHandle(Open(tooLong + L"\\adata.s1", GENERIC_READ));
    EXPECT_EQ(BoxText(), L"");
    names = CurrentSaveNames();
    EXPECT_STREQ(names.folderName, L"");
    EXPECT_STREQ(names.characterSaveFolder, L"");
    EXPECT_STREQ(names.characterSaveFolderA, "");
    std::wstring longest = makeSave(L"sav_" + std::wstring(59, L'y'));
    Hook_CloseHandle(Open(longest + L"\\adata.s1", GENERIC_READ));
    EXPECT_EQ(BoxText().size(), 63u);

    // A Japanese character name, as the game's ANSI call passes it under a Japanese code page.
    if (GetACP() == 932) {
        std::wstring alice = makeSave(L"sav_\u30A2\u30EA\u30B9"); // アリス
        Hook_CloseHandle(Open(alice + L"\\adata.s1", GENERIC_READ));
        EXPECT_EQ(BoxText(), L"sav_\u30A2\u30EA\u30B9");
        EXPECT_EQ(std::string(CurrentSaveNames().characterSaveFolderA), WideToAnsi(alice));
        EXPECT_NE(WideToAnsi(alice).find("\x83\x41\x83\x8A\x83\x58"), std::string::npos);
    }
}
