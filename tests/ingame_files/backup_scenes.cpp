/*
 * Builds the scenario text, settings and expected file contents for the save backup tests, and
 * reads back what a run left on disk. The test language picks the character's folder name, the
 * scenario argument for it and config.txt, and these must agree. The expected bytes are computed
 * from file index and generation, so a test can tell which save a copied file came from.
 */
#include "tests/ingame_files/backup_scenes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <regex>

#include "common/text_convert.h"

namespace backup_test {

// The position in this list is the file index used throughout: it selects the size, goes into the
// file's content and marks gdata.s1 as 3. Reordering the names means changing kSaveFileSizes and
// kGdata too.
const char* const kSaveFileNames[kSaveFiles] = {"adata.s1", "cdata.s1", "odcdata.s1", "gdata.s1", "kitem.s1",
                                                "qdata.s1", "sdata.s1", "inv.s1",     "pcc.s1"};

namespace {
// The sizes the test game gives its save files, in the order of the names.
const uint32_t kSaveFileSizes[kSaveFiles] = {16000, 490000, 39200, 4400, 12000, 40000, 76800, 56000, 100};
constexpr int kGdata = 3;
constexpr int kGdataMapWord = 20;

// Each 32-bit word holds base, file index and its own position, so a swapped, shifted or cut file
// shows up. Word 20 of file 3 in generation 1 is 0x13000014. The largest file has 122500 words,
// well below 0x1000000, so positions never run into the index.
std::string Words(int file, uint32_t base)
{
    std::string bytes(kSaveFileSizes[file], '\0');
    for (uint32_t w = 0; w < kSaveFileSizes[file] / 4; ++w) {
        uint32_t value = base + static_cast<uint32_t>(file) * 0x1000000u + w;
        std::memcpy(&bytes[w * 4], &value, 4);
    }
    return bytes;
}

// A folder that can't be searched gives an empty list, just like one without matching entries. The
// names are sorted because the search promises no order.
std::vector<std::wstring> Entries(const std::wstring& folder, bool folders)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = found.cFileName;
        bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (name != L"." && name != L".." && folder == folders)
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

bool Japanese() { return qvt_test::TestLanguage() == "ja"; }

// Must name the same folder as the Shift-JIS bytes in SaveFolderArgument, or the tests look in a
// place the game never wrote to.
std::wstring SaveFolderName() { return Japanese() ? L"sav_\u30A2\u30EA\u30B9" : L"sav_Foo"; }

std::string SaveFolderArgument()
{
    // アリス in Shift-JIS; under ja_JP the game's ANSI calls make the folder with that name.
    return Japanese() ? "save\\sav_\\x83\\x41\\x83\\x8A\\x83\\x58" : "save\\sav_Foo";
}

std::string Message() { return Japanese() ? "ja" : "en"; }

bool WriteConfigTxt(const std::wstring& gameFolder)
{
    // "0" is the game's Japanese, "1" its English.
    return qvt_test::WriteFileBytes(gameFolder + L"\\config.txt",
                                    std::string("language.\t\"") + (Japanese() ? "0" : "1") + "\"\r\n");
}

// The files have to be written before loadsave reads them. Without writeSaveFiles only that line
// is dropped, and loadsave works on what the folder already holds.
std::string LoadedGame(bool writeSaveFiles)
{
    std::string folder = SaveFolderArgument();
    return "readfile config.txt\n"
           "pattern 6024 6024 4000\n"
           "names Aldreth\n" +
           (writeSaveFiles ? "savefiles " + folder + " 7\n" : std::string()) + "loadsave " + folder + "\n" +
           "text 10 560 Welcome to Fake Town. \n";
}

std::string BackupIni(const std::vector<std::string>& more)
{
    // An hour between numbered folders keeps a short run in its first one. Lines from more are
    // added behind these and do not replace a key already set here.
    std::vector<std::string> lines = {"iLanguage=0", "enSaveBackup=1", "iInterval=3600", "iSaveFolders=5"};
    lines.insert(lines.end(), more.begin(), more.end());
    return qvt_test::QvtIni(lines);
}

std::string FirstSaveBytes(int file)
{
    std::string bytes = Words(file, 0);
    if (file == kGdata) {
        // The same 7 that LoadedGame passes to savefiles; it replaces word 20, at byte 80.
        // SavedBytes leaves that word as counted.
        uint32_t map = 7;
        std::memcpy(&bytes[kGdataMapWord * 4], &map, 4);
    }
    return bytes;
}

// The generation fills the top four bits, so 16 would wrap round to the bytes of 0.
std::string SavedBytes(int file, uint32_t generation) { return Words(file, generation * 0x10000000u); }

std::wstring SaveBak(const std::wstring& gameFolder) { return gameFolder + L"\\OstrinVadavuvu\\save.bak"; }
std::wstring CharacterBackup(const std::wstring& gameFolder) { return SaveBak(gameFolder) + L"\\" + SaveFolderName(); }
std::wstring CharacterSaveFolder(const std::wstring& gameFolder)
{
    return gameFolder + L"\\save\\" + SaveFolderName();
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Bytes(const std::wstring& path)
{
    std::string bytes;
    qvt_test::ReadFileBytes(path, bytes);
    return bytes;
}

std::vector<std::wstring> Folders(const std::wstring& folder) { return Entries(folder, true); }
std::vector<std::wstring> Files(const std::wstring& folder) { return Entries(folder, false); }

std::vector<std::wstring> RunFolders(const std::wstring& characterBackup)
{
    // Anchored at the front only, so same-second runs ending in " (2)" are found too. The sorted
    // listing puts the oldest run first.
    static const std::wregex kDated(L"^\\d{2}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2}");
    std::vector<std::wstring> runs;
    for (const std::wstring& name : Folders(characterBackup))
        if (std::regex_search(name, kDated))
            runs.push_back(name);
    return runs;
}

std::wstring RunNameNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[32];
    std::swprintf(name, 32, L"%02u-%02u-%02u %02u.%02u.%02u", now.wYear % 100, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return name;
}

} // namespace backup_test
