#pragma once
// A one-line text editor: caption "Edit", OK, Cancel and one edit field.
#include <string>

#include "common/ui/dialog.h"

class CEditStringDlg : public CDialogBase {
public:
    static constexpr int kEditId = 1000;
    // The text given back is cut to this many characters.
    static constexpr int kMaxChars = 255;

    CEditStringDlg() = default;
    ~CEditStringDlg() override = default;

    // Edits *target (or the dialog's own text when target is null); 1 for OK, 2 for Cancel.
    // Cancel leaves the target as it was.
    INT_PTR DoModal(HWND owner, std::wstring* target = nullptr);

    std::wstring text;
    // Selects the whole text at start instead of putting the caret at its end.
    bool selectAll = false;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    std::wstring* target_ = nullptr;
};
