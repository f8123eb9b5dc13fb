/*
 * Lays out a game folder, runs the test game in it once and hands back the exit code and the log
 * lines. RunGame works in a fixed order: copy the files, make a desktop, start the probe, create
 * the game suspended, start the watchdog on its process id, resume the game, wait, then stop the
 * helpers and read the logs. Each helper gets the name of an event on its command line and is
 * waited for through it. A failure up to the game's creation returns early with started still
 * false, and destructors end what is already running.
 */
#include "tests/hostgame/game_fixture.h"

#include <cstdlib>

#include "common/hub.h"
#include "common/text_convert.h"
#include "platform/detours.h"

namespace qvt_test {

namespace {

// Generous: a test may start a dozen games at once, beside other tests, on a machine of two cores.
constexpr DWORD kHelperStartMs = 180000;
constexpr DWORD kHelperEndMs = 10000;

std::wstring HostgameDir() { return BuildDir() + L"\\tests\\hostgame"; }

// FALSE lets the copy replace an existing file, so a folder that was used before can be laid out
// again.
bool CopyInto(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE); }

std::wstring UniqueName(const std::wstring& role)
{
    // The process id separates test programs running side by side, the counter the calls within
    // one. All roles share the counter: in process 1234 a first run gets "qvt-desktop-1234-1",
    // "qvt-probe-1234-2" and "qvt-watchdog-1234-3".
    static LONG counter = 0;
    return L"qvt-" + role + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(InterlockedIncrement(&counter));
}

// An event the helper programs signal when they are ready.
class ReadyEvent {
public:
    explicit ReadyEvent(const std::wstring& role) : name_(UniqueName(role))
    {
        // Manual reset and unset at first: the signal stays on, so a helper that is ready before
        // Wait is called is not missed.
        event_ = CreateEventW(nullptr, TRUE, FALSE, name_.c_str());
    }
    ~ReadyEvent() { CloseHandle(event_); }
    ReadyEvent(const ReadyEvent&) = delete;
    ReadyEvent& operator=(const ReadyEvent&) = delete;
    const std::wstring& Name() const { return name_; }
    // Waits for the signal, or for the helper's end (which means it failed).
    bool Wait(HANDLE process) const
    {
        // The event comes first because the lowest signalled index is reported: a helper that
        // signalled and has already ended still counts as ready. The process alone gives
        // WAIT_OBJECT_0 + 1, which is false, as is a timeout.
        HANDLE handles[2] = {event_, process};
        return WaitForMultipleObjects(2, handles, FALSE, kHelperStartMs) == WAIT_OBJECT_0;
    }

private:
    std::wstring name_;
    HANDLE event_;
};

// A child process that is terminated if it is still running when the run is over.
struct Child {
    PROCESS_INFORMATION info{};
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (info.hProcess) {
            // A wait of 0 ms only asks whether the process still runs. Closing the handle alone
            // would not end it.
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info.hProcess, 1);
            CloseHandle(info.hProcess);
        }
        if (info.hThread)
            CloseHandle(info.hThread);
    }
};

bool StartHelper(const std::wstring& exe, const std::wstring& arguments, wchar_t* desktop, PROCESS_INFORMATION& info)
{
    // CreateProcessW may write into the command line, so it needs this modifiable string and not a
    // constant.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.lpDesktop = desktop;
    return CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &info);
}

HWND ProbeHub(const std::vector<std::string>& probeLog)
{
    const std::string prefix = "ready hub ";
    std::string ready = GameRunResult::Find(probeLog, prefix);
    if (ready.empty())
        return nullptr;
    // For "ready hub 4294967295" the digits start at offset 10 and the cast gives -1. The unsigned
    // parse keeps values above 2147483647, where a signed one would stop at that limit.
    return SlotToWindow(static_cast<LONG>(std::strtoul(ready.c_str() + prefix.size(), nullptr, 10)));
}

} // namespace

TestDesktop::TestDesktop() : name_(UniqueName(L"desktop"))
{
    // When this fails desktopProcess_ stays null, and that is what Ready reports.
    desktop_ = CreateDesktopW(name_.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop_)
        desktopProcess_ = StartDesktopProcess(name_, kDesktopStartMs);
}

