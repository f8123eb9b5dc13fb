/*
 * Lays out a temporary game folder, runs the launcher in it beside a watchdog process and lets a
 * test observe and end that run. LauncherGame copies the programs on construction; the ini file
 * and scenario have to be in place before Start, which brings up both processes. Results are read
 * back from files in the folder, such as the watchdog's log, and from windows matched by class,
 * mostly polled through WaitFor. FakeTray works independently on its own thread and shares its
 * recorded calls under a mutex. The destructors end what is still running.
 */
#include "tests/launcher/launcher_fixture.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include "common/text_convert.h"

namespace launcher_test {

namespace {


bool CopyInto(const std::wstring& from, const std::wstring& to)
{
    return CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}

// Gives the full image path in lower case, or an empty string when the process cannot be opened or
// queried. An empty result matches no real path, so callers simply pass over such processes.
std::wstring ProcessImage(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return std::wstring();
    wchar_t path[MAX_PATH * 2] = {};
    // Goes in as the buffer's capacity in characters and comes back as the path's length without
    // the terminator.
    DWORD size = MAX_PATH * 2;
    std::wstring image;
    if (QueryFullProcessImageNameW(process, 0, path, &size))
        image.assign(path, size);
    CloseHandle(process);
    return ToLowerW(image);
}

// The running processes started from `exe`.
std::vector<DWORD> ProcessesOf(const std::wstring& exe)
{
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in first.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // Whole paths are compared, so an Ostrin.exe running from another test's folder is not
        // taken for this one.
        if (ProcessImage(entry.th32ProcessID) == ToLowerW(exe))
            found.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}


} // namespace

std::wstring HostGameDir() { return qvt_test::BuildDir() + L"\\tests\\hostgame"; }
std::wstring LauncherTestDir() { return qvt_test::BuildDir() + L"\\tests\\launcher"; }

// ---- fake notification area ----

FakeTray::FakeTray()
{
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Started in the body, not in the initializer list, because Run uses ready_, mutex_ and
    // calls_, and the latter two are declared after thread_.
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_, 10000);
}

FakeTray::~FakeTray()
{
    // WM_QUIT ends the GetMessageW loop in Run. The event is closed only after the join, when the
    // thread can no longer use it.
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
}

std::vector<FakeTray::Call> FakeTray::Calls()
{
    // Returns a copy, since the window thread may append while the test is reading.
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

LRESULT CALLBACK FakeTray::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the `this` given to CreateWindowExW. Messages that arrive before it find
    // a null pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FakeTray*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPYDATA && self) {
        // The shell's record starts with the icon's window and id (32-bit each).
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        UINT id = 0;
        // The id occupies bytes 4 to 7, so at least 8 bytes are needed; a shorter record is still
        // logged, with id 0.
        if (data->lpData && data->cbData >= 8)
            memcpy(&id, static_cast<const BYTE*>(data->lpData) + 4, sizeof(id));
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->calls_.push_back({static_cast<DWORD>(data->dwData), reinterpret_cast<HWND>(wParam), id});
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void FakeTray::Run()
{
    threadId_ = GetCurrentThreadId();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"Shell_TrayWnd";
    // The class stays registered after a FakeTray ends. For a later one in the same process this
    // call fails and the earlier registration, with the same WindowProc, serves.
    RegisterClassW(&windowClass);
    // Created last, so the shell's lookup by class finds this window before the real one.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this);
    MSG message;
    // Makes sure the thread has a message queue before ready_ is set; without one the destructor's
    // PostThreadMessageW would fail and its join would never return.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    SetEvent(ready_);
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    DestroyWindow(window);
}

// ---- game folder and launcher run ----

LauncherGame::LauncherGame(const std::wstring& name) : dir_(name)
{
    CreateDirectoryW(ToolFolder().c_str(), nullptr);
    const std::wstring dist = qvt_test::DistDir();
    for (const wchar_t* file : {L"QvtBoot.exe", L"QvtDLL.dll", L"QvtConfig.exe"})
        CopyInto(dist + L"\\" + file, ToolFolder() + L"\\" + file);
    CopyInto(HostGameDir() + L"\\hostgame.exe", GameExe());
    for (const wchar_t* file : {L"hspext_ext.dll", L"z.hpi", L"hmm.dll"})
        CopyInto(HostGameDir() + L"\\" + file, dir_ / file);
    // A default that keeps a game window up; a test wanting other behaviour overwrites it before
    // Start.
    WriteScenario("window Ostrin launcher test\npump 20000\n");
}

LauncherGame::~LauncherGame()
{
    // A box of the game (the library's, inside it) was answered so the test could go on; it is a
    // failure all the same.
    for (const std::string& box : GameBoxes())
        ADD_FAILURE() << "message box in the game: " << box;
    if (process_.hProcess) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hProcess);
    }
    if (watchdog_.hProcess) {
        // The watchdog gets two seconds to finish by itself before it is terminated.
        if (WaitForSingleObject(watchdog_.hProcess, 2000) == WAIT_TIMEOUT)
            TerminateProcess(watchdog_.hProcess, 99);
        CloseHandle(watchdog_.hProcess);
    }
    // A test game that outlived its launcher is closed (or ended), so that the next test sees only
    // its own game and the folder can go.
    for (DWORD processId : ProcessesOf(GameExe())) {
        // Each round posts WM_CLOSE to the game's window, if there is one, and then polls the
        // process. The zero timeouts make both inner calls test just once.
        bool ended = WaitFor(10000, [this, processId] {
            if (HWND window = WaitGameWindow(0))
                PostMessageW(window, WM_CLOSE, 0, 0);
            return ProcessEnds(processId, 0);
        });
        if (!ended) {
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
            if (process) {
                TerminateProcess(process, 99);
                // Termination completes asynchronously, and a program file cannot be deleted while
                // its process still runs.
                WaitForSingleObject(process, 5000);
                CloseHandle(process);
            }
        }
    }
}

