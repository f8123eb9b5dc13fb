/*
 * Edits the quick-search words and the three pulse colours kept as options in the same table.
 * OnInitDialog opens the table, reads the colours into the colors array and fills the list through
 * the base class. The add, edit and colour handlers then change only the list and that array
 * through modal dialogs. StoreOptions writes the window size and the colours back to the table.
 */
#include "config/dialogs/quick_search/conf_quick_search_dlg.h"

#include "common/hub.h"
#include "common/texts.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/quick_search/conf_quick_search_flash_dlg.h"
#include "config/dialogs/quick_search/conf_quick_search_item_dlg.h"

namespace {

// The position of each name matches the index in colors, for reading and for writing.
const wchar_t* const kColorOptions[3] = {L"BkColor1", L"BkColor2", L"BkColor3"};
const int kWeights[1] = {4};

// The base class works from this description: the table file, its columns, the ids of the list and
// the buttons, and what to reload. The ids must agree with those in kItems.
const ListDialogSetup kSetup{L"QuickSearch.zcsv",
                           kColumnsQuickSearch,
                           1,
                           kWeights,
                           CConfQuickSearchDlg::kListId,
                           CConfQuickSearchDlg::kAddId,
                           CConfQuickSearchDlg::kEditId,
                           CConfQuickSearchDlg::kDeleteId,
                           RELOAD_QUICKSEARCH_UI | RELOAD_QUICKSEARCH_DLL};

const DialogItem kItems[] = {
    {kButtonClass, 1000, 6, 6, 48, 12, WS_TABSTOP, 0, texts::AddItem},
    {kButtonClass, 1001, 60, 6, 48, 12, WS_TABSTOP, 0, texts::Edit},
    {kButtonClass, 1002, 114, 6, 48, 12, WS_TABSTOP, 0, texts::Delete},
    {kButtonClass, 1003, 168, 6, 48, 12, WS_TABSTOP, 0, texts::BkColor},
    {L"SysListView32", 1004, 6, 24, 342, 162,
     WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_NOSORTHEADER, 0, {}},
    {kButtonClass, IDOK, 222, 192, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 288, 192, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

CConfQuickSearchDlg::CConfQuickSearchDlg() : CListDialogBase(kSetup) {}

void CConfQuickSearchDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfQuickSearchDlg, 636, 444, kSizingDialogStyle}, kItems);
}

bool CConfQuickSearchDlg::OnInitDialog()
{
    // The options and rows come from the table, so nothing is read when it cannot be opened, and
    // the colours keep their initial kNoColor.
    if (!OpenTable())
        return true;
    for (int i = 0; i < 3; ++i)
        colors[i] = ParseColorText(table.GetOptionValue(table.OptionIndex(kColorOptions[i])), kNoColor);
    RestoreWindowSize(Hwnd(), table);
    FillRows();
    FinishOpening();
    return true;
}

// Only the colour button is handled here; the list, OK, Cancel and the other buttons need the base
// class.
bool CConfQuickSearchDlg::OnCommand(int id, int code, HWND control)
{
    if (id == kBkColorId && code == BN_CLICKED) {
        OnEditBkColors();
        return true;
    }
    return CListDialogBase::OnCommand(id, code, control);
}

void CConfQuickSearchDlg::LayoutControls(int cx, int cy)
{
    PlaceControl(Hwnd(), list.Hwnd(), cx, cy, 6, 24, -6, -30);
    // The last two numbers are the far corner, not a size: -132 to -72 keeps the 60 units the OK
    // button has in the template.
    PlaceControl(Hwnd(), Item(IDOK), cx, cy, -132, -24, -72, -6);
    PlaceControl(Hwnd(), Item(IDCANCEL), cx, cy, -66, -24, -6, -6);
}

void CConfQuickSearchDlg::OnAddItem()
{
    int index = SelectedRow();
    // With no row selected the new word goes to the end; otherwise the selected row's index is
    // used.
    if (index < 0)
        index = ListRowCount();
    CConfQuickSearchItemDlg item;
    if (item.DoModal(GetActiveWindow()) != IDOK || item.word.empty())
        return;
    InsertRuleRow(index, {item.word});
}

void CConfQuickSearchDlg::OnEditItem(int row)
{
    CConfQuickSearchItemDlg item;
    item.word = ListText(row, 0);
    // An emptied word counts as no change, so a row can't be blanked this way.
    if (item.DoModal(GetActiveWindow()) != IDOK || item.word.empty())
        return;
    SetListText(row, 0, item.word);
}

// The colours travel as texts in both directions. A text that does not parse comes back as
// kNoColor, so clearing a field can remove a colour.
void CConfQuickSearchDlg::OnEditBkColors()
{
    CConfQuickSearchFlashDlg flash;
    for (int i = 0; i < 3; ++i)
        flash.colorTexts[i] = FormatColorText(colors[i]);
    flash.DoModal(GetActiveWindow());
    // The colour dialog's Cancel keeps its edits too; only this dialog's Cancel drops them.
    for (int i = 0; i < 3; ++i)
        colors[i] = ParseColorText(flash.colorTexts[i], kNoColor);
}

// Colour edits reach the table only here; until then they live in colors alone.
void CConfQuickSearchDlg::StoreOptions()
{
    // The window options come first in a new file.
    StoreWindowSize(Hwnd(), table);
    for (int i = 0; i < 3; ++i)
        table.SetOption(kColorOptions[i], FormatColorText(colors[i]));
}

void OpenConfQuickSearchDlg()
{
    CConfQuickSearchDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
