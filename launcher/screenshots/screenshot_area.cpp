/*
 * Decides which part of the game window a screenshot covers, and builds the menu text and file
 * name that go with it. ResolveScreenshotMode turns a requested mode into a concrete one; for a
 * menu mode, CentredAreaOf then supplies the size and offset that CentredCaptureRect places in the
 * client area.
 */
#include "launcher/screenshots/screenshot_area.h"

#include <cwchar>

#include "common/texts.h"

namespace {

// Sizes and offsets in client pixels, per mode 3-11.
constexpr CentredArea kCentredAreas[kScreenshotModeCount] = {
    {0, 0, 0, 0},       {0, 0, 0, 0},      {0, 0, 0, 0},
    {0, -2, 700, 400},  // character info
    {0, 0, 638, 432},   // inventory
    {-2, 0, 688, 428},  // wear
    {-4, 0, 724, 424},  // feat
    {-2, -2, 720, 432}, // magic
    {-2, -2, 600, 432}, // ability
    {0, 8, 408, 312},   // treasure map
    {0, 0, 604, 408},   // material
    {4, -8, 600, 376},  // dialogue
};

const TextPair kAutoDetectItem{L"Auto &detect [%ls]", L"自動判定 [%ls] (&D)"};

} // namespace

bool CentredAreaOf(int mode, CentredArea& area)
{
    // Modes 0 to 2 have only zero entries in the table, so they are refused.
    if (mode < 3 || mode >= kScreenshotModeCount)
        return false;
    area = kCentredAreas[mode];
    return true;
}

RECT CentredCaptureRect(const CentredArea& area, int clientWidth, int clientHeight)
{
    // The game centres its menus on a 24-pixel grid; C++ division truncates toward zero as intended.
    RECT rect;
    // Character info in a 1024 x 768 client: left is 0 + 324 / 2 = 162, top is -2 + (772 / 48) *
    // 24 - 200 = 182, which gives 162..862 by 182..582.
    rect.left = area.dx + (clientWidth - area.width) / 2;
    rect.right = rect.left + area.width;
    rect.top = area.dy + ((clientHeight + 4) / 48) * 24 - area.height / 2;
    rect.bottom = rect.top + area.height;
    return rect;
}

int ResolveScreenshotMode(int mode, long screenKind, bool includeFrame)
{
    if (mode < 0 || mode >= kScreenshotModeCount)
        return 0;
    if (mode != kScreenshotAutoMode)
        return mode;
    if (screenKind == 2 && includeFrame)
        return kScreenshotFrameMode;
    // The result 0 makes TakeScreenshot capture nothing.
    if (screenKind < 1 || screenKind >= kScreenshotModeCount)
        return 0;
    return static_cast<int>(screenKind);
}

std::wstring AutoDetectMenuText(long screenKind)
{
    std::wstring shortName;
    // A kind out of range leaves the brackets empty.
    if (screenKind >= 0 && screenKind < kScreenshotModeCount)
        shortName = ScreenshotShortName(kScreenshotRangeMenu[screenKind].Current());
    wchar_t text[256];
    std::swprintf(text, 256, kAutoDetectItem.Current().c_str(), shortName.c_str());
    return text;
}

std::wstring ScreenshotFileName(const std::wstring& folder, const SYSTEMTIME& time, const wchar_t* extension)
{
    wchar_t name[64];
    std::swprintf(name, 64, L"\\%02d-%02d-%02d %02d_%02d_%02d.%ls", time.wYear % 100, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond, extension);
    return folder + name;
}
