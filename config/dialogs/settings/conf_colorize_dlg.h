#pragma once
// The colour of appraised items or of items the player cannot pick up: one option of
// "ListColor.zcsv", saved with the whole table at OK.
#include <string>

#include "common/texts.h"
#include "common/ui/dialog.h"
#include "common/zcsv_table.h"
#include "common/color_text.h"
#include "config/dialogs/color_field.h"

class CConfColorizeDlg : public CDialogBase {
public:
    static constexpr int kSwatchId = 1000;
    static constexpr int kEditId = 1001;
    static constexpr int kSelectId = 1002;

    CConfColorizeDlg(const TextPair& caption, const wchar_t* optionKey, COLORREF defaultColor);

    static constexpr wchar_t kTableFileName[] = L"ListColor.zcsv";

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;

private:
    void OnOK(int id);

    const TextPair& caption_;
    std::wstring key_;
    CZcsvTable table_;
    bool tableUnreadable_ = false;
    CColorField field_{kEditId, kSwatchId, kSelectId, NoColorText::Empty};
    COLORREF color_;
    std::wstring openedText_;
    bool optionExisted_ = false;
};
