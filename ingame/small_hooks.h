#pragma once
#include <windows.h>

#include <type_traits>

// The real date the game is told: month and day replaced when enabled. Copied from the settings at
// attach (they change only at the next start) into plain values the detour can always read.
struct CustomRealDate {
    int enabled = 0;
    int month = 0;
    int day = 0;
};
static_assert(std::is_trivially_destructible_v<CustomRealDate>);
extern CustomRealDate RealDateOverride;

// Month and day replaced (cut to 16 bits) when enabled; year, day of week and clock time stay.
void ApplyCustomRealDate(SYSTEMTIME& time, const CustomRealDate& date);
