#pragma once
// The screenshot hotkey's range, the window-frame switch and the file format with its JPEG
// quality. Kept in the store; the main dialog's OK saves them.
#include "common/ui/dialog.h"

class CConfScreenshotDlg : public CDialogBase {
public:
    static constexpr int kRangeId = 1000;
    static constexpr int kIncludeFrameId = 1001;
    static constexpr int kPngId = 1002;
    static constexpr int kJpegId = 1003;
    static constexpr int kQualityBarId = 1004;
    static constexpr int kQualityEditId = 1005;
    static constexpr int kQualityNameId = 1006;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void UpdateControls();
    void UpdateQualityValue(int quality);
    void UpdateQualityName(int quality);
    void OnQualityEdited();
    void OnOK(int id);
};
