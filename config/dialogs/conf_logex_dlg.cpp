/*
 * Edits log highlighting rules, each with a keyword, switches, a sound, a volume and a colour,
 * together with options shared by the whole log: background, font, master volume and remote talk.
 * The list dialog loads "LogEx.zcsv", turns its options into a LOGFONT, a colour and control
 * states, and writes them back in StoreOptions. Adding or editing a row runs a dialog for one
 * rule, whose fields carry the cells in and out. That dialog also receives the current master
 * volume, so that a test sound plays at the combined level. Empty volume and colour cells get
 * readable text for display, and the colour is turned back to its stored form for saving.
 */
#include "config/dialogs/conf_logex_dlg.h"

#include <algorithm>
#include <cwchar>

#include "common/color_menu.h"
#include "common/color_text.h"
#include "common/folders.h"
#include "common/format.h"
#include "common/hub.h"
#include "common/keyword_pattern.h"
#include "common/message_box.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/rule_cells.h"
#include "config/dialogs/sound_menu.h"

namespace {

const TextPair kKeywordLabel{L"Keyword:", L"キーワード："};
const TextPair kRegExLabel{L"RegEx", L"正規表現"};
const TextPair kExactLabel{L"Exact", L"完全一致"};
const TextPair kTalkLabel{L"Talk", L"読み上げ"};
const TextPair kNotifyLabel{L"Notify:", L"通知音："};
const TextPair kBrowseLabel{L"Select...", L"参照..."};
const TextPair kVolumeLabel{L"Volume:", L"ボリューム："};
const TextPair kAuditionLabel{L"Audition", L"試聴"};
const TextPair kColorLabel{L"Color:", L"色："};
const TextPair kNoItems{L"No Items", L"候補がありません"};
const TextPair kBold{L"Bold", L"太字"};
const TextPair kItalic{L"Italic", L"斜体"};
const TextPair kNormal{L"Normal", L"標準"};
const TextPair kNoHelpSite{L"No help site is set for this program.", L"このプログラムにはヘルプサイトが設定されていません。"};

constexpr DWORD kListStyle = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr wchar_t kTrackbarClass[] = L"msctls_trackbar32";

const DialogItem kListItems[] = {
    {kButtonClass, 1000, 6, 6, 48, 12, WS_TABSTOP, 0, texts::AddItem},
    {kButtonClass, 1001, 60, 6, 48, 12, WS_TABSTOP, 0, texts::Edit},
    {kButtonClass, 1002, 114, 6, 48, 12, WS_TABSTOP, 0, texts::Delete},
    {kButtonClass, 1003, 174, 6, 48, 12, WS_TABSTOP, 0, texts::BkColor},
    {kButtonClass, 1004, 234, 6, 90, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0, texts::UseRemoteTalk},
    {L"SysListView32", 1005, 6, 24, 342, 150, kListStyle, 0, {}},
    {kButtonClass, 1006, 6, 180, 48, 12, WS_TABSTOP, 0, texts::Font},
    {kStaticClass, 1007, 60, 180, 150, 12, SS_SUNKEN | SS_CENTERIMAGE, 0, texts::Font},
    {kStaticClass, 1008, 6, 198, 48, 12, SS_CENTER, 0, texts::MasterVolume},
    {kTrackbarClass, 1009, 60, 198, 120, 12, WS_TABSTOP | TBS_NOTICKS, 0, {}},
    {kStaticClass, 1010, 186, 198, 24, 12, SS_CENTER | SS_SUNKEN, 0, {}},
    {kButtonClass, IDOK, 222, 180, 60, 30, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 288, 180, 60, 30, WS_TABSTOP, 0, texts::Cancel},
};

const DialogItem kRuleItems[] = {
    {kStaticClass, -1, 6, 6, 60, 12, 0, 0, kKeywordLabel},
    {kEditClass, 1000, 78, 6, 120, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {}},
    {kButtonClass, 1001, 78, 24, 54, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0, kRegExLabel},
    {kButtonClass, 1002, 138, 24, 54, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0, kExactLabel},
    {kButtonClass, 1003, 198, 24, 54, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0, kTalkLabel},
    {kStaticClass, -1, 6, 42, 60, 12, 0, 0, kNotifyLabel},
    {kEditClass, 1004, 78, 42, 120, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {}},
    {kButtonClass, 1005, 204, 42, 48, 12, WS_TABSTOP, 0, kBrowseLabel},
    {kStaticClass, -1, 6, 60, 60, 12, 0, 0, kVolumeLabel},
    {kTrackbarClass, 1006, 78, 60, 90, 12, WS_TABSTOP | TBS_NOTICKS, 0, {}},
    {kStaticClass, 1007, 174, 60, 24, 12, SS_CENTER | SS_SUNKEN, 0, {}},
    {kButtonClass, 1008, 204, 60, 48, 12, WS_TABSTOP, 0, kAuditionLabel},
    {kStaticClass, -1, 6, 78, 60, 12, 0, 0, kColorLabel},
    {kEditClass, 1009, 78, 78, 60, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {}},
    {kStaticClass, 1010, 150, 78, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, 1011, 204, 78, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kButtonClass, IDOK, 126, 108, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 192, 108, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

const int kWeights[] = {4, 1, 1, 1, 4, 1, 2};
// The ids name the list, add, edit and delete controls of kListItems, in that order, and 7 is the
// number of entries in both kWeights and Column.
const ListDialogSetup kSetup{L"LogEx.zcsv", kColumnsLogEx, 7, kWeights, 1005, 1000, 1001, 1002, RELOAD_LOGEX};

// Used as list column indexes and as the cell order in OnAddItem; a new column needs its place
// here, in kWeights and in that initializer.
enum Column { kKeyword = 0, kRegex, kExact, kTalk, kSound, kVolume, kColor };

constexpr COLORREF kDefaultBackground = RGB(0x25, 0x2A, 0x31);

void SetSlider(HWND slider, int position)
{
    // The range has to be set before the position, because a trackbar forces the position into its
    // current range. With 50 to 100, a position of 30 ends up as 50.
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(50, 100));
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 10);
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

void ShowNumber(HWND dialog, int id, int value)
{
    SetDlgItemTextW(dialog, id, std::to_wstring(value).c_str());
}

// The files of one pattern in a folder, folders left out, in name order.
std::vector<std::wstring> ListFiles(const std::wstring& folder, const wchar_t* pattern)
{
    std::vector<std::wstring> names;
    // An unset folder yields no names and no search is started.
    if (folder.empty())
        return names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(JoinPath(folder, pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already delivered the first match, so it is handled before FindNextFileW
    // is asked for another.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The comparison ignores case and does not depend on the user's locale, so "a.wav" comes
    // before "B.wav" on every system.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    return names;
}

} // namespace

// ---- one rule ----

CConfLogExItemDlg::CConfLogExItemDlg() : colorField(1009, 1010, 1011, NoColorText::ShowNothing) {}

CConfLogExItemDlg::~CConfLogExItemDlg()
{
    // Covers a dialog that ends without passing through OK or Cancel; after those the player is
    // already gone and this does nothing.
    FreePlayer();
}

void CConfLogExItemDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfLogExItemDlg, 258, 132}, kRuleItems);
}

