#include "launcher/game_start.h"

#include <shlwapi.h>

#include <cwctype>

#include "common/folders.h"
#include "common/hub.h"
#include "common/settings_store.h"
#include "launcher/engine_marker.h"
#include "launcher/startup_plan.h"
#include "platform/detours.h"

namespace {

// The job of the game being made on this thread, joined right at its creation.
thread_local HANDLE makingJob = nullptr;

// Ends a process that was made and never let run, and forgets it.
void EndMadeProcess(PROCESS_INFORMATION& process)
{
    TerminateProcess(process.hProcess, 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process = PROCESS_INFORMATION{};
}

BOOL WINAPI CreateProcessInJob(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                               LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                               LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                               LPPROCESS_INFORMATION processInformation)
{
    if (!CreateProcessW(applicationName, commandLine, processAttributes, threadAttributes, inheritHandles,
                        creationFlags, environment, currentDirectory, startupInfo, processInformation))
        return FALSE;
    if (makingJob && !AssignProcessToJobObject(makingJob, processInformation->hProcess)) {
        // Without the job a held game would outlive a launcher that ends before letting it run.
        EndMadeProcess(*processInformation);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

bool SetJobLimits(HANDLE job, DWORD limits)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION information{};
    information.BasicLimitInformation.LimitFlags = limits;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &information, sizeof(information)) != FALSE;
}

// "X:\..." or "\\server\...": a path that means the same file whatever the current folder is.
bool IsFullPath(const std::wstring& path)
{
    auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && slash(path[2]))
        return true;
    return path.size() >= 3 && slash(path[0]) && slash(path[1]);
}

} // namespace

std::string LibraryPathForGame(const std::wstring& toolFolder, const std::string& toolFolderA)
{
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, toolFolder.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (size > 0 && !lossy)
        return FormatLibraryPathA(toolFolderA);
    wchar_t shortPath[MAX_PATH] = {};
    DWORD length = GetShortPathNameW(toolFolder.c_str(), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return FormatLibraryPathA(toolFolderA);
    char shortPathA[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, shortPath, -1, shortPathA, MAX_PATH, nullptr, nullptr);
    return FormatLibraryPathA(shortPathA);
}

CPreparedGame::~CPreparedGame() { Abandon(); }

void CPreparedGame::Begin(const std::wstring& toolFolder, const std::string& toolFolderA)
{
    if (thread_ || process_.hProcess)
        return;
    toolFolder_ = toolFolder;
    toolFolderA_ = toolFolderA;
    thread_ = CreateThread(nullptr, 0, &CPreparedGame::Run, this, 0, nullptr);
}

DWORD WINAPI CPreparedGame::Run(void* self)
{
    static_cast<CPreparedGame*>(self)->Make();
    return 0;
}

// Only files and the new process are touched here, never the current folder or a window: the
// launcher's thread builds its windows meanwhile.
void CPreparedGame::Make()
{
    ProgramFolders folders;
    SetToolFolders(folders, toolFolder_, toolFolderA_);
    if (!DeriveGameFolders(folders))
        return;
    const std::wstring iniPath = JoinPath(folders.toolFolder, kSettingsFileName);
    if (!PathFileExistsW(iniPath.c_str()))
        return;
    CSettingsStore settings;
    settings.SetLocation(kSettingsSection, iniPath);
    std::wstring program = settings.ReloadText(SettingKey::wstrOstrin);
    if (!IsFullPath(program) || !FileHasEngineMarker(program))
        return;
    std::string libraryPath = LibraryPathForGame(folders.toolFolder, folders.toolFolderA);
    if (libraryPath.empty())
        return;

    job_ = CreateJobObjectW(nullptr, nullptr);
    if (!job_)
        return;
    if (!SetJobLimits(job_, JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK)) {
        CloseJob();
        return;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    makingJob = job_;
    // The game folder is given, not inherited: the launcher's current folder is not this thread's to use.
    BOOL made = DetourCreateProcessWithDllW(program.c_str(), nullptr, nullptr, nullptr, FALSE,
                                            CREATE_DEFAULT_ERROR_MODE | CREATE_SUSPENDED, nullptr,
                                            folders.gameFolder.c_str(), &startup, &process, libraryPath.c_str(),
                                            CreateProcessInJob);
    makingJob = nullptr;
    if (!made) {
        CloseJob();
        return;
    }
    program_ = program;
    libraryPath_ = libraryPath;
    process_ = process;
    LetLoad();
}

// The game loads while the windows are built; its library stops at the event, before it looks for them
// and before any code of the game. Without the event, or with one of that name made by someone else
// (whose setting we cannot rule out), the game stays held until taken; the event is set then all the same.
void CPreparedGame::LetLoad()
{
    ready_ = CreateEventW(nullptr, TRUE, FALSE, CompanionsReadyEventName(process_.dwProcessId).c_str());
    if (ready_ && GetLastError() != ERROR_ALREADY_EXISTS)
        loading_ = ResumeThread(process_.hThread) != static_cast<DWORD>(-1);
}

DWORD CPreparedGame::WaitMade()
{
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    return process_.dwProcessId;
}

void CPreparedGame::CloseJob()
{
    if (job_)
        CloseHandle(job_);
    job_ = nullptr;
}

bool CPreparedGame::Take(const std::wstring& program, const std::string& libraryPath, PROCESS_INFORMATION& process)
{
    WaitMade();
    if (!process_.hProcess || program != program_ || libraryPath != libraryPath_ ||
        !SetJobLimits(job_, JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK)) {
        // Made for other settings than the launch's, or it would still end with the launcher.
        Abandon();
        return false;
    }
    CloseJob();
    if (ready_) {
        SetEvent(ready_);
        CloseHandle(ready_);
        ready_ = nullptr;
    }
    if (!loading_)
        ResumeThread(process_.hThread);
    loading_ = false;
    process = process_;
    process_ = PROCESS_INFORMATION{};
    return true;
}

void CPreparedGame::Abandon()
{
    WaitMade();
    if (process_.hProcess)
        EndMadeProcess(process_);
    if (ready_)
        CloseHandle(ready_);
    ready_ = nullptr;
    loading_ = false;
    CloseJob();
}
