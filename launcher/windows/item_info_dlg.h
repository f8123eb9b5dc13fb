#pragma once
// The launcher's "Item Information" window. While the player moves the cursor over the game's
// item lists, the in-game library sends the item under the cursor as an ItemInfoRecord to the
// window in hub slot 28; the window shows its name, ids, protection flags and enchantments.
#include <windows.h>

#include "common/enchant_table.h"
#include "common/ui/dialog.h"
#include "launcher/windows/item_info_rows.h"

class CItemInfoDlg : public CDialogBase {
public:
    static constexpr int kChipLabelId = 1001;
    static constexpr int kItemLabelId = 1002;
    static constexpr int kNameId = 1003;
    static constexpr int kChipId = 1004;
    static constexpr int kItemId = 1005;
    static constexpr int kListId = 1006;
    static constexpr int kIconResource = 204;

    // Creates the window (it shows itself) and publishes it in slot 28 of `hub`.
    HWND CreateItemInfo(HWND hub);
    void DestroyItemInfo();

    // One WM_COPYDATA record; false when it is not an ItemInfoRecord (nothing changes then).
    bool OnItemData(const COPYDATASTRUCT& data);
    const EnchantTableMaps& Maps() const { return maps_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnSize(UINT type, int cx, int cy) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Show(const ItemInfoView& view);

    HWND hub_ = nullptr;
    EnchantTableMaps maps_;
    bool mapsLoaded_ = false;
    HWND name_ = nullptr;
    HWND chip_ = nullptr;
    HWND item_ = nullptr;
    HWND list_ = nullptr;
};
