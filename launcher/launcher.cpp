#include "launcher/launcher.h"

#include <windows.h>

#include <memory>

#include "common/ui/message_loop.h"
#include "launcher/main_frame.h"
#include "common/image_encoder.h"

int RunLauncher()
{
    CMessageLoop loop;
    // COM is started by the program skeleton (StartWindowLibraries); GDI+ serves only the
    // screenshots and starts with the first one (EnsureGdiplus).

    auto frame = std::make_unique<CMainFrame>();
    // The game's process is made meanwhile; it runs once the frame's start-up has built the windows.
    frame->PrepareGame();
    int result = 0;
    if (frame->CreateFrame() != nullptr)
        result = loop.Run();

    ShutdownGdiplus();
    return result;
}
