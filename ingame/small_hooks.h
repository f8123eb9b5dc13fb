#pragma once
#include <windows.h>

// The real date override: month and day replaced (cut to 16 bits) when enabled; year, day of week
// and clock time stay.
void ApplyCustomRealDate(SYSTEMTIME& time, bool enabled, int month, int day);
