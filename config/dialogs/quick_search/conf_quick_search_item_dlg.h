/*
 * Carries one string through a modal dialog: `word` fills the edit at opening and receives its
 * text at closing.
 */
#pragma once
// One quick-search word.
#include <string>

#include "common/ui/dialog.h"

class CConfQuickSearchItemDlg : public CDialogBase {
public:
    static constexpr int kWordId = 1000;

    std::wstring word;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
};
