/*
 * Starts GDI+ on demand and saves bitmaps as JPEG or PNG. Both save functions ask GetEncoderClsid
 * for the encoder, and that starts GDI+ first, so callers need no start of their own.
 */
#include "common/image_encoder.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cwchar>
#include <memory>
#include <new>

#include "common/late_dlls.h"

namespace {
// Zero means not started; it is set only after a successful start, so a failed one is tried again
// at the next call.
ULONG_PTR g_gdiplusToken = 0;
} // namespace

bool EnsureGdiplus()
{
    if (g_gdiplusToken)
        return true;
    // The launcher loads GDI+ only here, at its first screenshot.
    if (!LoadLateDll("gdiplus.dll"))
        return false;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return false;
    g_gdiplusToken = token;
    return true;
}

void ShutdownGdiplus()
{
    if (g_gdiplusToken)
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
    // Clearing the token makes a second call harmless and lets EnsureGdiplus start GDI+ again.
    g_gdiplusToken = 0;
}

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid)
{
    if (!EnsureGdiplus())
        return -1;
    UINT count = 0;
    UINT size = 0;
    // The size is in bytes and covers more than count structures, since the strings they point to
    // lie in the same block. That is why the buffer is a byte array.
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return -1;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    if (!buffer)
        return -1;
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
        return -1;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType != nullptr && std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            *clsid = encoders[i].Clsid;
            // The class id is copied out before this return, because the buffer is freed here.
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SaveBitmapAsJpeg(const wchar_t* path, HBITMAP bitmap, int quality)
{
    CLSID clsid;
    if (GetEncoderClsid(L"image/jpeg", &clsid) < 0)
        return false;
    Gdiplus::Bitmap picture(bitmap, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    // Clamped to the encoder's range: -5 becomes 0 and 150 becomes 100.
    ULONG value = static_cast<ULONG>(quality < 0 ? 0 : quality > 100 ? 100 : quality);
    Gdiplus::EncoderParameters parameters;
    parameters.Count = 1;
    parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
    parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    parameters.Parameter[0].NumberOfValues = 1;
    // Only the address is stored, so value must live until Save returns.
    parameters.Parameter[0].Value = &value;
    picture.Save(path, &clsid, &parameters);
    return true;
}

void SaveBitmapAsPng(const wchar_t* path, HBITMAP bitmap)
{
    CLSID clsid;
    if (GetEncoderClsid(L"image/png", &clsid) < 0)
        return;
    Gdiplus::Bitmap picture(bitmap, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    // No encoder parameters: PNG is lossless and has no quality to set.
    picture.Save(path, &clsid, nullptr);
}
