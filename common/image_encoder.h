#pragma once
// Saving a captured bitmap through GDI+. The launcher starts GDI+ at its first picture, not at its start:
// only screenshots need it, and its start would delay the game's. The in-game library starts it at attach.
#include <windows.h>

// Starts GDI+ for this process once; false when it cannot start.
bool EnsureGdiplus();
// Stops GDI+ when EnsureGdiplus started it (the launcher's end).
void ShutdownGdiplus();

// The index of the GDI+ image encoder whose MIME type is exactly `mimeType`, with its class id in
// `clsid`; -1 when there is none (or GDI+ cannot start).
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);
// A JPEG of `bitmap` at quality 0-100; false only when no JPEG encoder exists (a file that cannot
// be written is no error here: the picture is simply not there).
bool SaveBitmapAsJpeg(const wchar_t* path, HBITMAP bitmap, int quality);
// A PNG of `bitmap`; nothing happens when no PNG encoder exists.
void SaveBitmapAsPng(const wchar_t* path, HBITMAP bitmap);
