/*
 * Edits threshold and colour rules for three kinds of value, one kind per tab, sharing a single
 * list control and a single table. Rows of the tabs not shown wait in stores_; the shown tab's
 * rows sit at the top of the table, at the same indexes as in the list, above the keptRows_ rows
 * that belong to no tab. Changing tabs therefore means StoreTab, ClearShown, then LoadTab, in that
 * order. The threshold column shows range labels, from which the number is parsed back whenever it
 * is needed. Saving puts the three tabs into the table one after another, and a failed save is
 * undone by reloading the current tab.
 */
#include "config/dialogs/conf_format_dlg.h"

#include <algorithm>

#include "common/color_text.h"
#include "common/hub.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/list_format_rules.h"

namespace {

const TextPair kTabTexts[CConfFormatDlg::kTabCount] = {
    {L"Skill potential", L"潜在能力"}, {L"Spell success rate", L"詠唱成功率"}, {L"Spell stock", L"ストック"}};
// The words kept in the type column of the file. They are not translated, unlike the tab captions,
// and share their order with kTabTexts, because the index is the tab number.
const wchar_t* const kTypeWords[CConfFormatDlg::kTabCount] = {L"Potential", L"Chance", L"Stock"};
const TextPair kOrLess{L"or less", L"以下"};
const TextPair kOrMore{L"or more", L"以上"};
const TextPair kTopDownLabel{L"Set the condition to 'above threshold'", L"条件を「閾値以上」にする"};
const TextPair kAddSpaceLabel{L"Insert a space between skill and potential", L"スキル値と潜在の間にスペースを入れる"};
const TextPair kThresholdLabel{L"Threshold:", L"閾値："};
const TextPair kColorLabel{L"Color:", L"色："};

// Checkbox 1004 is a plain BS_CHECKBOX that OnCommand must flip itself, while 1005 is an auto
// checkbox that Windows flips and StoreOptions reads.
const DialogItem kListItems[] = {
    {kButtonClass, 1001, 12, 24, 48, 12, WS_TABSTOP, 0, texts::AddItem},
    {kButtonClass, 1002, 66, 24, 48, 12, WS_TABSTOP, 0, texts::Edit},
    {kButtonClass, 1003, 120, 24, 48, 12, WS_TABSTOP, 0, texts::Delete},
    {L"SysListView32", 1006, 12, 42, 330, 126,
     WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, {}},
    {kButtonClass, 1004, 6, 180, 144, 12, WS_TABSTOP | BS_CHECKBOX, 0, kTopDownLabel},
    {kButtonClass, 1005, 6, 198, 156, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0, kAddSpaceLabel},
    {kButtonClass, IDOK, 222, 180, 60, 30, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 288, 180, 60, 30, WS_TABSTOP, 0, texts::Cancel},
    // Last, so that it lies below the controls drawn on it.
    {WC_TABCONTROLW, 1000, 6, 6, 342, 168, WS_TABSTOP | WS_CLIPSIBLINGS, 0, {}},
};

// Ids 1001 to 1003 must match those handed to colorField in the constructor. Ids shared with
// kListItems do not clash, since they belong to another window.
const DialogItem kRuleItems[] = {
    {kStaticClass, -1, 6, 6, 60, 12, 0, 0, kThresholdLabel},
    {kEditClass, 1000, 78, 6, 120, 12, WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 0, {}},
    {kStaticClass, -1, 6, 24, 60, 12, 0, 0, kColorLabel},
    {kEditClass, 1001, 78, 24, 60, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {}},
    {kStaticClass, 1002, 150, 24, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, 1003, 204, 24, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kButtonClass, IDOK, 126, 54, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 192, 54, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

const int kWeights[] = {0, 1, 1};
const ListDialogSetup kSetup{L"ListColor.zcsv", kColumnsListColor, 3, kWeights, 1006, 1001, 1002, 1003,
                           RELOAD_LISTCOLOR};

// Positions in the list, not in the file. TableColumn turns them into table columns before a table
// cell is touched.
enum Column { kType = 0, kThreshold = 1, kColor = 2 };

// The comparison ignores case, so "stock" gives tab 2 as "Stock" does. A word that matches no tab
// gives -1, which makes OnInitDialog leave the row in the table.
int TypeTab(const std::wstring& type)
{
    for (int tab = 0; tab < CConfFormatDlg::kTabCount; ++tab) {
        if (CompareStringOrdinal(type.c_str(), -1, kTypeWords[tab], -1, TRUE) == CSTR_EQUAL)
            return tab;
    }
    return -1;
}

} // namespace

// ---- one threshold ----

CConfFormatItemDlg::CConfFormatItemDlg() : colorField(1001, 1002, 1003, NoColorText::White) {}

void CConfFormatItemDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfFormatItemDlg, 258, 78}, kRuleItems);
}

