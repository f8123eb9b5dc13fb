#pragma once
// The satiety overlay's number format (four kinds) and place (two), and whether it shows only
// while the character is hungry.
#include "common/ui/dialog.h"
#include "config/dialogs/settings/setting_values.h"

class CConfSatietyFormatDlg : public CDialogBase {
public:
    static constexpr int kFirstFormatId = 1000;   // 1000-1003: formats 1-4
    static constexpr int kFirstPositionId = 1004; // 1004-1005: positions 1-2
    static constexpr int kHungryOnlyId = 1006;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;

private:
    void OnOK(int id);
    // The number (1-count) of the first checked radio from `firstId`, or `fallback`.
    int FirstChecked(int firstId, int count, int fallback) const;

    SatietyChoice opened_;
};
