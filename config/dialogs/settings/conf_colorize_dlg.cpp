/*
 * Edits one colour option of a table file, picked by the key given to the constructor. Opening
 * loads the whole table and hands the stored colour, or else the default, to the colour field. OK
 * puts the option into the table if needed, saves the table and then raises the reload flag;
 * Cancel only closes.
 */
#include "config/dialogs/settings/conf_colorize_dlg.h"

#include "common/hub.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"

namespace {

const TextPair kColor{L"Color", L"色"};

const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 36, 12, SS_CENTERIMAGE, 0, kColor},
    {kEditClass, CConfColorizeDlg::kEditId, 54, 6, 48, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, {}},
    {kStaticClass, CConfColorizeDlg::kSwatchId, 109, 6, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, CConfColorizeDlg::kSelectId, 162, 6, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kButtonClass, IDOK, 85, 36, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 151, 36, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

// The caption is held by reference and must outlive the dialog, while the key is copied. color_
// keeps the default until OnInitDialog finds a stored value.
CConfColorizeDlg::CConfColorizeDlg(const TextPair& caption, const wchar_t* optionKey, COLORREF defaultColor)
    : caption_(caption), key_(optionKey), color_(defaultColor)
{
}

void CConfColorizeDlg::BuildTemplate(CDialogTemplate& tmpl) { tmpl.Build({{}, 216, 60}, kItems); }

bool CConfColorizeDlg::OnInitDialog()
{
    tableUnreadable_ = LoadTableForEditing(table_, kTableFileName) == TableLoad::Rejected;
    std::wstring stored = table_.GetOptionValue(table_.OptionIndex(key_));
    // An option that is present but empty shows the default yet counts as existing, so an
    // untouched OK does not write it.
    optionExisted_ = table_.OptionIndex(key_) >= 0;
    if (!stored.empty())
        color_ = ParseColorText(stored, kNoColor);
    // A stored "Nothing" shows as "#ffffff"; the text shown is what OK compares against.
    openedText_ = FormatColorText(color_);
    field_.Init(*this, openedText_);
    SetWindowTextW(Hwnd(), caption_.Current().c_str());
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfColorizeDlg::OnCommand(int id, int code, HWND)
{
    // The field sees each command first; the OK and Cancel test gets only what it does not claim.
    if (field_.OnCommand(*this, id, code))
        return true;
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

bool CConfColorizeDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    return field_.OnDrawItem(id, draw);
}

void CConfColorizeDlg::OnOK(int id)
{
    if (id == IDOK) {
        // A colour the user left alone is written back as it was (a stored "Nothing" stays).
        if (field_.text != openedText_ || !optionExisted_)
            table_.SetOption(key_, FormatColorText(field_.swatch));
        // A failed save leaves the dialog open and raises no reload flag.
        if (!SaveEditedTable(Hwnd(), table_, kTableFileName, tableUnreadable_))
            return;
        SetReloadFlags(RELOAD_LISTCOLOR);
    }
    EndDialog(id);
}

void OpenConfColorizeIdentifiedDlg()
{
    CConfColorizeDlg dlg(texts::ConfColorizeIdentified, L"IdentifiedItemColor", RGB(0, 0, 191));
    dlg.DoModal(GetActiveWindow());
}

void OpenConfColorizeNotOwnedDlg()
{
    CConfColorizeDlg dlg(texts::ConfColorizeNotOwned, L"NotOwnedItem", RGB(127, 127, 127));
    dlg.DoModal(GetActiveWindow());
}
