#pragma once
// Saves a picture of a window as a 24-bit BMP file, so that a person can look at a dialog as it
// appears under Xvfb. The picture is copied from the window's own surface, so other windows on
// the shared display never show in it. The tests that save pictures are named as pictures; the one
// check they make is that the window drew something: a picture of one colour throughout means it
// did not (`colours` gets the number of colours in it, counted up to 3).
#include <windows.h>

#include <set>
#include <string>
#include <vector>

// The width x height pixels at (x, y) of `source` as they are now, top row first, each 0x00RRGGBB.
inline std::vector<DWORD> CopyPixelsFromDc(HDC source, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, source, x, y, SRCCOPY);
    SelectObject(dc, old);
    BITMAPINFOHEADER info{sizeof(info), width, -height, 1, 32, BI_RGB};
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    for (DWORD& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// The whole window, border and scroll bars with it, as its surface holds it now (nothing is drawn first).
inline std::vector<DWORD> WindowPixels(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC windowDc = GetWindowDC(window);
    std::vector<DWORD> pixels = CopyPixelsFromDc(windowDc, 0, 0, rect.right - rect.left, rect.bottom - rect.top);
    ReleaseDC(window, windowDc);
    return pixels;
}

// Copies width x height pixels at (x, y) of `source` into a BMP file at `path`.
inline bool SavePictureFromDc(HDC source, int x, int y, int width, int height, const std::wstring& path,
                              size_t* colours)
{
    std::vector<DWORD> shown = CopyPixelsFromDc(source, x, y, width, height);
    if (shown.empty())
        return false;
    if (colours) {
        std::set<DWORD> seen;
        for (size_t i = 0; i < shown.size() && seen.size() < 3; ++i)
            seen.insert(shown[i]);
        *colours = seen.size();
    }

    // A 24-bit BMP holds its rows bottom first, each padded to four bytes.
    BITMAPINFOHEADER info{sizeof(info), width, height, 1, 24, BI_RGB};
    int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    for (int row = 0; row < height; ++row) {
        BYTE* line = pixels.data() + static_cast<size_t>(height - 1 - row) * stride;
        for (int column = 0; column < width; ++column) {
            DWORD pixel = shown[static_cast<size_t>(row) * width + column];
            line[column * 3] = static_cast<BYTE>(pixel);
            line[column * 3 + 1] = static_cast<BYTE>(pixel >> 8);
            line[column * 3 + 2] = static_cast<BYTE>(pixel >> 16);
        }
    }

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              WriteFile(out, &info, sizeof(info), &written, nullptr) &&
              WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    CloseHandle(out);
    return ok;
}

inline bool SaveWindowPicture(HWND window, const std::wstring& path, size_t* colours = nullptr)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    GdiFlush();
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC windowDc = GetWindowDC(window);
    bool saved = SavePictureFromDc(windowDc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, path, colours);
    ReleaseDC(window, windowDc);
    return saved;
}

// The same from the screen where `window` lies, for a window of another process (its own surface
// is not reachable from here); whatever lies on top of it shows too.
inline bool SaveScreenPicture(HWND window, const std::wstring& path, size_t* colours = nullptr)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC screenDc = GetDC(nullptr);
    bool saved = SavePictureFromDc(screenDc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, path,
                                   colours);
    ReleaseDC(nullptr, screenDc);
    return saved;
}
