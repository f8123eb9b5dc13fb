#include "launcher/launcher.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <memory>

#include "common/ui/message_loop.h"
#include "launcher/main_frame.h"

int RunLauncher()
{
    CMessageLoop loop;
    HRESULT com = CoInitialize(nullptr);
    // GDI+ serves the screenshots.
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    auto frame = std::make_unique<CMainFrame>();
    int result = 0;
    if (frame->CreateFrame() != nullptr)
        result = loop.Run();

    Gdiplus::GdiplusShutdown(gdiplusToken);
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}
