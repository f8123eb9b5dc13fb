/*
 * Edits one music rule: the scenes it applies to, its months, days and times of day, and the files
 * to play instead, which can be tried out. The caller sets device, soundFont and row first and
 * reads row afterwards; OnInitDialog shows row in the controls and OnOK rebuilds it from them.
 * Targets and play files are each held either in a list box or, for a single known one, as the
 * selection of the list view below it, and the Show methods and OnOK must agree on this. One
 * player serves the candidate search, the test of dropped files and the audition.
 */
#include "config/dialogs/conf_bgmex_item_dlg.h"

#include <shellapi.h>

#include <algorithm>
#include <cwctype>

#include "common/audio/audio_player.h"
#include "common/folders.h"
#include "common/message_box.h"
#include "common/music_path.h"
#include "common/texts.h"
#include "config/dialogs/list_dialog_base.h"
#include "config/dialogs/music_titles.h"

namespace {
constexpr DialogClass kListViewClass{L"SysListView32"};
constexpr DWORD kListBox = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
constexpr DWORD kListView = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
// A check box drawn as a button that stays down, so its state is read and set like that of a check
// box.
constexpr DWORD kToggle = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD kGroup = BS_GROUPBOX;
constexpr int kMaxPath = 260;
constexpr int kListColumnWidth = 200;

const TextPair kReplaceTarget{L"Replace target", L"対象ファイル"};
const TextPair kPlayFile{L"Play file", L"演奏ファイル"};
const TextPair kMonthGroup{L"<Month>", L"＜月＞"};
const TextPair kDayGroup{L"<Day>", L"＜日＞"};
const TextPair kTimeGroup{L"<Time>", L"＜時間帯＞"};
const TextPair kAuditionLabel{L"Audition:", L"試聴："};
const TextPair kAuditionItem{L"Audition", L"試聴"};
const TextPair kFileNameColumn{L"File name", L"ファイル名"};
const TextPair kSceneColumn{L"Scene", L"場面"};
const TextPair kAnyMonth{L"* (Any month)", L"* （すべての月）"};
const TextPair kAnyDay{L"* (Any day)", L"* （すべての日）"};
const TextPair kAnyPeriod{L"* (Any period of time)", L"* （すべての時間帯）"};
const TextPair kSelectRow{L"Select this row", L"この行"};
const TextPair kSelectColumn{L"Select this column", L"この列"};
const TextPair kSelectDaytime{L"Select daytime", L"昼間"};
const TextPair kSelectNighttime{L"Select nighttime", L"夜間"};

// Labels of both the month and the day toggles, so it needs at least as many entries as the larger
// of kMonthCount and kDayCount.
const wchar_t* const kNumbers[] = {L"1",  L"2",  L"3",  L"4",  L"5",  L"6",  L"7",  L"8",  L"9",  L"10",
                                   L"11", L"12", L"13", L"14", L"15", L"16", L"17", L"18", L"19", L"20",
                                   L"21", L"22", L"23", L"24", L"25", L"26", L"27", L"28", L"29", L"30"};

const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 60, 8, 0, 0, kReplaceTarget},
    {kListBoxClass, CConfBGMExItemDlg::kTargetList, 6, 18, 246, 72, kListBox, 0, {}},
    {kButtonClass, CConfBGMExItemDlg::kAddTarget, 66, 96, 60, 18, WS_TABSTOP, 0, L"↑"},
    {kButtonClass, CConfBGMExItemDlg::kRemoveTarget, 133, 96, 60, 18, WS_TABSTOP, 0, L"↓"},
    {kListViewClass, CConfBGMExItemDlg::kSceneList, 6, 120, 246, 216, kListView, 0, {}},
    {kStaticClass, -1, 264, 6, 60, 8, 0, 0, kPlayFile},
    {kListBoxClass, CConfBGMExItemDlg::kPlayList, 264, 18, 138, 72, kListBox, WS_EX_ACCEPTFILES, {}},
    {kButtonClass, CConfBGMExItemDlg::kAddPlayFile, 270, 96, 60, 18, WS_TABSTOP, 0, L"↑"},
    {kButtonClass, CConfBGMExItemDlg::kRemovePlayFile, 336, 96, 60, 18, WS_TABSTOP, 0, L"↓"},
    {kListViewClass, CConfBGMExItemDlg::kCandidateList, 264, 120, 138, 216, kListView, 0, {}},
    {kButtonClass, -1, 414, 6, 96, 132, kGroup, WS_EX_TRANSPARENT, kMonthGroup},
    {kButtonClass, -1, 414, 144, 192, 192, kGroup, WS_EX_TRANSPARENT, kDayGroup},
    {kButtonClass, -1, 516, 6, 90, 102, kGroup, WS_EX_TRANSPARENT, kTimeGroup},
    {kStaticClass, -1, 6, 342, 36, 18, SS_CENTERIMAGE, 0, kAuditionLabel},
    // A long path keeps its file name in sight; the middle folders give way.
    {kStaticClass, CConfBGMExItemDlg::kAuditionText, 48, 342, 312, 18,
     SS_SUNKEN | SS_CENTERIMAGE | SS_NOPREFIX | SS_PATHELLIPSIS, 0, {}},
    {kButtonClass, CConfBGMExItemDlg::kStop, 366, 342, 36, 18, WS_TABSTOP, 0, L"STOP"},
    {kButtonClass, IDOK, 480, 342, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 546, 342, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// File names matching a search pattern; folders are skipped.
std::vector<std::wstring> FindNames(const std::wstring& pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    // Also the result when nothing matches, so a missing folder or an empty one simply gives no
    // names.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

void AppendRow(HWND list, const std::wstring& text)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // The current row count as index puts the new row at the end.
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // The cast only satisfies the structure's type; on insertion the list view reads the text and
    // does not write to it.
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int FindRow(HWND list, const std::wstring& text)
{
    LVFINDINFOW find{};
    // Asks for the whole text of the first column, not just its beginning. The search starts at
    // -1, before the first row, and gives -1 when there is no match.
    find.flags = LVFI_STRING;
    find.psz = text.c_str();
    return static_cast<int>(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

void SelectRow(HWND list, int row)
{
    LVITEMW state{};
    // Focus is set along with the selection, so that the arrow keys go on from this row.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

std::wstring ListBoxText(HWND listBox, int index)
{
    LRESULT length = SendMessageW(listBox, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR)
        return {};
    // LB_GETTEXT also writes the closing null, which LB_GETTEXTLEN does not count: a text of 3
    // characters needs a buffer of 4 and is cut back to 3.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(listBox, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void AddListBoxText(HWND listBox, const std::wstring& text)
{
    SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void DeleteSelectedListBoxItem(HWND listBox)
{
    LRESULT selected = SendMessageW(listBox, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR)
        SendMessageW(listBox, LB_DELETESTRING, selected, 0);
}

// A key "a.wav" with the title "Intro" gives "a.wav <Intro>". ShowTargets and OnAddTarget both use
// this form, which lets OnAddTarget find present entries by comparing whole texts.
std::wstring SceneText(const std::wstring& key)
{
    return key + L" <" + MusicTitles.Lookup(key) + L">";
}
} // namespace

std::vector<std::wstring> ListBoxTexts(HWND listBox)
{
    std::vector<std::wstring> texts;
    int count = static_cast<int>(SendMessageW(listBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        texts.push_back(ListBoxText(listBox, i));
    return texts;
}

std::wstring SelectedListViewText(HWND list)
{
    // Both list views allow a single selection, so the first selected row is the only one. Without
    // one the result is an empty text.
    int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0)
        return {};
    std::wstring buffer(1024, L'\0');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    int length = static_cast<int>(SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // The message returns the number of characters copied, without the null; the buffer is cut to
    // that length.
    buffer.resize(static_cast<size_t>(std::max(0, length)));
    return buffer;
}

CConfBGMExItemDlg::CConfBGMExItemDlg()
{
    // The drop target is a member that passes dropped files back to this dialog, for which it
    // needs the pointer.
    dropTarget_.owner = this;
}

CConfBGMExItemDlg::~CConfBGMExItemDlg()
{
    ClosePlayer();
}

void CConfBGMExItemDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Begin({texts::ConfBGMExItemDlg, 612, 366});
    tmpl.Add(kItems);
    // Three toggles to a line, 30 units apart: i = 4, labelled "5", gets x = 420 + 30 * 1 = 450
    // and y = 18 + 30 * 1 = 48. Ids run on from kFirstMonth, as GridStates and OnContextMenu
    // expect.
    for (int i = 0; i < kMonthCount; ++i) {
        auto x = static_cast<short>(420 + 30 * (i % 3));
        auto y = static_cast<short>(18 + 30 * (i / 3));
        tmpl.Add({kButtonClass, kFirstMonth + i, x, y, 24, 24, kToggle, 0, kNumbers[i]});
    }
    // Five to a line: i = 7, labelled "8", gets x = 423 + 36 * 2 = 495 and y = 156 + 30 * 1 = 186.
    for (int i = 0; i < kDayCount; ++i) {
        auto x = static_cast<short>(423 + 36 * (i % 5));
        auto y = static_cast<short>(156 + 30 * (i / 5));
        tmpl.Add({kButtonClass, kFirstDay + i, x, y, 30, 24, kToggle, 0, kNumbers[i]});
    }
    // Filled downwards, three to a column, unlike the other two grids: i = 4 gets x = 522 + 42 * 1
    // = 564 and y = 18 + 30 * 1 = 48.
    for (int i = 0; i < kPeriodCount; ++i) {
        auto x = static_cast<short>(522 + 42 * (i / 3));
        auto y = static_cast<short>(18 + 30 * (i % 3));
        tmpl.Add({kButtonClass, kFirstPeriod + i, x, y, 36, 24, kToggle, 0, kTimeOfDay[i]});
    }
}

bool CConfBGMExItemDlg::OnInitDialog()
{
    // WM_DROPFILES goes to the list box and not to the dialog, so the list box is subclassed to
    // get hold of it.
    dropTarget_.SubclassWindow(Item(kPlayList));
    DragAcceptFiles(Item(kPlayList), TRUE);

    // The player's types start one higher than the combo's indexes: device 0 becomes type 1 and
    // device 2 becomes type 3. Anything else, such as -1 for no selection, gives the null device.
    int type = device >= 0 && device <= 2 ? device + 1 : kAudioDeviceNull;
    player_ = std::make_unique<CAudioPlayer>(type, Hwnd());
    player_->SetSoundFont(soundFont);

    InsertListColumns(Item(kSceneList), {&kFileNameColumn, &kSceneColumn});
    InsertListColumns(Item(kCandidateList), {&kFileNameColumn});
    for (const std::wstring& key : MusicTitles.Keys()) {
        HWND scenes = Item(kSceneList);
        AppendRow(scenes, key);
        // The row just appended is the last one, so its index is the count less one.
        int row = static_cast<int>(SendMessageW(scenes, LVM_GETITEMCOUNT, 0, 0)) - 1;
        std::wstring title = MusicTitles.Lookup(key);
        LVITEMW sub{};
        sub.iSubItem = 1;
        // The structure wants a writable pointer, hence the local copy of the title.
        sub.pszText = title.data();
        SendMessageW(scenes, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
    }
    // The player must exist by now, since it supplies the file patterns. Both list views must be
    // filled before ShowTargets and ShowPlayFiles, which look for their entries there.
    FillCandidates();
    ShowTargets();
    ShowToggles();
    ShowPlayFiles();
    CenterWindowOnParent(Hwnd());
    return true;
}

void CConfBGMExItemDlg::InsertListColumns(HWND list, const std::vector<const TextPair*>& columns)
{
    // A mask of 0 makes the value replace all extended styles at once.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (size_t i = 0; i < columns.size(); ++i) {
        std::wstring text = columns[i]->Current();
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = text.data();
        column.cx = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str()))) + 15;
        column.iSubItem = static_cast<int>(i);
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        SendMessageW(list, LVM_SETCOLUMNWIDTH, i, kListColumnWidth);
    }
}

void CConfBGMExItemDlg::FillCandidates()
{
    HWND list = Item(kCandidateList);
    std::vector<std::wstring> patterns;
    for (int i = 0; i < player_->GetPatternCount(); ++i)
        patterns.push_back(player_->GetPattern(i));
    const std::wstring joined = JoinPatterns(patterns);
    // The folder search order differs between file systems: each folder's files are listed by name.
    auto addGroup = [&](const std::wstring& folder, bool withPlayerFiles) {
        // Collected anew for each folder, so sorting stays within the folder and the folders
        // follow one another in the list.
        std::vector<std::wstring> names;
        if (withPlayerFiles) {
            for (const std::wstring& name : FindNames(folder + L"\\*.lnk")) {
                wchar_t target[MAX_PATH] = {};
                // A shortcut that cannot be resolved is left out.
                if (FAILED(ResolveShortcut((folder + L"\\" + name).c_str(), target, MAX_PATH)))
                    continue;
                // What counts is the file the shortcut leads to, checked against the player's
                // patterns; the list gets the name of the shortcut itself.
                if (ShortcutTargetListed(joined, target))
                    names.push_back(name);
            }
            for (const std::wstring& pattern : patterns) {
                for (const std::wstring& name : FindNames(folder + L"\\" + pattern))
                    names.push_back(name);
            }
        } else {
            // This folder is searched for a fixed set of types, whatever the player's own patterns
            // are.
            for (const wchar_t* pattern : {L"*.flac", L"*.ogg", L"*.mp3", L"*.mid"}) {
                for (const std::wstring& name : FindNames(folder + L"\\" + pattern))
                    names.push_back(name);
            }
        }
        // Compared in lower case, so "B.mid" comes after "a.mid"; names that differ only in case
        // keep the order in which they were found.
        std::stable_sort(names.begin(), names.end(),
                         [](const std::wstring& a, const std::wstring& b) { return Lower(a) < Lower(b); });
        for (const std::wstring& name : names)
            AppendRow(list, name);
    };
    addGroup(Folders.userMusicFolder, true);
    addGroup(Folders.userSoundFolder, true);
    addGroup(Folders.soundFolder, false);
}

void CConfBGMExItemDlg::ShowTargets()
{
    HWND scenes = Item(kSceneList);
    // A single target that the scene list knows is shown as the selection there and the list box
    // stays empty, which is the state OnOK reads back as one target. A single unknown target falls
    // through to the list box, so that it is not lost.
    if (row.targets.size() == 1) {
        int found = FindRow(scenes, row.targets[0]);
        if (found >= 0) {
            SelectRow(scenes, found);
            return;
        }
    }
    // Known keys are shown with their title, other targets just as they are.
    for (const std::wstring& target : row.targets)
        AddListBoxText(Item(kTargetList), MusicTitles.Contains(target) ? SceneText(target) : target);
}

void CConfBGMExItemDlg::ShowToggles()
{
    SetGridStates(MusicGrid::Month, GridFromTexts(MusicGrid::Month, row.months));
    SetGridStates(MusicGrid::Day, GridFromTexts(MusicGrid::Day, row.days));
    SetGridStates(MusicGrid::Period, GridFromTexts(MusicGrid::Period, row.periods));
}

void CConfBGMExItemDlg::ShowPlayFiles()
{
    HWND candidates = Item(kCandidateList);
    // The same arrangement as in ShowTargets. A file given by its full path is not among the
    // candidates, which are bare names, and so goes into the list box.
    if (row.playFiles.size() == 1) {
        int found = FindRow(candidates, row.playFiles[0]);
        if (found >= 0) {
            SelectRow(candidates, found);
            return;
        }
    }
    for (const std::wstring& file : row.playFiles)
        AddListBoxText(Item(kPlayList), file);
}

int CConfBGMExItemDlg::FirstToggleId(MusicGrid grid) const
{
    switch (grid) {
    case MusicGrid::Month: return kFirstMonth;
    case MusicGrid::Day: return kFirstDay;
    default: return kFirstPeriod;
    }
}

// Element i belongs to the toggle with the id FirstToggleId(grid) + i; SetGridStates uses the same
// order, so a result can be changed and handed back.
std::vector<bool> CConfBGMExItemDlg::GridStates(MusicGrid grid) const
{
    std::vector<bool> states;
    for (int i = 0; i < GridSize(grid); ++i)
        states.push_back(IsDlgButtonChecked(Hwnd(), FirstToggleId(grid) + i) == BST_CHECKED);
    return states;
}

void CConfBGMExItemDlg::SetGridStates(MusicGrid grid, const std::vector<bool>& states)
{
    for (size_t i = 0; i < states.size(); ++i)
        CheckDlgButton(Hwnd(), FirstToggleId(grid) + static_cast<int>(i), states[i] ? BST_CHECKED : BST_UNCHECKED);
}

bool CConfBGMExItemDlg::OnCommand(int id, int code, HWND control)
{
    switch (id) {
    case kAddTarget: OnAddTarget(); return true;
    case kRemoveTarget: DeleteSelectedListBoxItem(Item(kTargetList)); return true;
    case kAddPlayFile: OnAddPlayFile(); return true;
    case kRemovePlayFile: DeleteSelectedListBoxItem(Item(kPlayList)); return true;
    case kStop:
        if (player_)
            player_->Stop();
        SetDlgItemTextW(Hwnd(), kAuditionText, L"");
        return true;
    // Both ways out run OnOK, which rebuilds row and closes the player; the id becomes the
    // dialog's result, by which the caller decides whether to use row.
    case IDOK:
    case IDCANCEL: OnOK(id); return true;
    }
    return CDialogBase::OnCommand(id, code, control);
}

bool CConfBGMExItemDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CONTEXTMENU) {
        // The casts to short keep the sign of positions left of or above the primary monitor.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (lParam == -1) {
            // From the keyboard: the top left corner of the control.
            RECT rect{};
            GetWindowRect(reinterpret_cast<HWND>(wParam), &rect);
            at = {rect.left, rect.top};
        }
        OnContextMenu(reinterpret_cast<HWND>(wParam), at);
        result = 0;
        return true;
    }
    return false;
}

void CConfBGMExItemDlg::OnDestroy()
{
    // The list box must no longer send its messages to dropTarget_, which goes away with this
    // object.
    dropTarget_.Unsubclass();
    ClosePlayer();
}

bool CConfBGMExItemDlg::CDropTarget::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    // Other messages return false here, so the list box goes on handling them itself.
    if (message != WM_DROPFILES || !owner)
        return false;
    owner->OnDropFiles(reinterpret_cast<HDROP>(wParam));
    result = 0;
    return true;
}

