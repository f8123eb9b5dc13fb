// The two detours small enough to live with the attach.
#include "ingame/small_hooks.h"

#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/ostrin_state.h"

CustomRealDate RealDateOverride;

void ApplyCustomRealDate(SYSTEMTIME& time, const CustomRealDate& date)
{
    if (!date.enabled)
        return;
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
}

// Thread: the game's window thread, before the game sizes its window or draws a selected row.
int WINAPI Hook_gfini(int a, int width, int c, int d)
{
    if (LibraryAlive) {
        OstrinState.gfiniWidth = width;
        OstrinState.gfiniFlag = 1;
    }
    return True_gfini(a, width, c, d);
}

// Thread: any thread of the game.
void WINAPI Hook_GetLocalTime(LPSYSTEMTIME time)
{
    True_GetLocalTime(time);
    if (time)
        ApplyCustomRealDate(*time, RealDateOverride);
}
