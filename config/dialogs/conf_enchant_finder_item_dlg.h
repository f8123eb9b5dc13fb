#pragma once
// One rule of the enchant finder: its keyword, composed from a category and an entry of the
// enchantment table or typed by hand, and its colour.
#include <string>

#include "common/enchant_table.h"
#include "common/ui/dialog.h"

class CConfEnchantFinderItemDlg : public CDialogBase {
public:
    enum : int {
        kKeywordEdit = 1000,
        kCategoryCombo = 1001,
        kEntryCombo = 1002,
        kColorEdit = 1003,
        kSwatch = 1004,
        kSelectColor = 1005,
    };

    // In and out; the caller uses them only after IDOK.
    std::wstring keyword;
    std::wstring colorText;
    // The swatch colour: the last colour text that parsed.
    COLORREF color = 0;
    EnchantTableMaps enchantMaps;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;

private:
    void OnCategoryChanged();
    void OnIdChanged();
    void OnColorTextChanged();
    void OnSelectColor();
    std::wstring ComboText(int id) const;
};