void CConfBGMExItemDlg::OnAddTarget()
{
    std::wstring key = SelectedListViewText(Item(kSceneList));
    if (key.empty())
        return;
    std::wstring text = SceneText(key);
    HWND targets = Item(kTargetList);
    // A scene is listed once: if its text is already there, that entry is selected instead of
    // added.
    std::vector<std::wstring> present = ListBoxTexts(targets);
    auto found = std::find(present.begin(), present.end(), text);
    if (found != present.end())
        SendMessageW(targets, LB_SETCURSEL, static_cast<WPARAM>(found - present.begin()), 0);
    else
        AddListBoxText(targets, text);
}

void CConfBGMExItemDlg::OnAddPlayFile()
{
    if (SendMessageW(Item(kCandidateList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) < 0)
        return;
    // Added without a search for an equal entry, unlike in OnAddTarget, so a file can stand in the
    // list more than once.
    AddListBoxText(Item(kPlayList), SelectedListViewText(Item(kCandidateList)));
}

void CConfBGMExItemDlg::OnDropFiles(HDROP drop)
{
    std::vector<std::wstring> rejected;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        wchar_t path[kMaxPath] = {};
        DragQueryFileW(drop, i, path, kMaxPath);
        // Opening is the test whether the player can handle the file; it is closed again at once,
        // before the next one. Without a player every file counts as rejected.
        bool opened = player_ && player_->Open(path, 1);
        if (player_)
            player_->Close();
        if (opened)
            AddListBoxText(Item(kPlayList), path);
        else
            rejected.push_back(path);
    }
    // Rejected files are gathered and reported in one message after the loop.
    if (!rejected.empty())
        ShowMessageBox(Hwnd(), RejectedFilesMessage(rejected).c_str(), kProductTitle.Current().c_str(), MB_OK);
    // Frees the memory of the drop, so it has to come after the last DragQueryFileW.
    DragFinish(drop);
}

