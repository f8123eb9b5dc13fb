#pragma once
// The RichEdit log views: appending at the end, in a colour, scrolling down, clearing, and the
// copy menu. Every function accepts a null view and then does nothing.
#include <windows.h>

#include <string>

// Puts the selection at the view's text length and replaces it with the text. The view is not
// drawn: RefreshLogView does that.
void AppendEditText(HWND view, const std::wstring& text, bool canUndo);
// The same with the character format at the end set to `color` first (colour only, no effects).
// Returns the first character the view must draw again: where the text went, or 0 when the view
// scrolled meanwhile. Sets *frameMoved when its scroll bar came or went.
LONG AppendColoredText(HWND view, const std::wstring& text, COLORREF color, bool* frameMoved = nullptr);
// Draws the text from character `firstNew` on (the whole view when it is negative) and scrolls the
// view to the end (WM_VSCROLL, SB_THUMBPOSITION, 0xFFFF). With `between`, a whole view is drawn in
// pieces, `between` called after each, and its frame is drawn whole only when `frameMoved`.
void RefreshLogView(HWND view, LONG firstNew = -1, void (*between)() = nullptr, bool frameMoved = true);
// Focus to the view, everything selected and replaced by an empty text.
void ClearLogView(HWND view);
// Read-only, no address detection, the background colour.
void PrepareLogView(HWND view, COLORREF background);

// The one-item copy menu: the item's id and its text (the same text in both languages).
constexpr UINT kCopyMenuItemId = 1;
extern const wchar_t kCopyMenuText[];
// Tracks the copy menu at `point`; when its item is chosen the view copies its selection.
void ShowLogCopyMenu(HWND owner, HWND view, POINT point);
