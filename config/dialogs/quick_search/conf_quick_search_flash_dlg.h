#pragma once
// The three background colours of the quick-search pulse, with a live preview of the pulse.
#include <string>

#include "common/ui/dialog.h"
#include "config/dialogs/color_field.h"

class CConfQuickSearchFlashDlg : public CDialogBase {
public:
    static constexpr int kFirstSwatchId = 1000; // 1000-1002
    static constexpr int kFirstEditId = 1003;   // 1003-1005
    static constexpr int kFirstSelectId = 1006; // 1006-1008
    static constexpr int kPreviewId = 1009;
    static constexpr UINT_PTR kTimerId = 1000;
    static constexpr UINT kTimerPeriodMs = 50;

    // In: the texts shown at opening; out: the edits' texts at OK or Cancel.
    std::wstring colorTexts[3];

    // The clock of the preview; tests put in their own.
    using Clock = DWORD (*)();
    static Clock SetClock(Clock clock);

    COLORREF PreviewColor() const { return preview_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnTimer();

    CColorField fields_[3]{{1003, 1000, 1006, NoColorText::Empty},
                           {1004, 1001, 1007, NoColorText::Empty},
                           {1005, 1002, 1008, NoColorText::Empty}};
    COLORREF preview_ = 0;
};
