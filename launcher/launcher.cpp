#include "launcher/launcher.h"

#include <windows.h>
#include <objbase.h>

#include <memory>

#include "common/ui/message_loop.h"
#include "launcher/main_frame.h"
#include "common/image_encoder.h"

int RunLauncher()
{
    CMessageLoop loop;
    HRESULT com = CoInitialize(nullptr);
    // GDI+ serves only the screenshots: it starts with the first one (EnsureGdiplus).

    auto frame = std::make_unique<CMainFrame>();
    int result = 0;
    if (frame->CreateFrame() != nullptr)
        result = loop.Run();

    ShutdownGdiplus();
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}
