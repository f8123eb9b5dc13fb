/*
 * Shows the stored screenshot settings in a modal dialog and writes the choices back to the
 * settings store on OK. The JPEG quality appears three times, as a slider, a number and a name,
 * and two handlers keep them together: OnMessage follows the slider and OnQualityEdited follows
 * the typed text. The slider holds the value that counts, since OnOK reads the quality from there
 * and not from the edit. The PNG and JPEG radios decide whether the three quality controls are
 * enabled.
 */
#include "config/dialogs/settings/conf_screenshot_dlg.h"

#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/settings/setting_values.h"

namespace {

const TextPair kCropRange{L"Crop range when press Ctrl + Alt + Print Screen",
                          L"Ctrl + Alt + Print Screen キーを押した時の撮影範囲"};
const TextPair kIncludeFrame{L"Include window frame when auto detected crop range is full",
                             L"自動判定で切り抜き範囲が「画面全体」になった時、ウィンドウの枠を含める"};
const TextPair kFileFormat{L"File format", L"保存形式"};
const TextPair kPng{L"PNG (Highest Quality)", L"PNG（最高品質）"};
const TextPair kQuality{L"Quality:", L"画質："};

// The crop-range label and the check box take two lines where their text needs them (the Japanese
// texts are longer than the row); everything below sits 6 units lower for it.
const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 8, 180, 16, 0, 0, kCropRange},
    {kComboBoxClass, CConfScreenshotDlg::kRangeId, 192, 6, 102, 30, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, {}},
    {kButtonClass, CConfScreenshotDlg::kIncludeFrameId, 6, 27, 288, 20, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP, 0,
     kIncludeFrame},
    {kButtonClass, -1, 6, 54, 288, 72, BS_GROUPBOX, WS_EX_TRANSPARENT, kFileFormat},
    {kButtonClass, CConfScreenshotDlg::kPngId, 18, 72, 97, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, kPng},
    {kButtonClass, CConfScreenshotDlg::kJpegId, 18, 96, 48, 10, BS_AUTORADIOBUTTON, 0, L"JPEG"},
    {kStaticClass, -1, 72, 97, 27, 8, 0, 0, kQuality},
    {TRACKBAR_CLASSW, CConfScreenshotDlg::kQualityBarId, 102, 94, 100, 15, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP | WS_GROUP,
     0, {}},
    {kEditClass, CConfScreenshotDlg::kQualityEditId, 204, 94, 18, 14, WS_BORDER | WS_TABSTOP | ES_NUMBER, 0, {}},
    {kStaticClass, CConfScreenshotDlg::kQualityNameId, 228, 97, 57, 8, 0, 0, {}},
    {kButtonClass, IDOK, 168, 138, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 235, 138, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CConfScreenshotDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfScreenshotDlg, 300, 162}, kItems);
}

bool CConfScreenshotDlg::OnInitDialog()
{
    HWND ranges = Item(kRangeId);
    // The combo box has no sort style, so an entry's place in kScreenshotRangeMenu is the number
    // OnOK stores. Reordering the menu would change what stored settings mean.
    for (const TextPair& label : kScreenshotRangeMenu)
        SendMessageW(ranges, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ScreenshotShortName(label.Current()).c_str()));
    const int range = Settings.iScreenshotRange;
    // Only 0 to 11 selects an entry; any other value clears the selection. If it stays cleared,
    // OnOK reads back CB_ERR, which is -1 as well, so the box opens empty again.
    SendMessageW(ranges, CB_SETCURSEL, range >= 0 && range < 12 ? range : -1, 0);
    CheckDlgButton(Hwnd(), kIncludeFrameId, Settings.enScreenshotIncludeFrame ? BST_CHECKED : BST_UNCHECKED);
    // This change goes into the store at once, so it remains even if the dialog is cancelled.
    if (Settings.iScreenshotFormat == 0)
        Settings.iScreenshotFormat = 1;
    if (Settings.iScreenshotFormat == 1)
        CheckDlgButton(Hwnd(), kPngId, BST_CHECKED);
    else if (Settings.iScreenshotFormat == 2)
        CheckDlgButton(Hwnd(), kJpegId, BST_CHECKED);
    // Neither radio for any other format: the quality stays editable, as the JPEG path would be.
    for (int id : {kQualityBarId, kQualityEditId, kQualityNameId})
        EnableWindow(Item(id), Settings.iScreenshotFormat != 1);
    HWND bar = Item(kQualityBarId);
    // The trackbar keeps its position within this range, so what OnOK reads from it lies between 0
    // and 100.
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageW(bar, TBM_SETPOS, TRUE, Settings.iJpegQuality);
    UpdateQualityValue(Settings.iJpegQuality);
    UpdateQualityName(Settings.iJpegQuality);
    CenterWindowOnParent(Hwnd());
    return true;
}

