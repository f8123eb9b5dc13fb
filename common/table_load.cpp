/*
 * Tells a table that was read, or has nothing on disk, from one whose file has content that Load
 * refused.
 */
#include "common/table_load.h"

#include <windows.h>

TableLoad LoadTableForEditing(CZcsvTable& table, const std::wstring& fileName)
{
    if (table.Load(fileName))
        return TableLoad::Loaded;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data))
        return TableLoad::Missing;
    // A folder or a zero-byte file counts as Missing.
    const bool hasContent = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                            (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0);
    return hasContent ? TableLoad::Rejected : TableLoad::Missing;
}
