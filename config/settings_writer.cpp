/*
 * Turns bindings of the settings store into key and value pairs and puts them into the ini file
 * through one path. SaveAllSettings and SaveSettingKeys only choose and format the pairs;
 * WriteIniKeys does the file work by reading the current bytes, rewriting them in memory and
 * replacing the file.
 */
#include "config/settings_writer.h"

#include <windows.h>

#include "common/file_replace.h"
#include "common/text_convert.h"

const TextPair kCannotSaveSettings{L"Could not save the settings to Qvt.ini.", L"Qvt.iniに設定を保存できませんでした。"};

namespace {

// A settings file is a few kilobytes; anything near this is not one.
constexpr LONGLONG kMaxIniBytes = 16 * 1024 * 1024;

// Missing and Failed are kept apart because a missing file may be created, while rewriting after a
// failed read would start from empty text and lose the file's other content.
enum class ReadResult { Read, Missing, Failed };

// Reads the whole file while letting others read and write it, as the profile reads do. A file
// another program holds without sharing cannot be read, and then must not be written either.
ReadResult ReadIniFile(const std::wstring& path, std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing folder gives a different error code and so counts as Failed.
        return (error == ERROR_FILE_NOT_FOUND) ? ReadResult::Missing : ReadResult::Failed;
    }
    LARGE_INTEGER size{};
    // The size limit also keeps the later cast to DWORD lossless.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= kMaxIniBytes;
    if (ok) {
        bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        // An empty file counts as read without a ReadFile call. A short read fails, since the rest
        // of the buffer would still be zero bytes.
        ok = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                               read == bytes.size());
    }
    CloseHandle(file);
    return ok ? ReadResult::Read : ReadResult::Failed;
}

const AnsiCodec kSystemAnsi{
    [](std::string_view bytes) { return AnsiToWide(bytes); },
    [](std::wstring_view text) { return WideToAnsi(text); },
};

} // namespace

bool WriteIniKeys(const std::wstring& path, const std::wstring& section, const std::vector<IniKeyValue>& values)
{
    std::string bytes;
    // A missing file passes with empty bytes.
    if (ReadIniFile(path, bytes) == ReadResult::Failed)
        return false;
    return ReplaceFileContents(path, RewriteIniBytes(bytes, section, values, kSystemAnsi));
}

bool SaveAllSettings(const CSettingsStore& store)
{
    std::vector<IniKeyValue> values;
    values.reserve(store.Bindings().size());
    for (const SettingBinding& binding : store.Bindings())
        values.push_back({binding.key, FormatSettingValue(binding)});
    return WriteIniKeys(store.IniPath(), store.Section(), values);
}

bool SaveSettingKeys(const CSettingsStore& store, const std::vector<const wchar_t*>& keys)
{
    std::vector<IniKeyValue> values;
    for (const wchar_t* key : keys) {
        const SettingBinding* binding = store.Find(key);
        // Returns before any file work, so the pairs collected so far are dropped.
        if (!binding)
            return false;
        values.push_back({binding->key, FormatSettingValue(*binding)});
    }
    return WriteIniKeys(store.IniPath(), store.Section(), values);
}
