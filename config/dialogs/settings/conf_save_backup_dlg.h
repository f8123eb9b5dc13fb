#pragma once
// How many backup folders of the save folder are kept and how long the newest one is overwritten.
// Values out of range are corrected in the edits and nothing is stored until OK finds them valid.
#include "common/ui/dialog.h"

class CConfSaveBackupDlg : public CDialogBase {
public:
    static constexpr int kFoldersId = 1000;
    static constexpr int kIntervalId = 1001;
    static constexpr int kHelpId = 1002;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnHelp();
    void OnOK(int id);
};