void CConfBGMExItemDlg::OnContextMenu(HWND window, POINT at)
{
    int id = GetDlgCtrlID(window);
    if (id == kTargetList || id == kSceneList || id == kPlayList || id == kCandidateList) {
        OnAudition(window, at);
        return;
    }
    // The ids of a grid are consecutive, so the distance from the first one is the toggle's index:
    // kFirstDay + 7 gives 7, the day labelled "8". Controls outside the three ranges get no menu.
    if (id >= kFirstMonth && id < kFirstMonth + kMonthCount)
        OnGridMenu(MusicGrid::Month, id - kFirstMonth, at);
    else if (id >= kFirstDay && id < kFirstDay + kDayCount)
        OnGridMenu(MusicGrid::Day, id - kFirstDay, at);
    else if (id >= kFirstPeriod && id < kFirstPeriod + kPeriodCount)
        OnGridMenu(MusicGrid::Period, id - kFirstPeriod, at);
}

void CConfBGMExItemDlg::OnGridMenu(MusicGrid grid, int clicked, POINT at)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    const TextPair& any = grid == MusicGrid::Month ? kAnyMonth : grid == MusicGrid::Day ? kAnyDay : kAnyPeriod;
    AppendMenuW(menu, MF_STRING, kGridAny, any.Current().c_str());
    // Times of day are picked by day and night, where months and days offer the clicked toggle's
    // row and column.
    if (grid == MusicGrid::Period) {
        AppendMenuW(menu, MF_STRING, kGridDaytime, kSelectDaytime.Current().c_str());
        AppendMenuW(menu, MF_STRING, kGridNighttime, kSelectNighttime.Current().c_str());
    } else {
        AppendMenuW(menu, MF_STRING, kGridRow, kSelectRow.Current().c_str());
        AppendMenuW(menu, MF_STRING, kGridColumn, kSelectColumn.Current().c_str());
    }
    UINT command = RunPopupMenu(menu, Hwnd(), at);
    DestroyMenu(menu);
    if (!command)
        return;
    // All states are read, changed in place by the chosen command and written back together;
    // clicked tells the command which row or column is meant.
    std::vector<bool> states = GridStates(grid);
    ApplyGridCommand(grid, states, clicked, static_cast<int>(command));
    SetGridStates(grid, states);
}

