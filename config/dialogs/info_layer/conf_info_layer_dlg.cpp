/*
 * Lets the user arrange sample labels over a snapshot of the game and stores their places, anchors
 * and colours. Initialisation sizes the window to the game's client area and takes the picture;
 * the first timer tick then subclasses the labels, sets their font and moves them to their stored
 * places. From there the labels handle dragging and their own menus, and closing reads the
 * positions back from the windows. Coordinates are mirrored by anchor on the way in and on the way
 * out, both times with the client size taken at the start.
 */
#include "config/dialogs/info_layer/conf_info_layer_dlg.h"

#include <cwchar>
#include <string>

#include "common/color_text.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/info_layer/info_layer_geometry.h"
#include "config/dialogs/list_dialog_base.h"

namespace {

// What ties one overlay to its label: the prefix of its table options, the control id, the sample
// text, the menu name, and the older single-number setting used when no table was loaded.
struct ItemPlace {
    const wchar_t* name;
    int labelId;
    TextPair sample;
    TextPair displayName;
    int CSettingsStore::*legacyCode;
};

// The index is shared: items, the samples in kItems and the commands of the reset menu all follow
// this order, so a row moved here must move there too.
const ItemPlace kItemSpecs[CConfInfoLayerDlg::kItemCount] = {
    {L"Frame", 1005, {L" 12.3 fps", L" 12.3 fps"}, {L"Frame Rate 12.3fps", L"フレームレート 12.3fps"},
     &CSettingsStore::iInfoLayerFrame},
    {L"Stamina", 1000, {L"ST:123/123", L"ST:123/123"}, {L"Stamina ST:123/123", L"スタミナ ST:123/123"},
     &CSettingsStore::iInfoLayerStamina},
    {L"Satiety", 1001, {L"Food:1234", L"Food:1234"}, {L"Food:1234", L"満腹度 Food:1234"},
     &CSettingsStore::iInfoLayerSatiety},
    {L"Kelvane", 1002, {L"Kelvane Alert", L"Kelvane 注意報"}, {L"Kelvane Alert", L"Kelvane 注意報"},
     &CSettingsStore::iInfoLayerKelvane},
    {L"QuestCount", 1003, {L"Quest:0(0)", L"依頼残り:0(0)"}, {L"Quest Count", L"依頼残り"},
     &CSettingsStore::iInfoLayerQuestCount},
    {L"QuestNpcDir", 1004, {L"\x3000←\x3000Quest NPC Direction", L"\x3000←\x3000クエストNPC方向"},
     {L"Quest NPC Direction", L"クエストNPC方向"}, &CSettingsStore::iInfoLayerQuestNpcDir},
};

const TextPair kNotRunning{L"Ostrin is not running.", L"この設定はOstrinを起動した状態でないとできません。"};
const TextPair kResetPosition{L"Reset Position", L"位置リセット"};
const TextPair kResetAllQuestion{L"Do you want to reset the position of all items?",
                                 L"全ての項目の位置をリセットしますか？"};
const TextPair kSaveQuestion{L"Do you want to save the position and color?", L"位置と色を保存しますか？"};

// Without SS_NOTIFY a static control lets mouse hits through to the dialog, and the labels could
// not be dragged.
constexpr DWORD kLabelStyle = SS_NOTIFY;

// Labels first: the first child is on top, so they stay above the picture and take the mouse.
const DialogItem kItems[] = {
    {kStaticClass, 1005, 317, 7, 36, 8, kLabelStyle, 0, kItemSpecs[0].sample},
    {kStaticClass, 1000, 7, 154, 40, 8, kLabelStyle, 0, kItemSpecs[1].sample},
    {kStaticClass, 1001, 47, 154, 40, 8, kLabelStyle, 0, kItemSpecs[2].sample},
    {kStaticClass, 1002, 7, 7, 76, 8, kLabelStyle, 0, kItemSpecs[3].sample},
    {kStaticClass, 1003, 304, 174, 52, 8, kLabelStyle, 0, kItemSpecs[4].sample},
    {kStaticClass, 1004, 304, 186, 52, 24, kLabelStyle | SS_CENTERIMAGE, 0, kItemSpecs[5].sample},
    {kStaticClass, CConfInfoLayerDlg::kPictureId, 250, 130, 20, 20, SS_BITMAP | WS_CLIPSIBLINGS, 0, {}},
};

std::wstring OptionName(const wchar_t* name, const wchar_t* suffix) { return std::wstring(name) + suffix; }

} // namespace

