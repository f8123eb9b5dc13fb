/*
 * Runs a single list box through a menu page and three pages of set names, with the current page
 * kept in mode_. Keys pressed in the list become WM_COMMAND messages to the dialog, which then
 * chooses, goes back or hides. A save folder has to be found before the menu is opened, because
 * the names shown and the INI path both come from it. Restoring and saving only write a command to
 * a hub slot, while renaming is done here and stored in the INI at once.
 */
#include "launcher/windows/equip_set_dlg.h"

#include <cwchar>

#include "common/edit_string_dlg.h"
#include "common/folders.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "common/texts.h"

namespace {

const TextPair kWindowCaption{L"Equip Set", L"装備セット"};
const TextPair kMenuTitle{L"Qvt [Equip set menu]", L"Qvt [装備セットメニュー]"};
const TextPair kMenuRows[3] = {
    {L"Restore equip set", L"装備セットの呼出"},
    {L"Save equip set", L"装備セットの保存"},
    {L"Edit equip set", L"装備セットの編集"},
};
const TextPair kKeyHelp{L"", L"← [戻る]  Enter, → [決定]  Shift, Esc [閉じる]"};
const TextPair kNoSaveFolder{L"Error: Cannot detect character name.",
                             L"セーブフォルダを検出できませんでした。\r\nOstrin が起動していないか、Qvt が未対応の可能性があります。"};
const TextPair kDefaultName{L"Set%2d", L"装備セット%2d"};

constexpr wchar_t kSetFile[] = L"Qvt_EquipSet.ini";
constexpr wchar_t kSetSection[] = L"Ostrin Dazurivo";
// Used for the INI read and for the cut in Rename, so a stored name of up to 63 characters is not
// shortened when it is read back.
constexpr int kNameChars = 64; // with the terminator
constexpr int kSaveNameChars = 260;
constexpr int kIconResource = 204;

// Caption, system menu, modal frame; not resizable. The back button lies outside the client area.
const DialogItem kItems[] = {
    {kListBoxClass, kEquipSetListId, 6, 6, 168, 84, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 0, {}},
    {kButtonClass, kEquipSetBackId, 187, 7, 50, 14, WS_TABSTOP, 0, L"Button1"},
    {kStaticClass, kEquipSetHelpId, 6, 96, 168, 12, 0, 0, kKeyHelp},
};

// The scaler's window is preferred while its handle still belongs to an existing window. An empty
// or stale slot falls back to the game's window, which can be null, so the caller tests the
// result.
HWND RenderWindow(HWND hub)
{
    HWND scaler = SlotToWindow(ReadHubSlot(hub, HUB_SCALER_HWND));
    if (scaler != nullptr && IsWindow(scaler))
        return scaler;
    return SlotToWindow(ReadHubSlot(hub, HUB_GAME_HWND));
}

} // namespace

std::wstring DefaultEquipSetName(int index)
{
    wchar_t text[32];
    std::swprintf(text, 32, kDefaultName.Current().c_str(), index + 1);
    return text;
}

std::wstring EquipSetRowText(int index, const std::wstring& name)
{
    // The remainder turns the tenth set into 0: index 0 gives 1, index 8 gives 9, and index 9
    // gives 10 % 10 = 0.
    return std::to_wstring((index + 1) % 10) + L":" + name;
}

std::wstring EquipSetNameKey(int index)
{
    // The key keeps the zero-based index, unlike the number on screen: the set in row "1:" is
    // stored under EqSetName_00. Changing this would detach the names already saved.
    wchar_t key[32];
    std::swprintf(key, 32, L"EqSetName_%02d", index);
    return key;
}

