/*
 * Runs the pet list window: it receives record blocks through WM_COPYDATA, shows the kept ones as
 * list rows and paints bars over them. Initialisation finds the list, loads the settings and
 * builds the controls before the first layout. Each block then passes through OnPetData, which
 * filters it, rewrites the changed cells and, when the count changes, rebuilds the icons. Painting
 * happens later, from the custom-draw stages, and relies on the rows, count and bar settings
 * stored by then. A null list handle marks the time before initialisation and after destruction,
 * when data, sizing and saving do nothing.
 */
#include "launcher/windows/pet_window.h"

#include "common/folders.h"
#include "common/hub.h"
#include "common/table_load.h"
#include "common/ui/sizing_dialog.h"
#include "launcher/windows/companion_icons.h"
#include "launcher/windows/pet_color_dlg.h"

int PetPreviousKeptCount = 0;

namespace {

constexpr DialogClass kListViewClass{L"SysListView32"};
// Caption, system menu, sizing border, modal frame, set-font, fixed-system; shown after creation.
constexpr DWORD kPetWindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;

const TextPair kFilterText{L"Filter:", L"フィルター："};
const TextPair kColorText{L"Color", L"色設定"};
const TextPair kAutoAdjustText{L"Auto adjust column width", L"カラム幅 自動調整"};
// The position in this array is the combo box entry and also the filterIndex that FilterPetRecords
// tests, so the order must not change alone.
const TextPair kFilterNames[2] = {{L"Same map", L"同マップ内"}, {L"All", L"全ペット"}};
// The headers are the same in both languages.
const wchar_t* const kColumnHeaders[kPetColumnCount] = {L"", L"Name", L"Stat", L"Lv", L"Next Exp", L"HP", L"MP", L"ST"};

// LVS_SHAREIMAGELISTS leaves the image list to this class, which destroys it in OnDestroy.
// BS_CHECKBOX does not toggle by itself, so OnCommand sets the check mark.
const DialogItem kPetWindowItems[] = {
    {kStaticClass, kPetFilterLabelId, 6, 6, 42, 12, SS_LEFT | SS_CENTERIMAGE, 0, kFilterText},
    // A drop-down list's height includes its dropped list.
    {kComboBoxClass, kPetFilterComboId, 54, 6, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, {}},
    {kButtonClass, kPetColorButtonId, 126, 6, 60, 12, WS_TABSTOP, 0, kColorText},
    {kButtonClass, kPetAutoAdjustId, 198, 6, 96, 12, BS_CHECKBOX | WS_TABSTOP, 0, kAutoAdjustText},
    {kListViewClass, kPetListId, 6, 24, 468, 180, LVS_REPORT | LVS_SHAREIMAGELISTS | WS_BORDER | WS_TABSTOP, 0, {}},
};

const TextPair kUnsavedPetSettings{L"the Pet Information window's settings", L"ペット情報ウィンドウの設定"};

int ColumnWidth(HWND list, int column)
{
    return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
}

} // namespace

CPetVadavuvuDlg::CPetVadavuvuDlg() : keptNotice_(kPetInfoTableName, kUnsavedPetSettings) {}

CPetVadavuvuDlg::~CPetVadavuvuDlg()
{
    // While this object is whole, so that its own OnDestroy runs.
    if (Hwnd() && IsWindow(Hwnd()))
        DestroyWindow(Hwnd());
}

void CPetVadavuvuDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    std::wstring caption = CompanionCaption(CompanionWindowTitles::PetInfo);
    tmpl.Build({caption.c_str(), 520, 400, kPetWindowStyle}, kPetWindowItems);
}

bool CPetVadavuvuDlg::CreatePetWindow()
{
    if (!Create(nullptr))
        return false;
    ShowWindow(Hwnd(), SW_SHOW);
    return true;
}

