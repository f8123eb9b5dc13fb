/*
 * Plain conversions between stored settings and what the dialogs show, without state or windows.
 * Out-of-range input is pulled to the nearest usable value instead of being rejected.
 */
#include "config/dialogs/settings/setting_values.h"

#include <algorithm>

namespace {

const TextPair kHighQuality{L"(High Quality)", L"（高品質）"};
const TextPair kNormalQuality{L"(Normal Quality)", L"（標準品質）"};
const TextPair kLowQuality{L"(Low Quality)", L"（低品質）"};
const TextPair kVeryLowQuality{L"(Very Low Q.)", L"（超低品質）"};

} // namespace

int StockTypeFromSetting(int stored) { return std::clamp(stored, 1, 3); }

int DateFormatFromSetting(int stored) { return std::clamp(stored, 1, 4); }

SatietyChoice SatietyFromSettings(int storedFormat, int storedPos)
{
    SatietyChoice choice;
    choice.formatToStore = storedFormat == 0;
    // Zero is tested before the clamp, which would otherwise turn it into 1 instead of 4.
    choice.format = storedFormat == 0 ? 4 : std::clamp(storedFormat, 1, 4);
    choice.hungryOnly = (storedPos & kSatietyHungryOnlyFlag) != 0;
    // The low 16 bits hold the position: 0x10002 gives position 2 with the flag set, while 0 gives
    // 1 and 5 gives 2.
    int position = storedPos & 0xFFFF;
    choice.position = position == 0 ? 1 : (position == 1 || position == 2) ? position : 2;
    return choice;
}

int SatietyPosSetting(int position, bool hungryOnly) { return position + (hungryOnly ? kSatietyHungryOnlyFlag : 0); }

int ScalerIndexFromMagnification(int magnification)
{
    // Integer division truncates toward zero, as the list's first entry expects for small values.
    int index = (magnification - kScalerMinimum - kScalerStep) / kScalerStep;
    return std::clamp(index, 0, kScalerEntries - 1);
}

// Expects an index from 0 to 19, as there is no clamp here.
int MagnificationFromScalerIndex(int index) { return (index + 1) * kScalerStep + kScalerMinimum; }

BackupValues CheckBackupValues(int folders, int interval)
{
    BackupValues values{folders, interval};
    if (folders < kMinBackupFolders || folders > kMaxBackupFolders) {
        values.folders = std::clamp(folders, kMinBackupFolders, kMaxBackupFolders);
        values.foldersCorrected = true;
    }
    if (interval < 0 || interval > kMaxBackupInterval) {
        values.interval = std::clamp(interval, 0, kMaxBackupInterval);
        values.intervalCorrected = true;
    }
    return values;
}

int ClampJpegQuality(int quality) { return std::clamp(quality, 0, 100); }

const TextPair& JpegQualityName(int quality)
{
    // The limits are inclusive: 80 is high, 79 normal and 39 very low.
    if (quality >= 80)
        return kHighQuality;
    if (quality >= 60)
        return kNormalQuality;
    if (quality >= 40)
        return kLowQuality;
    return kVeryLowQuality;
}
