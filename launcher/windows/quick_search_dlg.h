#pragma once
// The quick-search bar: a one-line window without caption where the player types or picks a
// search word. The launcher does nothing with the word; the in-game library reads the combo box's
// text through hub slot 16 and, while the combo box is visible, marks the game's list rows that
// contain it. The bar offers the keywords of "QuickSearch.zcsv".
#include <windows.h>

#include <string>
#include <vector>

#include "common/ui/dialog.h"
#include "common/zcsv_table.h"

// The "keyword" cell of every row in file order (empty when the column is missing).
std::vector<std::wstring> QuickSearchKeywords(const CZcsvTable& table);
// The grip strip's colour: blue while the bar is the active window, grey otherwise.
COLORREF QuickSearchStripColor(bool active);

class CQuickSearchDlg : public CDialogBase {
public:
    static constexpr int kStripId = 1000;
    static constexpr int kComboId = 1001;

    explicit CQuickSearchDlg(std::wstring tableName = L"QuickSearch.zcsv");
    ~CQuickSearchDlg() override;

    // Creates the bar hidden and publishes its combo box in slot 16 of `hub`.
    HWND CreateQuickSearch(HWND hub);
    void DestroyQuickSearch();

    // Fills the combo box's list anew from the table; the typed text stays.
    void LoadKeywords();
    HWND Combo() const { return combo_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnActivate();

    std::wstring tableName_;
    CZcsvTable table_;
    HWND hub_ = nullptr;
    HWND strip_ = nullptr;
    HWND combo_ = nullptr;
    HWND close_ = nullptr;
    HBRUSH activeBrush_ = nullptr;
    HBRUSH inactiveBrush_ = nullptr;
};
