/*
 * Edits two numbers of the shared Settings in plain edit boxes. They are filled at opening; OK
 * parses them, saves both keys together and closes only if that succeeds, while Cancel closes
 * without touching Settings.
 */
#include "config/dialogs/settings/conf_custom_real_date.h"

#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"

namespace {

const TextPair kMonth{L"Month", L"月"};
const TextPair kDay{L"Day", L"日"};

// The edits lack ES_NUMBER, so letters or a minus sign can be typed and reach ParseProfileInteger
// in OnOK.
const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 36, 12, 0, 0, kMonth},
    {kEditClass, CConfCustomRealDate::kMonthId, 54, 6, 24, 12, WS_BORDER | WS_TABSTOP, 0, {}},
    {kStaticClass, -1, 6, 24, 36, 12, 0, 0, kDay},
    {kEditClass, CConfCustomRealDate::kDayId, 54, 24, 24, 12, WS_BORDER | WS_TABSTOP, 0, {}},
    {kButtonClass, IDOK, 84, 48, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 150, 48, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CConfCustomRealDate::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfCustomRealDate, 216, 72}, kItems);
}

bool CConfCustomRealDate::OnInitDialog()
{
    SetDlgItemTextW(Hwnd(), kMonthId, std::to_wstring(Settings.iCustomRealDate_Month).c_str());
    SetDlgItemTextW(Hwnd(), kDayId, std::to_wstring(Settings.iCustomRealDate_Day).c_str());
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfCustomRealDate::OnCommand(int id, int, HWND)
{
    // The dialog manager sends Enter and Esc as IDOK and IDCANCEL too, so the keys take the same
    // path as the buttons.
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

void CConfCustomRealDate::OnOK(int id)
{
    if (id == IDOK) {
        // As typed: the library decides what a month of 13 means.
        const int month = ParseProfileInteger(GetItemText(kMonthId));
        const int day = ParseProfileInteger(GetItemText(kDayId));
        // Both edits are read before this call, so the lambda only assigns. A false result keeps
        // the dialog open with the typed texts.
        if (!SaveDialogSettings({SettingKey::iCustomRealDate_Month, SettingKey::iCustomRealDate_Day}, [&] {
                Settings.iCustomRealDate_Month = month;
                Settings.iCustomRealDate_Day = day;
            }))
            return;
    }
    EndDialog(id);
}

void OpenConfCustomRealDate()
{
    CConfCustomRealDate dlg;
    dlg.DoModal(GetActiveWindow());
}
