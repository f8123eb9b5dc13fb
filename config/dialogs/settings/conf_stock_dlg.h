#pragma once
// How large spell stocks are shortened (kilo/mega), with a sample column for each type.
#include "common/ui/dialog.h"

class CConfStockDlg : public CDialogBase {
public:
    static constexpr int kFirstTypeId = 1000; // 1000-1002: types 1-3

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnOK(int id);
};
