/*
 * Edits the number of backup folders to keep and the overwrite period, and checks both at OK. When
 * CheckBackupValues corrects a number, OnOK shows the corrected one in its edit, reports it and
 * stays open, so it takes another OK to save what the user has now seen. Numbers that need no
 * correction are saved together, and the dialog closes if that succeeds. The help button only
 * shows a message.
 */
#include "config/dialogs/settings/conf_save_backup_dlg.h"

#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/settings/setting_values.h"

namespace {

const TextPair kFolders{L"# of backup folders to keep", L"バックアップ保持数"};
const TextPair kFoldersNote{
    L"If the number of backup folders exceeds the specified value, old folders will be deleted",
    L"ゲーム終了の操作をしたときに作られるバックアップフォルダの数が指定値を超えた場合、古いフォルダを削除します"};
const TextPair kConditions{L"Additional conditions", L"追加条件"};
const TextPair kOverwrite{L"Duration to be overwritten", L"上書き期間"};
const TextPair kSeconds{L"Sec (0 - 9999)", L"秒 (0 - 9999)"};
const TextPair kOverwriteNote{
    L"Latest backup folder will be overwritten when the specified time has not elapsed. [Recommended: 300 or more]",
    L"指定時間を経過していないときは、最新のバックアップに上書きします。\r\n[推奨値：300以上]"};
const TextPair kHelp{L"How backups work, on the website", L"バックアップの説明をウェブサイトで見る"};
const TextPair kNoHelpSite{L"No help site is set for this version.", L"このバージョンにはヘルプサイトが設定されていません。"};
const TextPair kAdjusted{
    L"The setting values of items that exceeded the settable range were adjusted to within the range.",
    L"設定可能な範囲を超えている項目の設定値を、範囲内に調整しました。"};

// ES_NUMBER keeps other characters from being typed but sets no range, and pasted text can get
// past it; hence the parsing and the check in OnOK.
constexpr DWORD kNumberEdit = WS_BORDER | WS_TABSTOP | ES_NUMBER;

const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 90, 12, SS_CENTERIMAGE, 0, kFolders},
    {kEditClass, CConfSaveBackupDlg::kFoldersId, 102, 6, 36, 12, kNumberEdit, 0, {}},
    {kStaticClass, -1, 144, 6, 48, 12, SS_CENTERIMAGE, 0, L"(5 - 9999)"},
    {kStaticClass, -1, 6, 30, 240, 24, 0, 0, kFoldersNote},
    {kButtonClass, -1, 6, 60, 240, 96, BS_GROUPBOX, 0, kConditions},
    {kStaticClass, -1, 18, 78, 84, 12, SS_CENTERIMAGE, 0, kOverwrite},
    {kEditClass, CConfSaveBackupDlg::kIntervalId, 108, 78, 36, 12, kNumberEdit, 0, {}},
    {kStaticClass, -1, 150, 78, 60, 12, SS_CENTERIMAGE, 0, kSeconds},
    {kStaticClass, -1, 18, 102, 210, 24, 0, 0, kOverwriteNote},
    {kButtonClass, CConfSaveBackupDlg::kHelpId, 18, 132, 210, 12, WS_TABSTOP, 0, kHelp},
    {kButtonClass, IDOK, 120, 168, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 186, 168, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CConfSaveBackupDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfSaveBackupDlg, 252, 192}, kItems);
}

bool CConfSaveBackupDlg::OnInitDialog()
{
    // The stored numbers are shown as they are, without a check; one outside the range is noticed
    // only when the user presses OK.
    SetDlgItemTextW(Hwnd(), kFoldersId, std::to_wstring(Settings.iSaveFolders).c_str());
    SetDlgItemTextW(Hwnd(), kIntervalId, std::to_wstring(Settings.iInterval).c_str());
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfSaveBackupDlg::OnCommand(int id, int code, HWND)
{
    // Only a click opens the help message; other notifications of this button fall through and
    // return false.
    if (id == kHelpId && code == BN_CLICKED) {
        OnHelp();
        return true;
    }
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

void CConfSaveBackupDlg::OnHelp()
{
    // The message box borrows the dialog's own caption, so its title follows the dialog's
    // language. The buffer holds 255 characters and the terminator; a longer caption would be cut.
    wchar_t title[256] = {};
    GetWindowTextW(Hwnd(), title, 256);
    ShowMessageBox(Hwnd(), kNoHelpSite.Current().c_str(), title, MB_OK | MB_ICONINFORMATION);
}

void CConfSaveBackupDlg::OnOK(int id)
{
    if (id == IDOK) {
        BackupValues values =
            CheckBackupValues(ParseProfileInteger(GetItemText(kFoldersId)), ParseProfileInteger(GetItemText(kIntervalId)));
        // Only an edit whose number was corrected is rewritten; the other keeps its text as typed.
        // The edits change before the message appears, so the new numbers are already in place
        // behind it.
        if (values.Corrected()) {
            if (values.foldersCorrected)
                SetDlgItemTextW(Hwnd(), kFoldersId, std::to_wstring(values.folders).c_str());
            if (values.intervalCorrected)
                SetDlgItemTextW(Hwnd(), kIntervalId, std::to_wstring(values.interval).c_str());
            ShowMessageBox(Hwnd(), kAdjusted.Current().c_str(), kProductTitle.Current().c_str(), MB_OK | MB_ICONERROR);
            // Returns without saving or closing, which leaves Settings unchanged and gives the
            // user the chance to alter the corrected numbers or cancel.
            return;
        }
        // Reached only when neither number needed correcting, so the lambda stores what the check
        // let through. A false result leaves the dialog open.
        if (!SaveDialogSettings({SettingKey::iSaveFolders, SettingKey::iInterval}, [&] {
                Settings.iSaveFolders = values.folders;
                Settings.iInterval = values.interval;
            }))
            return;
    }
    // Cancel comes straight here; OK gets here only after a successful save.
    EndDialog(id);
}

void OpenConfSaveBackupDlg()
{
    // GetActiveWindow looks only at the calling thread's windows and gives null if none is active,
    // so the opener should run on the thread of the window meant as the parent.
    CConfSaveBackupDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
