#pragma once
// Helpers shared by the test programs (which run under Wine).
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace qvt_test {

// A Unix path from the test environment as Wine sees it (drive Z: maps to /).
std::wstring WinePath(const std::string& unixPath);
// QVT_BUILD_DIR, QVT_DIST_DIR, QVT_SOURCE_DIR as Windows paths.
std::wstring BuildDir();
std::wstring DistDir();
std::wstring SourceDir();
// "en" or "ja": the locale the test runs under.
std::string TestLanguage();

// A fresh empty folder under the build tree's test scratch area, removed by the destructor.
class TempDir {
public:
    explicit TempDir(const std::wstring& name);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& child) const { return path_ + L"\\" + child; }

private:
    std::wstring path_;
};

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool ReadFileBytes(const std::wstring& path, std::string& bytes);
// The lines of a text file (LF or CR LF), without their line ends; empty when it cannot be read.
std::vector<std::string> ReadLines(const std::wstring& path);
// A folder with everything in it, or a single file.
void DeleteTree(const std::wstring& path);

// Records every message box instead of showing it; answers with `answer`.
struct MessageBoxRecord {
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
};
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    const std::vector<MessageBoxRecord>& Boxes() const;
    void Clear();
};

// Runs a program and waits for it; returns its exit code, or -1 when it could not start or
// did not end within timeoutMs (it is then terminated).
int RunProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& workDir,
               DWORD timeoutMs = 30000);

// The clipboard's Unicode text (empty when there is none).
std::wstring ClipboardText();

// Wine runs each desktop through a process of its own ("explorer.exe /desktop" on that desktop). The
// first program that needs a window there starts it and waits for it only a few seconds; when that
// wait ends first (an emulated machine under load), Wine makes the desktop window itself, the
// desktop process can no longer take it over, and every window of every program on that desktop
// fails. So a test starts the desktop process on a new desktop before anything else runs there, and
// waits for it as long as `timeoutMs`. Returns the process, or null when it did not get ready.
HANDLE StartDesktopProcess(const std::wstring& desktopName, DWORD timeoutMs);
// Generous: on a busy emulated machine of two cores the desktop process has been seen to take over
// 15 seconds.
constexpr DWORD kDesktopStartMs = 180000;

// Runs `work` on the thread this test program keeps on a desktop of its own, so that windows found
// by class (the hub) are only this program's, even while other test programs run at the same time.
// The windows a run leaves are destroyed when it returns, so the next run finds none of them.
void RunOnPrivateDesktop(const std::function<void()>& work);

} // namespace qvt_test
