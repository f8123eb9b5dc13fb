/*
 * Edits the table of music rules in a list view, together with the MIDI device, the sound font and
 * one check box kept in Settings. OnInitDialog opens the table and fills the controls; adding and
 * editing then work on the rows of the list. Buttons and the list's context menu meet in
 * OnCommand, which leaves unknown ids to the base class. OK goes through the base class's
 * SaveAndClose, for which StoreOptions, CellForSave and StoreSettingsAfterTable supply this
 * dialog's part. Comment rows take their own path when shown, edited and stored.
 */
#include "config/dialogs/conf_bgmex_dlg.h"

#include <commdlg.h>

#include "common/edit_string_dlg.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "common/settings_store.h"
#include "config/dialogs/conf_bgmex_item_dlg.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/file_dialog_seam.h"
#include "config/dialogs/music_rows.h"
#include "config/dialogs/music_titles.h"
#include "config/settings_writer.h"

namespace {
constexpr DialogClass kListViewClass{L"SysListView32"};
const int kWeights[kMusicColumnCount] = {2, 1, 2, 1, 4};
// The position here is the number stored as "Device": 0 for BASSMIDI, 1 for MCI, 2 for
// DirectMusic. Another order would change the meaning of tables already saved.
const wchar_t* const kDevices[] = {L"BASSMIDI", L"MCI", L"DirectMusic"};
constexpr int kDeviceCount = 3;

const TextPair kAddConditionButton{L"Add Conditon", L"演奏条件追加"};
const TextPair kNoReplaceText{L"Disable internal musiclist", L"内蔵musiclist.txtを使用しない"};
const TextPair kDeviceText{L"MIDI playing method", L"MIDI演奏方法"};
const TextPair kSoundFontButtonText{L"Soundfont", L"サウンドフォント"};
const TextPair kEditItemMenu{L"Edit Item", L"項目を編集"};
const TextPair kAddConditionMenu{L"Add Condition", L"演奏条件を追加"};
const TextPair kAddCommentMenu{L"Add Comment", L"コメントを追加"};
const TextPair kDeleteItemMenu{L"Delete Item", L"項目を削除"};

// OnCommand has no case for the add, edit and delete buttons; their ids are handed to the base
// class here.
const ListDialogSetup kSetup = {
    L"BGMEx.zcsv", kColumnsBGMEx, kMusicColumnCount, kWeights, CConfBGMExDlg::kList,
    CConfBGMExDlg::kAddCondition, CConfBGMExDlg::kEditButton, CConfBGMExDlg::kDeleteButton, RELOAD_BGMEX,
};

const DialogItem kItems[] = {
    {kButtonClass, CConfBGMExDlg::kAddCondition, 6, 6, 54, 12, WS_TABSTOP, 0, kAddConditionButton},
    {kButtonClass, CConfBGMExDlg::kAddComment, 66, 6, 54, 12, WS_TABSTOP, 0, texts::AddComment},
    {kButtonClass, CConfBGMExDlg::kEditButton, 126, 6, 54, 12, WS_TABSTOP, 0, texts::Edit},
    {kButtonClass, CConfBGMExDlg::kDeleteButton, 186, 6, 54, 12, WS_TABSTOP, 0, texts::Delete},
    {kButtonClass, CConfBGMExDlg::kNoReplaceCheck, 246, 6, 102, 12, BS_AUTOCHECKBOX | WS_TABSTOP, 0, kNoReplaceText},
    {kListViewClass, CConfBGMExDlg::kList, 6, 24, 342, 150,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, 0, {}},
    {kStaticClass, CConfBGMExDlg::kDeviceLabel, 6, 180, 66, 12, SS_CENTER, 0, kDeviceText},
    {kComboBoxClass, CConfBGMExDlg::kDeviceCombo, 78, 180, 132, 30, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, {}},
    {kButtonClass, CConfBGMExDlg::kSoundFontButton, 6, 198, 66, 12, WS_TABSTOP, 0, kSoundFontButtonText},
    {kStaticClass, CConfBGMExDlg::kSoundFontText, 78, 198, 132, 12, SS_SUNKEN | SS_CENTERIMAGE | SS_NOPREFIX, 0, {}},
    {kButtonClass, IDOK, 222, 180, 60, 30, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 288, 180, 60, 30, WS_TABSTOP, 0, texts::Cancel},
};
} // namespace

