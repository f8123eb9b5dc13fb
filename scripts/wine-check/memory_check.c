/* Shows that Wine lets a 32-bit program reach process memory through the system, as the launcher's
 * injection and the in-game library's reads need: it reads its own memory with ReadProcessMemory,
 * starts a copy of itself suspended, writes into that child with WriteProcessMemory and reads it
 * back. Prints the first step that fails and exits 1; exits 0 and prints nothing when all work. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static const char kProbe[] = "qvt memory check probe";

static int Fail(const char* step)
{
    fprintf(stderr, "%s failed (error %lu)\n", step, (unsigned long)GetLastError());
    return 1;
}

int main(void)
{
    char back[sizeof kProbe];
    SIZE_T moved = 0;
    memset(back, 0, sizeof back);
    if (!ReadProcessMemory(GetCurrentProcess(), kProbe, back, sizeof back, &moved) || moved != sizeof back)
        return Fail("ReadProcessMemory of this process's own memory");
    if (memcmp(back, kProbe, sizeof back) != 0) {
        fprintf(stderr, "ReadProcessMemory of this process's own memory read other bytes\n");
        return 1;
    }

    /* The child never runs: it is only a target to write into, as the launcher's game is. */
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return Fail("GetModuleFileNameW");
    wchar_t commandLine[MAX_PATH + 16];
    _snwprintf(commandLine, MAX_PATH + 16, L"\"%ls\" child", self);
    commandLine[MAX_PATH + 15] = 0;
    STARTUPINFOW startup;
    PROCESS_INFORMATION child;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (!CreateProcessW(self, commandLine, NULL, NULL, FALSE, CREATE_SUSPENDED, NULL, NULL, &startup, &child))
        return Fail("CreateProcessW of a suspended child");

    int rc = 0;
    void* remote = VirtualAllocEx(child.hProcess, NULL, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) {
        rc = Fail("VirtualAllocEx in the suspended child");
    } else if (!WriteProcessMemory(child.hProcess, remote, kProbe, sizeof kProbe, &moved) || moved != sizeof kProbe) {
        rc = Fail("WriteProcessMemory into the suspended child");
    } else {
        memset(back, 0, sizeof back);
        if (!ReadProcessMemory(child.hProcess, remote, back, sizeof back, &moved) || moved != sizeof back)
            rc = Fail("ReadProcessMemory of the suspended child");
        else if (memcmp(back, kProbe, sizeof back) != 0) {
            fprintf(stderr, "the suspended child's memory read back other bytes than were written\n");
            rc = 1;
        }
    }
    TerminateProcess(child.hProcess, 0);
    WaitForSingleObject(child.hProcess, 10000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return rc;
}
