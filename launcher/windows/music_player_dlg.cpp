/*
 * Runs the music panel: OnMusicRequest decodes a request and matches it to candidates, one is
 * drawn at random, and PlayFile starts it on the single player the panel owns. OnInitDialog works
 * in a fixed order, because the player's kind, its sound font and the master volume come out of
 * the two tables loaded first. currentPath_ ties the parts together: it decides whether a request
 * restarts anything, and under which file ApplyVolume stores a volume. Volumes stay in memory
 * until SaveState, which needs the window, writes them.
 */
#include "launcher/windows/music_player_dlg.h"

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>

#include "common/audio/audio_player.h"
#include "common/audio/bass_player.h"
#include "common/audio/vst_host.h"
#include "common/folders.h"
#include "common/format.h"
#include "common/hub.h"
#include "common/music_path.h"
#include "common/records.h"
#include "common/table_load.h"

namespace {

constexpr DialogClass kListViewClass{L"SysListView32"};
constexpr DialogClass kTrackbarClass{L"msctls_trackbar32"};
// WS_VISIBLE is left out on purpose: the panel is created hidden and shows only when something
// else asks for it.
constexpr DWORD kPanelStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_MODALFRAME |
                              DS_SETFONT | DS_FIXEDSYS;
constexpr DWORD kLabel = SS_RIGHT | SS_CENTERIMAGE;
constexpr DWORD kCentredLabel = SS_CENTER | SS_CENTERIMAGE;
constexpr DWORD kField = SS_LEFTNOWORDWRAP | SS_SUNKEN | SS_NOPREFIX | SS_CENTERIMAGE;
constexpr DWORD kValue = SS_CENTER | SS_SUNKEN | SS_CENTERIMAGE;
constexpr int kIconResource = 204;
// Path length without the terminating null; a buffer for a path needs one more, as in
// OnChangeSoundFont.
constexpr int kPathChars = 259;
constexpr int kTrackbarPage = 10;

const TextPair kOriginalFileLabel{L"Original File:", L"差し替え前のファイル名："};
const TextPair kDateTimeLabel{L"Date/Time:", L"日付と時刻："};
const TextPair kCandidatesLabel{L"List of candidate:", L"演奏候補："};
const TextPair kRandLabel{L"Rand", L"乱数値"};
const TextPair kPlayingLabel{L"Playing File:", L"再生中の音楽ファイル名："};
const TextPair kSoundFontLabel{L"Soundfont:", L"サウンドフォント："};
const TextPair kChangeButton{L"Change", L"変更"};
const TextPair kMasterLabel{L"Master Volume:", L"マスターボリューム："};
const TextPair kVolumeLabel{L"Volume:", L"ボリューム："};
const TextPair kErrorLabel{L"Error information:", L"エラー情報："};
const TextPair kFileNotFound{L"[%ls] File not found.", L"[%ls] ファイルが見つかりません。"};
const TextPair kSoundFontFailed{L"Failed to change soundfont.", L"サウンドフォントの変更に失敗。"};
const TextPair kSoundFontUnused{L"Sound Font is not loaded. (MCI/DirectMusic)",
                                L"サウンドフォントを使用していません。（MCI/DirectMusicで演奏中）"};
const TextPair kUnsavedVolumes{L"the volumes of this run", L"今回の音量"};
// Shares of the list's width for file name and volume: of 200 usable pixels the first column gets
// 150, the second 50.
const int kColumnWeights[2] = {3, 1};

// Items with id -1 are never looked up again and stay at the top left. Each item with an id of its
// own also has an entry in kPlacements; a new control that should follow the window's size needs
// both.
const DialogItem kPanelItems[] = {
    {kStaticClass, -1, 6, 6, 72, 12, kLabel, 0, kOriginalFileLabel},
    {kStaticClass, kMusicOriginalFile, 84, 6, 144, 12, kField, 0, {}},
    {kStaticClass, kMusicMapObjIdLabel, 234, 6, 36, 12, kCentredLabel, 0, L"MapObjID"},
    {kStaticClass, -1, 6, 24, 72, 12, kLabel, 0, kDateTimeLabel},
    {kStaticClass, kMusicDateTime, 84, 24, 144, 12, kField, 0, {}},
    {kStaticClass, kMusicMapObjId, 234, 24, 36, 12, kValue, 0, L"N/A"},
    {kStaticClass, -1, 6, 42, 72, 12, kLabel, 0, kCandidatesLabel},
    {kListViewClass, kMusicCandidates, 84, 42, 144, 66, LVS_REPORT | WS_BORDER | WS_TABSTOP, 0, {}},
    {kStaticClass, kMusicRandLabel, 234, 42, 36, 12, kCentredLabel, 0, kRandLabel},
    {kStaticClass, kMusicRand, 234, 60, 36, 12, kValue, 0, L"0"},
    {kStaticClass, kMusicArrow, 85, 115, 144, 12, kCentredLabel, 0, L"↓"},
    {kStaticClass, kMusicPlayingLabel, 6, 132, 72, 12, kLabel, 0, kPlayingLabel},
    {kStaticClass, kMusicPlayingFile, 84, 132, 144, 12, kField, 0, {}},
    {kStaticClass, kMusicSoundFontLabel, 6, 150, 72, 12, kLabel, 0, kSoundFontLabel},
    {kStaticClass, kMusicSoundFont, 84, 150, 144, 12, kField, 0, {}},
    {kButtonClass, kMusicChangeFont, 234, 150, 36, 12, WS_TABSTOP, 0, kChangeButton},
    {kStaticClass, kMusicMasterLabel, 6, 168, 72, 12, kLabel, 0, kMasterLabel},
    {kTrackbarClass, kMusicMasterSlider, 84, 168, 144, 12, TBS_NOTICKS | WS_TABSTOP, 0, {}},
    {kStaticClass, kMusicMasterValue, 234, 168, 36, 12, kValue, 0, L"100"},
    {kStaticClass, kMusicVolumeLabel, 6, 186, 72, 12, kLabel, 0, kVolumeLabel},
    {kTrackbarClass, kMusicVolumeSlider, 84, 186, 144, 12, TBS_NOTICKS | WS_TABSTOP, 0, {}},
    {kStaticClass, kMusicVolumeValue, 234, 186, 36, 12, kValue, 0, L"100"},
    {kStaticClass, kMusicErrorLabel, 6, 204, 72, 12, kLabel, 0, kErrorLabel},
    {kStaticClass, kMusicErrorInfo, 84, 204, 144, 12, kField, 0, {}},
};

// Where each control goes when the window is sized (dialog units; see CSizingDialog::PlaceControl).
struct Placement {
    int id;
    int left, top, right, bottom;
};
// Negative values count from the right or bottom edge. At the template's size of 276 by 222, a
// right of -48 means 228, the same edge as 84 + 144 in kPanelItems, and a top of -18 means 204.
// Keep both tables in step, or controls jump at the first layout.
const Placement kPlacements[] = {
    {kMusicOriginalFile, 84, 6, -48, 18},     {kMusicDateTime, 84, 24, -48, 36},
    {kMusicMapObjIdLabel, -42, 6, -6, 18},    {kMusicMapObjId, -42, 24, -6, 36},
    {kMusicCandidates, 84, 42, -48, -114},    {kMusicRandLabel, -42, 42, -6, 54},
    {kMusicRand, -42, 60, -6, 72},            {kMusicArrow, 84, -108, -48, -96},
    {kMusicPlayingLabel, 6, -90, 78, -78},    {kMusicPlayingFile, 84, -90, -48, -78},
    {kMusicSoundFontLabel, 6, -72, 78, -60},  {kMusicSoundFont, 84, -72, -48, -60},
    {kMusicChangeFont, -42, -72, -6, -60},    {kMusicMasterLabel, 6, -54, 78, -42},
    {kMusicMasterSlider, 84, -54, -48, -42},  {kMusicMasterValue, -42, -54, -6, -42},
    {kMusicVolumeLabel, 6, -36, 78, -24},     {kMusicVolumeSlider, 84, -36, -48, -24},
    {kMusicVolumeValue, -42, -36, -6, -24},   {kMusicErrorLabel, 6, -18, 78, -6},
    {kMusicErrorInfo, 84, -18, -48, -6},
};

// LR_SHARED leaves the icons in the system's care, so nothing here has to destroy them, and
// nothing may.
void SetPanelIcons(HWND window)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto load = [&](int cx, int cy) {
        return reinterpret_cast<LPARAM>(
            LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, cx, cy, LR_SHARED));
    };
    SendMessageW(window, WM_SETICON, ICON_BIG, load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    SendMessageW(window, WM_SETICON, ICON_SMALL, load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
}

int TrackbarPosition(HWND trackbar)
{
    return ClampMusicVolume(static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0)));
}

} // namespace

