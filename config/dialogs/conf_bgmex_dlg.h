#pragma once
// The music rules ("BGMEx.zcsv"): one row per condition or comment, how MIDI files are played
// ("Device", "SoundFont"), and whether the library's own music list is left out.
#include <string>

#include "config/dialogs/list_dialog_base.h"

class CConfBGMExDlg : public CListDialogBase {
public:
    enum : int {
        kAddCondition = 1000,
        kInsertCondition = 1001,
        kAddComment = 1002,
        kInsertComment = 1003,
        kEditButton = 1004,
        kDeleteButton = 1005,
        kNoReplaceCheck = 1006,
        kList = 1007,
        kDeviceLabel = 1008,
        kDeviceCombo = 1009,
        kSoundFontButton = 1010,
        kSoundFontText = 1011,
    };

    CConfBGMExDlg();

    std::wstring soundFont;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnAddItem() override;
    void OnEditItem(int row) override;
    void StoreOptions() override;
    void LayoutControls(int cx, int cy) override;
    std::wstring CellForSave(int column, const std::wstring& text) const override;
    DWORD OnSubItemPrePaint(NMCUSTOMDRAW* draw) override;

private:
    void FillMusicRows();
    void InsertCondition(int index);
    void InsertComment(int index);
    int InsertIndex() const;
    void UpdateSoundFontControls();
    void OnChooseSoundFont();
    void OnListContextMenu(POINT at);
    void OnOK();
    bool StoreSettingsAfterTable() override;
    int SelectedDevice() const;

    // Whether the row whose cells CellForSave is storing is a comment row (set at its first cell).
    mutable bool savingCommentRow_ = false;
};
