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
        ok = MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}
