#pragma once
// The label rules ("Label.zcsv"): the list dialog and the dialog of one rule.
#include <windows.h>

#include <string>

#include "common/ui/dialog.h"
#include "config/dialogs/color_field.h"
#include "config/dialogs/list_dialog_base.h"

class CConfLabelItemDlg : public CDialogBase {
public:
    CConfLabelItemDlg();

    std::wstring keyword;
    int regex = 0;
    int exact = 0;
    std::wstring color;
    CColorField colorField;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;
};

class CConfLabelDlg : public CListDialogBase {
public:
    CConfLabelDlg();
    ~CConfLabelDlg() override;

    // The preview background of the colour column; null draws a dark fill.
    HBITMAP background = nullptr;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    void LayoutControls(int cx, int cy) override;
    void OnAddItem() override;
    void OnEditItem(int row) override;
    DWORD OnSubItemPrePaint(NMCUSTOMDRAW* draw) override;
};
