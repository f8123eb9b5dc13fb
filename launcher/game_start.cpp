#include "launcher/game_start.h"

#include <cwctype>

#include "common/folders.h"
#include "common/hub.h"
#include "common/settings_store.h"
#include "common/text_convert.h"
#include "launcher/engine_marker.h"
#include "launcher/startup_plan.h"
#include "platform/detours.h"

namespace {

// The job of the game being made, joined right at its creation.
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

// The folders as the launcher's own start derives them for an installed tool folder, by plain string
// work: the shell's path functions would load the window libraries first. Where the two could differ,
// the launch does not take the game made here (Take compares) and starts one itself.
void CPreparedGame::Make()
{
    if (process_.hProcess)
        return;
    const std::wstring own = OwnProgramPath();
    const size_t ownSlash = own.find_last_of(L'\\');
    if (ownSlash == std::wstring::npos)
        return;
    const std::wstring toolFolder = own.substr(0, ownSlash);
    const size_t toolSlash = toolFolder.find_last_of(L'\\');
    if (toolSlash == std::wstring::npos)
        return;
    const std::wstring gameFolder = toolFolder.substr(0, toolSlash);
    const std::wstring iniPath = toolFolder + L"\\" + kSettingsFileName;
    if (GetFileAttributesW(iniPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    CSettingsStore settings;
    settings.SetLocation(kSettingsSection, iniPath);
    std::wstring program = settings.ReloadText(SettingKey::wstrOstrin);
    if (!IsFullPath(program) || !FileHasEngineMarker(program))
        return;
    std::string libraryPath = LibraryPathForGame(toolFolder, WideToAnsi(toolFolder));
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
    BOOL made = DetourCreateProcessWithDllW(program.c_str(), nullptr, nullptr, nullptr, FALSE,
                                            CREATE_DEFAULT_ERROR_MODE | CREATE_SUSPENDED, nullptr,
                                            gameFolder.c_str(), &startup, &process, libraryPath.c_str(),
                                            CreateProcessInJob);
    makingJob = nullptr;
    if (!made) {
        CloseJob();
        return;
    }
    program_ = program;
    libraryPath_ = libraryPath;
    gameFolder_ = gameFolder;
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

void CPreparedGame::CloseJob()
{
    if (job_)
        CloseHandle(job_);
    job_ = nullptr;
}

bool CPreparedGame::Take(const std::wstring& program, const std::string& libraryPath, const std::wstring& gameFolder,
                         PROCESS_INFORMATION& process)
{
    if (!process_.hProcess || program != program_ || libraryPath != libraryPath_ || gameFolder != gameFolder_ ||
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
    if (process_.hProcess)
        EndMadeProcess(process_);
    if (ready_)
        CloseHandle(ready_);
    ready_ = nullptr;
    loading_ = false;
    CloseJob();
}
