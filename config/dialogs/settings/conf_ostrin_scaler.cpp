/*
 * Edits two switches and a percentage of the shared Settings. OnInitDialog fills the list by
 * running each index through MagnificationFromScalerIndex, and OnOK sends the selected index
 * through the same function, so list positions and that function must keep matching. OK saves the
 * three keys together and closes only if that succeeds; Cancel leaves Settings alone.
 */
#include "config/dialogs/settings/conf_ostrin_scaler.h"

#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/settings/setting_values.h"

namespace {

const TextPair kFullscreen{L"Fullscreen", L"フルスクリーン"};
const TextPair kNearest{L"Nearest", L"補間しない"};
const TextPair kMagnification{L"Magnification:", L"拡大倍率:"};

// The check boxes are wide enough for their Japanese texts.
const DialogItem kItems[] = {
    {kButtonClass, CConfOstrinScaler::kFullscreenId, 6, 6, 78, 12, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kFullscreen},
    {kButtonClass, CConfOstrinScaler::kNearestId, 90, 6, 78, 12, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kNearest},
    {kStaticClass, -1, 6, 24, 54, 12, 0, 0, kMagnification},
    {kComboBoxClass, CConfOstrinScaler::kMagnificationId, 66, 24, 36, 12, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0,
     {}},
    {kStaticClass, -1, 108, 24, 12, 12, 0, 0, L"%"},
    {kButtonClass, IDOK, 84, 48, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 150, 48, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CConfOstrinScaler::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfOstrinScaler, 216, 72}, kItems);
}

bool CConfOstrinScaler::OnInitDialog()
{
    HWND list = Item(kMagnificationId);
    // The list has no CBS_SORT, so entries stay in the order added and a position equals its
    // index. The temporary string lives until SendMessageW returns, by which time the combo box
    // has its own copy.
    for (int i = 0; i < kScalerEntries; ++i)
        SendMessageW(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(std::to_wstring(MagnificationFromScalerIndex(i)).c_str()));
    // Must follow the filling: an empty list has no entry to select.
    SendMessageW(list, CB_SETCURSEL, ScalerIndexFromMagnification(Settings.iOstrinScaler_Magnification), 0);
    // Any value other than 0 shows as checked, but OnOK writes just 0 or 1, so a stored 2 becomes
    // 1 after OK.
    CheckDlgButton(Hwnd(), kFullscreenId, Settings.iOstrinScaler_Fullscreen ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Hwnd(), kNearestId, Settings.iOstrinScaler_Nearest ? BST_CHECKED : BST_UNCHECKED);
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfOstrinScaler::OnCommand(int id, int, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

void CConfOstrinScaler::OnOK(int id)
{
    if (id == IDOK) {
        const int fullscreen = IsDlgButtonChecked(Hwnd(), kFullscreenId) == BST_CHECKED ? 1 : 0;
        const int nearest = IsDlgButtonChecked(Hwnd(), kNearestId) == BST_CHECKED ? 1 : 0;
        // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; the lambda then uses
        // index 0.
        const int index = static_cast<int>(SendMessageW(Item(kMagnificationId), CB_GETCURSEL, 0, 0));
        // The controls are read before this call, so the lambda only assigns. On false the dialog
        // stays open with the user's choices.
        if (!SaveDialogSettings({SettingKey::iOstrinScaler_Fullscreen, SettingKey::iOstrinScaler_Nearest,
                                 SettingKey::iOstrinScaler_Magnification},
                                [&] {
                                    Settings.iOstrinScaler_Fullscreen = fullscreen;
                                    Settings.iOstrinScaler_Nearest = nearest;
                                    Settings.iOstrinScaler_Magnification =
                                        MagnificationFromScalerIndex(index < 0 ? 0 : index);
                                }))
            return;
    }
    EndDialog(id);
}

void OpenConfOstrinScaler()
{
    CConfOstrinScaler dlg;
    dlg.DoModal(GetActiveWindow());
}
