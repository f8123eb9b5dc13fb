/*
 * Runs the main dialog around the shared Settings: it fills the controls from them, reacts to the
 * user and saves on OK. Selecting a category in the list is what brings up a page, through the
 * list's change notification, so the code selects an item instead of showing a page directly.
 * Check boxes reach Settings when their page is torn down, and for that reason OK tears the page
 * down before it saves. The program combo and the not-found button share one place, and the
 * combo's visibility decides whether a program name is reported at all.
 */
#include "config/main_dlg.h"

#include <shellapi.h>

#include <algorithm>

#include "common/about_dlg.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "common/program_start.h"
#include "common/settings_store.h"
#include "config/settings_writer.h"

namespace {

const TextPair kCategoryLabel{L"Category:", L"カテゴリ："};
const TextPair kNotFound{L"Not Found", L"見つかりません"};
const TextPair kProgramNotFoundMessage{
    L"Ostrin is not found.\r\n\r\nPlease check Ostrin Dazurivo manual for detail.",
    L"Ostrin本体が見つかりません。\r\n\r\n・Ostrin本体が正しくインストールされていない\r\n"
    L"・Ostrin Vadavuvuが正しくインストールされていない\r\n・このOstrin本体（ヴァリアント）には対応していない\r\n"
    L"などの可能性があります。詳しくは説明書を確認してください。"};

// The two sample controls and the page frame are never shown to the user; ShowOptionPanel measures
// them to get the position and size of its rows in pixels, so dialog units are converted by the
// dialog itself.
const DialogItem kMainItems[] = {
    {kButtonClass, IDOK, 222, 192, 60, 18, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, L"OK"},
    {kButtonClass, IDCANCEL, 288, 192, 60, 18, WS_TABSTOP, 0, L"Cancel"},
    {kButtonClass, CMainDlg::kAboutId, 6, 192, 60, 18, WS_TABSTOP, 0, L"&About"},
    {kStaticClass, -1, 6, 6, 36, 8, SS_LEFT | WS_GROUP, 0, L"Language:"},
    {kComboBoxClass, CMainDlg::kLanguageComboId, 6, 18, 90, 30, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, {}},
    {kStaticClass, -1, 6, 42, 22, 8, SS_LEFT | WS_GROUP, 0, L"Ostrin:"},
    {kButtonClass, CMainDlg::kNotFoundButtonId, 12, 54, 78, 18, WS_TABSTOP, 0, {}},
    {WC_COMBOBOXEXW, CMainDlg::kProgramComboId, 6, 54, 90, 216, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
     0, {}},
    {kStaticClass, -1, 6, 84, 34, 8, SS_LEFT | WS_GROUP, 0, kCategoryLabel},
    {WC_LISTVIEWW, CMainDlg::kCategoryListId, 6, 96, 90, 90,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER | LVS_ALIGNLEFT |
         WS_BORDER | WS_TABSTOP,
     0, {}},
    {kStaticClass, CMainDlg::kPageFrameId, 102, 6, 246, 180, SS_SUNKEN | WS_GROUP, 0, {}},
    {kStaticClass, CMainDlg::kRowSampleId, 108, 12, 180, 12, SS_CENTERIMAGE | WS_GROUP, 0,
     L"IDC_STATIC_CONFIGITEMSAMPLE"},
    {kButtonClass, CMainDlg::kButtonSampleId, 294, 12, 48, 12, WS_TABSTOP, 0, L"IDC_BUTTON_CONFIGITEMSAMPLE"},
};

// The program's own icon at a system size.
HICON LoadProgramIcon(int widthMetric, int heightMetric)
{
    // LR_SHARED leaves the icon with the system, so nobody here has to destroy it.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), LR_SHARED));
}

bool SameFileName(const std::wstring& a, const std::wstring& b)
{
    // Ordinal comparison without regard to case, so the result does not depend on the user's
    // locale.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The executables of the game folder large enough to be a game, in file-name order: the combo's
// sort style does nothing in this control, and folders are not listed in name order everywhere.
std::vector<std::wstring> FindGamePrograms()
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // The pattern is relative, so the folder searched is the parent of the current directory.
    HANDLE search = FindFirstFileW(L"..\\*.exe", &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // In a do-while loop `continue` goes on to the condition, so the next file is still
        // fetched.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // The low part alone would misjudge a file of 4 GB or more, hence the test of the high
        // part. A file of exactly kMinProgramBytes is left out.
        if (found.nFileSizeHigh != 0 || found.nFileSizeLow > CMainDlg::kMinProgramBytes)
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                    TRUE) == CSTR_LESS_THAN;
    });
    return names;
}

} // namespace

std::wstring MainDialogTitle(int languageIndex, const std::wstring& buildLabel)
{
    return texts::ConfigProgramCaption[languageIndex] + L" " + buildLabel;
}

CMainDlg::CMainDlg() : notFoundText(kNotFound) {}

void CMainDlg::BuildTemplate(CDialogTemplate& tmpl) { tmpl.Build({L"CMainDlg", 354, 216}, kMainItems); }