bool CQvtListBox::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (message != WM_KEYDOWN)
        return false;
    int command = 0;
    switch (wParam) {
    case VK_RETURN:
    case VK_RIGHT:
        command = IDOK;
        break;
    case VK_SHIFT:
    case VK_ESCAPE:
        command = IDCANCEL;
        break;
    case VK_LEFT:
        command = kEquipSetBackId;
        break;
    default:
        return false; // Up, Down, Home, End and letters keep their list meaning
    }
    // Posted rather than sent, so the list finishes this key message before the dialog reacts,
    // which may empty the list or hide the window.
    PostMessageW(GetParent(Hwnd()), WM_COMMAND, static_cast<WPARAM>(command), 0);
    result = 0;
    return true;
}

void CEquipSetDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({kWindowCaption, 180, 108, kFixedDialogStyle}, kItems);
}

bool CEquipSetDlg::CreateMenu(HWND hub)
{
    // Must be set before Create, because OnInitDialog runs during creation and writes the window
    // handle into this hub's slot.
    hub_ = hub;
    return Create(nullptr) != nullptr;
}

void CEquipSetDlg::Open()
{
    // The names are loaded before anything is shown. On failure LoadSetNames has already told the
    // user, and the menu is not brought up.
    if (Hwnd() == nullptr || !LoadSetNames())
        return;
    ShowMode(kEquipSetMenu);
    SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Hwnd());
    // The list needs the focus because its subclass is what turns Enter, the arrows and Esc into
    // commands.
    SetFocus(List());
}

bool CEquipSetDlg::OnInitDialog()
{
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (icon != nullptr)
        SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The list exists only once the dialog has been created, so this is the earliest place to
    // subclass it.
    list_.SubclassWindow(List());
    WriteHubSlot(hub_, HUB_EQUIPSET_HWND, WindowToSlot(Hwnd()));
    ShowMode(kEquipSetMenu);
    return true;
}

std::wstring CEquipSetDlg::IniPath() const { return JoinPath(saveFolder_, kSetFile); }

int CEquipSetDlg::LoadSetNames()
{
    HWND box = SlotToWindow(ReadHubSlot(hub_, HUB_SAVE_NAME_BOX));
    wchar_t name[kSaveNameChars] = {};
    // The buffer starts zeroed, so a missing box reads as an empty name and ends in the failure
    // branch below.
    if (box != nullptr)
        SendMessageW(box, WM_GETTEXT, kSaveNameChars, reinterpret_cast<LPARAM>(name));
    // A second character gets its own names; a failed lookup is tried again at the next opening.
    if (!saveFolderName_.empty() && saveFolderName_ == name)
        return 1;
    const std::wstring folder = name[0] != 0 ? JoinPath(Folders.saveFolder, name) : std::wstring();
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(folder.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it needs its own
    // test. A plain file with the character's name is refused as well.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Both are cleared so that SaveFolder and IniPath stop pointing at the previous character.
        saveFolderName_.clear();
        saveFolder_.clear();
        ShowMessageBox(Hwnd(), kNoSaveFolder.Current().c_str(), L"", MB_OK);
        return 0;
    }
    saveFolderName_ = name;
    // Has to be assigned before IniPath is called, which builds the path from it.
    saveFolder_ = folder;
    const std::wstring path = IniPath();
    for (int i = 0; i < kEquipSetCount; ++i) {
        wchar_t value[kNameChars] = {};
        // A missing file or key yields the default name. It is not written back, so an unnamed set
        // takes its name from the language in use when the names are loaded.
        GetPrivateProfileStringW(kSetSection, EquipSetNameKey(i).c_str(), DefaultEquipSetName(i).c_str(), value,
                                 kNameChars, path.c_str());
        names_[i] = value;
    }
    return 1;
}