// The option is compared as text, not as a number: a value such as "3" matches none of the three
// and gives the null device, while a missing option falls back to BASS.
int MusicPlayerKind(const CZcsvTable& table)
{
    const int option = table.OptionIndex(L"Device");
    if (option < 0)
        return kAudioDeviceBass;
    const std::wstring value = table.GetOptionValue(option);
    if (value == L"0")
        return kAudioDeviceBass;
    if (value == L"1")
        return kAudioDeviceMci;
    if (value == L"2")
        return kAudioDeviceDirectMusic;
    return kAudioDeviceNull;
}

CMusicPlayerDlg::CMusicPlayerDlg() : CSizingDialog(499, 455), volumeNotice_(L"Volume.zcsv", kUnsavedVolumes) {}

// The window has to go here and not in the base destructor: by then OnDestroy would no longer
// reach this class, and the members that its messages use would be gone.
CMusicPlayerDlg::~CMusicPlayerDlg()
{
    DestroyPanel();
}

void CMusicPlayerDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    // Found by the library under this caption alone.
    tmpl.Build({CompanionWindowTitles::MusicPanel.name, 276, 222, kPanelStyle}, kPanelItems);
}

bool CMusicPlayerDlg::CreatePanel()
{
    return Create(nullptr) != nullptr;
}