TestDesktop::~TestDesktop()
{
    if (desktopProcess_) {
        // The run's programs have ended: nothing needs the desktop any more, and a desktop no
        // program ever came to would keep its process for good.
        if (WaitForSingleObject(desktopProcess_, 0) == WAIT_TIMEOUT)
            TerminateProcess(desktopProcess_, 1);
        CloseHandle(desktopProcess_);
    }
    if (desktop_)
        CloseDesktop(desktop_);
}

bool ProbeProcess::Start(TestDesktop& desktop, const std::wstring& logPath, const std::wstring& language,
                         const std::wstring& extraArguments)
{
    // Set before the first return, so Log reads this run's path even when the start fails.
    logPath_ = logPath;
    if (!desktop.Ready())
        return false;
    ReadyEvent ready(L"probe");
    std::wstring arguments = L"\"" + logPath + L"\" --lang " + language + L" --ready-event " + ready.Name() + L" " +
                             extraArguments;
    if (!StartHelper(HostgameDir() + L"\\probe.exe", arguments, desktop.Name(), process_))
        return false;
    // On false process_ stays filled in, so Stop or the destructor still ends the probe and closes
    // its handles.
    return ready.Wait(process_.hProcess);
}

void ProbeProcess::Stop()
{
    if (!process_.hProcess)
        return;
    // The hub's window is known only from the probe's log. Without that line nothing is posted,
    // and the probe is terminated after the full wait unless it ends by itself.
    if (HWND hub = ProbeHub(Log()))
        PostMessageW(hub, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, kHelperEndMs) != WAIT_OBJECT_0)
        TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    // Clearing the handles makes a further Stop return at once: RunGame calls it, then the
    // destructor does again.
    process_ = {};
}

std::vector<std::string> ProbeProcess::Log() const { return ReadLines(logPath_); }

std::string GameRunResult::Find(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    return {};
}

int GameRunResult::Count(const std::vector<std::string>& lines, const std::string& prefix)
{
    int count = 0;
    // Adds 1 for each match. Only the start of a line is compared, so "equip worn 1" also counts
    // "equip worn 10"; end the prefix with a space to tell them apart.
    for (const std::string& line : lines)
        count += line.compare(0, prefix.size(), prefix) == 0;
    return count;
}