void CConfBGMExItemDlg::OnAudition(HWND window, POINT at)
{
    std::wstring text;
    int id = GetDlgCtrlID(window);
    // A right click does not move the selection of a list box, so the entry under the mouse is
    // looked up and selected here. For the list views the selected row is taken.
    if (id == kTargetList || id == kPlayList) {
        POINT client = at;
        // The menu position is in screen coordinates, while the list box expects its own.
        ScreenToClient(window, &client);
        RECT area{};
        GetClientRect(window, &area);
        if (!PtInRect(&area, client))
            return;
        // Below the last item the list box still names the nearest item (flagged as outside any
        // item); that item is the one meant.
        LRESULT hit = SendMessageW(window, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
        int count = static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0));
        // The low word is the item's index; the high word only flags a point outside the items.
        int index = LOWORD(hit);
        if (count <= 0)
            return;
        // Keeps the index within the list: with 3 items the highest one is 2.
        if (index >= count)
            index = count - 1;
        SendMessageW(window, LB_SETCURSEL, index, 0);
        text = ListBoxText(window, index);
    } else {
        text = SelectedListViewText(window);
    }
    std::wstring name = AuditionName(text);
    if (name.empty())
        return;

    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    // The name serves as a heading; it is greyed and cannot be chosen.
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, name.c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAuditionCommand, kAuditionItem.Current().c_str());
    UINT command = RunPopupMenu(menu, Hwnd(), at);
    DestroyMenu(menu);
    if (command != kAuditionCommand)
        return;

    std::wstring path;
    // Besides being found, the path must be shorter than kMaxPath, so at most 259 characters.
    bool found = ResolveMusicPath(path, name) != 0 && path.size() < kMaxPath;
    // Shown before the check, so the text changes even if nothing can be played.
    SetDlgItemTextW(Hwnd(), kAuditionText, path.c_str());
    if (!found || !player_)
        return;
    // The previous audition is ended and its file closed before the player opens the next one.
    player_->Stop();
    player_->Close();
    if (player_->Open(path, 1))
        player_->Play();
}

