#pragma once
// The month and day the game is told as today's real date; stored as typed.
#include "common/ui/dialog.h"

class CConfCustomRealDate : public CDialogBase {
public:
    static constexpr int kMonthId = 1000;
    static constexpr int kDayId = 1001;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnOK(int id);
};
