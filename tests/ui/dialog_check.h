#pragma once
// Checks a live dialog's child controls against the template table it was built from: in
// template order, each child has the item's id, class, style bits, text and the item's rectangle
// as MapDialogRect converts it on this dialog (fonts differ between machines, so never pixels).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/ui/dialog_template.h"

inline std::wstring ControlClassName(const DialogClass& cls)
{
    if (cls.name)
        return cls.name;
    switch (cls.atom) {
    case 0x80: return L"Button";
    case 0x81: return L"Edit";
    case 0x82: return L"Static";
    case 0x83: return L"ListBox";
    case 0x84: return L"ScrollBar";
    case 0x85: return L"ComboBox";
    }
    return L"?";
}

inline std::wstring WindowText(HWND window)
{
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

// The size of the icon an SS_ICON static shows: the static sizes itself to it unless told to keep
// its own size (SS_REALSIZECONTROL) or to centre the icon (SS_CENTERIMAGE). False for other items.
inline bool IconControlSize(HWND child, const DialogItem& item, SIZE* size)
{
    if (ControlClassName(item.cls) != L"Static" || (item.style & SS_TYPEMASK) != SS_ICON ||
        (item.style & (SS_REALSIZECONTROL | SS_CENTERIMAGE)))
        return false;
    HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return false;
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof(bitmap), &bitmap);
    size->cx = bitmap.bmWidth;
    // A monochrome icon keeps its AND and XOR masks one above the other in one bitmap.
    size->cy = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// Items whose text the dialog replaces at start have checkText false.
template <size_t N>
void ExpectControlsMatch(HWND dialog, const DialogItem (&items)[N], bool checkTexts = true)
{
    HWND child = GetWindow(dialog, GW_CHILD);
    for (size_t i = 0; i < N; ++i, child = GetWindow(child, GW_HWNDNEXT)) {
        const DialogItem& item = items[i];
        SCOPED_TRACE(testing::Message() << "item " << i << " id " << item.id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), item.id);
        wchar_t cls[64] = {};
        GetClassNameW(child, cls, 64);
        EXPECT_EQ(_wcsicmp(cls, ControlClassName(item.cls).c_str()), 0) << testing::PrintToString(std::wstring(cls));
        DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        DWORD expected = item.style | WS_CHILD | WS_VISIBLE;
        // The dialog manager turns an edit's WS_BORDER into a client edge.
        if ((item.style & WS_BORDER) && (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
            expected &= ~WS_BORDER;
        EXPECT_EQ(style & expected, expected) << std::hex << style << " vs " << expected;
        if (checkTexts && !item.text.ordinal && !item.text.Current().empty()) {
            EXPECT_EQ(WindowText(child), item.text.Current());
        }
        // The dialog manager converts position and size separately.
        RECT units{item.x, item.y, item.cx, item.cy};
        MapDialogRect(dialog, &units);
        RECT want{units.left, units.top, units.left + units.right, units.top + units.bottom};
        RECT got{};
        GetWindowRect(child, &got);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        SIZE iconSize{};
        if (IconControlSize(child, item, &iconSize)) {
            // An icon control takes the size of its icon, whatever the template says.
            EXPECT_EQ(got.right - got.left, iconSize.cx);
            EXPECT_EQ(got.bottom - got.top, iconSize.cy);
            continue;
        }
        EXPECT_EQ(got.right, want.right);
        // A combo box's window has its closed height; the template height is the drop-down's.
        if (ControlClassName(item.cls) != L"ComboBox") {
            EXPECT_EQ(got.bottom, want.bottom);
        }
    }
    EXPECT_EQ(child, nullptr) << "more children than template items";
}
