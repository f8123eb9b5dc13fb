#pragma once
// The weight graph's side of the screen and its three colours (gain, current, lose).
#include "common/ui/dialog.h"
#include "config/dialogs/color_field.h"

class CConfWeightGraphDlg : public CDialogBase {
public:
    static constexpr int kLeftId = 1000;
    static constexpr int kRightId = 1001;
    // Per colour i (0 gain, 1 current, 2 lose): edit 1002 + 3i, swatch 1003 + 3i, button 1004 + 3i.
    static constexpr int kFirstColorId = 1002;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;

private:
    void OnOK(int id);

    CColorField fields_[3]{{1002, 1003, 1004, NoColorText::Empty},
                           {1005, 1006, 1007, NoColorText::Empty},
                           {1008, 1009, 1010, NoColorText::Empty}};
};