bool CPetVadavuvuDlg::OnInitDialog()
{
    SetCompanionIcons(Hwnd(), kPetWindowIconResource);
    texts_ = MakePetStateTexts();
    // Must precede LoadSettings, which sends the list its columns and rows.
    list_ = Item(kPetListId);
    LoadSettings();
    RECT client{};
    GetClientRect(Hwnd(), &client);
    // Sizing messages that came before the list handle was set were ignored, so the first layout
    // is done by hand. It comes after LoadSettings because the automatic widths need the switch
    // and the ratios.
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return true;
}

void CPetVadavuvuDlg::OnDestroy()
{
    if (images_) {
        ImageList_Destroy(images_);
        images_ = nullptr;
    }
    // The null handle makes OnPetData, SaveSettings, AutoAdjustColumns and OnSize return early.
    // Clearing the flag as well lets a newly created window build its controls again.
    list_ = nullptr;
    controlsBuilt_ = false;
}

void CPetVadavuvuDlg::LoadSettings()
{
    CZcsvTable table;
    // A failed load is replaced by an empty table, so each option falls back to its default.
    if (!table.Load(kPetInfoTableName))
        table = CZcsvTable();
    settings_ = ReadPetWindowSettings(table);
    // The entries and columns must exist before ApplySettings selects one and sets widths. On a
    // reload they are already there, and building them again would double them.
    if (!controlsBuilt_)
        BuildControls();
    ApplySettings();
    // This dialog object is never opened; it only serves to read the bar options the same way as
    // the colour dialog does.
    CPetInfoColorDlg colors;
    colors.LoadColors();
    bars_ = colors.settings;
}

void CPetVadavuvuDlg::BuildControls()
{
    HWND combo = Item(kPetFilterComboId);
    for (const TextPair& name : kFilterNames)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.Current().c_str()));

    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int column = 0; column < kPetColumnCount; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        // Icon, name and state are aligned left, the number columns after them right.
        info.fmt = column <= kPetStatColumn ? LVCFMT_LEFT : LVCFMT_RIGHT;
        info.pszText = const_cast<wchar_t*>(kColumnHeaders[column]);
        // The header's text width plus 15 is only a starting width; ApplySettings replaces it
        // right after the build.
        info.cx = static_cast<int>(SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0,
                                                reinterpret_cast<LPARAM>(kColumnHeaders[column]))) + 15;
        info.iSubItem = column;
        SendMessageW(list_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
    }
    images_ = ImageList_Create(kPetListIconSize, kPetListIconSize, ILC_COLOR32, kPetRecordCount, 0);
    SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    // All rows are created once and stay, so a block only changes texts and never inserts or
    // deletes rows. Row r is tied to image r for good, which is why RebuildIcons must add the
    // images in row order.
    for (int row = 0; row < kPetRecordCount; ++row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE | LVIF_TEXT;
        item.iItem = row;
        item.iImage = row;
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    controlsBuilt_ = true;
}

void CPetVadavuvuDlg::ApplySettings()
{
    // Neither this message nor CheckDlgButton sends a notification back to the parent, so applying
    // the settings does not run the OnCommand branches that change them.
    SendDlgItemMessageW(Hwnd(), kPetFilterComboId, CB_SETCURSEL, settings_.filterIndex, 0);
    CheckDlgButton(Hwnd(), kPetAutoAdjustId, settings_.autoAdjust ? BST_CHECKED : BST_UNCHECKED);
    for (int column = 0; column < kPetColumnCount; ++column)
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(settings_.widths[column], 0));
}

void CPetVadavuvuDlg::SaveSettings()
{
    if (!list_)
        return;
    // Loaded afresh, so that the colour options stay as the colour dialog saved them. A file that
    // is there but could not be read is left as it is rather than replaced by the widths alone.
    CZcsvTable table;
    if (LoadTableForEditing(table, kPetInfoTableName) == TableLoad::Rejected) {
        keptNotice_.Tell(Hwnd());
        return;
    }
    // The user can drag the columns at any time, so the widths are taken from the list only now.
    // The filter and the switch are already current, because OnCommand stores them at once.
    for (int column = 0; column < kPetColumnCount; ++column)
        settings_.widths[column] = ColumnWidth(list_, column);
    WritePetWindowSettings(table, settings_);
    table.Save(kPetInfoTableName);
}

