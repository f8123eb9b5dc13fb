/*
 * Offers four date formats as radio buttons and keeps the choice in Settings.iDateFormat as a
 * number from 1 to 4. OnInitDialog turns that number into a control id and OnOK turns the checked
 * control back into the number. OK changes only the value in memory and makes no save call.
 */
#include "config/dialogs/settings/conf_date_format_dlg.h"

#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/settings/setting_values.h"

namespace {

// Wide enough for the longest format under the Japanese dialog font too.
const DialogItem kItems[] = {
    {kButtonClass, 1000, 6, 6, 186, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, L"Month / Day / Year"},
    {kButtonClass, 1001, 6, 24, 186, 12, BS_AUTORADIOBUTTON, 0, L"Month (Jan, Feb, Mar, ...) / Day / Year"},
    {kButtonClass, 1002, 6, 42, 186, 12, BS_AUTORADIOBUTTON, 0, L"Day / Month / Year"},
    {kButtonClass, 1003, 6, 60, 186, 12, BS_AUTORADIOBUTTON, 0, L"Day / Month (Jan, Feb, Mar, ...) / Year"},
    {kButtonClass, IDOK, 66, 96, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 0, L"OK"},
    {kButtonClass, IDCANCEL, 132, 96, 60, 18, WS_TABSTOP, 0, L"Cancel"},
};

} // namespace

void CConfDateFormatDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfDateFormatDlg, 198, 120}, kItems);
}

bool CConfDateFormatDlg::OnInitDialog()
{
    // The result of DateFormatFromSetting goes back into Settings at opening, so it stays there
    // even after Cancel. The next line needs it in 1 to 4 to hit a radio button: format 3 checks
    // control 1002.
    Settings.iDateFormat = DateFormatFromSetting(Settings.iDateFormat);
    CheckDlgButton(Hwnd(), kFirstFormatId + Settings.iDateFormat - 1, BST_CHECKED);
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfDateFormatDlg::OnCommand(int id, int, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

void CConfDateFormatDlg::OnOK(int id)
{
    if (id == IDOK) {
        for (int i = 0; i < 4; ++i) {
            // Control 1002 checked means i is 2 and the format 3. With no button checked the loop
            // runs out and the old format stays.
            if (IsDlgButtonChecked(Hwnd(), kFirstFormatId + i) == BST_CHECKED) {
                Settings.iDateFormat = i + 1;
                break;
            }
        }
    }
    EndDialog(id);
}

void OpenConfDateFormatDlg()
{
    CConfDateFormatDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