bool CConfFormatItemDlg::OnInitDialog()
{
    SetDlgItemTextW(Hwnd(), 1000, threshold.c_str());
    colorField.Init(*this, colorField.text);
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfFormatItemDlg::OnCommand(int id, int code, HWND control)
{
    if (colorField.OnCommand(*this, id, code))
        return true;
    // The box is read before the base class handles the button, and on Cancel as well, so callers
    // must check for IDOK before using threshold.
    if (id == IDOK || id == IDCANCEL)
        threshold = GetItemText(1000);
    return CDialogBase::OnCommand(id, code, control);
}

bool CConfFormatItemDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    return colorField.OnDrawItem(id, draw);
}

// ---- the tabs ----

CConfFormatDlg::CConfFormatDlg() : CListDialogBase(kSetup)
{
    // The two row numbers are ignored: thresholds decide the order, so a row moved by hand makes
    // the whole tab be sorted again.
    list.onRowMoved = [this](int, int) { ResortShownTab(); };
}

CConfFormatDlg::~CConfFormatDlg()
{
    // The dialog owns the bitmap or brush handle it was given in background, which may be null.
    if (background)
        DeleteObject(background);
}

void CConfFormatDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfFormatDlg, 636, 444, kSizingDialogStyle}, kListItems);
}

const std::wstring& CConfFormatDlg::Word() const
{
    return topDown ? kOrMore.Current() : kOrLess.Current();
}

bool CConfFormatDlg::OnInitDialog()
{
    if (!OpenTable())
        return true;
    HWND tabs = Item(1000);
    for (int tab = 0; tab < kTabCount; ++tab) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(kTabTexts[tab].Current().c_str());
        SendMessageW(tabs, TCM_INSERTITEMW, tab, reinterpret_cast<LPARAM>(&item));
    }
    version = OptionInt(table, L"Version");
    addSpace = OptionInt(table, L"AddSpace");
    topDown = OptionInt(table, L"TopDown");
    CheckDlgButton(Hwnd(), 1004, topDown ? BST_CHECKED : BST_UNCHECKED);
    RestoreWindowSize(Hwnd(), table);

    // The tabs' rows leave the table; comment rows and rows of other types stay in it, in file
    // order, below the rows the list shows, and are saved after the three tabs.
    int typeColumn = TableColumn(kType), thresholdColumn = TableColumn(kThreshold);
    // The index advances only past rows that stay, because a deletion moves the next row up. With
    // a Potential row, a comment and a Stock row, the first is deleted at 0, the comment is passed
    // at 0, and the Stock row is deleted at 1, which leaves keptRows_ at 1.
    for (int row = 0; row < table.RowCount();) {
        int tab = TypeTab(table.GetCell(row, typeColumn));
        if (tab < 0) {
            ++row;
            continue;
        }
        CZcsvTable::Row cells = table.GetRow(row);
        // A row can hold fewer cells than the table has columns. Padding it here lets later code
        // index the type, threshold and colour cells directly.
        cells.resize(static_cast<size_t>(table.ColumnCount()));
        stores_[tab].push_back(std::move(cells));
        table.DeleteRow(row);
    }
    keptRows_ = table.RowCount();
    // Tables below version 2 are sorted once, highest threshold first: 10, 50, 30 gives the order
    // 1, 2, 0 and so 50, 30, 10. StoreOptions then saves version 2, and the sort is skipped the
    // next time.
    if (version < 2) {
        for (std::vector<CZcsvTable::Row>& store : stores_) {
            std::vector<int> thresholds;
            for (const CZcsvTable::Row& row : store)
                thresholds.push_back(ParseZcsvInt(row[thresholdColumn]));
            std::vector<CZcsvTable::Row> sorted;
            for (int index : DescendingOrder(thresholds))
                sorted.push_back(store[index]);
            store = std::move(sorted);
        }
        version = 2;
    }

    SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
    currentTab_ = 0;
    LoadTab(0);
    CheckDlgButton(Hwnd(), 1005, addSpace ? BST_CHECKED : BST_UNCHECKED);
    FinishOpening();
    UpdateRangeLabels();
    return true;
}