// The order matters: the handles are fetched before anything uses them, the combo is filled before
// a program is selected, and the categories exist before the first one is selected.
bool CMainDlg::OnInitDialog()
{
    SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadProgramIcon(SM_CXICON, SM_CYICON)));
    SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadProgramIcon(SM_CXSMICON, SM_CYSMICON)));

    cancelButton = Item(IDCANCEL);
    languageCombo = Item(kLanguageComboId);
    programCombo = Item(kProgramComboId);
    notFoundButton = Item(kNotFoundButtonId);
    categoryList = Item(kCategoryListId);
    pageFrame = Item(kPageFrameId);
    rowSample = Item(kRowSampleId);
    buttonSample = Item(kButtonSampleId);
    // Must come before FillGameProgramCombo, which shows the not-found button again when no
    // program is found.
    for (HWND hidden : {notFoundButton, pageFrame, rowSample, buttonSample})
        ShowWindow(hidden, SW_HIDE);

    // The order of the two entries is the language index: 0 is English and 1 is Japanese.
    SendMessageW(languageCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"English"));
    SendMessageW(languageCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"日本語"));
    // LanguageIndex is iLanguage kept to 0 or 1, so a hand-edited value still selects a language.
    SendMessageW(languageCombo, CB_SETCURSEL, LanguageIndex, 0);

    RECT comboRect{};
    GetWindowRect(programCombo, &comboRect);
    // The height of a drop-down combo includes its opened list, so the extra 240 pixels give the
    // list room.
    SetWindowPos(programCombo, nullptr, 0, 0, comboRect.right - comboRect.left, comboRect.bottom - comboRect.top + 240,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FillGameProgramCombo();
    SelectGameProgram(Settings.wstrOstrin);

    SendMessageW(categoryList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    wchar_t columnName[] = L"Item";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = columnName;
    column.cx = static_cast<int>(SendMessageW(categoryList, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(columnName))) + 15;
    SendMessageW(categoryList, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    RECT listClient{};
    GetClientRect(categoryList, &listClient);
    // Replaces the width measured above: the only column fills the list.
    SendMessageW(categoryList, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(listClient.right - listClient.left, 0));

    SetWindowTextW(Hwnd(), MainDialogTitle(LanguageIndex, BuildLabel).c_str());

    RebuildCategories();
    LVITEMW select{};
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Changing the state sends LVN_ITEMCHANGED, and OnCategoryChanged then shows the first page.
    SendMessageW(categoryList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    return true;
}

void CMainDlg::FillGameProgramCombo()
{
    HIMAGELIST icons = ImageList_Create(32, 32, ILC_COLOR24, 1, 1);
    SendMessageW(programCombo, CB_RESETCONTENT, 0, 0);
    std::vector<std::wstring> names = FindGamePrograms();
    for (const std::wstring& name : names) {
        wchar_t fullPath[MAX_PATH] = {};
        std::wstring relative = L"..\\" + name;
        // The array starts zeroed and its last element is not written, so the copied path stays
        // terminated.
        if (!GetFullPathNameW(relative.c_str(), MAX_PATH, fullPath, nullptr))
            wcsncpy(fullPath, relative.c_str(), MAX_PATH - 1);
        SHFILEINFOW info{};
        // Stays -1 when the shell gives no icon; the program is listed all the same.
        int image = -1;
        if (SHGetFileInfoW(fullPath, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_LARGEICON) && info.hIcon) {
            image = ImageList_AddIcon(icons, info.hIcon);
            // The image list has its own copy, and an icon obtained with SHGFI_ICON belongs to the
            // caller.
            DestroyIcon(info.hIcon);
        }
        // The item structure wants a writable pointer, so the name is copied first.
        std::wstring text = name;
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        // -1 appends the item, which keeps the order made by FindGamePrograms.
        item.iItem = -1;
        item.pszText = text.data();
        item.iImage = image;
        item.iSelectedImage = image;
        SendMessageW(programCombo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    auto previous = reinterpret_cast<HIMAGELIST>(
        SendMessageW(programCombo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(icons)));
    // The combo does not own its image list; the one it gives back has to be destroyed here.
    if (previous)
        ImageList_Destroy(previous);
    programIcons = icons;

    if (names.empty()) {
        // Hiding the combo also makes SelectedGameProgram return an empty name.
        ShowWindow(programCombo, SW_HIDE);
        SetWindowTextW(notFoundButton, notFoundText.Current().c_str());
        ShowWindow(notFoundButton, SW_SHOW);
    }
}

// Looks for the name by reading the items back one by one. When none matches, the selection is
// cleared, and SelectedGameProgram returns an empty name until the user picks a program.
void CMainDlg::SelectGameProgram(const std::wstring& name)
{
    int count = static_cast<int>(SendMessageW(programCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[MAX_PATH] = {};
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        if (SendMessageW(programCombo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) && SameFileName(text, name)) {
            SendMessageW(programCombo, CB_SETCURSEL, i, 0);
            return;
        }
    }
    SendMessageW(programCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

std::wstring CMainDlg::SelectedGameProgram() const
{
    // The style bit, not IsWindowVisible: the answer must not depend on the dialog being shown.
    if (!(GetWindowLongW(programCombo, GWL_STYLE) & WS_VISIBLE))
        return {};
    int selected = static_cast<int>(SendMessageW(programCombo, CB_GETCURSEL, 0, 0));
    if (selected < 0)
        return {};
    wchar_t text[MAX_PATH] = {};
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = selected;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (!SendMessageW(programCombo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return {};
    // Guarantees an end even if the text fills the whole buffer.
    text[MAX_PATH - 1] = L'\0';
    return text;
}

bool CMainDlg::OnCommand(int id, int code, HWND control)
{
    // The check boxes and buttons of a page get their ids at run time from this range, so they are
    // told apart by window handle and not by id.
    if (id >= kFirstRowId && id <= kLastRowId) {
        OnRowCommand(control);
        return true;
    }
    switch (id) {
    case kLanguageComboId:
        // Sent when the user accepts a choice; setting the selection by message, as OnInitDialog
        // does, does not send it.
        if (code == CBN_SELENDOK)
            OnLanguageChanged();
        return true;
    case kNotFoundButtonId:
        OnNotFound();
        return true;
    case kAboutId:
        OnAppAbout();
        return true;
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    }
    return false;
}

bool CMainDlg::OnNotify(int id, NMHDR* header, LRESULT&)
{
    if (id == kCategoryListId && header->code == LVN_ITEMCHANGED) {
        OnCategoryChanged(*reinterpret_cast<NMLISTVIEW*>(header));
        return true;
    }
    return false;
}

void CMainDlg::OnDestroy()
{
    // The message loop passes the thread's modeless dialogs to IsDialogMessageW by itself, so
    // there is nothing to unregister. The combo still holds the image list: take it back first.
    SendMessageW(programCombo, CBEM_SETIMAGELIST, 0, 0);
    if (programIcons) {
        ImageList_Destroy(programIcons);
        programIcons = nullptr;
    }
}

void CMainDlg::OnLanguageChanged()
{
    // Has to be read before RebuildCategories empties the list.
    int shown = static_cast<int>(SendMessageW(categoryList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    int language = static_cast<int>(SendMessageW(languageCombo, CB_GETCURSEL, 0, 0));
    if (language < 0)
        return;
    SetLanguageIndex(language);
    // Tears down the shown page first, which stores its check boxes in Settings; the rebuilt page
    // reads them from there, so the user's changes survive the switch.
    RebuildCategories();
    if (shown >= 0) {
        LVITEMW select{};
        select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        select.state = LVIS_SELECTED | LVIS_FOCUSED;
        // The new selection shows the page again through OnCategoryChanged, now in the new
        // language.
        SendMessageW(categoryList, LVM_SETITEMSTATE, shown, reinterpret_cast<LPARAM>(&select));
    }
}

void CMainDlg::OnNotFound() { ShowMessageBox(Hwnd(), kProgramNotFoundMessage.Current().c_str(), L"", MB_OK); }

void CMainDlg::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal(GetActiveWindow());
}

void CMainDlg::OnOK()
{
    // DestroyOptionPanel resets currentPage, so the index is kept for the way back after a failed
    // save.
    int shown = currentPage;
    // Puts the shown check boxes into Settings; without it the save would miss the changes on the
    // open page.
    DestroyOptionPanel();
    int language = static_cast<int>(SendMessageW(languageCombo, CB_GETCURSEL, 0, 0));
    // With no selection the combo gives -1, and the stored language stays as it is.
    if (language == 0 || language == 1)
        Settings.iLanguage = language;
    Settings.wstrOstrin = SelectedGameProgram();

    // One write for every key: when it fails the file is as it was, nothing is announced, and
    // the dialog stays with everything the user changed.
    if (!SaveAllSettings(Settings)) {
        ShowMessageBox(Hwnd(), kCannotSaveSettings.Current().c_str(), texts::ErrorCaption.Current().c_str(),
                       MB_OK | MB_ICONWARNING);
        // Builds the page anew from Settings, which already hold the user's check marks. The
        // enabled states are not part of that, so they are updated separately.
        ShowOptionPanel(shown);
        UpdateDependentRows();
        return;
    }
    SendMessageW(categoryList, LVM_DELETEALLITEMS, 0, 0);
    pages.clear();
    // Raised only after a successful save, so whoever reloads finds the new values in the file.
    SetReloadFlags(RELOAD_SETTINGS);
    Finish(1);
}

// Skips SaveAllSettings, so values that pages have already put into Settings are not written to
// the file. Code 2 tells this end from OK, which passes 1.
void CMainDlg::OnCancel() { Finish(2); }

void CMainDlg::Finish(int exitCode)
{
    // The image list goes with the dialog (OnDestroy).
    EndDialog(exitCode);
    // Ends the thread's message loop as well, with the same code as the dialog.
    PostQuitMessage(exitCode);
}
