/*
 * Fetches a thread's messages until WM_QUIT and does idle work in between. The idle flag ties the
 * two together: it drops when no handler asks for another pass, and a message other than paint or
 * timer raises it again.
 */
#include "common/ui/message_loop.h"

#include "common/ui/dialog.h"

bool CMessageLoop::RunIdleHandlers()
{
    bool again = false;
    for (IdleHandler& handler : idleHandlers_) {
        if (handler())
            again = true;
    }
    return again;
}

int CMessageLoop::Run()
{
    bool idle = true;
    MSG msg{};
    for (;;) {
        // PM_NOREMOVE leaves the message for GetMessageW, which waits without using the processor
        // once idle is false.
        while (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            idle = RunIdleHandlers();

        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1)
            return -1;
        if (!got)
            return static_cast<int>(msg.wParam);

        bool consumed = false;
        for (MessageFilter& filter : filters_) {
            if (filter(msg)) {
                consumed = true;
                break;
            }
        }
        if (!consumed && !IsModelessDialogMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Paint and timer messages come on their own; they do not make the program busy.
        if (msg.message != WM_PAINT && msg.message != WM_TIMER)
            idle = true;
    }
}
