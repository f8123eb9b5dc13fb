/*
 * Answers every request for the log window with a null handle.
 */
#include "ingame/library_links.h"

HWND LibraryLogWindow()
{
    return nullptr;
}
