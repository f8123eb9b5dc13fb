/*
 * Makes a static label that can be dragged inside its editor and carries its own anchor and
 * colours. Pressing the button records the distance from cursor to label, moves apply it until
 * release or loss of capture, and the context menu changes the anchor or opens the colour dialog.
 * The window itself holds the current place, which Position reads back in the editor's client
 * coordinates.
 */
#include "config/dialogs/info_layer/draggable_static_ctrl.h"

#include "common/texts.h"
#include "config/dialogs/info_layer/info_layer_geometry.h"
#include "config/dialogs/info_layer/select_edged_text_color.h"
#include "config/dialogs/list_dialog_base.h"

namespace {

const TextPair kAnchor{L"Anchor", L"基準"};
const TextPair kTopLeft{L"Top-Left", L"左上"};
const TextPair kTopRight{L"Top-Right", L"右上"};
const TextPair kBottomLeft{L"Bottom-Left", L"左下"};
const TextPair kBottomRight{L"Bottom-Right", L"右下"};
const TextPair kSelectColor{L"Select Color", L"色設定"};

bool SystemAltKeyState() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }
// Shared by all labels and never null, so the drag code calls it without a check.
CDraggableStaticCtrl::AltKeyState g_altKeyState = SystemAltKeyState;

} // namespace

CDraggableStaticCtrl::AltKeyState CDraggableStaticCtrl::SetAltKeyState(AltKeyState state)
{
    AltKeyState previous = g_altKeyState;
    g_altKeyState = state ? state : SystemAltKeyState;
    return previous;
}

POINT CDraggableStaticCtrl::Position() const
{
    RECT rect{};
    GetWindowRect(Hwnd(), &rect);
    // From screen to editor coordinates; passing both corners lets Windows map them as one
    // rectangle.
    MapWindowPoints(nullptr, editor, reinterpret_cast<POINT*>(&rect), 2);
    return POINT{rect.left, rect.top};
}

// Sizes the label for its text in the new font and only then sets the font, whose TRUE redraws it.
void CDraggableStaticCtrl::SetFont(HFONT font, int fontHeight)
{
    int length = GetWindowTextLengthW(Hwnd());
    // One extra place for the terminator; the resize then cuts the string to what was really
    // copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(Hwnd(), text.data(), length + 1)));
    // Counts bytes in the system code page, so a double-byte character weighs two: on a Japanese
    // system "依頼残り:0(0)" is 4 * 2 + 5 = 13.
    const int bytes = text.empty() ? 0
                                   : WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                                         0, nullptr, nullptr);
    HDC dc = GetDC(Hwnd());
    HGDIOBJ old = SelectObject(dc, font);
    int width = 0;
    ABC abc{};
    // The three parts add up to the full advance of one letter, side bearings included.
    if (GetCharABCWidthsW(dc, L'a', L'a', &abc))
        width = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
    else
        GetCharWidth32W(dc, L'a', L'a', &width); // fonts without ABC widths (raster fonts)
    SelectObject(dc, old);
    ReleaseDC(Hwnd(), dc);
    SIZE size = InfoLayerLabelSize(bytes, width, fontHeight, !text.empty() && text[0] == 0x3000);
    SetWindowPos(Hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

POINT CDraggableStaticCtrl::ScreenPoint(LPARAM lParam) const
{
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(Hwnd(), &point);
    return point;
}

bool CDraggableStaticCtrl::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        if (dragging)
            break;
        dragging = true;
        SetCapture(Hwnd());
        POINT cursor = ScreenPoint(lParam);
        POINT position = Position();
        // Mixes screen and editor coordinates on purpose: the difference also holds the editor's
        // origin, so subtracting it from a later cursor gives editor coordinates. With the origin
        // at (100,50), the label at (30,40) and the cursor at (135,95) it is (105,55); a cursor at
        // (145,95) then gives (40,40).
        offset = POINT{cursor.x - position.x, cursor.y - position.y};
        InvalidateRect(Hwnd(), nullptr, TRUE);
        result = 0;
        return true;
    }
    case WM_MOUSEMOVE: {
        if (!dragging)
            break;
        POINT cursor = ScreenPoint(lParam);
        POINT place = SnapDragPoint(POINT{cursor.x - offset.x, cursor.y - offset.y}, g_altKeyState());
        SetWindowPos(Hwnd(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Whatever was drawn under the old place shows again.
        InvalidateRect(editor, nullptr, FALSE);
        result = 0;
        return true;
    }
    case WM_LBUTTONUP:
        if (!dragging)
            break;
        dragging = false;
        ReleaseCapture();
        result = 0;
        return true;
    // Also arrives when another window takes the capture, where no button-up would follow; without
    // this the label would keep sticking to the cursor.
    case WM_CAPTURECHANGED:
        dragging = false;
        break;
    case WM_CONTEXTMENU: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (at.x == -1 && at.y == -1)
            GetCursorPos(&at);
        OnContextMenu(at);
        result = 0;
        return true;
    }
    }
    return false;
}

void CDraggableStaticCtrl::OnContextMenu(POINT at)
{
    // Zero matches no corner, so it becomes top left and one entry is always checked. This stays
    // even if the menu is dismissed.
    if (anchor == 0)
        anchor = 1;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_DISABLED | MF_GRAYED, 100, kAnchor.Current().c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const TextPair* corners[4] = {&kTopLeft, &kTopRight, &kBottomLeft, &kBottomRight};
    for (UINT i = 0; i < 4; ++i) {
        UINT flags = MF_STRING | (anchor == static_cast<int>(i + 1) ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(menu, flags, kAnchorFirstCommand + i, corners[i]->Current().c_str());
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kSelectColorCommand, kSelectColor.Current().c_str());
    UINT command = RunPopupMenu(menu, editor, at);
    DestroyMenu(menu);
    if (command >= kAnchorFirstCommand && command < kAnchorFirstCommand + 4) {
        // Only the corner the place is measured from changes; the label stays where it is.
        anchor = static_cast<int>(command);
    } else if (command == kSelectColorCommand) {
        // Works on copies of the colours, so leaving the dialog without OK changes nothing.
        CSelectEdgedTextColor dlg;
        dlg.textColor = fore;
        dlg.edgeColor = back;
        if (dlg.DoModal(editor) == IDOK) {
            fore = dlg.textColor;
            back = dlg.edgeColor;
        }
    }
}
