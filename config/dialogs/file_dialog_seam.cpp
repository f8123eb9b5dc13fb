/*
 * Sends each open or save dialog through the installed runner, or the system's own when none is
 * set, then restores the working folder, which a file dialog can change.
 */
#include "config/dialogs/file_dialog_seam.h"

#include "common/folders.h"

namespace {
FileDialogRunner g_fileDialogRunner = nullptr;

bool RunSystemFileDialog(OPENFILENAMEW& dialog, bool save)
{
    return (save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)) != FALSE;
}
} // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    FileDialogRunner previous = g_fileDialogRunner;
    g_fileDialogRunner = runner;
    return previous;
}

bool RunFileDialog(OPENFILENAMEW& dialog, bool save)
{
    bool chosen = (g_fileDialogRunner ? g_fileDialogRunner : RunSystemFileDialog)(dialog, save);
    // An empty tool folder leaves the current one alone.
    if (!Folders.toolFolder.empty())
        SetCurrentDirectoryW(Folders.toolFolder.c_str());
    return chosen;
}