// The numbers are parsed out of the displayed labels, so whatever text a label has, ParseZcsvInt
// must still return the row's own threshold from it.
std::vector<int> CConfFormatDlg::ListThresholds() const
{
    std::vector<int> thresholds;
    for (int row = 0; row < ListRowCount(); ++row)
        thresholds.push_back(ParseZcsvInt(ListText(row, kThreshold)));
    return thresholds;
}

// A label can depend on the neighbouring thresholds, so the whole column is rebuilt. Call this
// after rows are added, removed, reordered or loaded, and after topDown changes.
void CConfFormatDlg::UpdateRangeLabels()
{
    std::vector<std::wstring> labels = RangeLabels(ListThresholds(), topDown != 0, Word());
    for (size_t row = 0; row < labels.size(); ++row)
        SetListText(static_cast<int>(row), kThreshold, labels[row]);
}

// Adds one row at the same index to the table and the list, keeping the two in step. The full row
// goes in first to preserve the columns the list does not show; the displayed cells are then
// written over it.
void CConfFormatDlg::InsertFullRow(int index, const CZcsvTable::Row& row, const std::vector<std::wstring>& cells)
{
    table.InsertEmptyRow(index);
    for (int column = 0; column < static_cast<int>(row.size()); ++column)
        table.SetCell(index, column, row[column]);
    InsertListRow(index, cells);
    for (int column = 0; column < static_cast<int>(cells.size()); ++column)
        table.SetCell(index, TableColumn(column), cells[column]);
}

// Expects the list to be empty, so ClearShown must run before it when a tab is already shown.
// Inserting from index 0 pushes the kept rows down below the tab's rows.
void CConfFormatDlg::LoadTab(int tab)
{
    int typeColumn = TableColumn(kType), thresholdColumn = TableColumn(kThreshold), colorColumn = TableColumn(kColor);
    int index = 0;
    for (const CZcsvTable::Row& row : stores_[tab]) {
        InsertFullRow(index++, row,
                      {row[typeColumn], ThresholdText(ParseZcsvInt(row[thresholdColumn]), Word()), row[colorColumn]});
    }
    UpdateButtons();
}

void CConfFormatDlg::StoreTab(int tab)
{
    std::vector<CZcsvTable::Row>& store = stores_[tab];
    store.clear();
    for (int row = 0; row < ListRowCount() && row < table.RowCount(); ++row) {
        // Hidden columns come from the table row and the three visible ones from the list. The
        // label is reduced to its number, so a row labelled for threshold 50 is stored as "50".
        CZcsvTable::Row cells = table.GetRow(row);
        cells.resize(static_cast<size_t>(table.ColumnCount()));
        cells[TableColumn(kType)] = ListText(row, kType);
        cells[TableColumn(kThreshold)] = std::to_wstring(ParseZcsvInt(ListText(row, kThreshold)));
        cells[TableColumn(kColor)] = ListText(row, kColor);
        store.push_back(std::move(cells));
    }
}

void CConfFormatDlg::ClearShown()
{
    // The count is taken before the list is emptied, as it would be zero afterwards. With 3 shown
    // and 2 kept rows, table row 0 is deleted three times; the keptRows_ test stops the loop from
    // reaching the rows that belong to no tab.
    int rows = ListRowCount();
    SendMessageW(list.Hwnd(), LVM_DELETEALLITEMS, 0, 0);
    for (int row = 0; row < rows && table.RowCount() > keptRows_; ++row)
        table.DeleteRow(0);
}

