/*
 * Runs a dialog with two rows, one per colour, each made of an edit box, an owner-drawn swatch and
 * a button. Opening copies the caller's colours into the two fields, which then get first chance
 * at commands and draw requests. OK copies their state back into the public members.
 */
#include "config/dialogs/info_layer/select_edged_text_color.h"

#include "common/texts.h"
#include "common/ui/window.h"

namespace {

const TextPair kTextColor{L"Text Color", L"文字の色"};
const TextPair kEdgeColor{L"Edge Color", L"縁の色"};

constexpr DWORD kEditStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// The literal ids 1000 to 1005 must equal the k...Id constants in the class, because the fields
// and GetItemText find these controls through those constants.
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
    fields_[0].swatch = textColor;
    fields_[1].swatch = edgeColor;
    fields_[0].Init(*this, FormatColorText(textColor));
    fields_[1].Init(*this, FormatColorText(edgeColor));
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CSelectEdgedTextColor::OnCommand(int id, int code, HWND)
{
    // The first field that takes the command ends the handling, so the code below sees only what
    // both declined.
    for (CColorField& field : fields_) {
        if (field.OnCommand(*this, id, code))
            return true;
    }
    if (id == IDOK) {
        // The texts come from the edit boxes and the colours from the swatches; both are copied
        // before the base class gets IDOK.
        textColorText = GetItemText(kTextEditId);
        edgeColorText = GetItemText(kEdgeEditId);
        textColor = fields_[0].swatch;
        edgeColor = fields_[1].swatch;
    }
    return CDialogBase::OnCommand(id, code, nullptr);
}

bool CSelectEdgedTextColor::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    for (const CColorField& field : fields_) {
        if (field.OnDrawItem(id, draw))
            return true;
    }
    return false;
}