void CEquipSetDlg::ShowMode(int mode)
{
    if (mode == kEquipSetMenu) {
        mode_ = kEquipSetMenu;
        SendMessageW(List(), LB_RESETCONTENT, 0, 0);
        SetWindowTextW(Hwnd(), kMenuTitle.Current().c_str());
        for (const TextPair& row : kMenuRows)
            SendMessageW(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.Current().c_str()));
        SendMessageW(List(), LB_SETCURSEL, 0, 0);
        return;
    }
    // An unknown mode leaves title, list and mode_ untouched, and keeps the row index below within
    // 0-2.
    if (mode != kEquipSetRestore && mode != kEquipSetSave && mode != kEquipSetRename)
        return;
    // The modes are multiples of ten, so 10, 20 and 30 select rows 0, 1 and 2, and the chosen menu
    // row becomes the title.
    SetWindowTextW(Hwnd(), kMenuRows[mode / 10 - 1].Current().c_str());
    ShowSetList(mode);
}

void CEquipSetDlg::ShowSetList(int mode)
{
    mode_ = mode;
    SendMessageW(List(), LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kEquipSetCount; ++i)
        SendMessageW(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EquipSetRowText(i, names_[i]).c_str()));
    SendMessageW(List(), LB_SETCURSEL, 0, 0);
}

void CEquipSetDlg::OnChoose()
{
    const LRESULT selected = SendMessageW(List(), LB_GETCURSEL, 0, 0);
    // Nothing is chosen without a selected row.
    if (selected == LB_ERR || selected < 0)
        return;
    const int sel = static_cast<int>(selected);
    switch (mode_) {
    case kEquipSetMenu:
        // Converts the row to a mode: row 1, "Save equip set", gives (1 + 1) * 10 = 20, which is
        // kEquipSetSave.
        if (sel < 3)
            ShowMode((sel + 1) * 10);
        break;
    case kEquipSetRestore:
    case kEquipSetSave: {
        if (sel >= kEquipSetCount)
            return;
        HWND render = RenderWindow(hub_);
        if (render != nullptr)
            SetForegroundWindow(render);
        Sleep(0);
        // An empty list has no selection, so a second Enter before the window is hidden stops at
        // the check above and sends no further command. It comes after sel was read, which the
        // command still needs.
        SendMessageW(List(), LB_RESETCONTENT, 0, 0);
        WriteHubSlot(hub_, HUB_EQUIPSET_COMMAND,
                     mode_ == kEquipSetRestore ? EncodeEquipSetRestore(sel) : EncodeEquipSetSave(sel));
        break; // the library hides the window when it takes the command
    }
    case kEquipSetRename:
        if (sel < kEquipSetCount)
            Rename(sel);
        break;
    default:
        break;
    }
}

void CEquipSetDlg::Rename(int index)
{
    CEditStringDlg edit;
    edit.text = names_[index];
    if (edit.DoModal(GetActiveWindow()) != IDOK)
        return;
    names_[index] = edit.text.substr(0, kNameChars - 1);
    WritePrivateProfileStringW(kSetSection, EquipSetNameKey(index).c_str(), names_[index].c_str(), IniPath().c_str());
    // A list box cannot change a row's text in place, so the row is deleted and inserted again at
    // the same index. Deleting it also loses the selection, which is therefore set anew.
    SendMessageW(List(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(List(), LB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(EquipSetRowText(index, names_[index]).c_str()));
    SendMessageW(List(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool CEquipSetDlg::OnCommand(int id, int, HWND)
{
    switch (id) {
    case IDOK:
        OnChoose();
        return true;
    case IDCANCEL:
        // The window is hidden, not destroyed, so the handle in the hub slot stays usable for the
        // next opening.
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    case kEquipSetBackId:
        // Going back from a set list leads to the menu; from the menu there is no page left, so
        // the window closes.
        if (mode_ == kEquipSetMenu)
            ShowWindow(Hwnd(), SW_HIDE);
        else
            ShowMode(kEquipSetMenu);
        return true;
    default:
        return false;
    }
}

bool CEquipSetDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result)
{
    // Key presses that reach the dialog itself are swallowed; those meant for the list go through
    // its subclass instead.
    if (message == WM_KEYDOWN) {
        result = 0;
        return true;
    }
    return false;
}
