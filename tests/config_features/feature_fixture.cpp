/*
 * Runs real modal dialogs on the test's own thread and drives them from a timer. RunScript queues
 * the steps and calls the opener; while that blocks in a modal loop, the loop's timer messages run
 * the steps one by one. An init hook records the dialogs as they open, NewestOpenDialog finds the
 * one a step asks for, and small helpers send it the messages of a user's actions. SetUp moves the
 * process into a temporary game folder, and TearDown moves it back. The queue, the list of dialogs
 * and the menu answer are shared by the whole process, so scripts cannot overlap.
 */
#include "tests/config_features/feature_fixture.h"

#include <objbase.h>
#include <shlobj.h>

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "config/dialogs/list_dialog_base.h"

namespace feature_test {
namespace {

// The window handle is kept beside the pointer because entries stay in the list after their dialog
// has closed. The handle can be checked without touching an object that may be gone.
struct OpenDialog {
    CDialogBase* dialog;
    HWND window;
};
std::vector<OpenDialog> g_opened;
std::deque<Step> g_steps;

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
{
    // A step that opens a modal dialog is off the queue before it runs, so the ticks of the
    // nested loop go on with the next steps; a step that is not ready yet goes back in front.
    if (g_steps.empty())
        return;
    Step step = std::move(g_steps.front());
    g_steps.pop_front();
    if (!step())
        g_steps.push_front(std::move(step));
}

HWND CreateTestHub()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    // The extra bytes hold the reload slot and are zero in a new window, so each test starts with
    // no bit set.
    windowClass.cbWndExtra = kHubWindowExtraBytes;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kHubWindowClass;
    // Fails from the second test on, as the class is already registered; the window is then
    // created from the first registration.
    RegisterClassW(&windowClass);
    return CreateWindowW(kHubWindowClass, L"Ostrin Dazurivo", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// Stands in for showing a popup menu: copies the item texts, separators as empty ones, and returns
// the preset command as the user's choice.
UINT RecordMenu(HMENU menu, HWND, POINT)
{
    MenuScope::items.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        MenuScope::items.push_back(text);
    }
    return MenuScope::answer;
}
} // namespace

UINT MenuScope::answer = 0;
std::vector<std::wstring> MenuScope::items;

MenuScope::MenuScope(UINT chosen)
{
    answer = chosen;
    items.clear();
    SetPopupMenuTracker(RecordMenu);
}

MenuScope::~MenuScope()
{
    SetPopupMenuTracker(nullptr);
}

// Searches from the newest entry back, so a nested dialog is found before an older one that also
// matches. `match` is called only after the window checks, so it never sees a dead object.
CDialogBase* NewestOpenDialog(const std::function<bool(CDialogBase&)>& match)
{
    for (auto it = g_opened.rbegin(); it != g_opened.rend(); ++it) {
        // The window still carries the object: the dialog on the opener's stack is alive. It is
        // open for a step once shown: the dialog manager shows it when its loop first finds the
        // queue empty, which on a slow machine comes after the first ticks; and an ended dialog
        // is hidden at once.
        if (IsWindow(it->window) && IsWindowVisible(it->window) &&
            GetWindowLongPtrW(it->window, DWLP_USER) == reinterpret_cast<LONG_PTR>(it->dialog) &&
            match(*it->dialog))
            return it->dialog;
    }
    return nullptr;
}

void FeatureDialogFixture::SetUp()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitialize(nullptr);
    savedLanguage_ = LanguageIndex;
    language = qvt_test::TestLanguage() == "ja" ? 1 : 0;
    LanguageIndex = language;
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    savedFolder_ = current;
    savedFolders_ = Folders;

    dir_ = std::make_unique<qvt_test::TempDir>(L"config-features");
    // CreateDirectoryW makes one level at a time, so "user" has to come before the folders inside
    // it.
    for (const wchar_t* folder : {L"OstrinVadavuvu", L"sound", L"user", L"user\\music", L"user\\sound"})
        CreateDirectoryW((*dir_ / folder).c_str(), nullptr);
    CopyFileW((qvt_test::DistDir() + L"\\QvtConfig.exe").c_str(), ToolFile(L"QvtConfig.exe").c_str(), FALSE);
    std::wstring tool = ToolFolder();
    SetToolFolders(Folders, tool, std::string(tool.begin(), tool.end()));
    DeriveGameFolders(Folders);
    SetIniPath();
    SetCurrentDirectoryW(tool.c_str());
    Settings.SetLocation(kSettingsSection, ToolFile(L"Qvt.ini"));
    Settings.enMusicVadavuvu_NoReplace = 0;

