/*
 * Edits a list of keyword and colour rules through the shared list dialog base, and writes the
 * enchantment table embedded in the program to a file the user picks. kSetup tells CListDialogBase
 * which file, columns and control ids to work with, and the overrides here supply adding, editing,
 * layout and painting. OnInitDialog opens the table before the steps that read it. Adding and
 * editing go through CConfEnchantFinderItemDlg, whose fields count only after OK with a keyword
 * present. The export stands apart and leaves the rules untouched.
 */
#include "config/dialogs/conf_enchant_finder_dlg.h"

#include <commdlg.h>

#include <string>

#include "common/color_text.h"
#include "common/enchant_table.h"
#include "common/file_replace.h"
#include "common/folders.h"
#include "common/format.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "config/dialogs/conf_enchant_finder_item_dlg.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/file_dialog_seam.h"

const TextPair kExportDone{L"Export OK.", L"書き出しました。"};
const TextPair kExportFailed{L"Could not export the default table to \"%ls\". An existing file there is left as it was.",
                             L"デフォルトの表を \"%ls\" に書き出せませんでした。既存のファイルはそのまま残っています。"};

namespace {
const TextPair kExportButtonText{L"Export default table", L"デフォルトを書き出す"};
constexpr DialogClass kListViewClass{L"SysListView32"};
const int kWeights[2] = {4, 2};
const wchar_t kNewRuleColor[] = L"#000000";

// The ids must stay those used in kItems, in the order list, add, edit, delete. The two weights go
// with the two columns, keyword first and colour second.
const ListDialogSetup kSetup = {
    L"EnchantFinder.zcsv", kColumnsEnchantFinder, 2, kWeights, CConfEnchantFinderDlg::kList,
    CConfEnchantFinderDlg::kAddButton, CConfEnchantFinderDlg::kEditButton, CConfEnchantFinderDlg::kDeleteButton,
    RELOAD_ENCHANTFINDER,
};

const DialogItem kItems[] = {
    {kButtonClass, CConfEnchantFinderDlg::kAddButton, 6, 6, 48, 12, WS_TABSTOP, 0, texts::AddItem},
    {kButtonClass, CConfEnchantFinderDlg::kEditButton, 60, 6, 48, 12, WS_TABSTOP, 0, texts::Edit},
    {kButtonClass, CConfEnchantFinderDlg::kDeleteButton, 114, 6, 48, 12, WS_TABSTOP, 0, texts::Delete},
    {kButtonClass, CConfEnchantFinderDlg::kExportButton, 252, 6, 96, 12, WS_TABSTOP, 0, kExportButtonText},
    {kListViewClass, CConfEnchantFinderDlg::kList, 6, 24, 342, 162,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, 0, {}},
    {kButtonClass, IDOK, 222, 192, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 288, 192, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};
} // namespace

std::string DefaultEnchantTableBytes()
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, L"FILE_ENCHANTTABLE", L"FILE");
    if (!resource)
        return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data)
        return {};
    // Resource memory belongs to the module and needs no freeing, so the caller gets its own copy.
    // The length is passed explicitly because a resource has no terminator to rely on and a zero
    // byte must not end the copy.
    return std::string(data, SizeofResource(module, resource));
}

CConfEnchantFinderDlg::CConfEnchantFinderDlg() : CListDialogBase(kSetup) {}

void CConfEnchantFinderDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfEnchantFinderDlg, 636, 444, kSizingDialogStyle}, kItems);
}

bool CConfEnchantFinderDlg::OnInitDialog()
{
    // The saved window size and the rows both come from the table, so nothing below can run until
    // it is open.
    if (!OpenTable())
        return true;
    RestoreWindowSize(Hwnd(), table);
    FillRows();
    FinishOpening();
    return true;
}

bool CConfEnchantFinderDlg::OnCommand(int id, int code, HWND control)
{
    if (id == kExportButton && code == BN_CLICKED) {
        OnExportDefaultTable();
        return true;
    }
    return CListDialogBase::OnCommand(id, code, control);
}

void CConfEnchantFinderDlg::LayoutControls(int cx, int cy)
{
    // Negative values count back from the right or bottom edge. At a width of 354 units, -132 and
    // -72 put OK between 222 and 282, just where kItems has it.
    PlaceControl(Hwnd(), Item(kExportButton), cx, cy, -102, 6, -6, 18);
    PlaceControl(Hwnd(), Item(kList), cx, cy, 6, 24, -6, -30);
    PlaceControl(Hwnd(), Item(IDOK), cx, cy, -132, -24, -72, -6);
    PlaceControl(Hwnd(), Item(IDCANCEL), cx, cy, -66, -24, -6, -6);
}

void CConfEnchantFinderDlg::OnAddItem()
{
    int selected = SelectedRow();
    // With row 2 of five selected the new rule gets index 2; with no selection it gets index 5,
    // the end of the list.
    int index = selected >= 0 ? selected : ListRowCount();
    CConfEnchantFinderItemDlg item;
    item.colorText = kNewRuleColor;
    if (item.DoModal(Hwnd()) != IDOK || item.keyword.empty())
        return;
    InsertRuleRow(index, {item.keyword, item.colorText});
}

void CConfEnchantFinderDlg::OnEditItem(int row)
{
    CConfEnchantFinderItemDlg item;
    item.keyword = ListText(row, 0);
    item.colorText = ListText(row, 1);
    if (item.DoModal(Hwnd()) != IDOK || item.keyword.empty())
        return;
    SetRuleCell(row, 0, item.keyword);
    SetRuleCell(row, 1, item.colorText);
}

DWORD CConfEnchantFinderDlg::OnSubItemPrePaint(NMCUSTOMDRAW* draw)
{
    auto* cell = reinterpret_cast<NMLVCUSTOMDRAW*>(draw);
    // Both colours are set again for each cell, since the custom-draw structure can still carry
    // the colour chosen for the cell before it.
    cell->clrTextBk = RGB(255, 255, 255);
    cell->clrText = RGB(0, 0, 0);
    if (cell->iSubItem == 1) {
        // A cell that names no colour keeps the list's own text colour.
        COLORREF color = ParseColorText(DrawnCellText(draw, 1), kNoColor);
        cell->clrText = color == kNoColor ? GetSysColor(COLOR_WINDOWTEXT) : color;
    }
    return CDRF_NEWFONT;
}

void CConfEnchantFinderDlg::OnExportDefaultTable()
{
    // The buffer goes in as the suggested name and comes back as the chosen path, which the
    // failure message also shows.
    wchar_t path[MAX_PATH] = L"EnchantTable.zcsv";
    static const wchar_t kFilter[] = L"Zemra CSV (*.zcsv)\0*.zcsv\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = Hwnd();
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = Folders.toolFolder.c_str();
    dialog.lpstrDefExt = L"zcsv";
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!RunFileDialog(dialog, true))
        return;
    // Written beside the target and renamed over it: a failed write never cuts the user's file.
    std::string bytes = DefaultEnchantTableBytes();
    // An absent resource yields no bytes and ends in the failure message, so an empty file is not
    // written over the target.
    if (!bytes.empty() && ReplaceFileContents(path, bytes)) {
        ShowMessageBox(Hwnd(), kExportDone.Current().c_str(), kProductTitle.Current().c_str(), MB_OK);
        return;
    }
    ShowWarning(kExportFailed.Current().c_str(), path);
}

void OpenConfEnchantFinderDlg()
{
    CConfEnchantFinderDlg dialog;
    dialog.DoModal(GetActiveWindow());
}