void CConfScreenshotDlg::UpdateControls()
{
    const bool jpeg = IsDlgButtonChecked(Hwnd(), kJpegId) == BST_CHECKED;
    for (int id : {kQualityBarId, kQualityEditId, kQualityNameId})
        EnableWindow(Item(id), jpeg);
}

void CConfScreenshotDlg::UpdateQualityValue(int quality)
{
    // A negative quality writes nothing, which leaves the edit empty while the dialog opens.
    if (quality >= 0)
        SetDlgItemTextW(Hwnd(), kQualityEditId, std::to_wstring(quality).c_str());
}

void CConfScreenshotDlg::UpdateQualityName(int quality)
{
    SetDlgItemTextW(Hwnd(), kQualityNameId, JpegQualityName(quality).Current().c_str());
}

void CConfScreenshotDlg::OnQualityEdited()
{
    wchar_t digits[4] = {};
    GetDlgItemTextW(Hwnd(), kQualityEditId, digits, 4);
    int typed = ParseProfileInteger(digits);
    // A typed 250 becomes 100 here and is written back to the edit; a typed 85 stays, and the edit
    // is not touched.
    int quality = ClampJpegQuality(typed);
    // Writing the clamped text notifies once more, with a value that then stays.
    if (quality != typed)
        SetDlgItemTextW(Hwnd(), kQualityEditId, std::to_wstring(quality).c_str());
    // Moving the slider from code sends no WM_HSCROLL, so it does not write into the edit while
    // the user is typing.
    SendMessageW(Item(kQualityBarId), TBM_SETPOS, TRUE, quality);
    UpdateQualityName(quality);
}

bool CConfScreenshotDlg::OnCommand(int id, int code, HWND)
{
    switch (id) {
    case kPngId:
    case kJpegId:
        if (code == BN_CLICKED)
            UpdateControls();
        return true;
    case kQualityEditId:
        if (code == EN_CHANGE)
            OnQualityEdited();
        return true;
    case IDOK:
    case IDCANCEL:
        OnOK(id);
        return true;
    }
    return false;
}

bool CConfScreenshotDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Item(kQualityBarId))
        return false;
    const int code = LOWORD(wParam);
    // Only the two thumb codes carry the position in the high word. For the other codes, such as
    // those from arrow keys or clicks on the channel, the bar itself has to be asked.
    int quality = (code == TB_THUMBPOSITION || code == TB_THUMBTRACK)
                      ? static_cast<short>(HIWORD(wParam))
                      : static_cast<int>(SendMessageW(Item(kQualityBarId), TBM_GETPOS, 0, 0));
    UpdateQualityValue(quality);
    UpdateQualityName(quality);
    result = 0;
    return true;
}

void CConfScreenshotDlg::OnOK(int id)
{
    if (id == IDOK) {
        Settings.iScreenshotRange = static_cast<int>(SendMessageW(Item(kRangeId), CB_GETCURSEL, 0, 0));
        Settings.enScreenshotIncludeFrame = IsDlgButtonChecked(Hwnd(), kIncludeFrameId) == BST_CHECKED ? 1 : 0;
        // With neither radio checked the stored format is left alone, so a value such as 5
        // survives OK.
        if (IsDlgButtonChecked(Hwnd(), kPngId) == BST_CHECKED)
            Settings.iScreenshotFormat = 1;
        else if (IsDlgButtonChecked(Hwnd(), kJpegId) == BST_CHECKED)
            Settings.iScreenshotFormat = 2;
        // Stored for PNG too, so the quality is still there when the user returns to JPEG.
        Settings.iJpegQuality = static_cast<int>(SendMessageW(Item(kQualityBarId), TBM_GETPOS, 0, 0));
    }
    EndDialog(id);
}

void OpenConfScreenshotDlg()
{
    CConfScreenshotDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
