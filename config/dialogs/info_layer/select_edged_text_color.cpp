#include "config/dialogs/info_layer/select_edged_text_color.h"

#include "common/texts.h"
#include "common/ui/window.h"

namespace {

const TextPair kTextColor{L"Text Color", L"文字の色"};
const TextPair kEdgeColor{L"Edge Color", L"縁の色"};

constexpr DWORD kEditStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 36, 12, 0, 0, kTextColor},
    {kEditClass, 1001, 54, 6, 48, 12, kEditStyle, 0, {}},
    {kStaticClass, 1000, 109, 6, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, 1002, 162, 6, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kStaticClass, -1, 6, 24, 36, 12, 0, 0, kEdgeColor},
    {kEditClass, 1004, 54, 24, 48, 12, kEditStyle, 0, {}},
    {kStaticClass, 1003, 109, 24, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, 1005, 162, 24, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kButtonClass, IDOK, 85, 54, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 151, 54, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CSelectEdgedTextColor::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::SelectEdgedTextColor, 216, 78}, kItems);
}

bool CSelectEdgedTextColor::OnInitDialog()
{
    fields_[0] = ColorField{kTextEditId, kTextSwatchId, kTextSelectId, textColor, FormatColorText(textColor)};
    fields_[1] = ColorField{kEdgeEditId, kEdgeSwatchId, kEdgeSelectId, edgeColor, FormatColorText(edgeColor)};
    fields_[0].ShowColor(Hwnd());
    fields_[1].ShowColor(Hwnd());
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CSelectEdgedTextColor::OnCommand(int id, int code, HWND)
{
    for (ColorField& field : fields_) {
        if (id == field.editId) {
            if (code == EN_CHANGE)
                field.OnTextChange(Hwnd());
            return true;
        }
        if (id == field.buttonId) {
            if (code == BN_CLICKED)
                field.Pick(Hwnd());
            return true;
        }
    }
    if (id == IDOK) {
        textColorText = fields_[0].EditText(Hwnd());
        edgeColorText = fields_[1].EditText(Hwnd());
        textColor = fields_[0].color;
        edgeColor = fields_[1].color;
    }
    return CDialogBase::OnCommand(id, code, nullptr);
}

bool CSelectEdgedTextColor::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    for (const ColorField& field : fields_) {
        if (id == field.swatchId) {
            field.Draw(draw);
            return true;
        }
    }
    return false;
}
