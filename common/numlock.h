#pragma once
// Switching NumLock off while the game runs, and back as it was afterwards.
#include <windows.h>

// Where key state comes from and where key presses go; tests put a recorder here.
struct KeyboardPort {
    SHORT (*getKeyState)(int virtualKey);
    void (*sendKey)(BYTE virtualKey, DWORD flags);
};
// Installs a port and returns the previous one; {nullptr, nullptr} restores the system's.
KeyboardPort SetKeyboardPort(KeyboardPort port);

// Bit 0 of NumLock's key state when NumLockOffAtStart ran (0 or 1).
extern int NumLockAtStart;

// Remembers NumLock's state; when it is on, presses and releases NumLock to switch it off.
void NumLockOffAtStart();
// When NumLock's state now differs from the remembered one, presses and releases NumLock again.
void RestoreNumLock();