// Neither WM_SETFONT nor STM_SETIMAGE hands over ownership, so both objects are deleted here,
// after the modal loop has ended and the controls no longer draw with them.
CConfInfoLayerDlg::~CConfInfoLayerDlg()
{
    if (capture_)
        DeleteObject(capture_);
    if (font_)
        DeleteObject(font_);
}

void CConfInfoLayerDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    // This size lasts only until OnInitDialog fits the window to the game.
    tmpl.Build({texts::ConfInfoLayerDlg, 258, 78}, kItems);
}

bool CConfInfoLayerDlg::OnInitDialog()
{
    // The slot may be empty or name a window that has since closed, so the handle is tested before
    // use.
    HWND game = SlotToWindow(ReadHubSlot(FindHubWindow(), HUB_GAME_HWND));
    if (!game || !IsWindow(game)) {
        // No timer yet: nothing may run under this message without a game size.
        ShowMessageBox(Hwnd(), kNotRunning.Current().c_str(), L"", MB_OK);
        EndDialog(IDCANCEL);
        return true;
    }
    RECT client{};
    GetClientRect(game, &client);
    clientWidth = client.right - client.left;
    clientHeight = client.bottom - client.top;
    // Grows the client size by the dialog's own borders and caption, so that one pixel of the
    // editor is one pixel of the game. With borders of 8 on each side, a client width of 800 gives
    // left -8 and right 808, hence a window 816 wide.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Hwnd(), GWL_EXSTYLE)));
    SetWindowPos(Hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(Item(kPictureId), nullptr, 0, 0, clientWidth, clientHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    CaptureGame(game);
    // Centred only now, because the position depends on the final size.
    CenterWindowOnParent(Hwnd());
    // The labels are placed on the first tick, not here; until then placed_ is false and the reset
    // menu stays shut.
    SetTimer(Hwnd(), kTimerId, kTimerPeriodMs, nullptr);
    return true;
}

// Copies the game's pixels into capture_ and shows them in the picture control. OnInitDialog
// ignores the result: without a picture the labels can still be placed.
bool CConfInfoLayerDlg::CaptureGame(HWND game)
{
    if (clientWidth <= 0 || clientHeight <= 0)
        return false;
    HDC gameDc = GetDC(game);
    if (!gameDc)
        return false;
    HDC memory = CreateCompatibleDC(gameDc);
    // Made from the game's DC, since a new memory DC holds a monochrome bitmap and would give a
    // black and white copy.
    capture_ = CreateCompatibleBitmap(gameDc, clientWidth, clientHeight);
    if (memory && capture_) {
        HGDIOBJ old = SelectObject(memory, capture_);
        BitBlt(memory, 0, 0, clientWidth, clientHeight, gameDc, 0, 0, SRCCOPY);
        // The bitmap has to leave the memory DC before the DC is deleted and the control starts to
        // use it.
        SelectObject(memory, old);
    }
    if (memory)
        DeleteDC(memory);
    ReleaseDC(game, gameDc);
    if (!capture_)
        return false;
    SendMessageW(Item(kPictureId), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(capture_));
    // STM_SETIMAGE keeps our size only when told again: the bitmap static sizes itself to the image.
    SetWindowPos(Item(kPictureId), nullptr, 0, 0, clientWidth, clientHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Runs its body once, from the first tick or from OnOK if the user closes sooner. The order
// matters: labels are subclassed before they get fonts and positions, as those steps work through
// the items' window handles.
void CConfInfoLayerDlg::OnTimer()
{
    KillTimer(Hwnd(), kTimerId);
    if (placed_)
        return;
    placed_ = true;
    CreateItemLabels();
    SetLabelFonts();
    TableLoad load = LoadTableForEditing(table_, kTableFileName);
    // Kept for the save, which asks before it replaces a file that could not be read.
    tableRejected_ = load == TableLoad::Rejected;
    for (int i = 0; i < kItemCount; ++i) {
        CDraggableStaticCtrl& item = items[static_cast<size_t>(i)];
        if (load == TableLoad::Loaded) {
            ReadItem(item, kItemSpecs[i].name);
        } else {
            // Without a loaded table, the place comes from the older setting and the colours start
            // as white on black.
            InfoLayerPlace place = DecodePositionCode(Settings.*kItemSpecs[i].legacyCode);
            POINT point = MirrorByAnchor(place.anchor, place.x, place.y, clientWidth, clientHeight);
            item.anchor = place.anchor;
            item.x = point.x;
            item.y = point.y;
            item.fore = RGB(255, 255, 255);
            item.back = RGB(0, 0, 0);
        }
        // Labels are children of the dialog, so these are client coordinates, the same as pixels
        // of the picture.
        SetWindowPos(item.Hwnd(), nullptr, item.x, item.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

void CConfInfoLayerDlg::CreateItemLabels()
{
    for (int i = 0; i < kItemCount; ++i) {
        CDraggableStaticCtrl& item = items[static_cast<size_t>(i)];
        item.SubclassWindow(Item(kItemSpecs[i].labelId));
        item.editor = Hwnd();
        item.displayName = kItemSpecs[i].displayName.Current();
    }
}

// Builds one font for all the labels from the face and height in the settings file. Each label
// then measures itself with it, so the font must exist before the loop.
void CConfInfoLayerDlg::SetLabelFonts()
{
    const std::wstring& ini = Settings.IniPath();
    const std::wstring& section = Settings.Section();
    LOGFONTW font{};
    GetPrivateProfileStringW(section.c_str(), L"lfFaceName", L"", font.lfFaceName, LF_FACESIZE, ini.c_str());
    font.lfHeight = static_cast<LONG>(GetPrivateProfileIntW(section.c_str(), L"lfHeight", 0, ini.c_str()));
    font.lfWeight = FW_NORMAL;
    if (font.lfHeight == 0) {
        // The library has not captured the game's font yet: the editor's own font keeps the
        // labels readable instead of zero pixels high.
        HFONT own = reinterpret_cast<HFONT>(SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
        // GetObjectW replaces the whole structure, face and weight included. If that fails too,
        // -12 asks for characters 12 pixels high.
        if (!own || !GetObjectW(own, sizeof(font), &font))
            font.lfHeight = -12;
    }
    font_ = CreateFontIndirectW(&font);
    for (CDraggableStaticCtrl& item : items)
        item.SetFont(font_, font.lfHeight);
}

// Option names are the item's name plus a suffix, such as "Frame_x". A colour with no text falls
// back to white for the letters and black for the edge.
void CConfInfoLayerDlg::ReadItem(CDraggableStaticCtrl& item, const wchar_t* name)
{
    auto option = [&](const wchar_t* suffix) {
        return table_.GetOptionValue(table_.OptionIndex(OptionName(name, suffix)));
    };
    auto color = [&](const wchar_t* suffix, const wchar_t* absent) {
        std::wstring text = option(suffix);
        return ParseColorText(text.empty() ? absent : text, kNoColor);
    };
    // Read first, because x and y can only be turned into client coordinates once the anchor is
    // known.
    item.anchor = ParseZcsvInt(option(L"_anchor"));
    POINT point = MirrorByAnchor(item.anchor, ParseZcsvInt(option(L"_x")), ParseZcsvInt(option(L"_y")), clientWidth,
                                 clientHeight);
    item.x = point.x;
    item.y = point.y;
    item.fore = color(L"_colFore", L"#ffffff");
    item.back = color(L"_colBack", L"#000000");
}

// Changes the table in memory only; OnOK writes the file after the last item.
void CConfInfoLayerDlg::StoreItem(const CDraggableStaticCtrl& item, const wchar_t* name)
{
    // Asks the window, since dragging and resetting move the label without updating item.x and
    // item.y. This is also where a newly chosen anchor takes effect on the stored numbers.
    POINT position = item.Position();
    POINT stored = MirrorByAnchor(item.anchor, position.x, position.y, clientWidth, clientHeight);
    table_.SetOption(OptionName(name, L"_anchor"), std::to_wstring(item.anchor));
    table_.SetOption(OptionName(name, L"_x"), std::to_wstring(stored.x));
    table_.SetOption(OptionName(name, L"_y"), std::to_wstring(stored.y));
    table_.SetOption(OptionName(name, L"_colFore"), FormatColorText(item.fore));
    table_.SetOption(OptionName(name, L"_colBack"), FormatColorText(item.back));
}

// OK and Cancel lead to the same question, so Esc cannot drop changes unasked; the id only becomes
// the dialog's result.
bool CConfInfoLayerDlg::OnCommand(int id, int, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

bool CConfInfoLayerDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_TIMER && wParam == kTimerId) {
        OnTimer();
        result = 0;
        return true;
    }
    if (message == WM_CONTEXTMENU) {
        // Screen coordinates are signed, as a monitor left of or above the main one has negative
        // values. A menu opened from the keyboard sends -1 for both, and the cursor's place is
        // used instead.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (at.x == -1 && at.y == -1)
            GetCursorPos(&at);
        OnContextMenu(at);
        result = 0;
        return true;
    }
    return false;
}

void CConfInfoLayerDlg::OnContextMenu(POINT at)
{
    // Before the first tick the display names are still empty.
    if (!placed_)
        return;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, kResetPosition.Current().c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (int i = 0; i < kItemCount; ++i)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(2 + i), items[static_cast<size_t>(i)].displayName.c_str());
    UINT command = RunPopupMenu(menu, Hwnd(), at);
    DestroyMenu(menu);
    // Moves a label to the top left of the client area; its anchor and colours stay.
    auto moveHome = [](const CDraggableStaticCtrl& item) {
        SetWindowPos(item.Hwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (command == 1) {
        if (ShowMessageBox(Hwnd(), kResetAllQuestion.Current().c_str(), kProductTitle.Current().c_str(), MB_YESNO) !=
            IDYES)
            return;
        for (const CDraggableStaticCtrl& item : items)
            moveHome(item);
    } else if (command >= 2 && command < 2 + kItemCount) {
        // Commands 2 to 7 are the six items in order, so 4 moves items[2], Satiety.
        moveHome(items[command - 2]);
    } else {
        return;
    }
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

// Cancel returns to the editor, No closes without writing, and Yes stores all the labels and then
// saves.
void CConfInfoLayerDlg::OnOK(int id)
{
    int answer = ShowMessageBox(Hwnd(), kSaveQuestion.Current().c_str(), texts::ConfInfoLayerDlg.Current().c_str(),
                                MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return;
    if (answer == IDYES) {
        // Closed before the first tick: the labels take their places first, so nothing stored is lost.
        if (!placed_)
            OnTimer();
        for (int i = 0; i < kItemCount; ++i)
            StoreItem(items[static_cast<size_t>(i)], kItemSpecs[i].name);
        // A refused or failed save keeps the dialog open, so the arrangement is not lost.
        if (!SaveEditedTable(Hwnd(), table_, kTableFileName, tableRejected_))
            return;
    }
    EndDialog(id);
}

void CConfInfoLayerDlg::OnDestroy()
{
    // The timer is still running if the window closes before the first tick.
    KillTimer(Hwnd(), kTimerId);
    for (CDraggableStaticCtrl& item : items)
        item.Unsubclass();
}

void OpenConfInfoLayerDlg()
{
    CConfInfoLayerDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
