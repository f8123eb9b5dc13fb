// Attach transactions: queue, validate, then patch every target or none.
#include <cstdint>

#include "platform/detours.h"
#include "platform/detours/code_patch.h"
#include "platform/detours/trampoline.h"

namespace {

// Fixed storage: the transaction runs while HeapAlloc itself may be a target, so it takes
// nothing from the heap.
constexpr size_t kMaxAttaches = 64;

struct QueuedAttach {
    void** truePointer;
    uint8_t* target;
    void* detour;
    size_t stolen;
};

struct Transaction {
    bool open = false;
    DWORD threadId = 0;
    LONG error = NO_ERROR;
    int failedIndex = -1;
    int attachCalls = 0;
    size_t count = 0;
    QueuedAttach entries[kMaxAttaches];
};

Transaction g_transaction;
int g_lastFailedIndex = -1;

uint32_t Address(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

LONG CheckOpen()
{
    if (!g_transaction.open || g_transaction.threadId != GetCurrentThreadId())
        return ERROR_INVALID_OPERATION;
    return NO_ERROR;
}

LONG ValidateAttach(void** pointerToTarget, void* detour, size_t* stolen)
{
    if (!pointerToTarget || !*pointerToTarget || !detour)
        return ERROR_INVALID_HANDLE;
    auto* target = static_cast<uint8_t*>(*pointerToTarget);
    for (size_t i = 0; i < g_transaction.count; ++i) {
        if (g_transaction.entries[i].target == target)
            return ERROR_INVALID_PARAMETER;
    }
    if (g_transaction.count == kMaxAttaches)
        return ERROR_NOT_ENOUGH_MEMORY;
    kit::StealPlan plan = kit::PlanSteal({target, kit::kMaxStolen});
    *stolen = plan.length;
    return plan.status;
}

// Every target must take the jump before any is written, or the commit could stop half way.
// Returns the first entry that cannot, or -1.
int FirstUnwritableTarget()
{
    for (size_t i = 0; i < g_transaction.count; ++i) {
        const QueuedAttach& entry = g_transaction.entries[i];
        DWORD oldProtection = 0;
        if (!VirtualProtect(entry.target, entry.stolen, PAGE_EXECUTE_READWRITE, &oldProtection))
            return static_cast<int>(i);
        VirtualProtect(entry.target, entry.stolen, oldProtection, &oldProtection);
    }
    return -1;
}

} // namespace

LONG DetourTransactionBegin()
{
    if (g_transaction.open)
        return ERROR_INVALID_OPERATION;
    g_transaction.open = true;
    g_transaction.threadId = GetCurrentThreadId();
    g_transaction.error = NO_ERROR;
    g_transaction.failedIndex = -1;
    g_transaction.attachCalls = 0;
    g_transaction.count = 0;
    return NO_ERROR;
}

LONG DetourUpdateThread(HANDLE)
{
    return CheckOpen();
}

LONG DetourAttach(void** pointerToTarget, void* detour)
{
    if (LONG status = CheckOpen(); status != NO_ERROR)
        return status;
    int index = g_transaction.attachCalls++;
    if (g_transaction.error != NO_ERROR)
        return g_transaction.error;
    size_t stolen = 0;
    LONG status = ValidateAttach(pointerToTarget, detour, &stolen);
    if (status != NO_ERROR) {
        g_transaction.error = status;
        g_transaction.failedIndex = index;
        return status;
    }
    g_transaction.entries[g_transaction.count++] = {pointerToTarget, static_cast<uint8_t*>(*pointerToTarget),
                                                    detour, stolen};
    return NO_ERROR;
}

LONG DetourTransactionCommit()
{
    if (LONG status = CheckOpen(); status != NO_ERROR)
        return status;
    g_transaction.open = false;
    g_lastFailedIndex = g_transaction.failedIndex;
    if (g_transaction.error != NO_ERROR)
        return g_transaction.error;
    size_t count = g_transaction.count;
    if (count == 0)
        return NO_ERROR;
    // With no failed attach, entry i came from attach call i.
    if (int unwritable = FirstUnwritableTarget(); unwritable >= 0) {
        g_lastFailedIndex = unwritable;
        return ERROR_ACCESS_DENIED;
    }

    auto* block = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, count * kit::kTrampolineSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (!block)
        return ERROR_NOT_ENOUGH_MEMORY;
    for (size_t i = 0; i < count; ++i) {
        const QueuedAttach& entry = g_transaction.entries[i];
        uint8_t* trampoline = block + i * kit::kTrampolineSize;
        kit::BuildTrampoline({entry.target, entry.stolen}, Address(entry.target), Address(trampoline),
                             {trampoline, kit::kTrampolineSize});
    }
    DWORD oldProtection = 0;
    VirtualProtect(block, count * kit::kTrampolineSize, PAGE_EXECUTE_READ, &oldProtection);
    FlushInstructionCache(GetCurrentProcess(), block, count * kit::kTrampolineSize);

    // From here on nothing is allocated: HeapAlloc may already lead to its detour.
    for (size_t i = 0; i < count; ++i) {
        const QueuedAttach& entry = g_transaction.entries[i];
        *entry.truePointer = block + i * kit::kTrampolineSize;
        uint8_t jump[kit::kMaxStolen];
        kit::WriteJump({jump, entry.stolen}, Address(entry.target), Address(entry.detour));
        kit::PatchBytes(entry.target, jump, entry.stolen);
    }
    return NO_ERROR;
}

int DetourTransactionFailedIndex()
{
    return g_lastFailedIndex;
}

const char* DetourStatusName(LONG status)
{
    switch (status) {
    case NO_ERROR: return "NO_ERROR";
    case ERROR_INVALID_OPERATION: return "ERROR_INVALID_OPERATION";
    case ERROR_INVALID_HANDLE: return "ERROR_INVALID_HANDLE";
    case ERROR_INVALID_BLOCK: return "ERROR_INVALID_BLOCK";
    case ERROR_INVALID_PARAMETER: return "ERROR_INVALID_PARAMETER";
    case ERROR_NOT_ENOUGH_MEMORY: return "ERROR_NOT_ENOUGH_MEMORY";
    case ERROR_ACCESS_DENIED: return "ERROR_ACCESS_DENIED";
    default: return "unknown status";
    }
}

BOOL DetourIsHelperProcess()
{
    return FALSE;
}
