/*
 * Declares a dialog that edits two colours through a pair of identical fields. The caller sets the
 * colours before opening it and reads colours and texts after OK.
 */
#pragma once
// The text colour and edge colour of one information-layer label.
#include "common/ui/dialog.h"
#include "common/color_text.h"
#include "config/dialogs/color_field.h"

class CSelectEdgedTextColor : public CDialogBase {
public:
    static constexpr int kTextSwatchId = 1000;
    static constexpr int kTextEditId = 1001;
    static constexpr int kTextSelectId = 1002;
    static constexpr int kEdgeSwatchId = 1003;
    static constexpr int kEdgeEditId = 1004;
    static constexpr int kEdgeSelectId = 1005;

    // Filled by the caller, read back after IDOK.
    COLORREF textColor = kNoColor;
    COLORREF edgeColor = kNoColor;
    // Output only: the edit boxes start from the formatted colours, not from these texts.
    std::wstring textColorText;
    std::wstring edgeColorText;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;

private:
    // Order matters: index 0 is the text colour and index 1 the edge colour wherever the fields
    // are indexed.
    CColorField fields_[2]{{kTextEditId, kTextSwatchId, kTextSelectId, NoColorText::Empty},
                           {kEdgeEditId, kEdgeSwatchId, kEdgeSelectId, NoColorText::Empty}};
};
