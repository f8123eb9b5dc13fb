/*
 * Lets the user edit label rules, each a keyword, two switches and a colour, as rows of a list
 * kept in "Label.zcsv". OpenConfLabelDlg loads the preview bitmap, hands it to the list dialog and
 * runs that modally. Adding or editing a row opens a second dialog for one rule; its public fields
 * carry the cell values in before DoModal and out after it, and the list changes only on OK with a
 * keyword present. The colour column is painted by hand over the preview bitmap.
 */
#include "config/dialogs/conf_label_dlg.h"

#include "common/color_text.h"
#include "common/hub.h"
#include "common/keyword_pattern.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/rule_cells.h"

namespace {

const TextPair kKeywordLabel{L"Keyword:", L"キーワード："};
const TextPair kRegExLabel{L"RegEx", L"正規表現"};
const TextPair kPerfectLabel{L"Perfect", L"完全一致"};
const TextPair kColorLabel{L"Color", L"色："};

const DialogItem kListItems[] = {
    {kButtonClass, 1000, 6, 6, 48, 12, WS_TABSTOP, 0, texts::AddItem},
    {kButtonClass, 1001, 60, 6, 48, 12, WS_TABSTOP, 0, texts::Edit},
    {kButtonClass, 1002, 114, 6, 48, 12, WS_TABSTOP, 0, texts::Delete},
    {L"SysListView32", 1003, 6, 24, 342, 162,
     WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, {}},
    {kButtonClass, IDOK, 222, 192, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 288, 192, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

const DialogItem kRuleItems[] = {
    {kStaticClass, -1, 6, 6, 60, 12, 0, 0, kKeywordLabel},
    {kEditClass, 1000, 78, 6, 120, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {}},
    {kButtonClass, 1001, 78, 24, 54, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0, kRegExLabel},
    {kButtonClass, 1002, 138, 24, 54, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0, kPerfectLabel},
    {kStaticClass, -1, 6, 42, 60, 12, 0, 0, kColorLabel},
    {kEditClass, 1003, 78, 42, 60, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {}},
    {kStaticClass, 1004, 150, 42, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, 1005, 204, 42, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kButtonClass, IDOK, 126, 72, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 192, 72, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

const int kWeights[] = {4, 1, 1, 2};
// The four ids after the weights are the list, add, edit and delete controls and must match
// kListItems; the column count of 4 must match kWeights and Column.
const ListDialogSetup kSetup{L"Label.zcsv", kColumnsLabel, 4, kWeights, 1003, 1000, 1001, 1002, RELOAD_LABEL};

// These values index the list's columns and also give the order of the cells OnAddItem passes to
// InsertRuleRow, so both must change together.
enum Column { kKeyword = 0, kRegex = 1, kExact = 2, kColor = 3 };

} // namespace

// The three ids are the colour edit box, the owner-drawn swatch and the select button in
// kRuleItems.
CConfLabelItemDlg::CConfLabelItemDlg() : colorField(1003, 1004, 1005, NoColorText::White) {}

void CConfLabelItemDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfLabelDlg, 258, 96}, kRuleItems);
}

bool CConfLabelItemDlg::OnInitDialog()
{
    SetDlgItemTextW(Hwnd(), 1000, keyword.c_str());
    CheckDlgButton(Hwnd(), 1001, regex ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Hwnd(), 1002, exact ? BST_CHECKED : BST_UNCHECKED);
    colorField.Init(*this, color);
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfLabelItemDlg::OnCommand(int id, int code, HWND control)
{
    if (colorField.OnCommand(*this, id, code))
        return true;
    // The fields are read back on Cancel as well as OK, which does no harm because the callers
    // drop the item unless DoModal returned IDOK. The reading comes before the base class gets the
    // command, while the controls still hold the input.
    if (id == IDOK || id == IDCANCEL) {
        keyword = GetItemText(1000);
        regex = IsDlgButtonChecked(Hwnd(), 1001) == BST_CHECKED;
        exact = IsDlgButtonChecked(Hwnd(), 1002) == BST_CHECKED;
        color = colorField.text;
    }
    return CDialogBase::OnCommand(id, code, control);
}

bool CConfLabelItemDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    return colorField.OnDrawItem(id, draw);
}

CConfLabelDlg::CConfLabelDlg() : CListDialogBase(kSetup) {}

CConfLabelDlg::~CConfLabelDlg()
{
    // The dialog owns the bitmap it was given, so nobody else may delete it.
    if (background)
        DeleteObject(background);
}

void CConfLabelDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfLabelDlg, 636, 444, kSizingDialogStyle}, kListItems);
}