bool CConfLogExItemDlg::OnInitDialog()
{
    SetDlgItemTextW(Hwnd(), 1000, keyword.c_str());
    CheckDlgButton(Hwnd(), 1001, regex ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Hwnd(), 1002, exact ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Hwnd(), 1003, talk ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextW(Hwnd(), 1004, sound.c_str());
    SetSlider(Item(1006), volume);
    ShowNumber(Hwnd(), 1007, volume);
    // The colour field holds its own text, so the caller's colour is already in it and is passed
    // back in to fill the controls.
    colorField.Init(*this, colorField.text);
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfLogExItemDlg::OnCommand(int id, int code, HWND control)
{
    // The colour field sees each command first and takes those of its own controls.
    if (colorField.OnCommand(*this, id, code))
        return true;
    if (id == 1005 && code == BN_CLICKED) {
        OnChooseSound();
        return true;
    }
    if (id == 1008 && code == BN_CLICKED) {
        OnTestSound();
        return true;
    }
    // Both buttons copy the controls into the fields; the callers ignore them unless DoModal
    // returned IDOK. The player was created with this window's handle, so it is released here
    // while the window still exists.
    if (id == IDOK || id == IDCANCEL) {
        keyword = GetItemText(1000);
        regex = IsDlgButtonChecked(Hwnd(), 1001) == BST_CHECKED;
        exact = IsDlgButtonChecked(Hwnd(), 1002) == BST_CHECKED;
        talk = IsDlgButtonChecked(Hwnd(), 1003) == BST_CHECKED;
        sound = GetItemText(1004);
        volume = static_cast<int>(SendMessageW(Item(1006), TBM_GETPOS, 0, 0));
        FreePlayer();
    }
    return CDialogBase::OnCommand(id, code, control);
}

bool CConfLogExItemDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    return colorField.OnDrawItem(id, draw);
}

bool CConfLogExItemDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result)
{
    // A horizontal trackbar reports movement to its parent as WM_HSCROLL. The position is asked
    // from the control because the message carries it only for some kinds of movement, such as
    // dragging, and not for keys or page clicks.
    if (message != WM_HSCROLL)
        return false;
    ShowNumber(Hwnd(), 1007, static_cast<int>(SendMessageW(Item(1006), TBM_GETPOS, 0, 0)));
    result = 0;
    return true;
}

