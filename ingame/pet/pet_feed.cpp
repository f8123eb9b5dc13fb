// Thread: the game's window thread, called by the frame dispatcher; the strip is built on the
// library's strip worker (pet_strip_worker.cpp), or here when that thread cannot be started.
#include "ingame/pet/pet_feed.h"

#include <cstdio>
#include <cstring>

#include "common/folders.h"
#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/host_assets.h"
#include "ingame/pet/pet_feed_logic.h"
#include "ingame/pet/pet_strip_worker.h"

volatile bool PetIconBuilderRunning = false;

namespace {

constexpr int kLayerWidth = 32;
constexpr int kLayerHeight = 48;
constexpr int kLayerOffsetX = 8;
constexpr size_t kPathChars = MAX_PATH * 2;

void* AllocateWithVirtualAlloc(size_t bytes)
{
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

PetBufferAllocator g_allocate = AllocateWithVirtualAlloc;

// folder + "\" + name into a fixed buffer; false when it does not fit.
bool JoinInto(wchar_t (&out)[kPathChars], const wchar_t* folder, const wchar_t* name)
{
    int written = std::swprintf(out, kPathChars, L"%ls\\%ls", folder ? folder : L"", name);
    return written > 0 && static_cast<size_t>(written) < kPathChars;
}

HBITMAP LoadPicture(const wchar_t* path)
{
    // A DIB section keeps the file's colours exact, whatever the screen's depth.
    return static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// Copies the picture's top-left 48 x 48 into the strip at x; false when the file does not load.
bool CopyPictureIcon(HDC strip, HDC work, const wchar_t* path, int x)
{
    HBITMAP picture = LoadPicture(path);
    if (!picture)
        return false;
    HGDIOBJ old = SelectObject(work, picture);
    // Through the detour on purpose: the guard keeps the frame dispatcher out.
    BitBlt(strip, x, 0, kPetIconSize, kPetIconSize, work, 0, 0, SRCCOPY);
    SelectObject(work, old);
    DeleteObject(picture);
    return true;
}

void DrawPlayerIcon(HDC strip, HDC work, const PetStripInputs& inputs, const PetIconFolders& folders)
{
    wchar_t path[kPathChars];
    if (JoinInto(path, folders.userGraphic, kPlayerIconFile) && CopyPictureIcon(strip, work, path, 0))
        return;
    const size_t count = inputs.layerCount < kMaxBodyLayers ? inputs.layerCount : kMaxBodyLayers;
    for (size_t i = 0; i < count; ++i)
        DrawPccLayer(strip, work, folders.graphic, inputs.layers[i].kind, inputs.layers[i].number);
}

void DrawMemberIcon(HDC strip, HDC work, HBITMAP sheet, int32_t chip, int index, const PetIconFolders& folders)
{
    const int x = index * kPetIconSize;
    wchar_t name[64];
    wchar_t path[kPathChars];
    std::swprintf(name, 64, kCharacterPictureFormat, static_cast<int>(chip));
    if (JoinInto(path, folders.userGraphic, name) && CopyPictureIcon(strip, work, path, x))
        return;
    if (!sheet)
        return; // the icon stays black
    PixelPoint tile = SheetTileOrigin(chip);
    HGDIOBJ old = SelectObject(work, sheet);
    BitBlt(strip, x, 0, kPetIconSize, kPetIconSize, work, tile.x, tile.y, SRCCOPY);
    SelectObject(work, old);
}

// Writes the headers and pixels to a temporary file beside the target, then renames it over the
// target. The library's own file calls go through the true functions.
bool WriteStripFile(const wchar_t* toolFolder, const void* pixels)
{
    wchar_t target[kPathChars];
    wchar_t temporary[kPathChars];
    if (!JoinInto(target, toolFolder, L"peticons.bmp") || !JoinInto(temporary, toolFolder, L"peticons.bmp.tmp"))
        return false;
    HANDLE file = True_CreateFileW(temporary, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint8_t headers[kPetStripHeaderBytes];
    WritePetStripHeaders(headers);
    DWORD written = 0;
    bool ok = True_WriteFile(file, headers, sizeof headers, &written, nullptr) && written == sizeof headers;
    ok = ok && True_WriteFile(file, pixels, kPetStripPixelBytes, &written, nullptr) && written == kPetStripPixelBytes;
    True_CloseHandle(file);
    if (ok)
        ok = MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ok)
        DeleteFileW(temporary);
    return ok;
}

} // namespace

PetBufferAllocator SetPetBufferAllocator(PetBufferAllocator allocator)
{
    PetBufferAllocator previous = g_allocate;
    g_allocate = allocator ? allocator : AllocateWithVirtualAlloc;
    return previous;
}

void DrawPccLayer(HDC strip, HDC work, const wchar_t* graphicFolder, const wchar_t* part, int number)
{
    wchar_t name[64];
    wchar_t path[kPathChars];
    std::swprintf(name, 64, kBodyLayerFormat, part, number);
    if (!JoinInto(path, graphicFolder, name))
        return;
    HBITMAP layer = LoadPicture(path);
    if (!layer)
        return;
    HGDIOBJ old = SelectObject(work, layer);
    const COLORREF transparent = GetPixel(work, 0, 0);
    for (int y = 0; y < kLayerHeight; ++y) {
        for (int x = 0; x < kLayerWidth; ++x) {
            COLORREF color = GetPixel(work, x, y);
            // Outside a layer smaller than 32 x 48 there is nothing to draw.
            if (color != CLR_INVALID && color != transparent)
                SetPixel(strip, x + kLayerOffsetX, y, color);
        }
    }
    SelectObject(work, old);
    DeleteObject(layer);
}

bool BuildPetIconStrip(const GameArrays& arrays, const PetIconFolders& folders)
{
    PetStripInputs inputs;
    ReadPetStripInputs(arrays, inputs);
    return BuildPetIconStrip(inputs, folders);
}

bool BuildPetIconStrip(const PetStripInputs& inputs, const PetIconFolders& folders)
{
    if (PetIconBuilderRunning)
        return false;
    // A strip that cannot be made is skipped: the icons are cosmetic, the game goes on.
    void* pixels = g_allocate(kPetPixelBufferBytes);
    if (!pixels)
        return false;
    PetIconBuilderRunning = true;

    HDC screen = GetDC(nullptr);
    HDC strip = CreateCompatibleDC(screen);
    HDC work = CreateCompatibleDC(screen);
    HBITMAP stripBitmap = CreateCompatibleBitmap(screen, kPetStripWidth, kPetStripHeight);
    ReleaseDC(nullptr, screen);

    bool written = false;
    if (strip && work && stripBitmap) {
        wchar_t sheetPath[kPathChars];
        HBITMAP sheet = JoinInto(sheetPath, folders.graphic, kCharacterSheetFile) ? LoadPicture(sheetPath) : nullptr;
        HGDIOBJ oldStrip = SelectObject(strip, stripBitmap);
        RECT all{0, 0, kPetStripWidth, kPetStripHeight};
        FillRect(strip, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

        DrawPlayerIcon(strip, work, inputs, folders);
        for (int i = 1; i < kPetIconCount; ++i)
            DrawMemberIcon(strip, work, sheet, inputs.chips[i], i, folders);

        SelectObject(strip, oldStrip);
        if (sheet)
            DeleteObject(sheet);

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kPetStripWidth;
        info.bmiHeader.biHeight = kPetStripHeight; // bottom-up, as the file stores them
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        if (GetDIBits(strip, stripBitmap, 0, kPetStripHeight, pixels, &info, DIB_RGB_COLORS) == kPetStripHeight)
            written = WriteStripFile(folders.tool, pixels);
    }

    if (stripBitmap)
        DeleteObject(stripBitmap);
    if (work)
        DeleteDC(work);
    if (strip)
        DeleteDC(strip);
    VirtualFree(pixels, 0, MEM_RELEASE);
    PetIconBuilderRunning = false;
    return written;
}

bool BuildPetIconsFrom(const PetStripInputs& inputs)
{
    PetIconFolders folders{Folders.graphicFolder.c_str(), Folders.userGraphicFolder.c_str(),
                           Folders.toolFolder.c_str()};
    return BuildPetIconStrip(inputs, folders);
}

bool BuildPetIcons()
{
    PetStripInputs inputs;
    ReadPetStripInputs(TheGameArrays, inputs);
    RequestPetStrip(inputs);
    return ServicePetStrip();
}

void SendPetInfo()
{
    PetRecordSet records;
    FillPetRecords(TheGameArrays, records);
    // Without the launcher's window the records go nowhere; the strip is still written.
    HWND window = Companions.petInfoWindow;
    if (!window)
        return;
    // Sent every time, changed or not: the pet window applies a new filter from the next block on.
    COPYDATASTRUCT data = MakePetRecordsCopyData(records);
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}
