/*
 * Sets up a temporary game folder with the tool folder inside it, opens the real main dialog there
 * and drives it by messages on the test's own thread. A test writes the ini file, which also
 * reloads the global Settings, then opens the dialog, acts on it and pumps the queue for its exit
 * code, and at last reads the file back. The ini must be written before the dialog is opened,
 * since writing resets Settings. LanguageIndex and the current folder belong to the process, so
 * each test saves and restores them.
 */
#include "tests/config_main/main_fixture.h"

#include "common/text_convert.h"

namespace config_test {

int TestLanguageIndex() { return qvt_test::TestLanguage() == "ja" ? 1 : 0; }

bool MakeSizedFile(const std::wstring& path, LONGLONG size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end{};
    end.QuadPart = size;
    // Moving the file pointer past the end and setting the end there gives the size without
    // writing data.
    bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

void MainDialogFixture::SetUp()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES |
                                                        ICC_LINK_CLASS};
    // The window classes of the dialog's list view and extended combo box must exist before it is
    // created, or those controls cannot be made.
    InitCommonControlsEx(&controls);
    savedLanguage_ = LanguageIndex;
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    savedFolder_ = current;
    dir_ = std::make_unique<qvt_test::TempDir>(L"config-main");
    CreateDirectoryW(ToolFolder().c_str(), nullptr);
    // The dialog lists "..\*.exe", as the program does from its own folder.
    SetCurrentDirectoryW(ToolFolder().c_str());
    boxes = std::make_unique<qvt_test::MessageBoxRecorder>();
}

// The order matters: the window goes before its object, then the queue is emptied so that no quit
// message reaches the next test, and the tool folder is left before it is deleted, since a
// process's current folder cannot be removed.
void MainDialogFixture::TearDown()
{
    if (dialog_ && Dialog())
        DestroyWindow(Dialog());
    dialog_.reset();
    PumpForQuit();
    boxes.reset();
    SetCurrentDirectoryW(savedFolder_.c_str());
    // A file the test made read-only must not keep the folder from going.
    SetFileAttributesW(IniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    dir_.reset();
    LanguageIndex = savedLanguage_;
}

void MainDialogFixture::WriteIni(const std::string& bytes)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(IniPath(), bytes));
    LoadSettings();
}

void MainDialogFixture::WriteIniLines(const std::vector<std::wstring>& lines)
{
    std::wstring text = L"[OstrinVadavuvu_v5]\r\n";
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    WriteIni(WideToAnsi(text));
}

void MainDialogFixture::LoadSettings()
{
    // The store is the program's one global: start every test from zero, as a fresh process does.
    for (const SettingBinding& binding : Settings.Bindings()) {
        if (binding.number)
            *binding.number = 0;
        if (binding.text)
            binding.text->clear();
    }
    LoadProgramSettings(Settings, ProgramKind::Config, IniPath());
}

HWND MainDialogFixture::Open()
{
    dialog_ = std::make_unique<CMainDlg>();
    HWND window = dialog_->Create(nullptr);
    if (window) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    return window;
}

void MainDialogFixture::SelectPage(int index)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Item(CMainDlg::kCategoryListId), LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

int MainDialogFixture::SelectedPage() const
{
    return static_cast<int>(
        SendMessageW(Item(CMainDlg::kCategoryListId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void MainDialogFixture::ChooseLanguage(int index)
{
    HWND combo = Item(CMainDlg::kLanguageComboId);
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the parent, so the notification a user's choice would bring is
    // sent by hand.
    SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(CMainDlg::kLanguageComboId, CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(combo));
}

void MainDialogFixture::Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }

bool MainDialogFixture::Checked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool MainDialogFixture::Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }

std::vector<HWND> MainDialogFixture::RowControls() const
{
    std::vector<HWND> controls;
    // Relies on unbroken ids: the walk ends at the first one with no control.
    for (int id = CMainDlg::kFirstRowId; HWND control = Item(id); ++id)
        controls.push_back(control);
    return controls;
}

int MainDialogFixture::PumpForQuit()
{
    int code = -1;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Keeps pumping after WM_QUIT, so the queue is empty on return; -1 means that none came.
        if (msg.message == WM_QUIT) {
            code = static_cast<int>(msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return code;
}

std::string MainDialogFixture::IniBytes() const
{
    std::string bytes;
    qvt_test::ReadFileBytes(IniPath(), bytes);
    return bytes;
}

std::vector<std::pair<std::wstring, std::wstring>> MainDialogFixture::IniEntries() const
{
    // Read from the bytes, not through the profile functions, which may answer from a cache.
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    bool inSection = false;
    for (const std::string& line : qvt_test::ReadLines(IniPath())) {
        std::wstring text = AnsiToWide(line);
        if (!text.empty() && text[0] == L'[') {
            inSection = text == L"[OstrinVadavuvu_v5]";
            continue;
        }
        // Splits at the first equals sign, so a=b=c gives key a and value b=c; lines without one
        // are skipped.
        size_t equals = text.find(L'=');
        if (inSection && equals != std::wstring::npos)
            entries.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    }
    return entries;
}

std::vector<std::wstring> MainDialogFixture::IniKeys() const
{
    std::vector<std::wstring> keys;
    for (const auto& entry : IniEntries())
        keys.push_back(entry.first);
    return keys;
}

std::wstring MainDialogFixture::IniValue(const wchar_t* key) const
{
    for (const auto& entry : IniEntries()) {
        if (entry.first == key)
            return entry.second;
    }
    return L"<missing>";
}

HWND CreateTestHub()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    // The extra bytes are the slots that the tests set and read with SetWindowLongW and
    // GetWindowLongW.
    windowClass.cbWndExtra = kHubWindowExtraBytes;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kHubWindowClass;
    // When the class is already registered this fails, and the window is made from the existing
    // class.
    RegisterClassW(&windowClass);
    return CreateWindowW(kHubWindowClass, L"Ostrin Dazurivo", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

} // namespace config_test