bool CPetVadavuvuDlg::OnPetData(const COPYDATASTRUCT& data)
{
    PetRecordSet received;
    // Decoded into a local block first, so that a message that is refused leaves the shown rows
    // and the previous ones as they were.
    if (!list_ || !DecodePetRecords(data, received))
        return false;
    // Nothing sets this bit today; a reload re-reads the settings and keeps the controls.
    if (PendingReloadFlags(RELOAD_PETINFO)) {
        LoadSettings();
        // The reload has just put the stored widths back, so the bar columns must be shared out
        // again.
        if (settings_.autoAdjust)
            AutoAdjustColumns();
        ClearReloadFlags(RELOAD_PETINFO);
    }

    // The shown rows are saved before they are replaced, as the comparison below needs both.
    // Emptying the current set first matters when the count falls: from 5 to 3, rows 3 and 4 would
    // otherwise keep their old records.
    previous_ = current_;
    current_ = PetRecordSet{};
    // The indexes refer to the received block, not to the rows, and RebuildIcons uses them again
    // to find each icon in the strip.
    const int count = FilterPetRecords(received, settings_.filterIndex, keptIndex_);
    for (int row = 0; row < count; ++row)
        current_[row] = received[keptIndex_[row]];
    keptCount_ = count;
    const bool countChanged = count != PetPreviousKeptCount;
    PetPreviousKeptCount = count;

    // Rows are compared by position, not by pet: a row whose texts stay is not rewritten.
    for (const PetCellUpdate& update : PetCellUpdates(current_.data(), previous_.data(), count, countChanged, texts_))
        SetCell(update.row, update.column, update.text);

    // PetCellUpdates covers only the rows in use, so the rest are blanked here: a fall from 5 to 3
    // clears every row from 3 on. The icon column is left out because its text is always empty.
    if (countChanged) {
        RebuildIcons(count);
        for (int row = count; row < kPetRecordCount; ++row) {
            for (int column = kPetNameColumn; column < kPetColumnCount; ++column)
                SetCell(row, column, L"");
        }
        InvalidateRect(Hwnd(), nullptr, TRUE);
        InvalidateRect(list_, nullptr, TRUE);
    }
    return true;
}

void CPetVadavuvuDlg::SetCell(int row, int column, const std::wstring& text)
{
    // LVM_SETITEMTEXTW reads only the column and the text from the item, and the row comes as its
    // own parameter. The list copies the text, so the cast does not let it change the caller's
    // string.
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void CPetVadavuvuDlg::RebuildIcons(int count)
{
    // The old images go first, so that the new ones are numbered from 0 again and match the rows.
    ImageList_RemoveAll(images_);
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // One wide bitmap holds a 40-pixel square for each possible row, so that a single
    // ImageList_Add can supply all the images.
    info.bmiHeader.biWidth = kPetListIconSize * kPetRecordCount;
    info.bmiHeader.biHeight = -kPetListIconSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP icons = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);

    // Read here only when the count changed: the strip is rewritten by the game when the party changes.
    std::wstring path = JoinPath(Folders.toolFolder, L"peticons.bmp");
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (icons && source && target) {
        HGDIOBJ oldTarget = SelectObject(target, icons);
        // Without a strip the drawing is skipped, but the bitmap is still added below, so the
        // rows' image numbers stay valid.
        if (strip) {
            HGDIOBJ oldSource = SelectObject(source, strip);
            // HALFTONE averages pixels when 48 is shrunk to 40; Windows asks for the brush origin
            // to be set again after choosing this mode.
            SetStretchBltMode(target, HALFTONE);
            SetBrushOrgEx(target, 0, 0, nullptr);
            for (int row = 0; row < count; ++row) {
                // If row 1 shows record 3, the strip's pixels from 144 to 191 go to 40 to 79 in
                // the target.
                StretchBlt(target, kPetListIconSize * row, 0, kPetListIconSize, kPetListIconSize, source,
                           keptIndex_[row] * 48, 0, 48, 48, SRCCOPY);
            }
            SelectObject(source, oldSource);
        }
        // A bitmap can be selected into only one device context at a time and cannot be deleted
        // while it is in one, so it is taken out before the image list uses it and before the
        // clean-up.
        SelectObject(target, oldTarget);
        // The image list cuts the bitmap into pieces of its own image width, so piece r becomes
        // image r.
        ImageList_Add(images_, icons, nullptr);
    }
    if (strip)
        DeleteObject(strip);
    if (icons)
        DeleteObject(icons);
    if (source)
        DeleteDC(source);
    if (target)
        DeleteDC(target);
}

