/*
 * Edits the side of the weight graph and its three colours. Each colour is a row of edit, swatch
 * and button run by one CColorField, and the dialog offers its commands and draw requests to these
 * fields before handling anything itself. The index 0 to 2 ties a field, its control ids and its
 * setting together, so the order must agree everywhere. OK reads the edits, saves all four
 * settings in one call and then requests a reload of the graph.
 */
#include "config/dialogs/settings/conf_weight_graph_dlg.h"

#include "common/color_text.h"
#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"

namespace {

const TextPair kGraphPosition{L"Graph position", L"グラフの表示位置"};
const TextPair kLeft{L"Left", L"左側"};
const TextPair kRight{L"Right", L"右側"};
const TextPair kGain{L"Gain Weight", L"増量時の色"};
const TextPair kCurrent{L"Current", L"現在値の色"};
const TextPair kLose{L"Lose Weight", L"減量時の色"};

constexpr DWORD kEditStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// One colour row; the ids first, first + 1 and first + 2 must equal those given to the matching
// entry of fields_. WS_GROUP on the label ends the group of the left and right radios.
// SS_OWNERDRAW makes the swatch ask for its painting, which arrives in OnDrawItem.
#define QVT_COLOR_ROW(y, label, first)                                                                        \
    {kStaticClass, -1, 6, y, 48, 12, WS_GROUP, 0, label}, {kEditClass, first, 60, y, 48, 12, kEditStyle, 0, {}},         \
        {kStaticClass, first + 1, 114, y, 48, 12, SS_OWNERDRAW, 0, {}},                                          \
        {kButtonClass, first + 2, 168, y, 48, 12, WS_TABSTOP, 0, texts::Select}

const DialogItem kItems[] = {
    // The position label takes one line of its Japanese text; the radios follow it.
    {kStaticClass, -1, 6, 6, 72, 12, 0, 0, kGraphPosition},
    {kButtonClass, CConfWeightGraphDlg::kLeftId, 84, 6, 36, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, kLeft},
    {kButtonClass, CConfWeightGraphDlg::kRightId, 126, 6, 36, 12, BS_AUTORADIOBUTTON, 0, kRight},
    QVT_COLOR_ROW(24, kGain, 1002),
    QVT_COLOR_ROW(42, kCurrent, 1005),
    QVT_COLOR_ROW(60, kLose, 1008),
    {kButtonClass, IDOK, 90, 84, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 0, L"OK"},
    {kButtonClass, IDCANCEL, 156, 84, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};
#undef QVT_COLOR_ROW

// Points into the settings store, so writing through the result changes the setting. The index is
// not checked and must be 0 to 2.
int* StoredColor(int index)
{
    int* colors[3] = {&Settings.iWeightGraphColor_Gain, &Settings.iWeightGraphColor_Current,
                      &Settings.iWeightGraphColor_Lose};
    return colors[index];
}

} // namespace

void CConfWeightGraphDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfWeightGraphDlg, 222, 108}, kItems);
}

bool CConfWeightGraphDlg::OnInitDialog()
{
    CheckDlgButton(Hwnd(), Settings.iWeightGraphPosition_Right ? kRightId : kLeftId, BST_CHECKED);
    for (int i = 0; i < 3; ++i)
        fields_[i].Init(*this, FormatColorText(static_cast<COLORREF>(*StoredColor(i))));
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfWeightGraphDlg::OnCommand(int id, int code, HWND)
{
    // A field that returns true has dealt with the command, and the search ends there.
    for (CColorField& field : fields_) {
        if (field.OnCommand(*this, id, code))
            return true;
    }
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

bool CConfWeightGraphDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    for (const CColorField& field : fields_) {
        if (field.OnDrawItem(id, draw))
            return true;
    }
    return false;
}

void CConfWeightGraphDlg::OnOK(int id)
{
    if (id == IDOK) {
        // What the edits say counts: an empty or invalid text stores -1 (the default at next start).
        int colors[3];
        // The edits are 1002, 1005 and 1008. Their texts are parsed into locals first, so the
        // store is untouched until the save call runs the lambda.
        for (int i = 0; i < 3; ++i)
            colors[i] = static_cast<int>(ParseColorText(GetItemText(kFirstColorId + 3 * i), kNoColor));
        const int right = IsDlgButtonChecked(Hwnd(), kRightId) == BST_CHECKED ? 1 : 0;
        // The key list and the lambda have to cover the same four settings. If saving fails, the
        // dialog stays open and no reload is requested.
        if (!SaveDialogSettings({SettingKey::iWeightGraphPosition_Right, SettingKey::iWeightGraphColor_Gain,
                                 SettingKey::iWeightGraphColor_Current, SettingKey::iWeightGraphColor_Lose},
                                [&] {
                                    for (int i = 0; i < 3; ++i)
                                        *StoredColor(i) = colors[i];
                                    Settings.iWeightGraphPosition_Right = right;
                                }))
            return;
        SetReloadFlags(RELOAD_WEIGHTGRAPH);
    }
    EndDialog(id);
}

void OpenConfWeightGraphDlg()
{
    CConfWeightGraphDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
