#include "common/file_replace.h"

#include <windows.h>

namespace {
// The whole text in one call: each call is a round trip to the file system (a server call under
// Wine), so a table is written at about the cost of reading it.
bool WriteAll(HANDLE file, const std::string& bytes)
{
    if (bytes.empty())
        return true;
    DWORD size = static_cast<DWORD>(bytes.size());
    if (size != bytes.size())
        return false;
    DWORD written = 0;
    return WriteFile(file, bytes.data(), size, &written, nullptr) && written == size;
}

// A reader that holds the target without delete sharing (a profile read, an editor, a scanner)
// stops the rename for as long as it holds the file, which is usually a moment; the rename is
// tried again for about two seconds before the save gives up.
constexpr int kRenameAttempts = 80;
constexpr DWORD kRenamePauseMs = 25;

bool IsPassingClash(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool RenameOver(const std::wstring& from, const std::wstring& to)
{
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (attempt == kRenameAttempts || !IsPassingClash(GetLastError()))
            return false;
        Sleep(kRenamePauseMs);
    }
}
} // namespace

bool ReplaceFileContents(const std::wstring& path, const std::string& bytes)
{
    // A read-only target stays as it is, as it would under a direct overwrite (a rename over it
    // would not be stopped everywhere).
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const std::wstring temporary = path + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    CloseHandle(file);
    if (ok)
        ok = RenameOver(temporary, path);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}