void CMusicPlayerDlg::DestroyPanel()
{
    // The second test covers a handle whose window has already been destroyed, so calling this
    // again from the destructor does no harm.
    if (Hwnd() && IsWindow(Hwnd()))
        DestroyWindow(Hwnd());
}

// The player was given this window's handle, so it is released with the window. Later calls find
// player_ null, which is why the methods that use it test it first.
void CMusicPlayerDlg::OnDestroy()
{
    player_.reset();
}

bool CMusicPlayerDlg::OnInitDialog()
{
    SetPanelIcons(Hwnd());
    SetWindowTextW(Hwnd(), CompanionCaption(CompanionWindowTitles::MusicPanel).c_str());
    list_ = Item(kMusicCandidates);

    // Both tables come before everything that reads them: the player kind and sound font from the
    // first, the master volume from the second. InsertListColumns must follow LoadVolumeTable,
    // since it also adds columns to the table loaded there.
    LoadMusicTable();
    LoadVolumeTable();
    InsertListColumns();

    for (int id : {kMusicMasterSlider, kMusicVolumeSlider}) {
        SendMessageW(Item(id), TBM_SETRANGE, FALSE, MAKELPARAM(kMinMusicVolume, kMaxMusicVolume));
        SendMessageW(Item(id), TBM_SETPAGESIZE, 0, kTrackbarPage);
    }

    // Seeded from the system, so that runs do not all draw the same sequence; Reseed replaces this
    // with a known seed.
    std::random_device source;
    engine_.seed(source());

    // The kind is settled once, here. A later reload of the rules does not build another player,
    // so a changed "Device" takes effect when the panel is next created.
    playerKind_ = MusicPlayerKind(bgmTable_);
    player_ = std::make_unique<CAudioPlayer>(playerKind_, Hwnd());
    SetSoundFont(soundFont_);

    // A missing option means full volume; one that is present is clamped into the slider's range.
    const int option = volumeTable_.OptionIndex(L"MasterVolume");
    const int master = option < 0 ? kMaxMusicVolume : ClampMusicVolume(OptionInt(volumeTable_, L"MasterVolume"));
    // No file has been started yet, so the file volume shows 0 until PlayFile puts in the stored
    // one.
    SetVolumeSliders(master, 0);

    // A WM_SIZE that arrived before list_ was set was turned away by OnSize, so the first layout
    // is made by hand.
    RECT client{};
    GetClientRect(Hwnd(), &client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return true;
}

void CMusicPlayerDlg::LoadMusicTable()
{
    // A file that is gone or cannot be read keeps the rules in force: a typo while editing must
    // not make every track play its own file until the next good reload.
    CZcsvTable table;
    if (!table.Load(L"BGMEx.zcsv"))
        return;
    bgmTable_ = table;
    soundFont_ = bgmTable_.GetOptionValue(bgmTable_.OptionIndex(L"SoundFont"));
    rules_ = BuildMusicRules(bgmTable_);
}

void CMusicPlayerDlg::LoadVolumeTable()
{
    // A file that is there but could not be read is kept as it is: the end of the run must not
    // replace it by this run's volumes alone.
    volumeUnreadable_ = LoadTableForEditing(volumeTable_, L"Volume.zcsv") == TableLoad::Rejected;
    volumes_.Load(volumeTable_);
}

void CMusicPlayerDlg::InsertListColumns()
{
    for (int i = 0; i < 2; ++i) {
        // A copy in the current language, because LVCOLUMNW wants a writable text pointer.
        std::wstring header = kColumnsVolume[i].Current();
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = header.data();
        // Wide enough for the heading plus 15 pixels, so a 60-pixel heading gives 75. OnSize later
        // replaces this by the weighted widths.
        column.cx = static_cast<int>(SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0,
                                                  reinterpret_cast<LPARAM>(header.c_str()))) + 15;
        SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        // The table gets the English name whatever language the list shows, so the file's columns
        // do not depend on the display language.
        volumeTable_.AddColumn(kColumnsVolume[i].English());
    }
}