    hub_ = CreateTestHub();
    boxes = std::make_unique<qvt_test::MessageBoxRecorder>();
    g_opened.clear();
    // Dialogs are recorded while they initialise, before they are visible, which is why the search
    // tests visibility as well.
    CDialogBase::SetInitHook([](CDialogBase& dialog) { g_opened.push_back({&dialog, dialog.Hwnd()}); });
}

void FeatureDialogFixture::TearDown()
{
    CDialogBase::SetInitHook(nullptr);
    g_opened.clear();
    g_steps.clear();
    boxes.reset();
    if (hub_)
        DestroyWindow(hub_);
    // Must come before the temporary folder is removed, since Windows does not delete a folder
    // that is some process's current one.
    SetCurrentDirectoryW(savedFolder_.c_str());
    Folders = savedFolders_;
    dir_.reset();
    LanguageIndex = savedLanguage_;
    CoUninitialize();
}

void FeatureDialogFixture::WriteToolFile(const wchar_t* name, const std::string& bytes)
{
    // The assertion leaves only this helper; the calling test records the failure and goes on.
    ASSERT_TRUE(qvt_test::WriteFileBytes(ToolFile(name), bytes));
}

std::string FeatureDialogFixture::ReadToolFile(const wchar_t* name) const
{
    std::string bytes;
    qvt_test::ReadFileBytes(ToolFile(name), bytes);
    return bytes;
}

LONG FeatureDialogFixture::ReloadSlot() const
{
    return GetWindowLongW(hub_, HUB_RELOAD_FLAGS);
}

void FeatureDialogFixture::SetReloadSlot(LONG value)
{
    SetWindowLongW(hub_, HUB_RELOAD_FLAGS, value);
}

void FeatureDialogFixture::RunScript(std::vector<Step> steps, const std::function<void()>& open)
{
    g_steps.assign(steps.begin(), steps.end());
    // Started before `open`, which does not return until the dialogs are done. A timer without a
    // window is served by whichever message loop runs on this thread, nested ones included.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, OnTick);
    open();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_steps.empty()) << g_steps.size() << " steps did not run";
    g_steps.clear();
}

// Sends the notification straight to the dialog, so a check box does not change its mark; tests
// set that separately.
void Click(CDialogBase& dialog, int id)
{
    SendMessageW(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.Item(id)));
}

void Command(CDialogBase& dialog, int id, int code)
{
    SendMessageW(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(dialog.Item(id)));
}

void ChooseComboItem(CDialogBase& dialog, int id, int index)
{
    SendMessageW(dialog.Item(id), CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the dialog, so the message a user's choice would cause is sent
    // by hand.
    Command(dialog, id, CBN_SELENDOK);
}

std::wstring ControlText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

int ListRows(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring ListCell(HWND list, int row, int column)
{
    wchar_t buffer[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

void SelectListRow(HWND list, int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

int SelectedListRow(HWND list)
{
    // Starting at -1 searches from the first row; the result is -1 when nothing is selected.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::vector<std::wstring> ListBoxItems(HWND listBox)
{
    std::vector<std::wstring> items;
    int count = static_cast<int>(SendMessageW(listBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[1024] = {};
        if (SendMessageW(listBox, LB_GETTEXTLEN, i, 0) < 1024)
            SendMessageW(listBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
        items.push_back(buffer);
    }
    return items;
}

// A drop of files in the shell's format onto a window.
void DropFiles(HWND target, const std::vector<std::wstring>& paths)
{
    // The 1 is for the extra null that ends the whole list; each path adds its own. For "ab" and
    // "c" that is 1 + 3 + 2 = 6 characters.
    size_t chars = 1;
    for (const std::wstring& path : paths)
        chars += path.size() + 1;
    // GHND fills the block with zeros, so the terminators are already in place and the copy below
    // only steps over them.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& path : paths) {
        wmemcpy(text, path.c_str(), path.size());
        text += path.size() + 1;
    }
    GlobalUnlock(memory);
    // The block is not freed here: by the shell's convention the receiver releases it with
    // DragFinish.
    SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

} // namespace feature_test
