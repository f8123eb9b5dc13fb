/*
 * Edits one string in a small modal dialog. DoModal settles which string is the target,
 * OnInitDialog copies it into the field, and OnCommand writes it back on OK alone. The target is
 * kept as a pointer, so it must stay valid until DoModal returns.
 */
#include "common/edit_string_dlg.h"

#include "common/texts.h"

namespace {
const DialogItem kEditStringItems[] = {
    {kButtonClass, IDOK, 60, 24, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 126, 24, 60, 18, WS_TABSTOP, 0, texts::Cancel},
    {kEditClass, CEditStringDlg::kEditId, 6, 6, 180, 12, WS_BORDER | WS_TABSTOP, 0, {}},
};
} // namespace

void CEditStringDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({L"Edit", 192, 48, kFixedDialogStyle}, kEditStringItems);
}

INT_PTR CEditStringDlg::DoModal(HWND owner, std::wstring* target)
{
    target_ = target ? target : &text;
    return CDialogBase::DoModal(owner);
}

bool CEditStringDlg::OnInitDialog()
{
    if (!target_)
        target_ = &text;
    HWND edit = Item(kEditId);
    SetWindowTextW(edit, target_->c_str());
    if (selectAll) {
        SendMessageW(edit, EM_SETSEL, 0, -1);
    } else {
        // An equal start and end select nothing and only place the caret: for "abc" both are 3.
        int length = GetWindowTextLengthW(edit);
        SendMessageW(edit, EM_SETSEL, length, length);
    }
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    SetFocus(edit);
    return false; // the focus is set
}

bool CEditStringDlg::OnCommand(int id, int code, HWND control)
{
    if (id == IDOK) {
        // The field is read before the base class gets the command and can act on OK. The count
        // includes the NUL, so 256 leaves room for 255 characters.
        wchar_t buffer[kMaxChars + 1] = {};
        GetWindowTextW(Item(kEditId), buffer, kMaxChars + 1);
        *target_ = buffer;
    }
    return CDialogBase::OnCommand(id, code, control);
}
