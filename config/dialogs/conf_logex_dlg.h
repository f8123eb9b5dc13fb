#pragma once
// The log extractor's rules ("LogEx.zcsv"): the list dialog with the table-wide options, and the
// dialog of one rule with its sound and colour.
#include <windows.h>

#include <memory>
#include <string>

#include "common/audio/sample_player.h"
#include "common/ui/dialog.h"
#include "config/dialogs/color_field.h"
#include "config/dialogs/list_dialog_base.h"

class CConfLogExItemDlg : public CDialogBase {
public:
    CConfLogExItemDlg();
    ~CConfLogExItemDlg() override;

    std::wstring keyword;
    int regex = 0;
    int exact = 0;
    int talk = 0;
    std::wstring sound;
    int volume = 100;
    int masterVolume = 100;
    CColorField colorField;
    std::wstring& color() { return colorField.text; }

    // The sound menu (its choice goes into the sound edit) and the test play.
    void OnChooseSound();
    void OnTestSound();

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FreePlayer();
    std::unique_ptr<CSamplePlayer> player_;
};

class CConfLogExDlg : public CListDialogBase {
public:
    CConfLogExDlg();

    LOGFONTW font{};
    COLORREF background = 0;
    int remoteTalk = 0;
    // Vertical dots per inch, for the font's point size.
    int dpiY = 96;

    int SliderPosition() const;
    void UpdateFontText();

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void LayoutControls(int cx, int cy) override;
    void OnAddItem() override;
    void OnEditItem(int row) override;
    void StoreOptions() override;
    std::wstring CellForDisplay(int column, const std::wstring& text) const override;
    std::wstring CellForSave(int column, const std::wstring& text) const override;
    DWORD OnSubItemPrePaint(NMCUSTOMDRAW* draw) override;

private:
    int FontPoints() const;
};