CConfBGMExDlg::CConfBGMExDlg() : CListDialogBase(kSetup) {}

void CConfBGMExDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfBGMExDlg, 636, 444, kSizingDialogStyle}, kItems);
}

bool CConfBGMExDlg::OnInitDialog()
{
    BuildDefaultMusicTitles();
    // The device, the sound font and the rows are all read from the table, so without it the rest
    // of the setup is skipped.
    if (!OpenTable())
        return true;
    HWND combo = Item(kDeviceCombo);
    for (const wchar_t* device : kDevices)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device));
    int option = table.OptionIndex(L"Device");
    // A table without the option opens with device 0, BASSMIDI.
    int device = option < 0 ? 0 : OptionInt(table, L"Device");
    // A device outside the list opens with none selected and is saved as -1.
    SendMessageW(combo, CB_SETCURSEL, device >= 0 && device < kDeviceCount ? device : -1, 0);
    // CB_SETCURSEL sends no notification, so the sound font controls are updated by hand, and only
    // after the selection they depend on is set.
    UpdateSoundFontControls();
    soundFont = table.GetOptionValue(table.OptionIndex(L"SoundFont"));
    SetDlgItemTextW(Hwnd(), kSoundFontText, soundFont.c_str());
    RestoreWindowSize(Hwnd(), table);
    FillMusicRows();
    CheckDlgButton(Hwnd(), kNoReplaceCheck, Settings.enMusicVadavuvu_NoReplace ? BST_CHECKED : BST_UNCHECKED);
    FinishOpening();
    return true;
}

void CConfBGMExDlg::FillMusicRows()
{
    std::vector<int> columns;
    // The list's column order need not be the table's; the places are looked up once for all rows.
    for (int column = 0; column < kMusicColumnCount; ++column)
        columns.push_back(TableColumn(column));
    std::vector<std::wstring> cells(kMusicColumnCount);
    for (int row = 0; row < table.RowCount(); ++row) {
        // The table's first cell decides for the whole row, since the other cells do not tell
        // whether they belong to a comment.
        bool comment = IsCommentCell(table.GetCell(row, columns[kMusicOrgfile]));
        for (int column = 0; column < kMusicColumnCount; ++column)
            cells[column] = MusicDisplayCell(column, table.GetCell(row, columns[column]), comment);
        InsertListRow(row, cells);
    }
}

