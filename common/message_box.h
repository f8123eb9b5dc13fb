#pragma once
// Every message box of the three programs goes through one replaceable sink, so that tests can
// record and answer them without a window that waits for a click.
#include <windows.h>

using MessageBoxSink = int (*)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Installs a sink and returns the previous one; nullptr restores the real message box.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Narrow form: the text is taken in the ANSI code page.
int ShowMessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Caption "Ostrin Dazurivo Error" (current language), warning icon, OK. The text is formatted
// printf-style into at most 1023 characters (wide strings as %ls).
void ShowWarning(const wchar_t* format, ...);
// The same with the error icon; then ends the process at once with exit code 0.
[[noreturn]] void ShowFatalError(const wchar_t* format, ...);