void CConfBGMExItemDlg::OnOK(int id)
{
    HWND targets = Item(kTargetList);
    row.targets = ListBoxTexts(targets);
    SendMessageW(targets, LB_RESETCONTENT, 0, 0);
    // Entries in the list box take precedence; only when it is empty does the selected scene
    // count. With nothing selected either, the row gets one empty target, so the vector never
    // stays empty.
    if (row.targets.empty())
        row.targets.push_back(SelectedListViewText(Item(kSceneList)));
    row.months = TextsFromGrid(MusicGrid::Month, GridStates(MusicGrid::Month));
    row.days = TextsFromGrid(MusicGrid::Day, GridStates(MusicGrid::Day));
    row.periods = TextsFromGrid(MusicGrid::Period, GridStates(MusicGrid::Period));
    row.playFiles = ListBoxTexts(Item(kPlayList));
    // The same fallback for the files: an empty list box means the selected candidate, or one
    // empty text without a selection.
    if (row.playFiles.empty())
        row.playFiles.push_back(SelectedListViewText(Item(kCandidateList)));
    ClosePlayer();
    EndDialog(id);
}

// Called from OnOK, OnDestroy and the destructor, whichever comes first. Releasing player_ turns
// the later calls into no-ops, and the other methods test it before use.
void CConfBGMExItemDlg::ClosePlayer()
{
    if (!player_)
        return;
    player_->Close();
    player_.reset();
}
