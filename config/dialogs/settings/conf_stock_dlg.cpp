/*
 * Lets the user pick one of three ways to shorten large stock numbers, each shown with a sample
 * beside a plain, unshortened column. The stored type and the radio ids differ by a fixed offset,
 * which OnInitDialog applies to check a radio and OnOK reverses to find the choice. OK saves
 * first, then requests the reload, then closes; a failed save stops before the last two.
 */
#include "config/dialogs/settings/conf_stock_dlg.h"

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/dialog_saving.h"
#include "config/dialogs/feature_openers.h"
#include "config/dialogs/settings/setting_values.h"

namespace {

const TextPair kPlainNote{L"Sample: Not use kilo/mega", L"短縮表示を使用しない場合のサンプル"};
const TextPair kType1Note{
    L"Use k for 1,000 and above\r\nUse m for 1,000,000 and above\r\nNo decimal point is used",
    L"1000以上でk\r\n100万以上でmを使用します\r\n小数点は使用しません\r\n\r\n表示がスッキリしますが、有効桁数が少ないのが欠点です"};
const TextPair kType2Note{
    L"Use k for 1,000 and above\r\nUse m for 1,000,000 and above\r\nUse a decimal point",
    L"1000以上でk\r\n100万以上でmを使用します\r\n小数点を使用します\r\n\r\n有効桁数が増えますが、表示がごちゃごちゃしやすいのが欠点です"};
const TextPair kType3Note{
    L"Use k for 100,000 and above\r\nUse m for 10,000,000 and above\r\nNo decimal point is used",
    L"10万以上でk\r\n1000万以上でmを使用します\r\n小数点は使用しません\r\n\r\n5文字に収まるようにしつつ有効桁数を最大限確保する変則的な表示です"};

// Line by line, the four samples show the same number in different notations, so their lines must
// stay aligned. The fifth, 12345, reads 12k in type 1, 12.3k in type 2 and stays 12345 in type 3.
const wchar_t kPlainSample[] = L"1\r\n12\r\n123\r\n1234\r\n12345\r\n123456\r\n1234567\r\n12345678\r\n123456789";
const wchar_t kType1Sample[] = L"1\r\n12\r\n123\r\n1k\r\n12k\r\n123k\r\n1m\r\n12m\r\n123m";
const wchar_t kType2Sample[] = L"1\r\n12\r\n123\r\n1.23k\r\n12.3k\r\n123k\r\n1.23m\r\n12.3m\r\n123m";
const wchar_t kType3Sample[] = L"1\r\n12\r\n123\r\n1234\r\n12345\r\n123k\r\n1234k\r\n12m\r\n123m";

// The literal ids 1000 to 1002 must match kFirstTypeId + type - 1. WS_GROUP on the first radio and
// again on OK encloses the radio group, so checking one type clears the others.
const DialogItem kItems[] = {
    {kButtonClass, 1000, 132, 6, 90, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, L"Type 1"},
    {kButtonClass, 1001, 258, 6, 90, 12, BS_AUTORADIOBUTTON, 0, L"Type 2"},
    {kButtonClass, 1002, 384, 6, 90, 12, BS_AUTORADIOBUTTON, 0, L"Type 3"},
    {kButtonClass, -1, 6, 18, 120, 150, BS_GROUPBOX, 0, {}},
    {kButtonClass, -1, 132, 18, 120, 150, BS_GROUPBOX, 0, {}},
    {kButtonClass, -1, 258, 18, 120, 150, BS_GROUPBOX, 0, {}},
    {kButtonClass, -1, 384, 18, 120, 150, BS_GROUPBOX, 0, {}},
    {kStaticClass, -1, 42, 30, 42, 72, SS_RIGHT, 0, kPlainSample},
    {kStaticClass, -1, 162, 30, 42, 72, SS_RIGHT, 0, kType1Sample},
    {kStaticClass, -1, 288, 30, 42, 72, SS_RIGHT, 0, kType2Sample},
    {kStaticClass, -1, 414, 30, 42, 72, SS_RIGHT, 0, kType3Sample},
    // Seven lines for the longest (Japanese) explanations, in the space left under the samples.
    {kStaticClass, -1, 12, 106, 108, 60, 0, 0, kPlainNote},
    {kStaticClass, -1, 138, 106, 108, 60, 0, 0, kType1Note},
    {kStaticClass, -1, 264, 106, 108, 60, 0, 0, kType2Note},
    {kStaticClass, -1, 390, 106, 108, 60, 0, 0, kType3Note},
    {kButtonClass, IDOK, 378, 180, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 0, L"OK"},
    {kButtonClass, IDCANCEL, 444, 180, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

} // namespace

void CConfStockDlg::BuildTemplate(CDialogTemplate& tmpl) { tmpl.Build({texts::ConfStockDlg, 510, 204}, kItems); }

bool CConfStockDlg::OnInitDialog()
{
    // A stored 7 becomes 3 and checks id 1002. The corrected value stays in the store even after
    // Cancel.
    const int type = StockTypeFromSetting(Settings.iStockMK);
    Settings.iStockMK = type;
    CheckDlgButton(Hwnd(), kFirstTypeId + type - 1, BST_CHECKED);
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfStockDlg::OnCommand(int id, int, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    return false;
}

void CConfStockDlg::OnOK(int id)
{
    if (id == IDOK) {
        int type = 1;
        // Counting down lets the lowest checked radio win; with none checked the type stays 1.
        for (int i = 2; i >= 0; --i) {
            if (IsDlgButtonChecked(Hwnd(), kFirstTypeId + i) == BST_CHECKED)
                type = i + 1;
        }
        // On false the dialog stays open with the user's choice, and no reload is requested.
        if (!SaveDialogSettings({SettingKey::iStockMK}, [&] { Settings.iStockMK = type; }))
            return;
        // The library rereads the stock type with the settings, not with the list colours.
        SetReloadFlags(RELOAD_SETTINGS | RELOAD_LISTCOLOR);
    }
    EndDialog(id);
}

void OpenConfStockDlg()
{
    CConfStockDlg dlg;
    dlg.DoModal(GetActiveWindow());
}