void CConfLogExItemDlg::OnChooseSound()
{
    // The groups go to the menu model in this order: sound files of the two user folders, those of
    // the program's sound folder, then shortcuts of the user folders.
    std::array<std::vector<std::wstring>, 5> groups = {
        ListFiles(Folders.userMusicFolder, L"*.wav"), ListFiles(Folders.userSoundFolder, L"*.wav"),
        ListFiles(Folders.soundFolder, L"*.wav"), ListFiles(Folders.userMusicFolder, L"*.lnk"),
        ListFiles(Folders.userSoundFolder, L"*.lnk")};
    std::vector<SoundMenuEntry> entries = BuildSoundMenuModel(groups);
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    for (size_t i = 0; i < entries.size(); ++i) {
        // A column break is left out for the first entry, where there is no column yet to end.
        UINT flags = MF_STRING | (entries[i].newColumn && i > 0 ? MF_MENUBARBREAK : 0);
        AppendMenuW(menu, flags, entries[i].id, entries[i].text.c_str());
    }
    // A greyed line tells the user that nothing was found; being disabled, it cannot be chosen.
    if (entries.empty())
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 0xFFFF, kNoItems.Current().c_str());
    UINT command = RunPopupMenuAtCursor(menu, Hwnd());
    for (const SoundMenuEntry& entry : entries) {
        // A command of 0 means the menu was closed without a choice, and the edit box keeps its
        // text. Otherwise only the entry's text is stored, without a folder, which is why
        // OnTestSound has to look through the folders.
        if (entry.id == command && command != 0) {
            SetDlgItemTextW(Hwnd(), 1004, entry.text.c_str());
            break;
        }
    }
    DestroyMenu(menu);
}

void CConfLogExItemDlg::OnTestSound()
{
    // The test uses what the controls show now, not the fields, so a sound and volume can be tried
    // before OK is pressed.
    std::wstring name = GetItemText(1004);
    if (name.empty())
        return;
    int position = static_cast<int>(SendMessageW(Item(1006), TBM_GETPOS, 0, 0));
    // Both volumes are percentages, so dividing their product by 100 * 100 gives a factor up to 1:
    // a rule at 80 with a master volume of 50 gives 4000 / 10000 = 0.4.
    float level = static_cast<float>(position * masterVolume) / 10000;
    // The player is created at the first test and reused for later ones until FreePlayer.
    if (!player_)
        player_ = std::make_unique<CSamplePlayer>(Hwnd(), 1);
    // The first folder from which the file plays wins, so a user's file hides one of the same name
    // in the program's sound folder. If none plays, the test ends silently.
    for (const std::wstring* folder : {&Folders.userMusicFolder, &Folders.userSoundFolder, &Folders.soundFolder}) {
        if (!folder->empty() && player_->Play(JoinPath(*folder, name), level))
            break;
    }
}

