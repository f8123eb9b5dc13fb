/*
 * Routes popup menus and file dialogs through two function pointers shared by the whole program.
 * While a pointer is null, the call goes to the real Windows function.
 */
#include "config/dialogs/menu_file_seams.h"

#include "common/folders.h"
#include "common/popup_menu.h"

namespace {
UINT TrackRealMenu(HMENU menu, HWND owner, POINT at)
{
    // TPM_RETURNCMD makes the result the chosen command id instead of a success flag, hence the
    // cast to UINT.
    return static_cast<UINT>(
        TrackPopupMenuOnMonitor(menu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner, nullptr));
}

bool RunRealFileDialog(OPENFILENAMEW& dialog, bool save)
{
    return (save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)) != FALSE;
}

DialogMenuTracker menuTracker = nullptr;
FileDialogRunner fileDialogRunner = nullptr;
} // namespace

// The previous value may be null; passing it back later still restores the earlier state.
DialogMenuTracker SetDialogMenuTracker(DialogMenuTracker tracker)
{
    DialogMenuTracker previous = menuTracker;
    menuTracker = tracker;
    return previous;
}

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    FileDialogRunner previous = fileDialogRunner;
    fileDialogRunner = runner;
    return previous;
}

UINT TrackDialogMenu(HMENU menu, HWND owner, POINT at)
{
    return (menuTracker ? menuTracker : TrackRealMenu)(menu, owner, at);
}

bool RunFileDialog(OPENFILENAMEW& dialog, bool save)
{
    bool chosen = (fileDialogRunner ? fileDialogRunner : RunRealFileDialog)(dialog, save);
    // A file dialog can change the process's current directory. An empty tool folder leaves it as
    // it is.
    if (!Folders.toolFolder.empty())
        SetCurrentDirectoryW(Folders.toolFolder.c_str());
    return chosen;
}
