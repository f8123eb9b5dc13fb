#pragma once
// The open and save file dialogs of the feature dialogs go through one replaceable call, so that
// tests can answer them without a window that waits for the user.
#include <windows.h>
#include <commdlg.h>

// Runs the open (save false) or save file dialog; true when the user chose a file.
using FileDialogRunner = bool (*)(OPENFILENAMEW& dialog, bool save);
// Installs a replacement and returns the previous one; nullptr restores the system dialogs.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);

// Runs the file dialog, then makes the tool folder current again whatever the outcome, so that
// the tables are saved where they were loaded from.
bool RunFileDialog(OPENFILENAMEW& dialog, bool save);