void CConfLogExItemDlg::FreePlayer()
{
    // May be called repeatedly: the pointer is cleared after Release, so a second call finds
    // nothing to do.
    if (player_) {
        player_->Release();
        player_.reset();
    }
}

// ---- the rule list ----

CConfLogExDlg::CConfLogExDlg() : CListDialogBase(kSetup) {}

void CConfLogExDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    // WS_EX_CONTEXTHELP puts a question mark button in the title bar; its click arrives in
    // OnMessage as SC_CONTEXTHELP.
    tmpl.Build({texts::ConfLogExDlg, 636, 444, kSizingDialogStyle, WS_EX_CONTEXTHELP}, kListItems);
}

bool CConfLogExDlg::OnInitDialog()
{
    if (!OpenTable())
        return true;
    HDC screen = GetDC(nullptr);
    // The vertical resolution links points and pixels: it is needed here for the font height and
    // later by FontPoints for the way back.
    dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    // Clearing the structure also supplies the terminator of the face name, since wcsncpy writes
    // none when it cuts a long name.
    font = LOGFONTW{};
    int size = OptionInt(table, L"FontSize");
    // A negative height asks for a character height rather than a cell height. 9 points at 96 dpi
    // become -12; a size of 0 leaves 0, which is replaced by the 9 point default below.
    font.lfHeight = size ? -MulDiv(size, dpiY, 72) : 0;
    // The face name holds 31 characters; a longer option is cut there.
    std::wstring face = table.GetOptionValue(table.OptionIndex(L"FontFace"));
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font.lfItalic = OptionInt(table, L"FontItalic") != 0;
    font.lfWeight = OptionInt(table, L"FontBold") != 0 ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;

    background = ParseColorText(table.GetOptionValue(table.OptionIndex(L"BkColor")), kNoColor);
    // Whether the option exists is passed along with its value, because a missing option and a
    // stored 0 both need not mean the same volume.
    bool hasMaster = table.OptionIndex(L"MasterVolume") >= 0;
    int master = ClampMasterVolume(hasMaster, OptionInt(table, L"MasterVolume"));
    SetSlider(Item(1009), master);
    ShowNumber(Hwnd(), 1010, master);
    remoteTalk = OptionInt(table, L"EnableRemoteTalk");
    RestoreWindowSize(Hwnd(), table);

    // Defaults for whatever the options left open. They must be in place before UpdateFontText
    // describes the font.
    if (font.lfHeight == 0)
        font.lfHeight = -MulDiv(9, dpiY, 72);
    if (font.lfFaceName[0] == L'\0')
        wcsncpy(font.lfFaceName, texts::DialogFont.Current().c_str(), LF_FACESIZE - 1);
    if (background == kNoColor)
        background = kDefaultBackground;

    CheckDlgButton(Hwnd(), 1004, remoteTalk ? BST_CHECKED : BST_UNCHECKED);
    UpdateFontText();
    FillRows();
    FinishOpening();
    return true;
}

int CConfLogExDlg::SliderPosition() const
{
    return static_cast<int>(SendMessageW(Item(1009), TBM_GETPOS, 0, 0));
}

int CConfLogExDlg::FontPoints() const
{
    // Reverses the conversion in OnInitDialog, and abs drops the sign of the height. MulDiv rounds
    // to nearest, so sizes survive the trip: 10 points at 96 dpi are stored as -13, and 13 * 72 /
    // 96 = 9.75 gives 10 again.
    return std::abs(MulDiv(font.lfHeight, 72, dpiY));
}

void CConfLogExDlg::UpdateFontText()
{
    // Any weight above normal counts as bold, here and in StoreOptions.
    std::wstring style = FontStyleText(font.lfWeight > FW_NORMAL, font.lfItalic != 0, kBold.Current(),
                                       kItalic.Current(), kNormal.Current());
    SetDlgItemTextW(Hwnd(), 1007, FontDescription(font.lfFaceName, FontPoints(), style).c_str());
}