int CConfBGMExDlg::SelectedDevice() const
{
    LRESULT selected = SendMessageW(Item(kDeviceCombo), CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

// Only BASSMIDI, index 0 of kDevices, uses the sound font controls. Disabling them leaves
// soundFont as it is, so StoreOptions still writes it when another device is chosen.
void CConfBGMExDlg::UpdateSoundFontControls()
{
    bool bassMidi = SelectedDevice() == 0;
    EnableWindow(Item(kSoundFontButton), bassMidi);
    EnableWindow(Item(kSoundFontText), bassMidi);
}

int CConfBGMExDlg::InsertIndex() const
{
    // With row 2 of 5 selected the new row goes to index 2, before the selected one; with no
    // selection it goes to 5, the end.
    int selected = SelectedRow();
    return selected >= 0 ? selected : ListRowCount();
}

void CConfBGMExDlg::InsertCondition(int index)
{
    InsertRuleRow(index, std::vector<std::wstring>(kNewConditionCells, kNewConditionCells + kMusicColumnCount));
}

void CConfBGMExDlg::InsertComment(int index)
{
    // A comment row has its text in the first column only; the other four stay empty.
    InsertRuleRow(index, {kNewCommentText, L"", L"", L"", L""});
}

void CConfBGMExDlg::OnAddItem()
{
    InsertCondition(ListRowCount());
}

bool CConfBGMExDlg::OnCommand(int id, int code, HWND control)
{
    switch (id) {
    case kInsertCondition: InsertCondition(InsertIndex()); UpdateButtons(); return true;
    case kAddComment: InsertComment(ListRowCount()); UpdateButtons(); return true;
    case kInsertComment: InsertComment(InsertIndex()); UpdateButtons(); return true;
    case kDeviceCombo:
        // Sent when a choice is accepted, so a drop-down list closed with Esc changes nothing.
        if (code == CBN_SELENDOK)
            UpdateSoundFontControls();
        return true;
    case kSoundFontButton:
        if (code == BN_CLICKED)
            OnChooseSoundFont();
        return true;
    case IDOK: OnOK(); return true;
    }
    // Cancel and the button ids named in kSetup are left to the base class.
    return CListDialogBase::OnCommand(id, code, control);
}

bool CConfBGMExDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == list.Hwnd()) {
        // Screen positions are signed: left of the primary monitor an x of -200 arrives as 0xFF38,
        // which would read as 65336 without the cast to short.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // A menu called up from the keyboard has no mouse position; the list's top left corner
        // stands in for it.
        if (lParam == -1) {
            RECT rect{};
            GetWindowRect(list.Hwnd(), &rect);
            at = {rect.left, rect.top};
        }
        OnListContextMenu(at);
        result = 0;
        return true;
    }
    return CListDialogBase::OnMessage(message, wParam, lParam, result);
}

void CConfBGMExDlg::OnListContextMenu(POINT at)
{
    // Each entry of the menu works on or before the selected row, so there is no menu without one.
    if (SelectedRow() < 0)
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, kEditButton, kEditItemMenu.Current().c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kInsertCondition, kAddConditionMenu.Current().c_str());
    AppendMenuW(menu, MF_STRING, kInsertComment, kAddCommentMenu.Current().c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kDeleteButton, kDeleteItemMenu.Current().c_str());
    UINT command = RunPopupMenu(menu, Hwnd(), at);
    DestroyMenu(menu);
    // 0 means that the menu was closed without a choice. Any other id is sent with notification
    // code 0, which equals BN_CLICKED, so Edit and Delete take the same way as their buttons.
    if (command)
        SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CConfBGMExDlg::OnEditItem(int row)
{
    std::wstring first = ListText(row, kMusicOrgfile);
    if (IsCommentCell(first)) {
        CEditStringDlg edit;
        // The leading mark is kept out of the editor and put back afterwards: "#Stage" is edited
        // as "Stage" and stored in the list as "#Stage".
        edit.text = first.substr(1);
        if (edit.DoModal(Hwnd()) == IDOK)
            SetListText(row, kMusicOrgfile, L"#" + edit.text);
        return;
    }
    std::vector<std::wstring> texts;
    for (int column = 0; column < kMusicColumnCount; ++column)
        texts.push_back(ListText(row, column));
    CConfBGMExItemDlg item;
    // The choices now in the dialog are passed on, saved or not, so that an audition uses them.
    item.device = SelectedDevice();
    item.soundFont = soundFont;
    item.row = SplitMusicRow(texts);
    if (item.DoModal(Hwnd()) != IDOK)
        return;
    texts = JoinMusicRow(item.row);
    SetListText(row, kMusicOrgfile, texts[kMusicOrgfile]);
    // Starts after the first column, which has just been set by SetListText.
    for (int column = kMusicMonth; column < kMusicColumnCount; ++column)
        SetRuleCell(row, column, texts[column]);
}