// Returns false until OnInitDialog has set list_, as there is nothing to place before that.
bool CMusicPlayerDlg::OnSize(UINT, int cx, int cy)
{
    if (list_ == nullptr)
        return false;
    for (const Placement& place : kPlacements)
        PlaceControl(Hwnd(), Item(place.id), cx, cy, place.left, place.top, place.right, place.bottom);

    RECT listRect{};
    GetWindowRect(list_, &listRect);
    // Room for a vertical scroll bar is kept free even when none shows, so that a long list does
    // not bring up a horizontal one too.
    const int usable = (listRect.right - listRect.left) - 2 * GetSystemMetrics(SM_CXEDGE) -
                       GetSystemMetrics(SM_CXVSCROLL);
    // Division rounds down, so the columns together never exceed the usable width: 203 pixels give
    // 152 and 50.
    for (int i = 0; i < 2; ++i)
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, i, kColumnWeights[i] * usable / (kColumnWeights[0] + kColumnWeights[1]));
    InvalidateRect(Hwnd(), nullptr, TRUE);
    InvalidateRect(reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0)), nullptr, TRUE);
    return true;
}

bool CMusicPlayerDlg::OnCommand(int id, int, HWND)
{
    // Enter, Escape and the close box reach a dialog as these two ids, so all of them end in
    // hiding.
    switch (id) {
    case IDOK:
    case IDCANCEL:
        // Hidden, never closed: the music goes on.
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    case kMusicChangeFont:
        OnChangeSoundFont();
        return true;
    }
    return false;
}

bool CMusicPlayerDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    // The record belongs to the sender and is valid only while this message is handled, so no
    // pointer into it may be kept. The answer is 1 even for a record that turns out not to be a
    // music request.
    case WM_COPYDATA:
        if (lParam != 0)
            OnMusicRequest(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        result = 1;
        return true;
    // Both trackbars are horizontal and report here. The handler does not ask which one moved, it
    // reads both.
    case WM_HSCROLL:
        OnTrackbarScroll(LOWORD(wParam));
        result = 0;
        return true;
    case MM_MCINOTIFY:
        OnMciNotify(wParam);
        result = 0;
        return true;
    }
    return CSizingDialog::OnMessage(message, wParam, lParam, result);
}

void CMusicPlayerDlg::SetItemText(int id, const std::wstring& text)
{
    SetDlgItemTextW(Hwnd(), id, text.c_str());
}

