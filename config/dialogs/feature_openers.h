#pragma once
// The openers of the feature dialogs: each is the callback of one "Config" button of the main
// dialog's pages, takes nothing and returns nothing, and runs its dialog modally with the active
// window as owner.

void OpenConfLogExDlg();
void OpenConfLabelDlg();
void OpenConfEnchantFinderDlg();
void OpenConfColorizeIdentifiedDlg();
void OpenConfColorizeNotOwnedDlg();
void OpenConfWeightGraphDlg();
void OpenConfFormatDlg();
void OpenConfStockDlg();
void OpenConfInfoLayerDlg();
void OpenConfSatietyFormatDlg();
void OpenConfDateFormatDlg();
void OpenConfScreenshotDlg();
void OpenConfQuickSearchDlg();
void OpenConfOstrinScaler();
void OpenConfBGMExDlg();
void OpenConfSaveBackupDlg();
void OpenConfCustomRealDate();
