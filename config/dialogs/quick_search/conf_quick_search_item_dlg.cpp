/*
 * Passes a single string through a modal dialog: BuildTemplate lays out the controls, OnInitDialog
 * puts `word` into the edit, and closing copies the edit's text back into `word`.
 */
#include "config/dialogs/quick_search/conf_quick_search_item_dlg.h"

#include "common/texts.h"
#include "common/ui/window.h"

namespace {

const TextPair kKeyword{L"Keyword:", L"キーワード："};

const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 60, 12, SS_CENTERIMAGE, 0, kKeyword},
    {kEditClass, CConfQuickSearchItemDlg::kWordId, 78, 6, 120, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, {}},
    {kButtonClass, IDOK, 126, 54, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 192, 54, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CConfQuickSearchItemDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfQuickSearchItemDlg, 258, 78}, kItems);
}

bool CConfQuickSearchItemDlg::OnInitDialog()
{
    SetDlgItemTextW(Hwnd(), kWordId, word.c_str());
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfQuickSearchItemDlg::OnCommand(int id, int, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        // Copied at Cancel as well as at OK, so `word` alone does not tell the two apart; the id
        // handed to EndDialog does.
        word = GetItemText(kWordId);
        EndDialog(id);
        return true;
    }
    return false;
}
