// The detours of the text dispatcher and of the game-array discovery.
#include "common/settings_store.h"
#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/game_arrays.h"
#include "ingame/heap_block_table.h"
#include "ingame/text_dispatcher.h"

// Thread: any thread of the process, for every heap allocation (Wine's own included). One
// comparison for small blocks; a large one claims its table entry with an interlocked increment,
// or, once the table is full, costs one plain read.
LPVOID WINAPI Hook_HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    LPVOID block = True_HeapAlloc(heap, flags, bytes);
    if (LibraryAlive)
        TheHeapBlockTable.Record(block, bytes);
    return block;
}

// Thread: the game's window thread, for every text the game draws.
LONG WINAPI Hook_TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabStops,
                                int tabOrigin)
{
    if (!LibraryAlive)
        return True_TabbedTextOutA(dc, x, y, text, count, tabCount, tabStops, tabOrigin);
    return DispatchTabbedTextOutA(True_TabbedTextOutA, dc, x, y, text, count, tabCount, tabStops, tabOrigin);
}

// Thread: the game's window thread, when it opens, reads and closes its save files.
int WINAPI Hook_zOpen(int pHandle, int name, int c, int compress)
{
    if (!LibraryAlive)
        return True_zOpen(pHandle, name, c, compress);
    return ZOpenDetour(True_zOpen, Settings.enNoZip != 0, pHandle, name, c, compress);
}

int WINAPI Hook_zRead(int destination, int handle, int size, int d)
{
    if (!LibraryAlive)
        return True_zRead(destination, handle, size, d);
    return ZReadDetour(True_zRead, destination, handle, size, d);
}

int WINAPI Hook_zClose(int handle, int b, int c, int d)
{
    if (!LibraryAlive)
        return True_zClose(handle, b, c, d);
    return ZCloseDetour(True_zClose, handle, b, c, d);
}
