/*
 * Drives the configuration program from a separate process: it starts the program or takes over a
 * running copy, finds its dialogs by polling window captions, and reads results back from window
 * texts, the settings file and the exit code. A test normally calls Start, waits for the main
 * dialog, posts input to it and then calls WaitExit. Posted input is handled some time later, so
 * the window helpers poll until the expected state shows.
 */
#include "tests/config_run/config_run_fixture.h"

#include "common/program_start.h"
#include "config/main_dlg.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"

namespace config_run_test {

int TestLanguageIndex() { return qvt_test::TestLanguage() == "ja" ? 1 : 0; }

std::wstring ConfigTitle(int language)
{
    return MainDialogTitle(language, FormatBuildLabelFor(QVT_BUILD_YEAR, QVT_BUILD_MONTH, QVT_BUILD_DAY,
                                                         kReleaseSuffixes[kReleaseKind], language));
}

HWND WaitConfigWindow(int language, DWORD timeoutMs)
{
    HWND window = nullptr;
    // The caption is set while the dialog is still being made; it is ready for keys and clicks once
    // it is shown with its first page chosen (a key posted before that reaches no control).
    const bool ready = launcher_test::WaitFor(timeoutMs, [&] {
        window = FindWindowW(L"#32770", ConfigTitle(language).c_str());
        HWND pages = window ? GetDlgItem(window, CMainDlg::kCategoryListId) : nullptr;
        // LVM_GETNEXTITEM gives -1 while no page is selected, so 0 or more means the first page
        // has been chosen.
        return pages && IsWindowVisible(window) &&
               SendMessageW(pages, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) >= 0;
    });
    // A window that was found but never became ready also gives null.
    return ready ? window : nullptr;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    // A null window leaves the zeroed buffer as it is, so the result is an empty string;
    // ShowRowButton relies on this for ids that have no control yet.
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring ControlText(HWND control)
{
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    return text;
}

namespace {

struct DialogSearch {
    DWORD processId;
    const std::wstring* caption;
    HWND except;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // The caption alone is not enough: the information-layer editor and its save question share
    // one, so the caller passes the editor as `except` to get the question.
    if (owner != search->processId || window == search->except || !IsWindowVisible(window) ||
        std::wstring(className) != L"#32770" || TextOf(window) != *search->caption)
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND FindDialogOf(DWORD processId, const std::wstring& caption, HWND except)
{
    DialogSearch search{processId, &caption, except, nullptr};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ShowRowButton(HWND main, const std::wstring& text, int pageDowns)
{
    // Three presses from the first page end on the fourth.
    for (int i = 0; i < pageDowns; ++i)
        PostMessageW(GetDlgItem(main, CMainDlg::kCategoryListId), WM_KEYDOWN, VK_DOWN, 0);
    HWND button = nullptr;
    launcher_test::WaitFor(30000, [&] {
        // A row's button has the id after its text, so a match at id leads to id + 1.
        for (int id = CMainDlg::kFirstRowId; id < CMainDlg::kFirstRowId + 40; ++id) {
            // The page makes a row's text before its button: a row found half made is looked at again.
            if (TextOf(GetDlgItem(main, id)) == text) {
                button = GetDlgItem(main, id + 1);
                return button != nullptr;
            }
        }
        return false;
    });
    return button;
}

bool PadFile(const std::wstring& path, LONGLONG size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end{};
    end.QuadPart = size;
    // The end of the file is set at the file pointer, so the pointer must move first; a size below
    // the current length would cut the file.
    bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

std::string IniValue(const std::wstring& path, const std::string& key)
{
    for (const std::string& line : qvt_test::ReadLines(path)) {
        // The "=" is part of the prefix, so enMusicVadavuvu does not match a line starting with
        // enMusicVadavuvu_NoReplace.
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return "<missing>";
}

ConfigRun::~ConfigRun()
{
    if (process_.hProcess) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hProcess);
    }
}

bool ConfigRun::Start(const std::wstring& exe)
{
    // CreateProcessW may write to its command line, so it gets a mutable string; the quotes keep a
    // path with spaces as one argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_))
        return false;
    CloseHandle(process_.hThread);
    return true;
}

bool ConfigRun::Adopt(HWND window)
{
    GetWindowThreadProcessId(window, &process_.dwProcessId);
    // Waiting needs SYNCHRONIZE, the exit code needs the query right, and the destructor needs the
    // right to terminate.
    process_.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                                    process_.dwProcessId);
    return process_.hProcess != nullptr;
}

int ConfigRun::WaitExit(DWORD timeoutMs)
{
    // The handle stays open after a timeout, so a caller may wait again.
    if (!process_.hProcess || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

} // namespace config_run_test
