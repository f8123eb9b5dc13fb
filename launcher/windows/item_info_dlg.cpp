/*
 * Displays item records that arrive as WM_COPYDATA messages. Creation loads the enchantment table
 * once, keeps the control handles, builds the list columns, places the controls and shows the
 * window. After that, a record is decoded, turned into text with the help of the table and written
 * over the previous item. New data does not bring a hidden window back, and closing only hides it,
 * so the handle in the hub slot remains valid until DestroyItemInfo.
 */
#include "launcher/windows/item_info_dlg.h"

#include <commctrl.h>

#include <iterator>

#include "common/hub.h"
#include "common/ui/sizing_dialog.h"
#include "launcher/windows/companion_icons.h"

namespace {

constexpr DialogClass kListViewClass{WC_LISTVIEWW};
// Caption, system menu, sizing border, set-font, fixed-system; hidden until it shows itself.
constexpr DWORD kItemInfoStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT | DS_FIXEDSYS;
constexpr DWORD kReadOnlyEdit = ES_READONLY | ES_AUTOHSCROLL;

const DialogItem kItemInfoItems[] = {
    {kEditClass, CItemInfoDlg::kNameId, 6, 6, 198, 12, kReadOnlyEdit | WS_BORDER, 0, {}},
    {kStaticClass, CItemInfoDlg::kChipLabelId, 90, 24, 24, 12, SS_LEFT | SS_CENTERIMAGE, 0, L"ChipID"},
    {kEditClass, CItemInfoDlg::kChipId, 120, 24, 24, 12, kReadOnlyEdit, 0, {}},
    {kStaticClass, CItemInfoDlg::kItemLabelId, 150, 24, 24, 12, SS_LEFT, 0, L"ItemID"},
    {kEditClass, CItemInfoDlg::kItemId, 180, 24, 24, 12, kReadOnlyEdit, 0, {}},
    {kListViewClass, CItemInfoDlg::kListId, 6, 42, 198, 192,
     LVS_REPORT | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS | WS_BORDER, 0, {}},
};

struct ListColumn {
    const wchar_t* header;
    int format;
    // In pixels, unlike the dialog units of the control and placement tables.
    int width;
};
// Columns 0 and 1 are hidden by their width; column 1 still carries the row's id.
const ListColumn kColumns[] = {
    {L"", LVCFMT_LEFT, 0},
    {L"ID", LVCFMT_RIGHT, 0},
    {L"Effect", LVCFMT_LEFT, 150},
    {L"Value", LVCFMT_RIGHT, 100},
};

// Placement in dialog units from the client edges (see CSizingDialog::PlaceControl).
struct Placement {
    int id;
    int left, top, right, bottom;
};
// Negative values count back from the right or bottom edge. At the template's width of 210, the
// chip label's -120 is 210 - 120 = 90, the same left edge as in kItemInfoItems, so the two tables
// have to be changed together.
const Placement kPlacements[] = {
    {CItemInfoDlg::kNameId, 6, 6, -6, 18},        {CItemInfoDlg::kChipLabelId, -120, 24, -96, 36},
    {CItemInfoDlg::kChipId, -90, 24, -66, 36},    {CItemInfoDlg::kItemLabelId, -60, 24, -36, 36},
    {CItemInfoDlg::kItemId, -30, 24, -6, 36},     {CItemInfoDlg::kListId, 6, 42, -6, -6},
};

void SetCell(HWND list, int row, int column, const std::wstring& text)
{
    LVITEMW cell{};
    // The row travels in wParam, so the structure needs only the column and the text. The cast is
    // there because pszText is not const; this message only reads the text.
    cell.iSubItem = column;
    cell.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
}

} // namespace

HWND CItemInfoDlg::CreateItemInfo(HWND hub)
{
    // Needed by OnInitDialog, which already runs inside Create.
    hub_ = hub;
    return Create(nullptr);
}

void CItemInfoDlg::DestroyItemInfo()
{
    // Covers a window that was never created and one that is already gone.
    if (Hwnd() && IsWindow(Hwnd()))
        DestroyWindow(Hwnd());
}

void CItemInfoDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    std::wstring caption = CompanionCaption(CompanionWindowTitles::ItemInfo);
    tmpl.Build({caption.c_str(), 210, 240, kItemInfoStyle}, kItemInfoItems);
}

bool CItemInfoDlg::OnInitDialog()
{
    SetCompanionIcons(Hwnd(), kIconResource);
    WriteHubSlot(hub_, HUB_ITEMINFO_HWND, WindowToSlot(Hwnd()));
    // Read once: a changed table takes effect at the launcher's next start.
    if (!mapsLoaded_) {
        LoadEnchantTable(false, maps_);
        mapsLoaded_ = true;
    }

    name_ = Item(kNameId);
    chip_ = Item(kChipId);
    item_ = Item(kItemId);
    // OnSize takes a null list_ as the sign that the controls are not ready, so a size message
    // before this point places nothing.
    list_ = Item(kListId);
    // The first argument is the mask: only the grid-line bit is changed, and other extended styles
    // stay as they are.
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
        column.fmt = kColumns[i].format;
        column.cx = kColumns[i].width;
        column.pszText = const_cast<wchar_t*>(kColumns[i].header);
        column.iSubItem = i;
        SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, i, kColumns[i].width);
    }
    EnableWindow(list_, TRUE);

    RECT client{};
    GetClientRect(Hwnd(), &client);
    // Lays the controls out once by hand, since earlier size messages were ignored. It must follow
    // the assignment of list_.
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    ShowWindow(Hwnd(), SW_SHOW);
    return true;
}

bool CItemInfoDlg::OnItemData(const COPYDATASTRUCT& data)
{
    ItemInfoRecord record{};
    if (!DecodeItemInfo(data, record))
        return false;
    Show(BuildItemInfoView(record, maps_));
    return true;
}

void CItemInfoDlg::Show(const ItemInfoView& view)
{
    SetWindowTextW(name_, view.name.c_str());
    SetWindowTextW(chip_, view.chipId.c_str());
    SetWindowTextW(item_, view.itemId.c_str());
    // Drawing is off while the rows are replaced, so the list does not flicker as the cursor moves
    // from item to item.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    for (const ItemInfoRow& line : view.rows) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(L"");
        // The row has to exist before its other columns can be filled, so it is inserted with an
        // empty first column. The message returns the index really used, or -1 on failure, which
        // ends the filling with the rows added so far.
        row = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (row < 0)
            break;
        SetCell(list_, row, 1, line.id);
        SetCell(list_, row, 2, line.effect);
        SetCell(list_, row, 3, line.value);
        ++row;
    }
    // The early break also has to arrive here, or the list would stay frozen. The invalidation
    // then paints what was changed while drawing was off.
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

bool CItemInfoDlg::OnCommand(int id, int, HWND)
{
    // Enter, Esc and the close box hide the window; the launcher destroys it at its end.
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    }
    return false;
}

bool CItemInfoDlg::OnSize(UINT, int cx, int cy)
{
    if (!list_)
        return false;
    for (const Placement& place : kPlacements)
        CSizingDialog::PlaceControl(Hwnd(), Item(place.id), cx, cy, place.left, place.top, place.right, place.bottom);
    InvalidateRect(Hwnd(), nullptr, TRUE);
    return true;
}

bool CItemInfoDlg::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (message != WM_COPYDATA)
        return false;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The result goes back to the sender: 1 for a record that was shown, 0 for null or undecodable
    // data. The record is decoded before returning because the sender's memory is valid only
    // during this message.
    result = data && OnItemData(*data) ? 1 : 0;
    return true;
}
