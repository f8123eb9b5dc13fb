#include "ingame/library_thread.h"

bool CLibraryThread::Start(LPTHREAD_START_ROUTINE main, void* parameter, SIZE_T stackBytes)
{
    if (handle_)
        return true;
    if (startFailed_)
        return false;
    DWORD id = 0;
    // The stack is a reservation: only what the thread touches is committed.
    HANDLE handle =
        CreateThread(nullptr, stackBytes, main, parameter, CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, &id);
    if (!handle) {
        startFailed_ = true;
        return false;
    }
    id_.store(id);
    handle_ = handle;
    ResumeThread(handle);
    return true;
}

bool CLibraryThread::IsCurrent() const
{
    const DWORD id = id_.load();
    return id != 0 && GetCurrentThreadId() == id;
}

void CLibraryThread::Release()
{
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
    id_.store(0);
}