std::vector<std::string> GameRunResult::All(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

std::string GameRunResult::Dump() const
{
    std::string text;
    const std::pair<const char*, const std::vector<std::string>*> logs[] = {
        {"result", &result}, {"probe", &probeLog}, {"plugins", &pluginLog}, {"watchdog", &watchdogLog}};
    for (const auto& [name, lines] : logs) {
        // The heading is written for an empty log too, which shows that it had no lines.
        text += std::string("--- ") + name + "\n";
        for (const std::string& line : *lines)
            text += line + "\n";
    }
    return text;
}

std::string QvtIni(const std::vector<std::string>& lines)
{
    // With no lines the text is still this section header and not empty, so RunGame writes a
    // Qvt.ini for it.
    std::string text = "[OstrinVadavuvu_v5]\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

namespace {

// A game folder given by its path, read the way a TempDir is.
struct GameFolder {
    std::wstring path;
    const std::wstring& Path() const { return path; }
    std::wstring operator/(const std::wstring& child) const { return path + L"\\" + child; }
};

} // namespace

GameRunResult RunGame(const TempDir& folder, const GameRunOptions& options)
{
    return RunGame(folder.Path(), options);
}

GameRunResult RunGame(const std::wstring& folderPath, const GameRunOptions& options)
{
    const GameFolder folder{folderPath};
    GameRunResult run;
    const std::wstring build = HostgameDir();
    const std::wstring tools = folder / L"OstrinVadavuvu";
    CreateDirectoryW(tools.c_str(), nullptr);
    // The chain stops at the first failure. An empty qvtIni skips the write only; a Qvt.ini
    // already in the folder stays.
    bool laidOut = CopyInto(build + L"\\hostgame.exe", folder / L"hostgame.exe") &&
                   CopyInto(build + L"\\hspext_ext.dll", folder / L"hspext_ext.dll") &&
                   CopyInto(build + L"\\z.hpi", folder / L"z.hpi") &&
                   CopyInto(build + (options.brokenPlugins ? L"\\broken\\hmm.dll" : L"\\hmm.dll"), folder / L"hmm.dll") &&
                   CopyInto(options.libraryFile.empty() ? DistDir() + L"\\QvtDLL.dll" : options.libraryFile,
                            tools + L"\\QvtDLL.dll") &&
                   WriteFileBytes(folder / L"scenario.txt", options.scenario) &&
                   (options.qvtIni.empty() || WriteFileBytes(tools + L"\\Qvt.ini", options.qvtIni));
    for (const auto& [name, bytes] : options.toolFiles)
        laidOut = laidOut && WriteFileBytes(tools + L"\\" + name, bytes);
    if (!laidOut)
        return run;

    // Declared before the probe, the game and the watchdog, so it is destroyed after them, when
    // their processes have been ended.
    TestDesktop desktop;
    if (!desktop.Ready())
        return run;
    ProbeProcess probe;
    std::wstring probeArguments =
        options.probeReloadBits ? L"--reload-bits " + std::to_wstring(options.probeReloadBits) : std::wstring();
    if (!options.probeSearchWord.empty())
        probeArguments += L" --search-word \"" + options.probeSearchWord + L"\"";
    if (options.probeEquipSetMenu)
        probeArguments += L" --equipset-menu 1";
    if (!options.probeStallLog.empty())
        probeArguments += L" --stall-log \"" + options.probeStallLog + L"\"";
    if (options.withProbe && !probe.Start(desktop, folder / L"probe.log", options.probeLanguage, probeArguments))
        return run;

    // The game starts suspended so the watchdog is watching before its first instruction.
    std::wstring gameExe = folder / L"hostgame.exe";
    std::wstring commandLine = L"\"" + gameExe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.lpDesktop = desktop.Name();
    Child game;
    // The interception kit takes the library's path as a narrow string, even in its wide-character
    // call.
    std::string library = WideToAnsi(tools + L"\\QvtDLL.dll");
    run.started = options.withLibrary
                      ? DetourCreateProcessWithDllW(gameExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                                    CREATE_SUSPENDED, nullptr, folder.Path().c_str(), &startup,
                                                    &game.info, library.c_str(), nullptr)
                      : CreateProcessW(gameExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                       nullptr, folder.Path().c_str(), &startup, &game.info);
    if (!run.started)
        return run;
    Child watchdog;
    {
        ReadyEvent ready(L"watchdog");
        std::wstring arguments = L"\"" + (folder / L"watchdog.log") + L"\" " + std::to_wstring(game.info.dwProcessId) +
                                 L" --answer " + options.watchdogAnswer + L" --ready-event " + ready.Name();
        // The result of the wait is not used: the game runs even when the watchdog did not get
        // ready.
        if (StartHelper(build + L"\\watchdog.exe", arguments, desktop.Name(), watchdog.info))
            ready.Wait(watchdog.info.hProcess);
    }
    ResumeThread(game.info.hThread);
    if (WaitForSingleObject(game.info.hProcess, options.timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(game.info.hProcess, &code);
        run.exitCode = static_cast<int>(code);
    } else {
        TerminateProcess(game.info.hProcess, 1); // the watchdog then ends with it
    }
    // Gives the watchdog time to end by itself, so its log is complete before it is read below. If
    // it is still running later, Child terminates it.
    if (watchdog.info.hProcess)
        WaitForSingleObject(watchdog.info.hProcess, kHelperEndMs);
    // Must come before the logs are read, as the probe's log is complete only after its end.
    probe.Stop();

    run.result = ReadLines(folder / L"hostgame-result.txt");
    run.probeLog = ReadLines(folder / L"probe.log");
    run.pluginLog = ReadLines(folder / L"plugins.log");
    run.watchdogLog = ReadLines(folder / L"watchdog.log");
    return run;
}

} // namespace qvt_test