void LauncherGame::WriteIni(const std::vector<std::wstring>& lines, const std::wstring& gameExe, bool utf16)
{
    // "-" stands for this folder's own game; any other value, even an empty one, is written as
    // given.
    std::wstring text = L"[OstrinVadavuvu_v5]\r\nwstrOstrin=" + (gameExe == L"-" ? GameExe() : gameExe) + L"\r\n";
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    std::string bytes;
    if (utf16) {
        // In memory U+FEFF becomes the bytes FF FE, the mark of little-endian UTF-16.
        text.insert(text.begin(), L'\xFEFF');
        bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    } else {
        bytes = WideToAnsi(text);
    }
    qvt_test::WriteFileBytes(ToolFolder() + L"\\Qvt.ini", bytes);
}

void LauncherGame::RemoveIni() { DeleteFileW((ToolFolder() + L"\\Qvt.ini").c_str()); }

void LauncherGame::WriteScenario(const std::string& text) { qvt_test::WriteFileBytes(dir_ / L"scenario.txt", text); }

void LauncherGame::UseConfigRecorder()
{
    CopyInto(LauncherTestDir() + L"\\config_recorder.exe", ToolFolder() + L"\\QvtConfig.exe");
}

bool LauncherGame::ConfigStarted() const
{
    // Polls because the launcher may already have exited before the program it started has written
    // its file.
    return WaitFor(60000, [this] {
        return GetFileAttributesW((ToolFolder() + L"\\config-started.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
    });
}

bool LauncherGame::Start(const wchar_t* answer, const std::wstring& startFolder)
{
    std::wstring boot = ToolFolder() + L"\\QvtBoot.exe";
    // Quoted in case the path has spaces, and kept in a local string because CreateProcessW may
    // modify the command line buffer.
    std::wstring commandLine = L"\"" + boot + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // The launcher finds its own folder, wherever it is started from.
    const std::wstring& folder = startFolder.empty() ? GameFolder() : startFolder;
    // Created suspended so that no message box can appear before the watchdog is ready.
    if (!CreateProcessW(boot.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        folder.c_str(), &startup, &process_))
        return false;
    CloseHandle(process_.hThread);

    // This process's id in the name keeps test programs running side by side from sharing an
    // event.
    std::wstring eventName = L"LauncherTestWatchdog" + std::to_wstring(GetCurrentProcessId());
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    std::wstring watchdog = HostGameDir() + L"\\watchdog.exe";
    // With answer "ok" the arguments after the two quoted paths read, for example: 1234 --answer
    // ok --ready-event LauncherTestWatchdog567 --children.
    std::wstring watchdogLine = L"\"" + watchdog + L"\" \"" + (dir_ / L"watchdog.log") + L"\" " +
                                std::to_wstring(process_.dwProcessId) + L" --answer " + answer +
                                L" --ready-event " + eventName + L" --children";
    STARTUPINFOW watchdogStartup{};
    watchdogStartup.cb = sizeof(watchdogStartup);
    bool watching = CreateProcessW(watchdog.c_str(), watchdogLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &watchdogStartup, &watchdog_) != FALSE;
    if (watching) {
        CloseHandle(watchdog_.hThread);
        WaitForSingleObject(ready, 60000);
    }
    CloseHandle(ready);

    // The launcher is resumed even if the watchdog could not be started; Start then returns false
    // and the destructor cleans up.
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, process_.dwThreadId);
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Taken just before the resume, so the launcher's first own instruction cannot precede it.
    startedAt_ = now.QuadPart;
    ResumeThread(thread);
    CloseHandle(thread);
    return watching;
}

int LauncherGame::WaitExit(DWORD timeoutMs)
{
    if (!process_.hProcess)
        return -1;
    // The handle stays open on both paths, so Running and the destructor can still use it.
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 99);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

bool LauncherGame::Running() const
{
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {
std::vector<std::string> WatchdogLines(const std::wstring& log, const std::string& prefix)
{
    std::vector<std::string> boxes;
    for (const std::string& line : qvt_test::ReadLines(log)) {
        // Searching at position 0 only makes this a starts-with test: "childbox A" does not match
        // "box ", while "box A" yields "A".
        if (line.rfind(prefix, 0) == 0)
            boxes.push_back(line.substr(prefix.size()));
    }
    return boxes;
}
} // namespace

std::vector<std::string> LauncherGame::Boxes() const { return WatchdogLines(dir_ / L"watchdog.log", "box "); }

std::vector<std::string> LauncherGame::GameBoxes() const
{
    return WatchdogLines(dir_ / L"watchdog.log", "childbox ");
}

bool LauncherGame::CloseGameOnceSeen() const
{
    HWND hub = WaitHubWindow();
    HWND gameWindow = WaitGameWindow();
    if (!hub || !gameWindow || !LetTheLauncherSeeTheGame(hub))
        return false;
    // Posted, not sent, so this returns before the game has handled it; the launcher's end is
    // awaited separately with WaitExit.
    return PostMessageW(gameWindow, WM_CLOSE, 0, 0) != FALSE;
}

bool LauncherGame::WaitBoxes(size_t count, DWORD timeoutMs) const
{
    // Counts all boxes since the log began, so a test expecting a second box waits for 2, not for
    // 1 more.
    return WaitFor(timeoutMs, [this, count] { return Boxes().size() >= count; });
}

std::vector<std::string> LauncherGame::GameResult() const { return qvt_test::ReadLines(dir_ / L"hostgame-result.txt"); }

HWND LauncherGame::WaitGameWindow(DWORD timeoutMs) const
{
    const std::wstring exe = ToLowerW(GameExe());
    HWND found = nullptr;
    WaitFor(timeoutMs, [&found, &exe] {
        // Walks every top-level window of the class, resuming after the previous one, since a game
        // from another folder may come first.
        for (HWND window = FindWindowW(L"hspwnd0", nullptr); window;
             window = FindWindowExW(nullptr, window, L"hspwnd0", nullptr)) {
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            if (IsWindowVisible(window) && ProcessImage(processId) == exe) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}

HWND WaitHubWindow(DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitFor(timeoutMs, [&found] {
        // Visibility is not required, as the hub stays hidden.
        found = FindWindowW(L"OstrinVadavuvuUI", L"Ostrin Dazurivo");
        return found != nullptr;
    });
    return found;
}

bool LetTheLauncherSeeTheGame(HWND hub, DWORD timeoutMs)
{
    constexpr UINT kWatchTimerId = 10000;
    DWORD_PTR reply = 0;
    // Nonzero only when the hub has processed the message, so on true the tick has already run.
    return SendMessageTimeoutW(hub, WM_TIMER, kWatchTimerId, 0, SMTO_ABORTIFHUNG, timeoutMs, &reply) != 0;
}

bool WaitWindowGone(HWND window, DWORD timeoutMs)
{
    return WaitFor(timeoutMs, [window] { return !IsWindow(window); });
}

bool ProcessEnds(DWORD processId, DWORD timeoutMs)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    // A process that cannot be opened counts as ended, the usual case once its id is gone.
    if (!process)
        return true;
    bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

} // namespace launcher_test
