// The main dialog's feature pages: the category list on the left, the check boxes of the selected
// page on the right. A check box reaches the settings store only when its page is torn down.
#include "config/main_dlg.h"

#include "common/settings_store.h"

namespace {

// A page of the table with the texts of the current language, bound to the settings store.
OptionPage MakePage(const OptionPageDef& setup)
{
    OptionPage page;
    page.name = PickLanguageText(setup.english, setup.japanese);
    for (const OptionRowDef& rowDef : setup.rows) {
        const SettingBinding* binding = Settings.Find(rowDef.key);
        // A row whose key has no numeric setting is dropped here, so it leaves no gap when the
        // page is laid out.
        if (!binding || !binding->number)
            continue;
        OptionRow row;
        row.level = rowDef.level;
        row.text = PickLanguageText(rowDef.english, rowDef.japanese);
        // Points straight at the bound number, so what DestroyOptionPanel writes through it is the
        // setting itself.
        row.setting = binding->number;
        // Set for every row, but ShowOptionPanel creates a button only where there is a callback.
        row.buttonCaption = texts::Config.Current();
        row.callback = rowDef.opener;
        page.rows.push_back(std::move(row));
    }
    return page;
}

// A control's rectangle in the dialog's client pixels.
RECT ClientRectOf(HWND dialog, HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    // The rectangle is mapped as two points, its top left and bottom right corner; the null window
    // stands for the screen.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND CreateRowControl(HWND dialog, const std::wstring& text, DWORD style, int id, int x, int y, int width, int height,
                      HFONT font)
{
    HWND control = CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, width,
                                   height, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

} // namespace

// Each of these functions takes one fixed entry of kOptionPages, so the order of that table and
// these indexes must change together.
void CMainDlg::BuildPageAdditionalInfoWindow() { AddCategory(MakePage(kOptionPages[0])); }
void CMainDlg::BuildPageDisplayItem() { AddCategory(MakePage(kOptionPages[1])); }
void CMainDlg::BuildPageDisplaySkillMagic() { AddCategory(MakePage(kOptionPages[2])); }
void CMainDlg::BuildPageDisplayMisc1() { AddCategory(MakePage(kOptionPages[3])); }
void CMainDlg::BuildPageDisplayMisc2() { AddCategory(MakePage(kOptionPages[4])); }
void CMainDlg::BuildPageUserInterface() { AddCategory(MakePage(kOptionPages[5])); }
void CMainDlg::BuildPageMusic() { AddCategory(MakePage(kOptionPages[6])); }
void CMainDlg::BuildPageBackup() { AddCategory(MakePage(kOptionPages[7])); }
void CMainDlg::BuildPageDebug() { AddCategory(MakePage(kOptionPages[8])); }

// Adds the page at the end of both the list and `pages`, so a list index is also the page's index;
// ShowOptionPanel relies on that. The item's text points into `page`, so the insertion has to come
// before the move.
void CMainDlg::AddCategory(OptionPage page)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageW(categoryList, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = page.name.data();
    SendMessageW(categoryList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    pages.push_back(std::move(page));
}

void CMainDlg::RebuildCategories()
{
    // Must come first: the window handles of the shown rows are kept in `pages`, and clearing it
    // earlier would lose both the handles and the check marks not yet stored.
    DestroyOptionPanel();
    SendMessageW(categoryList, LVM_DELETEALLITEMS, 0, 0);
    pages.clear();
    BuildPageAdditionalInfoWindow();
    BuildPageDisplayItem();
    BuildPageDisplaySkillMagic();
    BuildPageDisplayMisc1();
    BuildPageDisplayMisc2();
    BuildPageUserInterface();
    BuildPageMusic();
    BuildPageBackup();
    BuildPageDebug();
    // These captions are set here because this method runs at the start and again after each
    // change of language.
    SetWindowTextW(cancelButton, texts::Cancel.Current().c_str());
    SetWindowTextW(notFoundButton, notFoundText.Current().c_str());
}

void CMainDlg::OnCategoryChanged(const NMLISTVIEW& change)
{
    if (!(change.uChanged & LVIF_STATE))
        return;
    // When the selection moves, the old item reports its loss and the new one its gain, so the old
    // page is stored and removed and the new one built. The final update does nothing while no
    // page is shown.
    if (change.uOldState & LVIS_SELECTED)
        DestroyOptionPanel();
    if (change.uNewState & LVIS_SELECTED)
        ShowOptionPanel(change.iItem);
    UpdateDependentRows();
}

void CMainDlg::ShowOptionPanel(int index)
{
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return;
    DestroyOptionPanel();
    const RECT frame = ClientRectOf(Hwnd(), pageFrame);
    const RECT rowRect = ClientRectOf(Hwnd(), rowSample);
    const RECT buttonRect = ClientRectOf(Hwnd(), buttonSample);
    const int rowWidth = rowRect.right - rowRect.left;
    const int rowHeight = rowRect.bottom - rowRect.top;
    const int buttonWidth = buttonRect.right - buttonRect.left;
    auto font = reinterpret_cast<HFONT>(SendMessageW(Hwnd(), WM_GETFONT, 0, 0));

    int y = frame.top + 10;
    // Ids run on over check boxes and buttons alike: if the first row has a button, it takes 10000
    // and 10001 and the next row starts at 10002. They have to stay within the range that
    // OnCommand passes to OnRowCommand.
    int id = kFirstRowId;
    for (OptionRow& row : pages[static_cast<size_t>(index)].rows) {
        // Each level moves the box 16 pixels to the right and narrows it by as much, so the right
        // edges stay in line: level 1 starts at frame.left + 26 and is rowWidth - 26 wide.
        const int indent = 16 * row.level;
        row.control = CreateRowControl(Hwnd(), row.text, BS_AUTOCHECKBOX, id++, frame.left + 10 + indent, y,
                                       rowWidth - 10 - indent, rowHeight, font);
        // Any value other than 0 means on; it is stored back as 1.
        SendMessageW(row.control, BM_SETCHECK, (row.setting && *row.setting != 0) ? BST_CHECKED : BST_UNCHECKED, 0);
        if (row.callback) {
            row.button = CreateRowControl(Hwnd(), row.buttonCaption, BS_PUSHBUTTON, id++,
                                          frame.right - buttonWidth - 10, y, buttonWidth, rowHeight, font);
        }
        y += rowHeight + 10;
    }
    // From here on DestroyOptionPanel will read these controls back into the settings.
    currentPage = index;
}

// Stores the check marks of the shown page and removes its windows. It may be called at any time:
// with no page shown it does nothing but reset the index.
void CMainDlg::DestroyOptionPanel()
{
    if (currentPage < 0 || currentPage >= static_cast<int>(pages.size())) {
        currentPage = -1;
        return;
    }
    for (OptionRow& row : pages[static_cast<size_t>(currentPage)].rows) {
        if (row.control && IsWindow(row.control)) {
            // The state has to be read while the window still exists.
            if (row.setting)
                *row.setting = SendMessageW(row.control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
            DestroyWindow(row.control);
        }
        if (row.button && IsWindow(row.button))
            DestroyWindow(row.button);
        row.control = nullptr;
        row.button = nullptr;
    }
    // Nothing is shown now; a second tear-down must not store again.
    currentPage = -1;
}

// Collects level, check mark and button of each row, lets DependentRowEnables decide, and applies
// the result by the same row index. It has to run after a page is shown and after each click,
// since creating the rows leaves them all enabled.
void CMainDlg::UpdateDependentRows()
{
    if (currentPage < 0 || currentPage >= static_cast<int>(pages.size()))
        return;
    std::vector<OptionRow>& rows = pages[static_cast<size_t>(currentPage)].rows;
    std::vector<RowCheck> checks;
    checks.reserve(rows.size());
    for (const OptionRow& row : rows)
        checks.push_back({row.level, SendMessageW(row.control, BM_GETCHECK, 0, 0) == BST_CHECKED, row.button != nullptr});
    std::vector<RowEnable> enables = DependentRowEnables(checks);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].control)
            EnableWindow(rows[i].control, enables[i].box);
        if (rows[i].button)
            EnableWindow(rows[i].button, enables[i].button);
    }
}

void CMainDlg::OnRowCommand(HWND control)
{
    // An automatic check box has already changed its mark when its click arrives, so this sees the
    // new state.
    UpdateDependentRows();
    // The null test matters: rows without a button hold a null handle, and a null `control` would
    // match the first of them.
    if (!control || currentPage < 0 || currentPage >= static_cast<int>(pages.size()))
        return;
    for (const OptionRow& row : pages[static_cast<size_t>(currentPage)].rows) {
        // A click on a check box matches no button, so the loop ends without calling anything.
        if (row.button == control) {
            if (row.callback)
                row.callback();
            return;
        }
    }
}