void CConfFormatDlg::ShowTab(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    // This must come before ClearShown and before currentTab_ changes, or edits to the tab being
    // left would be lost or stored under the wrong tab.
    StoreTab(currentTab_);
    ClearShown();
    currentTab_ = tab;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not call ShowTab again.
    SendMessageW(Item(1000), TCM_SETCURSEL, tab, 0);
    LoadTab(tab);
    UpdateRangeLabels();
}

void CConfFormatDlg::ResortShownTab()
{
    // The list already has the moved order. It is stored, sorted by threshold and loaded again, so
    // that the list and the table agree once more.
    StoreTab(currentTab_);
    ClearShown();
    std::vector<int> thresholds;
    for (const CZcsvTable::Row& row : stores_[currentTab_])
        thresholds.push_back(ParseZcsvInt(row[TableColumn(kThreshold)]));
    std::vector<CZcsvTable::Row> sorted;
    for (int index : DescendingOrder(thresholds))
        sorted.push_back(stores_[currentTab_][index]);
    stores_[currentTab_] = std::move(sorted);
    LoadTab(currentTab_);
    UpdateRangeLabels();
}

void CConfFormatDlg::InsertRow(int value, const std::wstring& colorText, CZcsvTable::Row row)
{
    // A new rule arrives with no cells and an edited one with its old cells; both are brought to
    // the full column count before insertion.
    row.resize(static_cast<size_t>(table.ColumnCount()));
    int index = SortedInsertIndex(ListThresholds(), value);
    InsertFullRow(index, row, {kTypeWords[currentTab_], ThresholdText(value, Word()), colorText});
}

bool CConfFormatDlg::OnCommand(int id, int code, HWND control)
{
    if (id == 1004 && code == BN_CLICKED) {
        // The box does not toggle by itself, so its present state is still the old one: unchecked
        // now means that topDown becomes true.
        topDown = IsDlgButtonChecked(Hwnd(), 1004) != BST_CHECKED;
        CheckDlgButton(Hwnd(), 1004, topDown ? BST_CHECKED : BST_UNCHECKED);
        UpdateRangeLabels();
        return true;
    }
    if (id == IDOK) {
        // An OK pressed under the writer's message belongs to the save still running.
        if (Saving())
            return true;
        // A failed save leaves the list holding all three tabs: show the current one again.
        merged_ = false;
        // merged_ tells whether PrepareRowsForSave got as far as filling the list with the three
        // tabs. If it did not, the list still shows one tab, and reloading from stores_ would drop
        // edits not yet stored there.
        if (!SaveAndClose() && merged_) {
            ClearShown();
            LoadTab(currentTab_);
            UpdateRangeLabels();
        }
        return true;
    }
    return CListDialogBase::OnCommand(id, code, control);
}

bool CConfFormatDlg::OnNotify(int id, NMHDR* header, LRESULT& result)
{
    if (id == 1000 && header->code == TCN_SELCHANGE) {
        // The control has already moved to the new tab while currentTab_ still names the old one,
        // which ShowTab needs in order to store the rows being left.
        int tab = static_cast<int>(SendMessageW(Item(1000), TCM_GETCURSEL, 0, 0));
        ShowTab(tab);
        result = 0;
        return true;
    }
    return CListDialogBase::OnNotify(id, header, result);
}

void CConfFormatDlg::LayoutControls(int cx, int cy)
{
    HWND dialog = Hwnd();
    // Negative values are measured from the right or bottom edge, so the tab control and list grow
    // with the window while the checkboxes and buttons stay at the bottom.
    PlaceControl(dialog, Item(1000), cx, cy, 6, 6, -6, -42);
    PlaceControl(dialog, list.Hwnd(), cx, cy, 12, 42, -12, -48);
    PlaceControl(dialog, Item(1004), cx, cy, 6, -36, 150, -24);
    PlaceControl(dialog, Item(1005), cx, cy, 6, -18, 150, -6);
    PlaceControl(dialog, Item(IDCANCEL), cx, cy, -66, -36, -6, -6);
    PlaceControl(dialog, Item(IDOK), cx, cy, -132, -36, -72, -6);
}

void CConfFormatDlg::OnAddItem()
{
    CConfFormatItemDlg item;
    if (item.DoModal(Hwnd()) != IDOK || item.threshold.empty())
        return;
    InsertRow(ParseZcsvInt(item.threshold), item.color(), {});
    UpdateRangeLabels();
}

