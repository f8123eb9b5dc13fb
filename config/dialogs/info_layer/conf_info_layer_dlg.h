#pragma once
// The information-layer position editor: a still picture of the running game's client area with
// one draggable sample label per overlay. Closing asks whether to save the places and colours
// into "InfoLayer.zcsv"; the library reads them at its next start.
#include <windows.h>

#include <array>

#include "common/ui/dialog.h"
#include "common/zcsv_table.h"
#include "config/dialogs/info_layer/draggable_static_ctrl.h"

class CConfInfoLayerDlg : public CDialogBase {
public:
    static constexpr int kPictureId = 1006;
    static constexpr UINT_PTR kTimerId = 8888;
    static constexpr UINT kTimerPeriodMs = 100;
    static constexpr int kItemCount = 6;
    static constexpr wchar_t kTableFileName[] = L"InfoLayer.zcsv";

    CConfInfoLayerDlg() = default;
    ~CConfInfoLayerDlg() override;

    // The labels in item order (Frame, Stamina, Satiety, Kelvane, QuestCount, QuestNpcDir).
    std::array<CDraggableStaticCtrl, kItemCount> items;
    int clientWidth = 0;
    int clientHeight = 0;
    // True once the first timer tick has placed the labels.
    bool LabelsPlaced() const { return placed_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;

private:
    bool CaptureGame(HWND game);
    void OnTimer();
    void CreateItemLabels();
    void SetLabelFonts();
    void ReadItem(CDraggableStaticCtrl& item, const wchar_t* name);
    void StoreItem(const CDraggableStaticCtrl& item, const wchar_t* name);
    void OnContextMenu(POINT at);
    void OnOK(int id);

    CZcsvTable table_;
    bool tableRejected_ = false;
    bool placed_ = false;
    HBITMAP capture_ = nullptr;
    HFONT font_ = nullptr;
};
