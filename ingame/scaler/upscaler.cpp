/*
 * Shows the game client enlarged in the scaler window in one of two ways. CGdiUpscaler copies the
 * pixels on each Draw; CDwmUpscaler registers a compositor thumbnail in Init, after which its Draw
 * has nothing to do. Both need a successful Init first, which may be repeated with other
 * rectangles, and Reset returns them to the unset state. A failed DWM Init shows a warning,
 * returns false and keeps no thumbnail.
 */
#include "ingame/scaler/upscaler.h"

#include <dwmapi.h>

#include "common/message_box.h"
#include "ingame/detour_table.h"

namespace {

// The compositor's thumbnail calls, bound from dwmapi.dll at the first DWM upscaler.
struct DwmThumbnailApi {
    decltype(&DwmRegisterThumbnail) registerThumbnail = nullptr;
    decltype(&DwmUpdateThumbnailProperties) updateProperties = nullptr;
    decltype(&DwmUnregisterThumbnail) unregisterThumbnail = nullptr;
    // Set before loading, so a failed load is not repeated on later calls.
    bool tried = false;
};

template <typename T> void Bind(HMODULE module, const char* name, T& target)
{
    // GetProcAddress gives null for a missing name, so each pointer is tested before its call.
    target = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

DwmThumbnailApi& DwmApi()
{
    static DwmThumbnailApi api;
    if (!api.tried) {
        api.tried = true;
        // The module is not freed here, as the bound pointers are kept for later upscalers.
        if (HMODULE dwm = LoadLibraryW(L"dwmapi.dll")) {
            Bind(dwm, "DwmRegisterThumbnail", api.registerThumbnail);
            Bind(dwm, "DwmUpdateThumbnailProperties", api.updateProperties);
            Bind(dwm, "DwmUnregisterThumbnail", api.unregisterThumbnail);
        }
    }
    return api;
}

// Destination, source, opacity, visibility and client-area-only.
constexpr DWORD kThumbnailFlags = DWM_TNP_RECTDESTINATION | DWM_TNP_RECTSOURCE | DWM_TNP_OPACITY | DWM_TNP_VISIBLE |
                                  DWM_TNP_SOURCECLIENTAREAONLY;
// The flags tell the compositor which property fields to read; a field set without its flag is
// ignored.
static_assert(kThumbnailFlags == 0x1F);

const wchar_t kThumbnailRegisterFailed[] = L"サムネイルの取得に失敗しました";
const wchar_t kThumbnailUpdateFailed[] = L"サムネイルの更新に失敗しました";

} // namespace

bool CGdiUpscaler::Init(HWND gameWindow, HWND scalerWindow, const RECT& source, const RECT& destination)
{
    gameWindow_ = gameWindow;
    scalerWindow_ = scalerWindow;
    source_ = source;
    destination_ = destination;
    ready_ = true;
    return true;
}

void CGdiUpscaler::Draw(HDC source)
{
    if (!ready_)
        return;
    HDC target = GetDC(scalerWindow_);
    if (target == nullptr)
        return;
    SetStretchBltMode(target, BLACKONWHITE);
    StretchBlt(target, destination_.left, destination_.top, destination_.right - destination_.left,
               destination_.bottom - destination_.top, source, source_.left, source_.top,
               source_.right - source_.left, source_.bottom - source_.top, SRCCOPY);
    // A DC from GetDC must be given back, or each Draw would hold on to one more.
    ReleaseDC(scalerWindow_, target);
}

void CGdiUpscaler::Reset()
{
    gameWindow_ = nullptr;
    scalerWindow_ = nullptr;
    source_ = RECT{};
    destination_ = RECT{};
    ready_ = false;
}

bool CDwmUpscaler::Init(HWND gameWindow, HWND scalerWindow, const RECT& source, const RECT& destination)
{
    DwmThumbnailApi& api = DwmApi();
    // A repeated Init drops the old thumbnail first; overwriting the handle would leave it
    // registered.
    if (thumbnail_ != nullptr && api.unregisterThumbnail != nullptr)
        api.unregisterThumbnail(static_cast<HTHUMBNAIL>(thumbnail_));
    thumbnail_ = nullptr;

    HTHUMBNAIL thumbnail = nullptr;
    if (api.registerThumbnail == nullptr || FAILED(api.registerThumbnail(scalerWindow, gameWindow, &thumbnail))) {
        ShowWarning(L"%ls", kThumbnailRegisterFailed);
        return false;
    }
    // Stored before the properties are set, so that Reset can unregister it if the update fails.
    thumbnail_ = thumbnail;

    DWM_THUMBNAIL_PROPERTIES properties{};
    properties.dwFlags = kThumbnailFlags;
    properties.rcDestination = destination;
    properties.rcSource = source;
    properties.opacity = 255;
    properties.fVisible = TRUE;
    properties.fSourceClientAreaOnly = TRUE;
    if (api.updateProperties == nullptr || FAILED(api.updateProperties(thumbnail, &properties))) {
        ShowWarning(L"%ls", kThumbnailUpdateFailed);
        Reset();
        return false;
    }
    gameWindow_ = gameWindow;
    scalerWindow_ = scalerWindow;
    source_ = source;
    destination_ = destination;
    ready_ = true;
    return true;
}

void CDwmUpscaler::Draw(HDC)
{
    // The compositor keeps the thumbnail live.
}

void CDwmUpscaler::Reset()
{
    ready_ = false;
    if (thumbnail_ != nullptr) {
        DwmThumbnailApi& api = DwmApi();
        if (api.unregisterThumbnail != nullptr)
            api.unregisterThumbnail(static_cast<HTHUMBNAIL>(thumbnail_));
    }
    // Cleared so that a second Reset or a later Init does not unregister the same handle again.
    thumbnail_ = nullptr;
    gameWindow_ = nullptr;
    scalerWindow_ = nullptr;
    source_ = RECT{};
    destination_ = RECT{};
}
