#pragma once
// The enchant finder's rules ("EnchantFinder.zcsv"): a list of keyword and colour, each colour
// cell painted in its own colour, and the export of the built-in enchantment table.
#include "config/dialogs/list_dialog_base.h"

class CConfEnchantFinderDlg : public CListDialogBase {
public:
    enum : int { kAddButton = 1000, kEditButton = 1001, kDeleteButton = 1002, kExportButton = 1003, kList = 1004 };

    CConfEnchantFinderDlg();

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnAddItem() override;
    void OnEditItem(int row) override;
    void LayoutControls(int cx, int cy) override;
    DWORD OnSubItemPrePaint(NMCUSTOMDRAW* draw) override;

private:
    void OnExportDefaultTable();
};

// The built-in enchantment table, byte for byte, from this program's resource (empty when absent).
std::string DefaultEnchantTableBytes();

// "Export OK." and the message of a failed export.
extern const TextPair kExportDone;
extern const TextPair kExportFailed;
