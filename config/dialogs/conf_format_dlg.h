#pragma once
// The list-format thresholds ("ListColor.zcsv"): one tab per kind of number, each a list of
// thresholds with their colours, kept in descending order; and the dialog of one threshold.
#include <windows.h>

#include <string>
#include <vector>

#include "common/ui/dialog.h"
#include "config/dialogs/color_field.h"
#include "config/dialogs/list_dialog_base.h"

class CConfFormatItemDlg : public CDialogBase {
public:
    CConfFormatItemDlg();

    std::wstring threshold;
    CColorField colorField;
    std::wstring& color() { return colorField.text; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;
};

class CConfFormatDlg : public CListDialogBase {
public:
    static constexpr int kTabCount = 3;

    CConfFormatDlg();
    ~CConfFormatDlg() override;

    HBITMAP background = nullptr;
    int version = 0;
    int addSpace = 0;
    int topDown = 0;
    int CurrentTab() const { return currentTab_; }
    // The rows of a tab that is not shown (each one text per table column).
    const std::vector<CZcsvTable::Row>& TabRows(int tab) const { return stores_[tab]; }

    // Shows another tab, keeping the rows of the one shown.
    void ShowTab(int tab);
    void UpdateRangeLabels();

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
    void LayoutControls(int cx, int cy) override;
    void OnAddItem() override;
    void OnEditItem(int row) override;
    void OnDeleteItem() override;
    void StoreOptions() override;
    void PrepareRowsForSave() override;
    int KeptRowsBelowList() const override { return keptRows_; }
    std::wstring CellForSave(int column, const std::wstring& text) const override;
    DWORD OnSubItemPrePaint(NMCUSTOMDRAW* draw) override;

private:
    const std::wstring& Word() const;
    std::vector<int> ListThresholds() const;
    // Puts a full table row and its list row at `index`.
    void InsertFullRow(int index, const CZcsvTable::Row& row, const std::vector<std::wstring>& cells);
    // Sorted insert of a threshold into the shown tab; `row` gives the cells of other columns.
    void InsertRow(int value, const std::wstring& colorText, CZcsvTable::Row row);
    void LoadTab(int tab);
    void StoreTab(int tab);
    // Empties the list and takes its rows out of the table.
    void ClearShown();
    // A drop puts the tab back in threshold order.
    void ResortShownTab();

    std::vector<CZcsvTable::Row> stores_[kTabCount];
    int currentTab_ = 0;
    int keptRows_ = 0;
    bool merged_ = false;
};
