#pragma once
// The popup menus and open/save file dialogs of the feature dialogs go through replaceable calls,
// so that tests can answer them without a window that waits for the user.
#include <windows.h>
#include <commdlg.h>

// Shows `menu` at the screen point and returns the chosen command (0 for none).
using DialogMenuTracker = UINT (*)(HMENU menu, HWND owner, POINT at);
// Runs the open (save false) or save file dialog; true when the user chose a file.
using FileDialogRunner = bool (*)(OPENFILENAMEW& dialog, bool save);

// Install a replacement and get the previous one back; nullptr restores the real call.
DialogMenuTracker SetDialogMenuTracker(DialogMenuTracker tracker);
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);

UINT TrackDialogMenu(HMENU menu, HWND owner, POINT at);
// Runs the file dialog, then makes the tool folder current again whatever the outcome, so that
// the tables are saved where they were loaded from.
bool RunFileDialog(OPENFILENAMEW& dialog, bool save);
