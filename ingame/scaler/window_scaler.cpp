#include "ingame/scaler/window_scaler.h"

void UpdateScaler(HDC, int, int, int, int, HDC, int, int, DWORD) {}
