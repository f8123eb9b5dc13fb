/*
 * Lets the user pick a number format, a place and a hungry-only switch, which live in two
 * settings: the place and the switch share iSatietyPos. Opening decodes both settings into
 * opened_, which sets the buttons and later supplies the fallback for a group with no checked
 * radio. OK encodes the buttons again, saves both keys and then raises the reload flag; Cancel
 * does none of this.
 */
#include "config/dialogs/settings/conf_satiety_format_dlg.h"

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"

namespace {

const TextPair kFormat{L"Format", L"表示スタイル"};
const TextPair kPosition{L"Position", L"表示位置"};
const TextPair kFormat1{L"Ostrin's internal value", L"Ostrinの内部値"};
const TextPair kFormat1Note{
    L"Usually, it is decreased by 8 per turn\nWhen it is below 1000, characters takes damage from starving\nWhen this "
    L"value is 999 or less, your character will take damage from starving",
    L"Ostrinの内部値をそのまま表示します\n通常、1ターンで8減少し、1000を下回ると餓死ダメージを受けます"};
const TextPair kFormat2{L"Percentage-based corrected value", L"パーセントベースの補正値"};
const TextPair kFormat2Note{L"'Starving!' = 0%\nBetween 'Hungry' and no-indication = 50%",
                            L"表示なしと空腹（黒）の境目を50%、餓死中を0%になるように補正します"};
const TextPair kFormat3{L"Turn-based corrected value (Type A)", L"ターンベースの補正値 A"};
const TextPair kFormat3Note{L"Display the number of turns until 'Starving!'", L"餓死中になるまでのターン数を表示します"};
const TextPair kFormat4{L"Turn-based corrected value (Type B)", L"ターンベースの補正値 B"};
const TextPair kFormat4Note{
    L"Display the number of turns until 'Starving!'\nWhen more than 'Satisfied', display the number of turns until "
    L"no-indication",
    L"餓死中になるまでのターン数を表示します\n満腹以上の場合は、表示なしになるまでのターン数を表示します"};
const TextPair kPosition1{L"Beside the satiety indicator", L"満腹度表示の横"};
const TextPair kPosition1Note{
    L"Display next to 'Satisfied', 'Hungry', etc.\nNo display when satiety indicator is not displayed",
    L"「満腹」「空腹」などの表示の横に表示します\n満腹度表示がない時は表示しません"};
const TextPair kPosition2{L"Below the status indicator", L"状態表示の下"};
const TextPair kPosition2Note{L"Below the status display (default position for stamina display)",
                              L"状態表示の下（スタミナ表示のデフォルト位置）に表示します"};
const TextPair kHungryOnly{L"Show when 'Hungry' or less", L"空腹以下の時だけ表示する"};

// WS_GROUP starts a new radio group, and an automatic radio button clears the others of its group.
// The formats end where control 1004 carries the flag; without it there, choosing a position would
// clear the chosen format.
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP;

// The format notes wrap to four lines (five for the first, in English): each has room for them.
const DialogItem kItems[] = {
    {kButtonClass, -1, 6, 6, 180, 214, BS_GROUPBOX, 0, kFormat},
    {kButtonClass, 1000, 18, 24, 156, 12, kFirstRadio, 0, kFormat1},
    {kStaticClass, -1, 30, 36, 144, 40, 0, 0, kFormat1Note},
    {kButtonClass, 1001, 18, 78, 156, 12, BS_AUTORADIOBUTTON, 0, kFormat2},
    {kStaticClass, -1, 30, 90, 144, 32, 0, 0, kFormat2Note},
    {kButtonClass, 1002, 18, 124, 156, 12, BS_AUTORADIOBUTTON, 0, kFormat3},
    {kStaticClass, -1, 30, 136, 144, 32, 0, 0, kFormat3Note},
    {kButtonClass, 1003, 18, 170, 156, 12, BS_AUTORADIOBUTTON, 0, kFormat4},
    {kStaticClass, -1, 30, 182, 144, 32, 0, 0, kFormat4Note},
    {kButtonClass, -1, 198, 6, 180, 126, BS_GROUPBOX, 0, kPosition},
    {kButtonClass, 1004, 210, 24, 156, 12, kFirstRadio, 0, kPosition1},
    {kStaticClass, -1, 222, 36, 144, 24, 0, 0, kPosition1Note},
    {kButtonClass, 1005, 210, 66, 156, 12, BS_AUTORADIOBUTTON, 0, kPosition2},
    {kStaticClass, -1, 222, 78, 144, 24, 0, 0, kPosition2Note},
    {kButtonClass, 1006, 210, 108, 156, 12, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, kHungryOnly},
    {kButtonClass, IDOK, 252, 202, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 318, 202, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CConfSatietyFormatDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfSatietyFormatDlg, 384, 226}, kItems);
}

bool CConfSatietyFormatDlg::OnInitDialog()
{
    // Kept as a member because OnOK needs the opening format and position again.
    opened_ = SatietyFromSettings(Settings.iSatietyFormat, Settings.iSatietyPos);
    // When the decoding asks for it, the decoded format replaces the stored one in memory at
    // opening, so Cancel does not undo it.
    if (opened_.formatToStore)
        Settings.iSatietyFormat = opened_.format;
    // Formats and positions count from 1 while the ids count from the first control: format 3
    // checks 1002 and position 2 checks 1005.
    CheckDlgButton(Hwnd(), kFirstFormatId + opened_.format - 1, BST_CHECKED);
    CheckDlgButton(Hwnd(), kFirstPositionId + opened_.position - 1, BST_CHECKED);
    CheckDlgButton(Hwnd(), kHungryOnlyId, opened_.hungryOnly ? BST_CHECKED : BST_UNCHECKED);
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfSatietyFormatDlg::OnCommand(int id, int, HWND)
{
    // Clicks on the radio buttons and the check box need no handling: their automatic styles
    // change the state, and OnOK reads it at the end.
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

int CConfSatietyFormatDlg::FirstChecked(int firstId, int count, int fallback) const
{
    for (int i = 0; i < count; ++i) {
        // The offset plus 1 is the stored number, the reverse of the sum in OnInitDialog: for the
        // positions, control 1005 has offset 1 and gives 2.
        if (IsDlgButtonChecked(Hwnd(), firstId + i) == BST_CHECKED)
            return i + 1;
    }
    return fallback;
}

void CConfSatietyFormatDlg::OnOK(int id)
{
    if (id == IDOK) {
        const int format = FirstChecked(kFirstFormatId, 4, opened_.format);
        // The switch has no setting of its own, so it is folded into the position number here; the
        // two must be read together.
        const int pos = SatietyPosSetting(FirstChecked(kFirstPositionId, 2, opened_.position),
                                          IsDlgButtonChecked(Hwnd(), kHungryOnlyId) == BST_CHECKED);
        // Both numbers are worked out before this call, so the lambda only assigns. If it returns
        // false, the dialog stays open and the reload flag below is not raised.
        if (!SaveDialogSettings({SettingKey::iSatietyFormat, SettingKey::iSatietyPos}, [&] {
                Settings.iSatietyFormat = format;
                Settings.iSatietyPos = pos;
            }))
            return;
        // Raised only once the save has succeeded, so a failed OK or a Cancel requests no reload.
        SetReloadFlags(RELOAD_SATIETY);
    }
    EndDialog(id);
}

void OpenConfSatietyFormatDlg()
{
    CConfSatietyFormatDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
