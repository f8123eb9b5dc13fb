#pragma once
// One sample label of the information-layer editor: dragged with the left button (snapping to
// 4 pixels, 1 with Alt), its anchor and colours chosen from its right-click menu. The drag point
// comes from the mouse message itself, so synthesised messages drive it as the mouse does.
#include <windows.h>

#include <string>

#include "common/ui/window.h"

class CDraggableStaticCtrl : public CSubclassedWindow {
public:
    static constexpr UINT kAnchorFirstCommand = 1; // 1-4
    static constexpr UINT kSelectColorCommand = 10;

    HWND editor = nullptr;
    bool dragging = false;
    POINT offset{};
    int anchor = 0;
    int x = 0;
    int y = 0;
    COLORREF fore = static_cast<COLORREF>(-1);
    COLORREF back = static_cast<COLORREF>(-1);
    std::wstring displayName;

    // The label's top-left corner in the editor's client area.
    POINT Position() const;
    // Gives the label `font` and sizes it to its text (see InfoLayerLabelSize).
    void SetFont(HFONT font, int fontHeight);

    // Whether Alt is held; tests put in their own.
    using AltKeyState = bool (*)();
    static AltKeyState SetAltKeyState(AltKeyState state);

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    POINT ScreenPoint(LPARAM lParam) const;
    void OnContextMenu(POINT at);
};
