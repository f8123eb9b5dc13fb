#pragma once
// The quick-search words ("QuickSearch.zcsv", column "keyword") and the three background colours
// of the pulse that marks a row holding the word.
#include <windows.h>

#include "common/color_text.h"
#include "config/dialogs/list_dialog_base.h"

class CConfQuickSearchDlg : public CListDialogBase {
public:
    static constexpr int kAddId = 1000;
    static constexpr int kEditId = 1001;
    static constexpr int kDeleteId = 1002;
    static constexpr int kBkColorId = 1003;
    static constexpr int kListId = 1004;

    CConfQuickSearchDlg();

    // "BkColor1"-"BkColor3"; -1 for none.
    COLORREF colors[3] = {kNoColor, kNoColor, kNoColor};

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void LayoutControls(int cx, int cy) override;
    void OnAddItem() override;
    void OnEditItem(int row) override;
    void StoreOptions() override;

private:
    void OnEditBkColors();
};
