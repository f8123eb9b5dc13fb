#include "config/draggable_list_view_ctrl.h"

#include <algorithm>
#include <cwchar>

#include "common/message_box.h"

namespace {
// A cell text longer than this is not a user's entry; it stops the buffer from growing.
constexpr size_t kMaxItemText = 1 << 20;

// Signed client coordinates of a mouse message (windowsx.h would redefine SubclassWindow).
int MouseX(LPARAM lParam)
{
    return static_cast<short>(LOWORD(lParam));
}
int MouseY(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}

// The whole text of a cell: the dialogs write the list's texts back into the table, so a moved
// row must keep its long cells whole.
std::wstring ItemText(HWND list, int row, int column)
{
    std::wstring buffer(256, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        size_t length = wcsnlen(buffer.c_str(), buffer.size());
        if (length + 1 < buffer.size() || buffer.size() >= kMaxItemText) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

[[noreturn]] void FailAndExit(const wchar_t* text)
{
    ShowMessageBox(nullptr, text, L"", MB_OK | MB_ICONERROR);
    ExitProcess(0);
}
} // namespace

CDraggableListViewCtrl::~CDraggableListViewCtrl()
{
    if (dragImage_)
        ImageList_Destroy(dragImage_);
}

bool CDraggableListViewCtrl::SubclassWindow(HWND list)
{
    LONG style = GetWindowLongW(list, GWL_STYLE);
    style = (style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_SINGLESEL;
    SetWindowLongW(list, GWL_STYLE, style);
    return CSubclassedWindow::SubclassWindow(list);
}

int CDraggableListViewCtrl::HeaderCount() const
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(Hwnd(), LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CDraggableListViewCtrl::SelectedRow() const
{
    return static_cast<int>(SendMessageW(Hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CDraggableListViewCtrl::InsertColumns(const TextPair* columns, int count)
{
    if (!table)
        ShowFatalError(L"DraggerbleListViewCtrl Error\r\n\r\nzcsv is null");
    for (int i = 0; i < count; ++i) {
        int n = HeaderCount();
        const std::wstring& name = columns[i].Current();
        headerMap[name] = n + 1;
        // Past 16 columns there is no slot; the next press on the list reports the overflow.
        if (n < kMaxColumns)
            columnNames[n] = name;

        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = static_cast<int>(SendMessageW(Hwnd(), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(name.c_str()))) + 15;
        column.pszText = const_cast<wchar_t*>(name.c_str());
        column.iSubItem = n;
        SendMessageW(Hwnd(), LVM_INSERTCOLUMNW, n, reinterpret_cast<LPARAM>(&column));

        if (table->ColumnIndex(columns[i].English()) < 0)
            table->AddColumn(columns[i].English());
    }
}

int CDraggableListViewCtrl::DeleteSelectedRow()
{
    int row = SelectedRow();
    if (row < 0)
        return -1;
    SendMessageW(Hwnd(), LVM_DELETEITEM, row, 0);
    if (table && row < table->RowCount())
        table->DeleteRow(row);
    return row;
}

bool CDraggableListViewCtrl::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(MouseX(lParam), MouseY(lParam));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(MouseX(lParam), MouseY(lParam));
        break;
    case WM_MOUSEMOVE:
        if (dragging_)
            ImageList_DragMove(MouseX(lParam), MouseY(lParam));
        break;
    case WM_CAPTURECHANGED:
        // The release will not reach the list (another window took the mouse, or the dialog
        // closed): cancel the drag so that a later click cannot finish it as a move.
        if (dragging_ && reinterpret_cast<HWND>(lParam) != Hwnd())
            EndDrag();
        return false;
    default:
        return false;
    }
    result = 0;
    return true;
}

void CDraggableListViewCtrl::CheckColumnCount(int count) const
{
    if (count > kMaxColumns)
        FailAndExit(L"CDraggableListViewCtrl Error: Too many columns. (>16)");
}

void CDraggableListViewCtrl::OnLButtonDown(int x, int y)
{
    int count = HeaderCount();
    CheckColumnCount(count);

    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageW(Hwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    int row = hit.iItem;
    if (row < 0)
        return;

    if (hit.flags & LVHT_ONITEMSTATEICON) {
        UINT state = static_cast<UINT>(SendMessageW(Hwnd(), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK)) >> 12;
        LVITEMW item{};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(state == 1 ? 2 : 1);
        SendMessageW(Hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
        return;
    }
    if (!(hit.flags & LVHT_ONITEMLABEL))
        return;

    EndDrag(); // a drag image still held from an interrupted drag
    if (row != SelectedRow()) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
        SetFocus(Hwnd());
        return;
    }

    dragging_ = true;
    dragColumnCount_ = count;
    // The pressed row is the one that moves, whatever happens to the selection meanwhile.
    dragRow_ = row;
    for (int column = 0; column < count; ++column)
        dragTexts_[column] = ItemText(Hwnd(), row, column);
    LVITEMW data{};
    data.mask = LVIF_PARAM;
    data.iItem = row;
    SendMessageW(Hwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    dragItemData_ = data.lParam;

    dragImage_ = CreateDragImage(row);
    ImageList_BeginDrag(dragImage_, 0, -16, 0);
    ImageList_DragEnter(Hwnd(), x, y);
    SetCapture(Hwnd());
}

void CDraggableListViewCtrl::OnLButtonUp(int x, int y)
{
    if (!dragging_)
        return;
    if (HeaderCount() != dragColumnCount_)
        FailAndExit(L"CDraggableListViewCtrl Error: Column count is not match.");

    int rowCount = static_cast<int>(SendMessageW(Hwnd(), LVM_GETITEMCOUNT, 0, 0));
    int from = dragRow_ < rowCount ? dragRow_ : -1;
    dragging_ = false;
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageW(Hwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    int to = hit.iItem;

    bool moved = to >= 0 && from >= 0 && to != from && hit.iSubItem >= 0;
    if (moved) {
        SendMessageW(Hwnd(), LVM_DELETEITEM, from, 0);
        // The table row moves whole: cells past the last column (a hand-written row, a comment)
        // are the user's too.
        if (table && from < table->RowCount())
            table->MoveRow(from, std::min(to, table->RowCount() - 1));
        // The row's item data moves with it (the list dialogs mark comment rows there).
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = to;
        item.pszText = dragTexts_[0].data();
        item.lParam = dragItemData_;
        int inserted = static_cast<int>(SendMessageW(Hwnd(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < dragColumnCount_; ++column) {
            LVITEMW sub{};
            sub.iSubItem = column;
            sub.pszText = dragTexts_[column].data();
            SendMessageW(Hwnd(), LVM_SETITEMTEXTW, inserted, reinterpret_cast<LPARAM>(&sub));
        }
        LVITEMW data{};
        data.mask = LVIF_PARAM;
        data.iItem = inserted;
        SendMessageW(Hwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        dragItemData_ = data.lParam;
        LVITEMW select{};
        select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        select.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Hwnd(), LVM_SETITEMSTATE, inserted, reinterpret_cast<LPARAM>(&select));
    }
    EndDrag();
    if (moved && onRowMoved)
        onRowMoved(from, to);
}

void CDraggableListViewCtrl::EndDrag()
{
    // Cleared first: releasing the capture below comes back as WM_CAPTURECHANGED.
    dragging_ = false;
    if (dragImage_) {
        ImageList_DragLeave(Hwnd());
        ImageList_EndDrag();
        ImageList_Destroy(dragImage_);
        dragImage_ = nullptr;
    }
    // Released even without an image: a zero-width first column gives no drag image, and the
    // capture taken at the press must not outlive the drag.
    if (GetCapture() == Hwnd())
        ReleaseCapture();
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

HIMAGELIST CDraggableListViewCtrl::CreateDragImage(int row)
{
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessageW(Hwnd(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    int width = static_cast<int>(SendMessageW(Hwnd(), LVM_GETCOLUMNWIDTH, 0, 0));
    int height = rect.bottom - rect.top;
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24, 1, 1);

    HDC listDc = GetDC(Hwnd());
    HDC dc = CreateCompatibleDC(listDc);
    HBITMAP bitmap = CreateCompatibleBitmap(listDc, rect.right - rect.left, height);
    ReleaseDC(Hwnd(), listDc);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Hwnd(), WM_GETFONT, 0, 0)));
    RECT fill{0, 0, rect.right - rect.left, height};
    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    std::wstring text = ItemText(Hwnd(), row, 0);
    TextOutW(dc, 1, 2, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    ImageList_AddMasked(images, bitmap, RGB(0, 0, 0));
    DeleteObject(bitmap);
    return images;
}
