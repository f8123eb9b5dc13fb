#include "launcher/launcher.h"

#include <windows.h>

#include <memory>

#include "common/ui/message_loop.h"
#include "launcher/main_frame.h"
#include "common/image_encoder.h"

int RunLauncher()
{
    // The game's process is made first thing, before the window libraries load, and loads while the
    // frame and its windows are built; the game's own code runs once they exist.
    CPreparedGame game;
    game.Make();

    CMessageLoop loop;
    // COM is started by the program skeleton (StartWindowLibraries); GDI+ serves only the
    // screenshots and starts with the first one (EnsureGdiplus).

    auto frame = std::make_unique<CMainFrame>(game);
    int result = 0;
    if (frame->CreateFrame() != nullptr)
        result = loop.Run();

    ShutdownGdiplus();
    return result;
}
