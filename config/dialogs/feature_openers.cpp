#include "config/dialogs/feature_openers.h"

// The feature dialogs that do not exist yet: their buttons open nothing. Each dialog, when it
// comes, brings its opener in its own file and takes its line out of here.
void OpenConfColorizeIdentifiedDlg() {}
void OpenConfColorizeNotOwnedDlg() {}
void OpenConfWeightGraphDlg() {}
void OpenConfStockDlg() {}
void OpenConfInfoLayerDlg() {}
void OpenConfSatietyFormatDlg() {}
void OpenConfDateFormatDlg() {}
void OpenConfScreenshotDlg() {}
void OpenConfQuickSearchDlg() {}
void OpenConfOstrinScaler() {}
void OpenConfSaveBackupDlg() {}
void OpenConfCustomRealDate() {}
