// Starting a real child with a library in front of its imports (kit_child.exe, kit_test_dll.dll).
#include "platform/detours.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "common/text_convert.h"
#include "tests/support/test_support.h"

using namespace qvt_test;

namespace {

std::wstring KitDir() { return BuildDir() + L"\\tests\\kit"; }
std::wstring ChildExe() { return KitDir() + L"\\kit_child.exe"; }
std::string TestDll() { return WideToAnsi(KitDir() + L"\\kit_test_dll.dll"); }

// Splits each line at its first '=', so a value may itself contain one. Lines without '=' are
// skipped and a repeated key keeps its last value. The tests read the map with operator[], so a
// missing key gives an empty string, not an exception.
std::map<std::string, std::string> ReadReport(const std::wstring& path)
{
    std::map<std::string, std::string> values;
    for (const std::string& line : ReadLines(path)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// The import and bound-import entries as the child's file on disk has them.
std::string FileDirectories(const std::wstring& exe)
{
    std::string bytes;
    if (!ReadFileBytes(exe, bytes) || bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return "unreadable";
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, bytes.data(), sizeof(dos));
    IMAGE_NT_HEADERS32 nt;
    // The header offset comes from the file itself, so the size is checked before the copy reads
    // past the DOS header.
    if (bytes.size() < dos.e_lfanew + sizeof(nt))
        return "unreadable";
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof(nt));
    const IMAGE_DATA_DIRECTORY* d = nt.OptionalHeader.DataDirectory;
    // Joined as "address,size", the form in which kit_child prints its import line, so the two can
    // be compared as strings. The address is relative to the image base, so where the child was
    // loaded makes no difference.
    return std::to_string(d[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress) + "," +
           std::to_string(d[IMAGE_DIRECTORY_ENTRY_IMPORT].Size);
}

// Owns one child from start to cleanup. The destructor body waits for the process before any
// member is destroyed, so dir is still there while the child may be writing its report into it.
struct Launch {
    TempDir dir{L"kit"};
    PROCESS_INFORMATION process{};
    BOOL started = FALSE;
    DWORD error = 0;

    Launch(const std::wstring& extraArguments, DWORD flags, DetourCreateProcessRoutineW routine = nullptr,
           const std::wstring& exe = ChildExe())
    {
        // Both paths are quoted so that spaces in them do not split the arguments. The report path
        // becomes the child's argv[1]. The string has to be a modifiable buffer, because
        // CreateProcessW may write to its command line.
        std::wstring commandLine = L"\"" + exe + L"\" \"" + Report() + L"\" " + extraArguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started = DetourCreateProcessWithDllW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                                              nullptr, nullptr, &startup, &process, TestDll().c_str(), routine);
        error = GetLastError();
    }
    ~Launch()
    {
        // After a failed start the handle is null and there is nothing to wait for or close.
        if (process.hProcess) {
            // A child that is still suspended, for instance after an assertion left the test
            // early, would never exit by itself, so it is ended after ten seconds.
            if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    std::wstring Report() const { return dir / L"report.txt"; }
    // Returns the exit code, or STILL_ACTIVE (259) if the child has not ended within 30 seconds.
    // The tests expect 0, so a hang shows up as a failed comparison.
    DWORD Wait()
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

TEST(CreateProcessWithDll, LibraryRunsBeforeTheChildsOwnCode)
{
    Launch launch(L"", CREATE_DEFAULT_ERROR_MODE);
    ASSERT_TRUE(launch.started) << "error " << launch.error;
    EXPECT_NE(launch.process.dwProcessId, 0u);
    ASSERT_EQ(launch.Wait(), 0u);
    auto report = ReadReport(launch.Report());
    // Together with "attached" this fixes the order: the variable was not yet set when the library
    // attached, but the static initialiser had run by the time main wrote the report.
    EXPECT_EQ(report["started"], "1");
    EXPECT_EQ(report["loaded"], "1");
    EXPECT_EQ(report["attached"], "before-child-code");
    // Without the restore the child still sees our import directory, and no bound imports.
    EXPECT_EQ(report["restored"], "-");
    EXPECT_NE(report["import"], FileDirectories(ChildExe()));
    EXPECT_EQ(report["bound"], "0,0");
}

TEST(CreateProcessWithDll, RestoreAfterWithPutsTheOriginalImportDirectoryBack)
{
    // The child ignores this argument. The library's DllMain looks for it in the process command
    // line and then calls DetourRestoreAfterWith.
    Launch launch(L"--restore", 0);
    ASSERT_TRUE(launch.started) << "error " << launch.error;
    ASSERT_EQ(launch.Wait(), 0u);
    auto report = ReadReport(launch.Report());
    EXPECT_EQ(report["loaded"], "1");
    EXPECT_EQ(report["restored"], "1");
    EXPECT_EQ(report["import"], FileDirectories(ChildExe()));
}

DWORD g_flagsSeen = 0;
// Passes everything on to CreateProcessW unchanged and keeps only the flags it was given, so a
// test can see what the kit asked for.
BOOL WINAPI RecordingCreateProcess(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inherit, DWORD flags, LPVOID environment,
                                   LPCWSTR directory, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION information)
{
    g_flagsSeen = flags;
    return CreateProcessW(application, commandLine, processAttributes, threadAttributes, inherit, flags, environment,
                          directory, startup, information);
}

TEST(CreateProcessWithDll, CallerWhoAsksSuspendedGetsASuspendedChild)
{
    Launch launch(L"", CREATE_SUSPENDED, RecordingCreateProcess);
    ASSERT_TRUE(launch.started) << "error " << launch.error;
    EXPECT_TRUE(g_flagsSeen & CREATE_SUSPENDED);
    // A zero timeout only polls, so this shows just that the child has not exited yet. The proof
    // of suspension is the next check: ResumeThread returns the previous suspend count, and 1
    // means that a single resume lets the child run. Without it Wait would time out.
    EXPECT_EQ(WaitForSingleObject(launch.process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(ResumeThread(launch.process.hThread), 1u);  // it was suspended once, by us
    ASSERT_EQ(launch.Wait(), 0u);
    EXPECT_EQ(ReadReport(launch.Report())["attached"], "before-child-code");
}

TEST(CreateProcessWithDll, TheCreateRoutineIsAskedForASuspendedChild)
{
    // The variable is shared with the suspended-child test, whose recorded flags must not be
    // mistaken for this launch's.
    g_flagsSeen = 0;
    Launch launch(L"", CREATE_DEFAULT_ERROR_MODE, RecordingCreateProcess);
    ASSERT_TRUE(launch.started);
    // The caller did not ask for suspension, yet the routine sees that bit added to the caller's
    // own flag. The exit code 0 below then shows the child was resumed without the test doing so.
    EXPECT_EQ(g_flagsSeen, static_cast<DWORD>(CREATE_DEFAULT_ERROR_MODE | CREATE_SUSPENDED));
    ASSERT_EQ(launch.Wait(), 0u);
    EXPECT_EQ(ReadReport(launch.Report())["loaded"], "1");
}

TEST(CreateProcessWithDll, FailuresReturnFalseWithAZeroedRecord)
{
    Launch missing(L"", 0, nullptr, KitDir() + L"\\no_such_program.exe");
    EXPECT_FALSE(missing.started);
    EXPECT_THAT(missing.error, testing::AnyOf(ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(missing.process.hProcess, nullptr);
    EXPECT_EQ(missing.process.dwProcessId, 0u);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring exe = ChildExe();
    // The executable exists and a null command line is allowed when the application name is given,
    // so the null library name is the argument being rejected.
    EXPECT_FALSE(DetourCreateProcessWithDllW(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                             &startup, &process, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(process.hProcess, nullptr);
}

TEST(RestoreAfterWith, ProcessNotStartedByTheKitHasNothingToRestore)
{
    auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    // Taken by value, so that the later comparison is against the old entry and not against the
    // same memory.
    IMAGE_DATA_DIRECTORY before = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    EXPECT_FALSE(DetourRestoreAfterWith());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
    EXPECT_EQ(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress, before.VirtualAddress);
    EXPECT_FALSE(DetourIsHelperProcess());
}

} // namespace
