#include "launcher/log_view.h"

#include <richedit.h>

#include "common/popup_menu.h"

const wchar_t kCopyMenuText[] = L"テキストをコピー";

namespace {

void SelectEnd(HWND view)
{
    LRESULT length = GetWindowTextLengthW(view);
    // A selection past the end stops at the end.
    SendMessageW(view, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
}

constexpr WPARAM kScrollToEnd = MAKEWPARAM(SB_THUMBPOSITION, 0xFFFF);

} // namespace

void AppendEditText(HWND view, const std::wstring& text, bool canUndo)
{
    if (!view)
        return;
    SelectEnd(view);
    SendMessageW(view, EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void AppendColoredText(HWND view, const std::wstring& text, COLORREF color)
{
    if (!view)
        return;
    SelectEnd(view);
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    format.dwEffects = 0;
    format.crTextColor = color;
    SendMessageW(view, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SendMessageW(view, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void PostScrollToEnd(HWND view)
{
    if (view)
        PostMessageW(view, WM_VSCROLL, kScrollToEnd, 0);
}

void SendScrollToEnd(HWND view)
{
    if (view)
        SendMessageW(view, WM_VSCROLL, kScrollToEnd, 0);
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
