#include "launcher/log_view.h"

#include <richedit.h>

#include <algorithm>

#include "common/popup_menu.h"

const wchar_t kCopyMenuText[] = L"テキストをコピー";

namespace {

void SelectEnd(HWND view)
{
    // A selection past the end stops at the end; asking for the length first would cost a walk
    // over the whole log on every line.
    SendMessageW(view, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
}

constexpr WPARAM kScrollToEnd = MAKEWPARAM(SB_THUMBPOSITION, 0xFFFF);

// Drawn at once, a whole view holds the thread for tens of milliseconds under Wine, and a line
// sent meanwhile waits as long; drawn in pieces, a waiting sender gets in between two.
constexpr int kWholeViewStripes = 8;

} // namespace

// The library waits for every line, so an append does not draw: drawing a view under Wine costs
// several times the rest of a line's handling. The caller redraws (RefreshLogView) when it likes.
class NoRedraw {
public:
    explicit NoRedraw(HWND view) : view_(view) { SendMessageW(view_, WM_SETREDRAW, FALSE, 0); }
    ~NoRedraw() { SendMessageW(view_, WM_SETREDRAW, TRUE, 0); }
    NoRedraw(const NoRedraw&) = delete;
    NoRedraw& operator=(const NoRedraw&) = delete;

private:
    HWND view_;
};

namespace {

// The scroll bar took the scroll while the view did not draw. Setting a position it does not hold
// makes it draw itself, for about 40 % less than drawing the whole frame under Wine, which is needed
// only when the bar came or went, as that moves the frame's parts.
void DrawScrollBar(HWND view, bool frameMoved)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!frameMoved && (GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL) && GetScrollInfo(view, SB_VERT, &info) &&
        info.nMax - static_cast<int>(info.nPage) + 1 > info.nMin) {
        SCROLLINFO nudge{};
        nudge.cbSize = sizeof(nudge);
        nudge.fMask = SIF_POS;
        nudge.nPos = info.nPos > info.nMin ? info.nPos - 1 : info.nPos + 1;
        SetScrollInfo(view, SB_VERT, &nudge, FALSE);
        nudge.nPos = info.nPos;
        SetScrollInfo(view, SB_VERT, &nudge, TRUE);
        return;
    }
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE | RDW_NOCHILDREN);
    ValidateRect(view, nullptr);
    UpdateWindow(view);
}

// The whole view: scrolled to the end without drawing, then its scroll bar, then its text in
// stripes from the top, `between` called after each piece.
void DrawWholeView(HWND view, const RECT& client, void (*between)(), bool frameMoved)
{
    {
        NoRedraw quiet(view);
        SendMessageW(view, WM_VSCROLL, kScrollToEnd, 0);
    }
    DrawScrollBar(view, frameMoved);
    between();
    const LONG step = std::max<LONG>(1, (client.bottom - client.top + kWholeViewStripes - 1) / kWholeViewStripes);
    for (LONG top = client.top; top < client.bottom; top += step) {
        RECT stripe{client.left, top, client.right, std::min(top + step, client.bottom)};
        InvalidateRect(view, &stripe, FALSE);
        UpdateWindow(view);
        between();
    }
}

} // namespace

void AppendEditText(HWND view, const std::wstring& text, bool canUndo)
{
    if (!view)
        return;
    NoRedraw quiet(view);
    SelectEnd(view);
    SendMessageW(view, EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

LONG AppendColoredText(HWND view, const std::wstring& text, COLORREF color, bool* frameMoved)
{
    if (!view)
        return 0;
    POINT scrolledBefore{};
    SendMessageW(view, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolledBefore));
    RECT clientBefore{};
    GetClientRect(view, &clientBefore);
    NoRedraw quiet(view);
    SelectEnd(view);
    CHARRANGE end{};
    SendMessageW(view, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&end));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    format.dwEffects = 0;
    format.crTextColor = color;
    SendMessageW(view, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SendMessageW(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    // The view may keep the end in sight by scrolling while it does not draw: then nothing on the
    // screen is where it belongs any more, and the whole view is drawn.
    POINT scrolledAfter{};
    SendMessageW(view, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolledAfter));
    // A scroll bar that came or went narrows or widens the text.
    RECT clientAfter{};
    GetClientRect(view, &clientAfter);
    if (frameMoved && clientAfter.right != clientBefore.right)
        *frameMoved = true;
    return scrolledAfter.y == scrolledBefore.y ? end.cpMin : 0;
}

void RefreshLogView(HWND view, LONG firstNew, void (*between)(), bool frameMoved)
{
    if (!view)
        return;
    // Only the band from the first new line down is drawn: the lines above it are on the screen
    // already, and the scroll moves them up with the band and draws what it uncovers. Drawing the
    // whole view for a few lines cost most of a line's handling under Wine.
    RECT band{};
    GetClientRect(view, &band);
    const LONG clientTop = band.top;
    if (firstNew >= 0) {
        POINTL at{};
        SendMessageW(view, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), firstNew);
        band.top = std::clamp<LONG>(at.y, band.top, band.bottom);
    }
    if (band.top > clientTop || !between || !IsWindowVisible(view)) {
        if (band.top < band.bottom)
            InvalidateRect(view, &band, FALSE);
        SendMessageW(view, WM_VSCROLL, kScrollToEnd, 0);
        return;
    }
    // All of it: in pieces, when the caller lets waiting senders in between them.
    DrawWholeView(view, band, between, frameMoved);
}

void ClearLogView(HWND view)
{
    if (!view)
        return;
    SetFocus(view);
    SendMessageW(view, EM_SETSEL, 0, -1);
    SendMessageW(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
}

void PrepareLogView(HWND view, COLORREF background)
{
    if (!view)
        return;
    SendMessageW(view, EM_AUTOURLDETECT, 0, 0);
    SendMessageW(view, EM_SETREADONLY, TRUE, 0);
    // Appends count against the text limit, 32,767 characters unless raised: a long session's
    // log would stop growing a few hundred lines in.
    SendMessageW(view, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageW(view, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(background));
}

void ShowLogCopyMenu(HWND owner, HWND view, POINT point)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, kCopyMenuItemId, kCopyMenuText);
    BOOL chosen = TrackPopupMenuOnMonitor(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                          point.x, point.y, owner, nullptr);
    if (chosen == static_cast<BOOL>(kCopyMenuItemId) && view)
        SendMessageW(view, WM_COPY, 0, 0);
    DestroyMenu(menu);
}
