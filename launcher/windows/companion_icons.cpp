/*
 * Loads one icon resource of the running executable at the system's big and small sizes and hands
 * both to a window.
 */
#include "launcher/windows/companion_icons.h"

void SetCompanionIcons(HWND window, int iconResource)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto load = [&](int cx, int cy) {
        // LR_SHARED leaves the icons' lifetime to the system, so neither handle is destroyed here.
        return reinterpret_cast<LPARAM>(
            LoadImageW(instance, MAKEINTRESOURCEW(iconResource), IMAGE_ICON, cx, cy, LR_SHARED));
    };
    SendMessageW(window, WM_SETICON, ICON_BIG, load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    SendMessageW(window, WM_SETICON, ICON_SMALL, load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
}
