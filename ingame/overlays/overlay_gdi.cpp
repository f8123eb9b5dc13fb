/*
 * Hands out GDI handles that are made on first demand and then reused: pictures in memory DCs,
 * solid brushes from a small ring and one pen. The handles stay owned here, so callers select or
 * fill with them but don't delete them. Creations and deletions both go through the shared
 * counters.
 */
#include "ingame/overlays/overlay_gdi.h"

#include <mmsystem.h>

#include <cwchar>

#include "ingame/attach.h"

DWORD (*OverlayClock)() = []() -> DWORD { return timeGetTime(); };
OverlayGdiCounts OverlayGdi;

namespace {
constexpr COLORREF kMarkPenColor = 0xBFBFBF;
constexpr size_t kBrushSlots = 4;

struct KeptBrush {
    COLORREF color;
    HBRUSH brush;
};
KeptBrush keptBrushes[kBrushSlots] = {};
size_t nextBrushSlot = 0;
HPEN markPen = nullptr;

HBITMAP LoadPicture(const wchar_t* fileName, int resourceId)
{
    wchar_t path[MAX_PATH];
    std::swprintf(path, MAX_PATH, L"OstrinVadavuvu\\%ls", fileName);
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        HANDLE picture = LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        // A file that exists but can't be decoded falls through to the built-in resource.
        if (picture)
            return static_cast<HBITMAP>(picture);
    }
    // A null module would name the system's own pictures.
    if (!LibraryModule)
        return nullptr;
    return static_cast<HBITMAP>(
        LoadImageW(LibraryModule, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}
} // namespace

HDC COverlayPicture::Dc(HDC compatibleWith)
{
    // The first call settles the outcome for good, so a later call's `compatibleWith` has no
    // effect.
    if (tried_)
        return dc_;
    tried_ = true;
    bitmap_ = LoadPicture(fileName_, resourceId_);
    if (!bitmap_)
        return nullptr;
    ++OverlayGdi.created;
    dc_ = CreateCompatibleDC(compatibleWith);
    if (!dc_) {
        DeleteObject(bitmap_);
        ++OverlayGdi.deleted;
        bitmap_ = nullptr;
        return nullptr;
    }
    ++OverlayGdi.created;
    SelectObject(dc_, bitmap_);
    return dc_;
}

HBRUSH OverlayBrush(COLORREF color)
{
    for (const KeptBrush& kept : keptBrushes) {
        // Unused slots have colour 0, which is also black, so the handle must be tested as well.
        if (kept.brush && kept.color == color)
            return kept.brush;
    }
    // Slots are replaced in turn: a fifth colour deletes the first brush, so a returned handle
    // shouldn't be held across further calls.
    KeptBrush& slot = keptBrushes[nextBrushSlot];
    nextBrushSlot = (nextBrushSlot + 1) % kBrushSlots;
    if (slot.brush) {
        DeleteObject(slot.brush);
        ++OverlayGdi.deleted;
    }
    slot.color = color;
    slot.brush = CreateSolidBrush(color);
    if (slot.brush)
        ++OverlayGdi.created;
    return slot.brush;
}

HPEN OverlayMarkPen()
{
    if (!markPen) {
        markPen = CreatePen(PS_SOLID, 1, kMarkPenColor);
        if (markPen)
            ++OverlayGdi.created;
    }
    return markPen;
}