void CMusicPlayerDlg::OnMusicRequest(const COPYDATASTRUCT& data)
{
    // Every request first looks for a reload of the rules asked for by the configuration program.
    if (PendingReloadFlags(RELOAD_BGMEX)) {
        LoadMusicTable();
        // Cleared whether or not the load succeeded, so a broken file is not read again at every
        // request; another try needs the flag set anew.
        ClearReloadFlags(RELOAD_BGMEX);
    }
    MusicMessage message;
    if (!DecodeMusicMessage(data, message))
        return;
    if (message.kind == MUSIC_REQ_STOP || message.kind == MUSIC_REQ_CLOSE) {
        // Forgetting the path lets the next request for the same file start it; otherwise PlayFile
        // would take it for already playing and return.
        currentPath_.clear();
        if (player_) {
            if (message.kind == MUSIC_REQ_STOP)
                player_->Stop();
            else
                player_->Close();
        }
        return;
    }

    const MusicRequestRecord& request = message.request;
    // Kept in a member because PlayFile gets only a name; it opens the file with the loop setting
    // of the latest play request.
    loop_ = request.loop;
    MusicMatch match = MatchMusicRequest(rules_, request, volumes_, ResolveMusicPath);
    SetItemText(kMusicOriginalFile, match.originalFile);
    SetItemText(kMusicMapObjId, match.mapObjId);
    SetItemText(kMusicDateTime, match.dateTime);
    // When no rule yields a candidate, the list is emptied and PlayRandomCandidate returns at
    // once, so whatever was playing goes on.
    candidates_ = std::move(match.candidates);
    FillCandidateList();
    PlayRandomCandidate();
}

void CMusicPlayerDlg::FillCandidateList()
{
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < candidates_.size(); ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = candidates_[i].file.data();
        // The second column can be set only on an existing row, so the index the control returns
        // is used for it. The volumes shown are those at the time of the request; moving the
        // slider does not refresh them.
        int row = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        std::wstring volume = std::to_wstring(candidates_[i].volume);
        LVITEMW sub{};
        sub.iSubItem = 1;
        sub.pszText = volume.data();
        SendMessageW(list_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
    }
}

void CMusicPlayerDlg::PlayRandomCandidate()
{
    if (candidates_.empty())
        return;
    // The number shown is the index itself, counted from 0: "1" means the second row of the list.
    const unsigned index = DrawCandidate(engine_, static_cast<unsigned>(candidates_.size()));
    SetItemText(kMusicRand, FormatW(16, L"%u", index));
    PlayFile(candidates_[index].file);
}

void CMusicPlayerDlg::PlayFile(const std::wstring& name)
{
    if (!player_)
        return;
    std::wstring resolved;
    // currentPath_ is left alone here, so the track already playing goes on and only the field
    // reports the missing file.
    if (!ResolveMusicPath(resolved, name)) {
        ShowFileNotFound(name);
        return;
    }
    // The whole path: a long one cut short would never equal itself again and restart each time.
    if (resolved == currentPath_)
        return; // already playing: nothing restarts
    // Must be set before SetVolumeSliders below, which ends in ApplyVolume: with the old path
    // still here, the new file's volume would be stored for the previous file.
    currentPath_ = resolved;
    SetItemText(kMusicPlayingFile, resolved);
    const int volume = volumes_.Get(resolved);
    player_->Close();
    player_->Open(resolved, loop_);
    // Placed between Open and Play, so the volume is handed to the player before the music is
    // started.
    SetVolumeSliders(master_, volume);
    const bool ok = player_->Play();
    EnableWindow(Item(kMusicVolumeSlider), ok);
    EnableWindow(Item(kMusicVolumeValue), ok);
    if (!ok) {
        // The failed path stays current, so the same file is not tried again at once.
        ShowFileNotFound(resolved);
        return;
    }
    std::wstring error;
    player_->GetErrorText(error);
    SetItemText(kMusicErrorInfo, error);
    // Start of this track in milliseconds; OnMciNotify compares it with the time at which the end
    // is reported.
    startTime_ = timeGetTime();
}

void CMusicPlayerDlg::ShowFileNotFound(const std::wstring& text)
{
    // Allows 64 characters beyond a full path for the words around it.
    SetItemText(kMusicPlayingFile, FormatW(kPathChars + 64, kFileNotFound.Current().c_str(), text.c_str()));
    EnableWindow(Item(kMusicVolumeSlider), FALSE);
    EnableWindow(Item(kMusicVolumeValue), FALSE);
}

