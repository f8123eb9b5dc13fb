#include "config/dialogs/list_dialog_base.h"

#include <commdlg.h>

#include <cwchar>

#include "common/format.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "common/popup_menu.h"

namespace {

// Longer cell texts are not a user's entry; the buffer stops growing there.
constexpr size_t kMaxCellText = 1 << 20;

const TextPair kRejectedAtOpening{
    L"\"%ls\" exists but could not be read as a table, so the list starts empty. The file is left as it "
    L"is; it is replaced only if you agree when you press OK.",
    L"\"%ls\" は存在しますが、表として読み込めませんでした。一覧は空で始まります。ファイルはそのまま残し、"
    L"OK を押したときに同意した場合にだけ置き換えます。"};
const TextPair kReplaceRejected{
    L"\"%ls\" could not be read when this dialog opened. Replace it with the list shown here?",
    L"\"%ls\" はこのダイアログを開いたときに読み込めませんでした。表示中の一覧で置き換えますか？"};

FontChooser g_fontChooser = nullptr;

bool IsCommentText(const std::wstring& firstCell)
{
    return !firstCell.empty() && firstCell[0] == L'#';
}

// Item data of a list row shown as it was read (a comment row) and not yet rewritten by a row
// dialog; every other row is a rule, shown and stored in the dialog's own forms.
constexpr LPARAM kRowAsRead = 1;
PopupMenuTracker g_popupTracker = nullptr;

std::wstring WindowCaption(HWND window)
{
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

} // namespace

CListDialogBase::CListDialogBase(const ListDialogSetup& setup, int minWidthAt96, int minHeightAt96)
    : CSizingDialog(minWidthAt96, minHeightAt96), setup_(setup)
{
}

bool CListDialogBase::OpenTable()
{
    HWND control = Item(setup_.listId);
    if (!control || !list.SubclassWindow(control))
        return false;

    // Load leaves an empty table for a missing file and for one it rejects; only the second
    // holds something of the user's that an OK must not silently replace.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    bool hasBytes = GetFileAttributesExW(setup_.fileName, GetFileExInfoStandard, &data) &&
                    !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0);
    fileRejected_ = !table.Load(setup_.fileName) && hasBytes;
    if (fileRejected_) {
        std::wstring text = FormatW(1023, kRejectedAtOpening.Current().c_str(), setup_.fileName);
        ShowMessageBox(Hwnd(), text.c_str(), WindowCaption(Hwnd()).c_str(), MB_OK | MB_ICONWARNING);
    }

    SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.table = &table;
    list.InsertColumns(setup_.columns, setup_.columnCount);
    return true;
}

void CListDialogBase::FillRows()
{
    SendMessageW(list.Hwnd(), WM_SETREDRAW, FALSE, 0);
    std::vector<int> tableColumns;
    for (int column = 0; column < setup_.columnCount; ++column)
        tableColumns.push_back(TableColumn(column));
    std::vector<std::wstring> cells(static_cast<size_t>(setup_.columnCount));
    for (int row = 0; row < table.RowCount(); ++row) {
        // Comment rows are shown as they stand, so that OK writes them back unchanged. OK tells
        // them by the list's first column, so the same cell decides here, whatever the file's
        // column order.
        bool comment = IsCommentText(table.GetCell(row, tableColumns[0]));
        for (int column = 0; column < setup_.columnCount; ++column) {
            std::wstring text = table.GetCell(row, tableColumns[column]);
            cells[column] = comment ? text : CellForDisplay(column, text);
        }
        InsertListRowAt(row, cells, comment ? kRowAsRead : 0);
    }
    SendMessageW(list.Hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list.Hwnd(), nullptr, TRUE);
}

void CListDialogBase::FinishOpening()
{
    ShowRestoredState(Hwnd(), table);
    UpdateButtons();
}

int CListDialogBase::ListRowCount() const
{
    return list.Hwnd() ? static_cast<int>(SendMessageW(list.Hwnd(), LVM_GETITEMCOUNT, 0, 0)) : 0;
}

