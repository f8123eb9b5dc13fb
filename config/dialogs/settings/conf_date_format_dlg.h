#pragma once
// The order of the game date's parts; kept in the store, saved with the main dialog's OK.
#include "common/ui/dialog.h"

class CConfDateFormatDlg : public CDialogBase {
public:
    static constexpr int kFirstFormatId = 1000; // 1000-1003: formats 1-4

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnOK(int id);
};
