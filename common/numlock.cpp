/*
 * Reads and toggles NumLock through a replaceable pair of functions. NumLockOffAtStart must run
 * before RestoreNumLock, which compares against the state it stored.
 */
#include "common/numlock.h"

int NumLockAtStart = 0;

namespace {

SHORT SystemKeyState(int virtualKey) { return GetKeyState(virtualKey); }
void SystemSendKey(BYTE virtualKey, DWORD flags) { keybd_event(virtualKey, 0, flags, 0); }

KeyboardPort g_port{SystemKeyState, SystemSendKey};

// Bit 0 is the toggle state; the high bit, which tells whether the key is held down, is masked
// off.
int NumLockState() { return g_port.getKeyState(VK_NUMLOCK) & 1; }

void PressNumLock()
{
    g_port.sendKey(VK_NUMLOCK, 0);
    g_port.sendKey(VK_NUMLOCK, KEYEVENTF_KEYUP);
}

} // namespace

KeyboardPort SetKeyboardPort(KeyboardPort port)
{
    KeyboardPort previous = g_port;
    // A port with either function missing is replaced as a whole by the system's, so the calls
    // through g_port need no null check.
    g_port = (port.getKeyState && port.sendKey) ? port : KeyboardPort{SystemKeyState, SystemSendKey};
    return previous;
}

void NumLockOffAtStart()
{
    NumLockAtStart = NumLockState();
    if (NumLockAtStart)
        PressNumLock();
}

void RestoreNumLock()
{
    if (NumLockState() != NumLockAtStart)
        PressNumLock();
}