void CConfFormatDlg::OnEditItem(int row)
{
    CConfFormatItemDlg item;
    // The threshold box is meant for digits, so it gets the number alone and not the range label.
    item.threshold = std::to_wstring(ParseZcsvInt(ListText(row, kThreshold)));
    item.color() = ListText(row, kColor);
    if (item.DoModal(Hwnd()) == IDOK && !item.threshold.empty() && row < ListRowCount()) {
        // The row keeps the cells of the columns this dialog does not show.
        CZcsvTable::Row cells = row < table.RowCount() ? table.GetRow(row) : CZcsvTable::Row{};
        // The old row goes first, so that InsertRow does not count its former threshold when it
        // looks for the new position. An edited threshold may land the row elsewhere in the list.
        SendMessageW(list.Hwnd(), LVM_DELETEITEM, row, 0);
        if (row < table.RowCount())
            table.DeleteRow(row);
        InsertRow(ParseZcsvInt(item.threshold), item.color(), std::move(cells));
    }
    UpdateRangeLabels();
    UpdateButtons();
}

void CConfFormatDlg::OnDeleteItem()
{
    CListDialogBase::OnDeleteItem();
    UpdateRangeLabels();
}

void CConfFormatDlg::StoreOptions()
{
    table.SetOption(L"Version", std::to_wstring(version));
    // This option comes from the checkbox itself, since addSpace is not updated when the user
    // clicks; topDown is kept current by OnCommand.
    table.SetOption(L"AddSpace", IsDlgButtonChecked(Hwnd(), 1005) == BST_CHECKED ? L"1" : L"0");
    table.SetOption(L"TopDown", topDown ? L"1" : L"0");
}

void CConfFormatDlg::PrepareRowsForSave()
{
    // Edits on the shown tab reach stores_ first; the list is then emptied so that its rows are
    // not written twice. Tabs of 2, 3 and 1 rows start at 0, 2 and 5, and the kept rows follow
    // from index 6.
    StoreTab(currentTab_);
    ClearShown();
    for (int tab = 0; tab < kTabCount; ++tab) {
        int start = ListRowCount();
        int typeColumn = TableColumn(kType), thresholdColumn = TableColumn(kThreshold),
            colorColumn = TableColumn(kColor);
        int index = start;
        for (const CZcsvTable::Row& row : stores_[tab])
            InsertFullRow(index++, row, {row[typeColumn], row[thresholdColumn], row[colorColumn]});
    }
    merged_ = true;
}

// Reduces the threshold to a plain number, so that label wording does not reach the file.
std::wstring CConfFormatDlg::CellForSave(int column, const std::wstring& text) const
{
    if (column == kThreshold)
        return std::to_wstring(ParseZcsvInt(text));
    return text;
}

DWORD CConfFormatDlg::OnSubItemPrePaint(NMCUSTOMDRAW* draw)
{
    auto* cell = reinterpret_cast<NMLVCUSTOMDRAW*>(draw);
    cell->clrText = RGB(0, 0, 0);
    cell->clrTextBk = RGB(255, 255, 255);
    if (cell->iSubItem != kColor)
        return CDRF_DODEFAULT;
    int row = static_cast<int>(draw->dwItemSpec);
    RECT rect{};
    // LVM_GETSUBITEMRECT takes its input through the rectangle: the column in top and the wanted
    // area in left. The same structure then returns the cell's bounds.
    rect.top = kColor;
    rect.left = LVIR_BOUNDS;
    SendMessageW(list.Hwnd(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    DrawPreviewBackground(draw->hdc, rect, background);
    std::wstring text = ListText(row, kColor);
    DrawColorCellText(draw->hdc, rect, text, 4);
    // The cell is fully drawn here, so the list must not paint its own text over the preview.
    return CDRF_SKIPDEFAULT;
}

void OpenConfFormatDlg()
{
    CConfFormatDlg dialog;
    // The background is set before DoModal, so it is there for the first paint, and the dialog's
    // destructor deletes it.
    dialog.background = LoadPreviewBackground();
    dialog.DoModal(GetActiveWindow());
}
