#pragma once
// The resizable dialogs that edit one zcsv table as a list: the table is loaded by its bare file
// name (the configuration program's folder is the current folder), the list's columns are bound
// to the table's columns by their English names, one list row per table row. Add, Edit and
// Delete work on the list and keep the table rows in step; OK writes the dialog's options, every
// list cell by its English header and the row count, saves, and tells the readers to reload.
//
// A derived dialog gives its description in the constructor, builds its template, places its
// controls in LayoutControls, and fills in the hooks it needs:
//
//     CConfLabelDlg() : CListDialogBase(kLabelSetup) {}
//     bool OnInitDialog() override { if (!OpenTable()) return true; ...; FillRows(); Finish...; }
//     void OnAddItem() override { ... InsertRuleRow(index, cells); }
//
// Failures: a file that exists but cannot be read as a table is reported at opening, and OK asks
// before replacing it; a failed save keeps the dialog open with its edits and sets no reload bit.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "common/texts.h"
#include "common/ui/sizing_dialog.h"
#include "common/ui/window.h"
#include "common/zcsv_table.h"
#include "config/draggable_list_view_ctrl.h"

// What a list dialog edits and where its controls are.
struct ListDialogSetup {
    const wchar_t* fileName;   // bare file name, e.g. "Label.zcsv"
    const TextPair* columns;   // English text = column name
    int columnCount;
    const int* weights;        // one per column; the widths share the list's width by them
    int listId;
    int addId;                 // 0 when the dialog has no such button
    int editId;
    int deleteId;
    LONG reloadBits;           // ORed into the hub's reload slot after a successful save
};

class CListDialogBase : public CSizingDialog, public CCustomDraw {
public:
    explicit CListDialogBase(const ListDialogSetup& setup, int minWidthAt96 = 636, int minHeightAt96 = 444);

    CZcsvTable table;
    CDraggableListViewCtrl list;

    const ListDialogSetup& Setup() const { return setup_; }
    // True when the file existed but was rejected by the reader at opening.
    bool FileRejected() const { return fileRejected_; }
    // True while an OK is being saved. The writer's messages have no owner, so this dialog stays
    // clickable under them; a second OK pressed then must not save again on the half-done state.
    bool Saving() const { return saving_; }

    // List access (row and column indexes of the list).
    int ListRowCount() const;
    int SelectedRow() const { return list.SelectedRow(); }
    std::wstring ListText(int row, int column) const;
    void SetListText(int row, int column, const std::wstring& text);
    // Inserts a list row at `index` (clamped to the row count) with one text per list column;
    // returns the index used.
    int InsertListRow(int index, const std::vector<std::wstring>& cells);
    void SelectRow(int row);
    // The item data of a list row (0 for a row inserted by InsertListRow).
    LPARAM RowData(int row) const;
    void SetRowData(int row, LPARAM data);
    // The table column of list column `column` (by its English name), or -1.
    int TableColumn(int column) const;

    // Inserts an empty table row and a list row at `index` and puts `cells` (one per list column)
    // into both: the table gets each text under the English name of its list column.
    int InsertRuleRow(int index, const std::vector<std::wstring>& cells);
    // Rewrites one row's cells in list and table; the row is a rule from then on (its cells are
    // stored through CellForSave even when its first cell begins with '#').
    void SetRuleCell(int row, int column, const std::wstring& text);

    // Edit and Delete are enabled exactly when a row is selected.
    void UpdateButtons();

protected:
    // ---- opening (call from OnInitDialog, in this order) ----
    // Subclasses the list, loads the table (a rejected existing file is reported), sets the list
    // styles, inserts the columns and binds the table. False when the list control is missing.
    bool OpenTable();
    // One list row per table row; each cell is CellForDisplay of the table cell of its column,
    // except in a comment row (first cell beginning with '#'), which is shown and written back as
    // it was read until a row dialog rewrites it.
    void FillRows();
    // Centres, maximises when the options say so, and sets the buttons.
    void FinishOpening();

    // ---- hooks ----
    virtual std::wstring CellForDisplay(int /*column*/, const std::wstring& text) const { return text; }
    virtual std::wstring CellForSave(int /*column*/, const std::wstring& text) const { return text; }
    virtual void OnAddItem() {}
    virtual void OnEditItem(int /*row*/) {}
    // Delete: the selected row leaves list and table; nothing without a selection.
    virtual void OnDeleteItem();
    // The dialog's own options, set before the window options.
    virtual void StoreOptions() {}
    // Last changes to the list before its cells are written (the list-format dialog merges its tabs).
    virtual void PrepareRowsForSave() {}
    // Settings of "Qvt.ini" the dialog writes once the table is saved; false (the user told, the
    // old values kept) keeps the dialog open and sets no reload bit.
    virtual bool StoreSettingsAfterTable() { return true; }
    // Table rows below the list's rows that the save keeps (rows the list does not show).
    virtual int KeptRowsBelowList() const { return 0; }
    // Places the controls for a client area of cx × cy; the columns are sized afterwards.
    virtual void LayoutControls(int cx, int cy) = 0;

    // OK: options, window options, cells, row count, save, settings, reload bit, end. Returns true
    // when all was saved.
    bool SaveAndClose();
    // Writes every list cell into the table by its English header, then cuts the table to the
    // list's row count (plus KeptRowsBelowList).
    void WriteRowsToTable();
    // Shares the list's inner width among the columns by their weights, redraw off meanwhile.
    void SizeColumns();

    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
    bool OnSize(UINT type, int cx, int cy) override;

    // Custom draw of the list: item and sub-item notifications are asked for; a dialog colours
    // its cells in OnSubItemPrePaint.
    DWORD OnPrePaint(NMCUSTOMDRAW*) override { return CDRF_NOTIFYITEMDRAW; }
    DWORD OnItemPrePaint(NMCUSTOMDRAW*) override { return CDRF_NOTIFYSUBITEMDRAW; }
    // The text of the cell that a custom-draw notification is about.
    std::wstring DrawnCellText(const NMCUSTOMDRAW* draw, int column) const;

private:
    // A rejected file is replaced only after the user agreed; false keeps the dialog open.
    bool MayReplaceFile();
    // InsertListRow at an index known to be in 0..row count, with the row's item data.
    int InsertListRowAt(int index, const std::vector<std::wstring>& cells, LPARAM data);

    ListDialogSetup setup_;
    bool fileRejected_ = false;
    bool replaceConsent_ = false;
    bool saving_ = false;
};

// ---- seams shared by the feature dialogs ----

// The system font dialog (screen fonts, effects) started from *font; true with *font replaced on
// OK. Tests install a chooser; nullptr restores the system dialog.
using FontChooser = bool (*)(HWND owner, LOGFONTW* font);
FontChooser SetFontChooser(FontChooser chooser);
bool ChooseFontFor(HWND owner, LOGFONTW* font);

// A popup menu at `at` returning the chosen command (0 for none). Every menu of the feature
// dialogs opens through here; tests install a tracker that picks a command from the built menu.
using PopupMenuTracker = UINT (*)(HMENU menu, HWND owner, POINT at);
PopupMenuTracker SetPopupMenuTracker(PopupMenuTracker tracker);
UINT RunPopupMenu(HMENU menu, HWND owner, POINT at);
// The same at the mouse cursor.
UINT RunPopupMenuAtCursor(HMENU menu, HWND owner);
