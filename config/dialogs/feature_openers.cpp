#include "config/dialogs/feature_openers.h"

// The feature dialogs that do not exist yet: their buttons open nothing. Each dialog, when it
// comes, brings its opener in its own file and takes its line out of here.
void OpenConfEnchantFinderDlg() {}
void OpenConfFormatDlg() {}
void OpenConfBGMExDlg() {}