bool CConfLabelDlg::OnInitDialog()
{
    // Without a table there are no rows or saved window size to show, so the remaining steps are
    // skipped.
    if (!OpenTable())
        return true;
    RestoreWindowSize(Hwnd(), table);
    FillRows();
    FinishOpening();
    return true;
}

void CConfLabelDlg::LayoutControls(int cx, int cy)
{
    PlaceControl(Hwnd(), list.Hwnd(), cx, cy, 6, 24, -6, -30);
    PlaceControl(Hwnd(), Item(IDCANCEL), cx, cy, -66, -24, -6, -6);
    PlaceControl(Hwnd(), Item(IDOK), cx, cy, -132, -24, -72, -6);
}

void CConfLabelDlg::OnAddItem()
{
    // A new rule takes the selected row's index. With no selection it goes to the end: in a list
    // of 5 rows the index becomes 5.
    int index = SelectedRow();
    if (index < 0)
        index = ListRowCount();
    CConfLabelItemDlg item;
    item.color = L"#000000";
    if (item.DoModal(Hwnd()) != IDOK || item.keyword.empty())
        return;
    InsertRuleRow(index, {item.keyword, SwitchCellText(item.regex), SwitchCellText(item.exact), item.color});
}

void CConfLabelDlg::OnEditItem(int row)
{
    CConfLabelItemDlg item;
    item.keyword = ListText(row, kKeyword);
    item.regex = SwitchCellOn(ListText(row, kRegex));
    item.exact = SwitchCellOn(ListText(row, kExact));
    item.color = ListText(row, kColor);
    if (item.DoModal(Hwnd()) != IDOK || item.keyword.empty())
        return;
    SetRuleCell(row, kKeyword, item.keyword);
    SetRuleCell(row, kRegex, SwitchCellText(item.regex));
    SetRuleCell(row, kExact, SwitchCellText(item.exact));
    SetRuleCell(row, kColor, item.color);
}

DWORD CConfLabelDlg::OnSubItemPrePaint(NMCUSTOMDRAW* draw)
{
    auto* cell = reinterpret_cast<NMLVCUSTOMDRAW*>(draw);
    int row = static_cast<int>(draw->dwItemSpec);
    // The list view carries colours set for one cell over to the next cells of the row, so both
    // are reset for each cell before any exception is made.
    cell->clrTextBk = RGB(255, 255, 255);
    cell->clrText = RGB(0, 0, 0);
    if (cell->iSubItem == kKeyword) {
        // The keyword turns red only when the rule is a regular expression and its pattern is
        // rejected; a plain keyword is not checked.
        if (IsOnText(ListText(row, kRegex), true) && IsBadKeywordPattern(ListText(row, kKeyword), kLabelPatternMaxChars))
            cell->clrText = RGB(255, 0, 0);
        return CDRF_DODEFAULT;
    }
    if (cell->iSubItem != kColor)
        return CDRF_DODEFAULT;

    RECT rect{};
    // LVM_GETSUBITEMRECT takes its input through the rectangle itself: the column index in top and
    // the wanted part in left. Both are overwritten with the cell's bounds.
    rect.top = kColor;
    rect.left = LVIR_BOUNDS;
    SendMessageW(list.Hwnd(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    DrawPreviewBackground(draw->hdc, rect, background);
    std::wstring text = ListText(row, kColor);
    COLORREF color = ParseColorText(text, kNoColor);
    int height = rect.bottom - rect.top;
    if (color != kNoColor) {
        // The colour bar grows with the row: at height 16 it runs from left + 4 to left + 7, 3
        // pixels wide and 12 high. Below height 8 it has no width.
        RECT bar{rect.left + 4, rect.top + 2, rect.left + 3 + height / 4, rect.bottom - 2};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(draw->hdc, &bar, brush);
        DeleteObject(brush);
    }
    DrawColorCellText(draw->hdc, rect, text, 12);
    // The cell is complete at this point; default drawing would paint over it.
    return CDRF_SKIPDEFAULT;
}

void OpenConfLabelDlg()
{
    CConfLabelDlg dialog;
    dialog.background = LoadPreviewBackground();
    dialog.DoModal(GetActiveWindow());
}