bool CConfLogExDlg::OnCommand(int id, int code, HWND control)
{
    if (id == 1003 && code == BN_CLICKED) {
        // The colour cells are painted on this background, so the list has to be redrawn for the
        // choice to show. The table gets the new colour only in StoreOptions.
        background = PickColorFromMenu(Hwnd(), background, false, nullptr);
        InvalidateRect(list.Hwnd(), nullptr, TRUE);
        return true;
    }
    if (id == 1006 && code == BN_CLICKED) {
        // The description is refreshed only when the font chooser reports a choice.
        if (ChooseFontFor(Hwnd(), &font))
            UpdateFontText();
        return true;
    }
    return CListDialogBase::OnCommand(id, code, control);
}

bool CConfLogExDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The master volume slider is the only trackbar in this dialog, so the sender need not be
    // checked.
    if (message == WM_HSCROLL) {
        ShowNumber(Hwnd(), 1010, SliderPosition());
        result = 0;
        return true;
    }
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam internally, so they are masked off
    // before comparing. Handling the command here replaces the usual help mode with a message.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CONTEXTHELP) {
        ShowMessageBox(Hwnd(), kNoHelpSite.Current().c_str(), texts::ConfLogExDlg.Current().c_str(),
                       MB_OK | MB_ICONINFORMATION);
        result = 0;
        return true;
    }
    return CListDialogBase::OnMessage(message, wParam, lParam, result);
}

void CConfLogExDlg::LayoutControls(int cx, int cy)
{
    HWND dialog = Hwnd();
    // The list stops 42 units above the bottom to leave room for two rows of 12: font at -36 to
    // -24 and volume at -18 to -6. OK and Cancel span both rows, from -36 to -6.
    PlaceControl(dialog, list.Hwnd(), cx, cy, 6, 24, -6, -42);
    PlaceControl(dialog, Item(1006), cx, cy, 6, -36, 54, -24);
    PlaceControl(dialog, Item(1007), cx, cy, 60, -36, -144, -24);
    PlaceControl(dialog, Item(1008), cx, cy, 6, -18, 54, -6);
    PlaceControl(dialog, Item(1009), cx, cy, 60, -18, -174, -6);
    PlaceControl(dialog, Item(1010), cx, cy, -168, -18, -144, -6);
    PlaceControl(dialog, Item(IDCANCEL), cx, cy, -66, -36, -6, -6);
    PlaceControl(dialog, Item(IDOK), cx, cy, -132, -36, -72, -6);
}

void CConfLogExDlg::OnAddItem()
{
    // The new rule goes in at the selected row, or after the last row when none is selected.
    int index = SelectedRow();
    if (index < 0)
        index = ListRowCount();
    CConfLogExItemDlg item;
    // The slider's present position is handed over, so a test sound follows a master volume that
    // has not been saved yet.
    item.masterVolume = SliderPosition();
    // The suggested text colour is derived from the log background currently chosen.
    item.color() = NewRuleColorText(background);
    // A rule without a keyword is dropped even after OK.
    if (item.DoModal(Hwnd()) != IDOK || item.keyword.empty())
        return;
    InsertRuleRow(index, {item.keyword, SwitchCellText(item.regex), SwitchCellText(item.exact),
                          SwitchCellText(item.talk), item.sound, std::to_wstring(item.volume), item.color()});
}

