#pragma once
// What the small settings dialogs show for a stored value and store for a choice, without
// windows: the clamps of the radio groups, the satiety position bits, the scaler's list, the
// backup limits and the JPEG quality names.
#include "common/texts.h"

// Stock notation type 1-3: 0 or less counts as 1, above 3 as 3.
int StockTypeFromSetting(int stored);
// Date format 1-4: 0 or less counts as 1, above 4 as 4.
int DateFormatFromSetting(int stored);

// The satiety dialog's state: format 1-4, position 1-2 and the "only when hungry" flag.
constexpr int kSatietyHungryOnlyFlag = 0x10000;
struct SatietyChoice {
    int format = 4;
    int position = 1;
    bool hungryOnly = false;
    // A stored format of 0 (never chosen) also becomes 4 in the store.
    bool formatToStore = false;
};
SatietyChoice SatietyFromSettings(int storedFormat, int storedPos);
int SatietyPosSetting(int position, bool hungryOnly);

// The scaler's magnification list: "110" to "300" in steps of 10 (100 is never offered).
constexpr int kScalerMinimum = 100;
constexpr int kScalerMaximum = 300;
constexpr int kScalerStep = 10;
constexpr int kScalerEntries = (kScalerMaximum - kScalerMinimum) / kScalerStep;
int ScalerIndexFromMagnification(int magnification);
int MagnificationFromScalerIndex(int index);

// Backup rotation: folders 5-9999 (as the dialog's label reads), interval 0-9999 seconds.
constexpr int kMinBackupFolders = 5;
constexpr int kMaxBackupFolders = 9999;
constexpr int kMaxBackupInterval = 9999;
struct BackupValues {
    int folders = 0;
    int interval = 0;
    bool foldersCorrected = false;
    bool intervalCorrected = false;
    bool Corrected() const { return foldersCorrected || intervalCorrected; }
};
BackupValues CheckBackupValues(int folders, int interval);

// JPEG quality 0-100 and its name.
int ClampJpegQuality(int quality);
const TextPair& JpegQualityName(int quality);