void CMusicPlayerDlg::SetSoundFont(const std::wstring& path)
{
    // Only BASS uses a sound font. With another device the field says so, and the path is not
    // tried.
    if (playerKind_ != kAudioDeviceBass) {
        SetItemText(kMusicSoundFont, kSoundFontUnused.Current());
        return;
    }
    CBassPlayer* bass = player_ ? player_->GetBassPlayer() : nullptr;
    if (bass == nullptr)
        return;
    // Both windows are handed over before SetSoundFont, since the path may name a VST instrument
    // instead of a font.
    bass->SetVstWindows(Item(kMusicPlayingFile), SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_VSTI_STATE_BOX)));
    SetItemText(kMusicSoundFont, bass->SetSoundFont(path) ? path : kSoundFontFailed.Current());
}

void CMusicPlayerDlg::ShowVstEditor()
{
    // The host that the panel's BASS player started for its instrument, if one runs.
    if (player_ && player_->GetBassPlayer() != nullptr)
        SendVstCommandBare(VST_CMD_SHOW_EDITOR);
}

// Moving a trackbar with TBM_SETPOS sends no scroll message, so the numbers and the player have to
// be updated here as well.
void CMusicPlayerDlg::SetVolumeSliders(int master, int volume)
{
    SendMessageW(Item(kMusicMasterSlider), TBM_SETPOS, TRUE, master);
    SendMessageW(Item(kMusicVolumeSlider), TBM_SETPOS, TRUE, volume);
    SetItemText(kMusicMasterValue, std::to_wstring(master));
    SetItemText(kMusicVolumeValue, std::to_wstring(volume));
    ApplyVolume(master, volume);
}

void CMusicPlayerDlg::ApplyVolume(int master, int volume)
{
    master = ClampMusicVolume(master);
    volume = ClampMusicVolume(volume);
    master_ = master;
    // Keyed by the file last started, never by the field's text: the field may hold a message.
    volumes_.Set(currentPath_, volume);
    if (player_)
        player_->SetVolume(static_cast<float>(master * volume) / 10000.0f);
}

void CMusicPlayerDlg::OnTrackbarScroll(int code)
{
    const int master = TrackbarPosition(Item(kMusicMasterSlider));
    const int volume = TrackbarPosition(Item(kMusicVolumeSlider));
    SetItemText(kMusicMasterValue, std::to_wstring(master));
    SetItemText(kMusicVolumeValue, std::to_wstring(volume));
    // While the thumb is dragged only the numbers follow. The volume is applied and stored when
    // the movement ends, which the trackbar also reports after keys and clicks.
    if (code == TB_ENDTRACK)
        ApplyVolume(master, volume);
}

void CMusicPlayerDlg::OnMciNotify(WPARAM code)
{
    // Notices of a play that was aborted, superseded or failed are passed over; only a track that
    // ran to its end may start again.
    if (code != MCI_NOTIFY_SUCCESSFUL || !player_)
        return;
    if (ShouldRestartTrack(timeGetTime(), startTime_)) {
        player_->Seek(0);
        player_->Play();
    }
}

void CMusicPlayerDlg::OnChangeSoundFont()
{
    wchar_t path[kPathChars + 1] = {};
    // Pairs of label and pattern separated by nulls. The last written null and the literal's own
    // terminator make the double null that ends the list.
    static const wchar_t kFilter[] = L"Sound Font (*.sf2)\0*.sf2\0SFZ (*.sfz)\0*.sfz\0"
                                     L"VST instruments (*.dll)\0*.dll\0All Files (*.*)\0*.*\0";
    OPENFILENAMEW open{};
    open.lStructSize = sizeof(open);
    open.hwndOwner = GetActiveWindow();
    open.lpstrFilter = kFilter;
    open.lpstrFile = path;
    open.nMaxFile = kPathChars + 1;
    open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Kept until the folder has been reset, because that has to happen after a cancelled dialog
    // too.
    const bool chosen = GetOpenFileNameW(&open) != FALSE;
    // Back to the launcher's folder before anything is loaded: what the dialog browsed must not
    // decide where outside programs are started from.
    SetCurrentDirectoryW(Folders.toolFolder.c_str());
    if (chosen)
        SetSoundFont(path);
}

void CMusicPlayerDlg::SaveState()
{
    // The volumes are loaded in OnInitDialog. Without a window there may be nothing loaded, and
    // saving would replace the user's file by defaults.
    if (Hwnd() == nullptr)
        return;
    if (volumeUnreadable_) {
        volumeNotice_.Tell(Hwnd());
        return;
    }
    volumes_.Write(volumeTable_, master_);
    volumeTable_.Save(L"Volume.zcsv");
}