void CConfLogExDlg::OnEditItem(int row)
{
    CConfLogExItemDlg item;
    item.keyword = ListText(row, kKeyword);
    item.regex = SwitchCellOn(ListText(row, kRegex));
    item.exact = SwitchCellOn(ListText(row, kExact));
    item.talk = SwitchCellOn(ListText(row, kTalk));
    item.sound = ListText(row, kSound);
    // The cell's text passes through ItemDialogVolume to become the number the slider starts from.
    item.volume = ItemDialogVolume(ListText(row, kVolume));
    item.color() = ListText(row, kColor);
    item.masterVolume = SliderPosition();
    if (item.DoModal(Hwnd()) != IDOK || item.keyword.empty())
        return;
    // The launcher reads "ff0000" as a colour too; only a text that names none shows "Show nothing".
    COLORREF parsed = ParseColorText(item.color(), kNoColor);
    // An edited colour is normalised at once, so the list shows the form that CellForSave would
    // store; an empty or unknown text becomes the localized "Show nothing".
    std::wstring color = parsed == kNoColor ? texts::ShowNothing.Current() : FormatColorText(parsed);
    SetRuleCell(row, kKeyword, item.keyword);
    SetRuleCell(row, kRegex, SwitchCellText(item.regex));
    SetRuleCell(row, kExact, SwitchCellText(item.exact));
    SetRuleCell(row, kTalk, SwitchCellText(item.talk));
    SetRuleCell(row, kSound, item.sound);
    SetRuleCell(row, kVolume, std::to_wstring(item.volume));
    SetRuleCell(row, kColor, color);
}

void CConfLogExDlg::StoreOptions()
{
    // The font and background come from members kept up to date by OnCommand, but the volume and
    // remote talk are read from their controls, so this has to run while the window exists.
    table.SetOption(L"FontSize", std::to_wstring(FontPoints()));
    table.SetOption(L"FontBold", font.lfWeight > FW_NORMAL ? L"1" : L"0");
    table.SetOption(L"FontItalic", font.lfItalic ? L"1" : L"0");
    table.SetOption(L"FontFace", font.lfFaceName);
    table.SetOption(L"BkColor", FormatColorText(background));
    table.SetOption(L"MasterVolume", std::to_wstring(SliderPosition()));
    table.SetOption(L"EnableRemoteTalk", IsDlgButtonChecked(Hwnd(), 1004) == BST_CHECKED ? L"1" : L"0");
}

std::wstring CConfLogExDlg::CellForDisplay(int column, const std::wstring& text) const
{
    // Gives empty cells a visible meaning in the list. CellForSave turns the colour text back into
    // an empty cell, but it has no such step for the volume.
    if (column == kVolume && text.empty())
        return L"100";
    if (column == kColor && text.empty())
        return texts::ShowNothing.Current();
    return text;
}

std::wstring CConfLogExDlg::CellForSave(int column, const std::wstring& text) const
{
    // A colour is stored as "#rrggbb", whatever form it was read in; "Show nothing" (in either
    // language) and any other text that names no colour stand for none.
    if (column == kColor) {
        COLORREF color = ParseColorText(text, kNoColor);
        return color == kNoColor ? std::wstring() : FormatColorText(color);
    }
    // The other columns are stored exactly as they are given.
    return text;
}

DWORD CConfLogExDlg::OnSubItemPrePaint(NMCUSTOMDRAW* draw)
{
    auto* cell = reinterpret_cast<NMLVCUSTOMDRAW*>(draw);
    int row = static_cast<int>(draw->dwItemSpec);
    // Colours set for one cell would carry over to the following cells of the row, so each cell
    // starts again from black on white.
    cell->clrText = RGB(0, 0, 0);
    cell->clrTextBk = RGB(255, 255, 255);
    if (cell->iSubItem == kKeyword) {
        // Only a rule marked as a regular expression has its pattern checked; one that is rejected
        // is shown in red.
        if (IsOnText(ListText(row, kRegex), false) && IsBadKeywordPattern(ListText(row, kKeyword), kLogPatternMaxChars))
            cell->clrText = RGB(255, 0, 0);
    } else if (cell->iSubItem == kColor) {
        std::wstring text = ListText(row, kColor);
        // A valid colour is previewed as text on the chosen log background. "Show nothing" names
        // no colour and stays black on white.
        if (ParseColorText(text, kNoColor) != kNoColor) {
            cell->clrText = CellTextColor(text, GetSysColor(COLOR_WINDOWTEXT));
            cell->clrTextBk = background;
        }
    }
    // The list view draws the text itself with the colours set above.
    return CDRF_DODEFAULT;
}

void OpenConfLogExDlg()
{
    CConfLogExDlg dialog;
    dialog.DoModal(GetActiveWindow());
}
