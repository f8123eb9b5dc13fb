#include "ingame/library_thread.h"

bool CLibraryThread::Start(LPTHREAD_START_ROUTINE main, void* parameter, SIZE_T stackBytes)
{
    if (handle_)
        return true;
    if (startFailed_)
        return false;
    if (!wake_) {
        wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        finished_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!wake_ || !finished_) {
            startFailed_ = true;
            return false;
        }
    }
    // Started again after a stop (the tests do that): the new thread runs until the next one.
    stop_.store(false);
    ResetEvent(finished_);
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

void CLibraryThread::Wake() const
{
    if (wake_)
        SetEvent(wake_);
}

void CLibraryThread::Stop(DWORD waitMs)
{
    if (!handle_)
        return;
    stop_.store(true);
    SetEvent(wake_);
    if (WaitForSingleObject(finished_, waitMs) != WAIT_OBJECT_0)
        TerminateThread(handle_, 0);
    Release();
    ResetEvent(wake_);
}

void CLibraryThread::Release()
{
    if (handle_)
        CloseHandle(handle_);
    handle_ = nullptr;
    id_.store(0);
}