void CPetVadavuvuDlg::AutoAdjustColumns(const RECT* listRect)
{
    if (!list_)
        return;
    RECT rect{};
    if (listRect)
        rect = *listRect;
    else
        GetWindowRect(list_, &rect);
    std::array<int, kPetColumnCount> widths{};
    // The fixed columns are measured in the list, not taken from the settings, so that a dragged
    // width counts. The remaining entries stay 0; AutoAdjustWidths does not read them.
    for (int column = 0; column < kPetFixedColumns; ++column)
        widths[column] = ColumnWidth(list_, column);
    // Only the difference of the edges is used, so screen and client rectangles serve equally.
    // Room for the scroll bar is kept whether or not it is showing.
    std::array<int, kPetBarCount> bars =
        AutoAdjustWidths(rect.right - rect.left, GetSystemMetrics(SM_CXVSCROLL), widths, bars_.ratios);
    // Bar 0 belongs to column 4, the next-experience column, and the other bars follow in order.
    for (int bar = 0; bar < kPetBarCount; ++bar)
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, kPetFixedColumns + bar, MAKELPARAM(bars[bar], 0));
}

void CPetVadavuvuDlg::ShowColorDialog()
{
    CPetInfoColorDlg dialog;
    dialog.keptNotice = &keptNotice_;
    // Cancel leaves the window's bar settings untouched. After OK the ratios may differ, so the
    // automatic widths are worked out again.
    if (dialog.DoModal(GetActiveWindow()) == IDOK) {
        bars_ = dialog.settings;
        if (settings_.autoAdjust)
            AutoAdjustColumns();
    }
    InvalidateRect(Hwnd(), nullptr, TRUE);
    InvalidateRect(list_, nullptr, TRUE);
}

bool CPetVadavuvuDlg::OnCommand(int id, int code, HWND)
{
    switch (id) {
    case IDCANCEL: // Esc and the close box
        SaveSettings();
        // The window is hidden, not destroyed, so blocks that arrive later still update the list.
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    case IDOK:
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    case kPetColorButtonId:
        if (code == BN_CLICKED)
            ShowColorDialog();
        return true;
    case kPetAutoAdjustId:
        if (code == BN_CLICKED) {
            settings_.autoAdjust = !settings_.autoAdjust;
            CheckDlgButton(Hwnd(), kPetAutoAdjustId, settings_.autoAdjust ? BST_CHECKED : BST_UNCHECKED);
            // Switching off changes no width; the columns stay as they are.
            if (settings_.autoAdjust)
                AutoAdjustColumns();
        }
        return true;
    case kPetFilterComboId:
        // Applies from the next block of records.
        if (code == CBN_SELCHANGE)
            settings_.filterIndex = static_cast<int>(SendDlgItemMessageW(Hwnd(), kPetFilterComboId, CB_GETCURSEL, 0, 0));
        return true;
    }
    return false;
}

bool CPetVadavuvuDlg::OnNotify(int id, NMHDR* header, LRESULT& result)
{
    if (id != kPetListId || header->code != static_cast<UINT>(NM_CUSTOMDRAW))
        return false;
    // The result carries the answer of the current drawing stage back to the list, which decides
    // from it whether later stages are announced at all.
    result = DispatchCustomDraw(reinterpret_cast<NMCUSTOMDRAW*>(header));
    return true;
}

