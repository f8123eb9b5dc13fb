/*
 * Gives the tests their paths, scratch folders, file access, child processes, message box
 * recording and a desktop of their own. Paths start from environment variables that WinePath turns
 * into Windows form, and TempDir builds on BuildDir and DeleteTree. Message boxes go through a
 * sink into file-level state that MessageBoxRecorder resets and exposes. RunOnPrivateDesktop
 * passes work to a single long-lived thread inside DesktopWorker and blocks until that thread has
 * run it and cleaned up after it.
 */
#include "tests/support/test_support.h"

#include <shellapi.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "common/message_box.h"
#include "common/text_convert.h"

namespace qvt_test {

std::wstring WinePath(const std::string& unixPath)
{
    std::wstring result = L"Z:";
    for (wchar_t c : Utf8ToWide(unixPath))
        result += (c == L'/') ? L'\\' : c;
    while (result.size() > 3 && result.back() == L'\\')
        result.pop_back();
    return result;
}

namespace {
std::wstring EnvPath(const char* name)
{
    // An unset variable gives an empty path rather than a bare drive, which is how TempDir knows
    // to fall back to the system's temporary folder.
    const char* value = std::getenv(name);
    return value ? WinePath(value) : std::wstring();
}

// The sink is a plain function with no context argument, so its state lives here and is shared by
// every recorder. Use one MessageBoxRecorder at a time.
std::vector<MessageBoxRecord> g_boxes;
int g_answer = IDOK;
int RecordingSink(HWND, const wchar_t* text, const wchar_t* caption, UINT type)
{
    g_boxes.push_back({text ? text : L"", caption ? caption : L"", type});
    return g_answer;
}
} // namespace

std::wstring BuildDir() { return EnvPath("QVT_BUILD_DIR"); }
std::wstring DistDir() { return EnvPath("QVT_DIST_DIR"); }
std::wstring SourceDir() { return EnvPath("QVT_SOURCE_DIR"); }

std::string TestLanguage()
{
    const char* value = std::getenv("QVT_TEST_LANG");
    return value ? value : "en";
}

TempDir::TempDir(const std::wstring& name)
{
    std::wstring base = BuildDir();
    if (base.empty()) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        base = temp;
    }
    base += L"\\scratch";
    // Fails when the folder is already there, which is fine, so the result is ignored. Only one
    // level is made: the base folder itself must exist.
    CreateDirectoryW(base.c_str(), nullptr);
    // The process id keeps test programs that run side by side apart, and the tick count separates
    // runs. DeleteTree then clears any leftover of the same name, so the folder starts empty.
    path_ = base + L"\\" + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount());
    DeleteTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
}

TempDir::~TempDir() { DeleteTree(path_); }

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Empty content skips WriteFile; written stays 0 and equals the size, so creating an empty
    // file counts as success.
    BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    // Sharing write access lets a file be read while another process still has it open for
    // writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[65536];
    DWORD got = 0;
    // ReadFile reports the end of a file as success with 0 bytes, so the test on got is what ends
    // the loop.
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return true;
}

std::vector<std::string> ReadLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return lines;
    size_t start = 0;
    // A last line without LF still counts, but an LF at the very end adds no empty line.
    // "a\r\n\nb" gives "a", "" and "b": the last find fails, end becomes 5, and start moves to 6,
    // past the end.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void DeleteTree(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // DeleteFileW refuses a read-only file, so the attributes are reset first, here and for
        // each child below.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &data));
        // Closed before RemoveDirectoryW, since an open search handle can keep the folder from
        // going away.
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

// A new recorder drops the boxes of the one before it. The destructor only takes the sink away and
// leaves the list as it is.
MessageBoxRecorder::MessageBoxRecorder(int answer)
{
    g_boxes.clear();
    g_answer = answer;
    SetMessageBoxSink(RecordingSink);
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxSink(nullptr); }
const std::vector<MessageBoxRecord>& MessageBoxRecorder::Boxes() const { return g_boxes; }
void MessageBoxRecorder::Clear() { g_boxes.clear(); }

int RunProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& workDir, DWORD timeoutMs)
{
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own modifiable
    // buffer. The quoted program path in front becomes the child's argv[0], even with spaces in
    // it.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workDir.empty() ? nullptr : workDir.c_str(), &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    // Keeps its -1 on a timeout, although the terminated process itself ends with code 1.
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

std::wstring ClipboardText()
{
    std::wstring text;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                // The memory belongs to the clipboard, so the text is copied before it is unlocked
                // and the clipboard closed.
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    return text;
}

namespace {
// Wine starts a process of its own for each new desktop, seconds under an emulator, and closes the
// desktop once no thread is on it. So the program makes one desktop and keeps one thread on it, which
// also runs every piece of work: Wine's X11 driver gives each thread an X connection of its own, and
// a thread ended after each run let the X server hand that connection's window ids to the next
// connection while the program's drawing could still name the old ones (an X error that ends the
// program now and then).
class DesktopWorker {
public:
    DesktopWorker()
    {
        // The process id in the name gives each test program running at the same time a separate
        // desktop.
        std::wstring name = L"qvt-test-" + std::to_wstring(GetCurrentProcessId());
        desktop_ = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (!desktop_)
            return;
        // The desktop process comes first (see StartDesktopProcess). When it does not get ready, the
        // work runs all the same, and its windows fail.
        if (HANDLE process = StartDesktopProcess(name, kDesktopStartMs))
            CloseHandle(process);
        std::thread([this] { Serve(); }).detach();
    }

    bool Ready() const { return desktop_ != nullptr; }

    // Passes a pointer, not a copy; waiting for done_ keeps the caller's function alive while the
    // worker uses it. The work must not call Run itself, because the one thread that could serve
    // it would then be waiting.
    void Run(const std::function<void()>& work)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ = &work;
        done_ = false;
        changed_.notify_all();
        changed_.wait(lock, [this] { return done_; });
    }

private:
    void Serve()
    {
        // Has to come before any work, since SetThreadDesktop fails once the thread owns a window.
        SetThreadDesktop(desktop_);
        for (;;) {
            const std::function<void()>* work = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return work_ != nullptr; });
                work = work_;
            }
            (*work)();
            // What a run leaves behind goes before the next one: its windows and its messages.
            std::vector<HWND> left;
            // The windows are collected first and destroyed afterwards, so the enumeration is not
            // disturbed. This has to happen on this thread, because DestroyWindow works only on
            // windows of the calling thread.
            EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&left));
            for (HWND window : left)
                DestroyWindow(window);
            MSG message;
            // Takes out WM_QUIT as well, which would otherwise end the next run's message loop at
            // once.
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            }
            std::lock_guard<std::mutex> lock(mutex_);
            work_ = nullptr;
            done_ = true;
            changed_.notify_all();
        }
    }

    static BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
    {
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
        return TRUE;
    }

    HDESK desktop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* work_ = nullptr;
    bool done_ = false;
};
} // namespace

HANDLE StartDesktopProcess(const std::wstring& desktopName, DWORD timeoutMs)
{
    // The command line Wine itself uses; the desktop is the one the process starts on.
    wchar_t windows[MAX_PATH];
    if (!GetWindowsDirectoryW(windows, MAX_PATH))
        return nullptr;
    std::wstring exe = std::wstring(windows) + L"\\system32\\explorer.exe";
    std::wstring commandLine = L"\"" + exe + L"\" /desktop";
    std::wstring desktop = desktopName;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // lpDesktop is a non-const pointer, hence the local copy of the name.
    startup.lpDesktop = desktop.data();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return nullptr;
    CloseHandle(info.hThread);
    // It waits for input once the desktop window is its own: what Wine's own start waits for too.
    if (WaitForInputIdle(info.hProcess, timeoutMs) != 0 || WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0) {
        // Reached on a timeout, a failed wait, or a process that has already ended, which the
        // zero-length wait detects. On success the handle goes to the caller, who must close it.
        TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        return nullptr;
    }
    return info.hProcess;
}

void RunOnPrivateDesktop(const std::function<void()>& work)
{
    // Made at the first use and never deleted, because its detached thread goes on using the
    // members until the process ends.
    static DesktopWorker* worker = new DesktopWorker;
    if (!worker->Ready()) {
        work();
        return;
    }
    worker->Run(work);
}

} // namespace qvt_test
