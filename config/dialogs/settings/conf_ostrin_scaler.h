#pragma once
// The scaler window's full-screen and nearest-pixel switches and its magnification (110-300 %).
#include "common/ui/dialog.h"

class CConfOstrinScaler : public CDialogBase {
public:
    static constexpr int kFullscreenId = 1000;
    static constexpr int kNearestId = 1001;
    static constexpr int kMagnificationId = 1002;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnOK(int id);
};
