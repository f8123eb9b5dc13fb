#include "ingame/scaler/window_scaler.h"

// The scaler itself comes with its window; until then the frame path has nothing to drive.
void UpdateScaler(HDC, int, int, int, int, HDC, int, int, DWORD) {}