void CConfBGMExDlg::OnChooseSoundFont()
{
    // Pairs of description and pattern, each part ended by a null. The last written null and the
    // literal's own one form the double null that ends the list.
    static const wchar_t kFilter[] = L"Sound Font (*.sf2)\0*.sf2\0SFZ (*.sfz)\0*.sfz\0"
                                     L"VST instruments (*.dll)\0*.dll\0All Files (*.*)\0*.*\0";
    // Must start as an empty text, because the file dialog takes its content as the initial file
    // name.
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = Hwnd();
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // A cancelled dialog keeps the previous sound font.
    if (!RunFileDialog(dialog, false))
        return;
    soundFont = path;
    SetDlgItemTextW(Hwnd(), kSoundFontText, soundFont.c_str());
}

void CConfBGMExDlg::StoreOptions()
{
    table.SetOption(L"SoundFont", soundFont);
    // The combo index as decimal text, such as "1" for MCI; OnInitDialog reads it back as the
    // index to select.
    table.SetOption(L"Device", std::to_wstring(SelectedDevice()));
}

std::wstring CConfBGMExDlg::CellForSave(int column, const std::wstring& text) const
{
    // The cells of a row are stored first column first.
    if (column == kMusicOrgfile)
        savingCommentRow_ = IsCommentCell(text);
    // The flag from the row's first cell serves all its later cells. Storing a later column first
    // would apply the answer of the previous row.
    return MusicStoredCell(text, savingCommentRow_);
}

void CConfBGMExDlg::OnOK()
{
    SaveAndClose();
}

bool CConfBGMExDlg::StoreSettingsAfterTable()
{
    bool noReplace = IsDlgButtonChecked(Hwnd(), kNoReplaceCheck) == BST_CHECKED;
    // The lambda holds noReplace by reference, so it has to run before this method returns.
    return SaveDialogSettings({SettingKey::enMusicVadavuvu_NoReplace},
                              [&] { Settings.enMusicVadavuvu_NoReplace = noReplace ? 1 : 0; });
}

DWORD CConfBGMExDlg::OnSubItemPrePaint(NMCUSTOMDRAW* draw)
{
    // The list view's structure begins with the NMCUSTOMDRAW part, so the cast holds for
    // notifications that come from a list view, and only for those.
    auto* cell = reinterpret_cast<NMLVCUSTOMDRAW*>(draw);
    cell->clrText = RGB(0, 0, 0);
    cell->clrTextBk = RGB(255, 255, 255);
    // Makes the list view use the colours set above.
    return CDRF_NEWFONT;
}

void CConfBGMExDlg::LayoutControls(int cx, int cy)
{
    // From its template place to the right edge: a width fixed from the right cut the Japanese
    // text before its last word (the negation), and the room left of it is free.
    PlaceControl(Hwnd(), Item(kNoReplaceCheck), cx, cy, 246, 6, -6, 18);
    // Negative values count from the right or bottom edge. The list therefore grows both ways, and
    // the controls below it keep their distance from the bottom.
    PlaceControl(Hwnd(), Item(kList), cx, cy, 6, 24, -6, -42);
    PlaceControl(Hwnd(), Item(kDeviceLabel), cx, cy, 6, -36, 72, -24);
    PlaceControl(Hwnd(), Item(kDeviceCombo), cx, cy, 78, -36, -144, -24);
    PlaceControl(Hwnd(), Item(kSoundFontButton), cx, cy, 6, -18, 72, -6);
    PlaceControl(Hwnd(), Item(kSoundFontText), cx, cy, 78, -18, -144, -6);
    PlaceControl(Hwnd(), Item(IDOK), cx, cy, -132, -36, -72, -6);
    PlaceControl(Hwnd(), Item(IDCANCEL), cx, cy, -66, -36, -6, -6);
}

void OpenConfBGMExDlg()
{
    CConfBGMExDlg dialog;
    // The active window becomes the owner and is disabled while the dialog is open.
    dialog.DoModal(GetActiveWindow());
}