std::wstring CListDialogBase::ListText(int row, int column) const
{
    std::wstring buffer(256, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        SendMessageW(list.Hwnd(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        size_t length = wcsnlen(buffer.c_str(), buffer.size());
        if (length + 1 < buffer.size() || buffer.size() >= kMaxCellText) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

void CListDialogBase::SetListText(int row, int column, const std::wstring& text)
{
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list.Hwnd(), LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

int CListDialogBase::InsertListRow(int index, const std::vector<std::wstring>& cells)
{
    int count = ListRowCount();
    if (index < 0 || index > count)
        index = count;
    return InsertListRowAt(index, cells, 0);
}

int CListDialogBase::InsertListRowAt(int index, const std::vector<std::wstring>& cells, LPARAM data)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(cells.empty() ? L"" : cells[0].c_str());
    item.lParam = data;
    int inserted = static_cast<int>(SendMessageW(list.Hwnd(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (inserted < 0)
        return -1;
    // A sub-item never given a text reads and draws as empty, so an empty cell costs no message:
    // a large table's opening is mostly these messages.
    for (int column = 1; column < static_cast<int>(cells.size()) && column < setup_.columnCount; ++column)
        if (!cells[column].empty())
            SetListText(inserted, column, cells[column]);
    return inserted;
}

LPARAM CListDialogBase::RowData(int row) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    return SendMessageW(list.Hwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

void CListDialogBase::SetRowData(int row, LPARAM data)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = data;
    SendMessageW(list.Hwnd(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void CListDialogBase::SelectRow(int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list.Hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    SendMessageW(list.Hwnd(), LVM_ENSUREVISIBLE, row, FALSE);
}

int CListDialogBase::TableColumn(int column) const
{
    if (column < 0 || column >= setup_.columnCount)
        return -1;
    return table.ColumnIndex(setup_.columns[column].English());
}

int CListDialogBase::InsertRuleRow(int index, const std::vector<std::wstring>& cells)
{
    int count = ListRowCount();
    if (index < 0 || index > count)
        index = count;
    // The table may hold fewer rows than the list only when rows were appended below it; pad it
    // so that the new table row lands at the list's index.
    while (table.RowCount() < index)
        table.InsertEmptyRow(table.RowCount());
    table.InsertEmptyRow(index);
    int row = InsertListRow(index, cells);
    if (row < 0)
        return -1;
    for (int column = 0; column < static_cast<int>(cells.size()) && column < setup_.columnCount; ++column)
        table.SetCell(row, TableColumn(column), cells[column]);
    return row;
}

void CListDialogBase::SetRuleCell(int row, int column, const std::wstring& text)
{
    // A row the row dialog wrote is a rule, whatever its keyword begins with: the readers take
    // every data row as a rule.
    SetRowData(row, 0);
    SetListText(row, column, text);
    if (row < table.RowCount())
        table.SetCell(row, TableColumn(column), text);
}

void CListDialogBase::UpdateButtons()
{
    bool selected = SelectedRow() >= 0;
    if (setup_.editId)
        EnableWindow(Item(setup_.editId), selected);
    if (setup_.deleteId)
        EnableWindow(Item(setup_.deleteId), selected);
}

void CListDialogBase::OnDeleteItem()
{
    if (list.DeleteSelectedRow() >= 0)
        UpdateButtons();
}

bool CListDialogBase::MayReplaceFile()
{
    if (!fileRejected_ || replaceConsent_)
        return true;
    std::wstring text = FormatW(1023, kReplaceRejected.Current().c_str(), setup_.fileName);
    replaceConsent_ = ShowMessageBox(Hwnd(), text.c_str(), WindowCaption(Hwnd()).c_str(),
                                     MB_YESNO | MB_ICONWARNING) == IDYES;
    return replaceConsent_;
}

void CListDialogBase::WriteRowsToTable()
{
    int rows = ListRowCount();
    std::vector<int> tableColumns;
    for (int column = 0; column < setup_.columnCount; ++column)
        tableColumns.push_back(TableColumn(column));
    for (int row = 0; row < rows; ++row) {
        if (row == table.RowCount())
            table.InsertEmptyRow(row);
        bool asRead = RowData(row) == kRowAsRead && IsCommentText(ListText(row, 0));
        for (int column = 0; column < setup_.columnCount; ++column) {
            std::wstring text = ListText(row, column);
            if (!asRead)
                text = CellForSave(column, text);
            // An unchanged cell is left alone: a short row (a comment, say) is not padded.
            if (table.GetCell(row, tableColumns[column]) != text)
                table.SetCell(row, tableColumns[column], text);
        }
    }
    table.SetRowCount(rows + KeptRowsBelowList());
}

bool CListDialogBase::SaveAndClose()
{
    if (saving_)
        return false;
    struct SavingScope {
        bool& flag;
        explicit SavingScope(bool& f) : flag(f) { flag = true; }
        ~SavingScope() { flag = false; }
    } scope(saving_);
    if (!MayReplaceFile())
        return false;
    StoreOptions();
    StoreWindowSize(Hwnd(), table);
    PrepareRowsForSave();
    WriteRowsToTable();
    // The writer has shown why; the edits stay on screen so the user can retry or cancel, and
    // no reader is told to reload a file that did not change.
    if (!table.Save(setup_.fileName) || !StoreSettingsAfterTable())
        return false;
    SetReloadFlags(setup_.reloadBits);
    EndDialog(IDOK);
    return true;
}

void CListDialogBase::SizeColumns()
{
    HWND control = list.Hwnd();
    if (!control)
        return;
    int total = 0;
    for (int column = 0; column < setup_.columnCount; ++column)
        total += setup_.weights[column];
    if (total <= 0)
        return;
    RECT rect{};
    GetWindowRect(control, &rect);
    int width = rect.right - rect.left - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL);
    // Turning the list's drawing back on makes it redo its scroll bars and repaint, which costs
    // more the more rows it holds; a size that keeps every width (showing the dialog, a change of
    // height alone) has nothing for it to do.
    bool changed = false;
    for (int column = 0; column < setup_.columnCount && !changed; ++column)
        changed = SendMessageW(control, LVM_GETCOLUMNWIDTH, column, 0) != setup_.weights[column] * width / total;
    if (changed) {
        SendMessageW(control, WM_SETREDRAW, FALSE, 0);
        for (int column = 0; column < setup_.columnCount; ++column)
            SendMessageW(control, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(setup_.weights[column] * width / total, 0));
        SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    }
    InvalidateRect(Hwnd(), nullptr, TRUE);
    HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
    if (header)
        InvalidateRect(header, nullptr, TRUE);
}

bool CListDialogBase::OnCommand(int id, int code, HWND control)
{
    if (id == IDOK) {
        SaveAndClose();
        return true;
    }
    if (id == IDCANCEL)
        return CSizingDialog::OnCommand(id, code, control);
    if (code != BN_CLICKED || id == 0)
        return false;
    if (id == setup_.addId) {
        OnAddItem();
        UpdateButtons();
        return true;
    }
    if (id == setup_.editId) {
        int row = SelectedRow();
        if (row >= 0)
            OnEditItem(row);
        return true;
    }
    if (id == setup_.deleteId) {
        OnDeleteItem();
        return true;
    }
    return false;
}

bool CListDialogBase::OnNotify(int id, NMHDR* header, LRESULT& result)
{
    if (id != setup_.listId || !list.Hwnd())
        return false;
    switch (header->code) {
    case LVN_ITEMCHANGED:
        UpdateButtons();
        result = 0;
        return true;
    case NM_DBLCLK: {
        // Only a double click on a row's text edits; the list reports where it was.
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
        SendMessageW(list.Hwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEMLABEL))
            OnEditItem(hit.iItem);
        result = 0;
        return true;
    }
    case NM_CUSTOMDRAW:
        result = DispatchCustomDraw(reinterpret_cast<NMCUSTOMDRAW*>(header));
        return true;
    }
    return false;
}

bool CListDialogBase::OnSize(UINT, int cx, int cy)
{
    if (!list.Hwnd())
        return false;
    LayoutControls(cx, cy);
    SizeColumns();
    return true;
}

std::wstring CListDialogBase::DrawnCellText(const NMCUSTOMDRAW* draw, int column) const
{
    return ListText(static_cast<int>(draw->dwItemSpec), column);
}

FontChooser SetFontChooser(FontChooser chooser)
{
    FontChooser previous = g_fontChooser;
    g_fontChooser = chooser;
    return previous;
}

bool ChooseFontFor(HWND owner, LOGFONTW* font)
{
    if (g_fontChooser)
        return g_fontChooser(owner, font);
    LOGFONTW chosen = *font;
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpLogFont = &chosen;
    choose.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&choose))
        return false;
    *font = chosen;
    return true;
}

PopupMenuTracker SetPopupMenuTracker(PopupMenuTracker tracker)
{
    PopupMenuTracker previous = g_popupTracker;
    g_popupTracker = tracker;
    return previous;
}

UINT RunPopupMenu(HMENU menu, HWND owner, POINT at)
{
    if (g_popupTracker)
        return g_popupTracker(menu, owner, at);
    return static_cast<UINT>(
        TrackPopupMenuOnMonitor(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, owner, nullptr));
}

UINT RunPopupMenuAtCursor(HMENU menu, HWND owner)
{
    POINT at{};
    GetCursorPos(&at);
    return RunPopupMenu(menu, owner, at);
}
