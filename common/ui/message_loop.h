#pragma once
// The message loop of a program with modeless dialogs: idle handlers run each time the queue
// runs empty, then messages pass the filters, then IsDialogMessageW of the thread's modeless
// dialogs, then translation and dispatch.
#include <windows.h>

#include <functional>
#include <vector>

class CMessageLoop {
public:
    // An idle handler returns true while it wants to be called again before the next message.
    using IdleHandler = std::function<bool()>;
    // A filter returns true when it consumed the message.
    using MessageFilter = std::function<bool(MSG&)>;

    void AddIdleHandler(IdleHandler handler) { idleHandlers_.push_back(std::move(handler)); }
    void AddMessageFilter(MessageFilter filter) { filters_.push_back(std::move(filter)); }
    // Runs until WM_QUIT; returns its exit code (-1 when GetMessageW fails).
    int Run();

private:
    bool RunIdleHandlers();

    std::vector<IdleHandler> idleHandlers_;
    std::vector<MessageFilter> filters_;
};