bool CPetVadavuvuDlg::OnSize(UINT, int cx, int cy)
{
    if (!list_)
        return false;
    CSizingDialog::PlaceControl(Hwnd(), Item(kPetFilterLabelId), cx, cy, 6, 6, 42, 18);
    CSizingDialog::PlaceControl(Hwnd(), Item(kPetFilterComboId), cx, cy, 54, 6, 114, 66);
    // The rectangle returned for the list goes straight into the width calculation below, so the
    // columns follow the size just set.
    RECT listRect = CSizingDialog::PlaceControl(Hwnd(), list_, cx, cy, 6, 24, -6, -6);
    if (settings_.autoAdjust)
        AutoAdjustColumns(&listRect);
    InvalidateRect(Hwnd(), nullptr, TRUE);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    if (header)
        InvalidateRect(header, nullptr, TRUE);
    return true;
}

bool CPetVadavuvuDlg::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (message != WM_COPYDATA)
        return false;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The sender reads 1 for a block that was taken and 0 otherwise. The data pointer is valid
    // only during this message, so it must not be stored.
    result = data && OnPetData(*data) ? 1 : 0;
    return true;
}

DWORD CPetVadavuvuDlg::OnPrePaint(NMCUSTOMDRAW*)
{
    // Both flags are needed: without the first the list never asks for the row colours, and
    // without the second the bars are never drawn.
    return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
}

DWORD CPetVadavuvuDlg::OnItemPrePaint(NMCUSTOMDRAW* draw)
{
    auto* item = reinterpret_cast<NMLVCUSTOMDRAW*>(draw);
    // Read at each paint, so colours accepted in the dialog appear with the next redraw.
    item->clrText = bars_.text;
    item->clrTextBk = bars_.background;
    return CDRF_DODEFAULT;
}

DWORD CPetVadavuvuDlg::OnPostPaint(NMCUSTOMDRAW* draw)
{
    // Drawn after all the rows, because the cells' own background would otherwise cover the bars.
    DrawBars(draw->hdc);
    return CDRF_DODEFAULT;
}

void CPetVadavuvuDlg::DrawBars(HDC dc)
{
    // Stops at the kept count, so blank rows get no bars.
    for (int row = 0; row < keptCount_; ++row) {
        const PetRecord& record = current_[row];
        // The pairs must follow the PetBar order. The first bar shows the experience gained as a
        // share of expNext, while its cell's text shows the amount still missing.
        const int32_t values[kPetBarCount][2] = {
            {record.exp, record.expNext}, {record.hp, record.hpMax}, {record.mp, record.mpMax}, {record.st, record.stMax}};
        for (int bar = 0; bar < kPetBarCount; ++bar) {
            if (!bars_.enabled[bar])
                continue;
            RECT cell{};
            // LVM_GETSUBITEMRECT takes its input in the rectangle itself, the column in top and
            // the wanted part in left, and then overwrites both. They must therefore be set anew
            // for each cell; the HP bar asks for column 4 + 1 = 5.
            cell.top = kPetFixedColumns + bar;
            cell.left = LVIR_BOUNDS;
            if (!SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell)))
                continue;
            PetBarRects rects = PetBarGeometry(cell, values[bar][0], values[bar][1]);
            const COLORREF* colors = &bars_.colors[static_cast<size_t>(bar * kBarColorCount)];
            HBRUSH frame = CreateSolidBrush(colors[kBarFrame]);
            HBRUSH background = CreateSolidBrush(colors[kBarBackground]);
            HBRUSH fill = CreateSolidBrush(colors[kBarFill]);
            // Each rectangle is painted over the one before: the background leaves a 1-pixel rim
            // of the frame colour, and the fill covers the background from the left.
            FillRect(dc, &rects.frame, frame);
            FillRect(dc, &rects.background, background);
            if (rects.fill.right > rects.fill.left)
                FillRect(dc, &rects.fill, fill);
            // Brushes are made for each cell on each paint, so leaving them undeleted would soon
            // use up the process's GDI handles.
            DeleteObject(frame);
            DeleteObject(background);
            DeleteObject(fill);
        }
    }
}
