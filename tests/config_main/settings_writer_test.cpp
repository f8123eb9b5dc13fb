// The settings writer on real files: the file's encoding is kept, and a write that cannot be
// completed leaves the file as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "config/settings_writer.h"
#include "tests/support/test_support.h"

namespace {

std::string Utf16File(const std::wstring& text)
{
    std::wstring marked = L"\xFEFF" + text;
    return std::string(reinterpret_cast<const char*>(marked.data()), marked.size() * sizeof(wchar_t));
}

TEST(SettingsWriter, AUtf16FileStaysUtf16AndTheProfileReadsFindTheKeys)
{
    qvt_test::TempDir dir(L"settings-writer-utf16");
    const std::wstring path = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(
        path, Utf16File(L"[OstrinVadavuvu_v5]\r\nwstrOstrin=old.exe\r\nlfFaceName=ＭＳ ゴシック\r\n")));
    ASSERT_TRUE(WriteIniKeys(path, L"OstrinVadavuvu_v5", {{L"wstrOstrin", L"オストリン.exe"}, {L"enLabel", L"1"}}));
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, Utf16File(L"[OstrinVadavuvu_v5]\r\nwstrOstrin=オストリン.exe\r\nlfFaceName=ＭＳ ゴシック\r\n"
                               L"enLabel=1\r\n"));
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"OstrinVadavuvu_v5", L"wstrOstrin", L"", value, 64, path.c_str());
    EXPECT_STREQ(value, L"オストリン.exe");
}

TEST(SettingsWriter, NamedKeysOnlyAndNothingForAKeyTheStoreLacks)
{
    qvt_test::TempDir dir(L"settings-writer-keys");
    CSettingsStore store;
    store.SetLocation(kSettingsSection, dir / L"Qvt.ini");
    store.iStockMK = 3;
    store.enLabel = 7;
    ASSERT_TRUE(SaveSettingKeys(store, {SettingKey::iStockMK, SettingKey::enLabel}));
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(dir / L"Qvt.ini", bytes));
    EXPECT_EQ(bytes, "[OstrinVadavuvu_v5]\r\niStockMK=3\r\nenLabel=1\r\n");

    store.iStockMK = 1;
    EXPECT_FALSE(SaveSettingKeys(store, {SettingKey::iStockMK, L"noSuchKey"}));
    std::string after;
    ASSERT_TRUE(qvt_test::ReadFileBytes(dir / L"Qvt.ini", after));
    EXPECT_EQ(after, bytes);
}

TEST(SettingsWriter, AFolderThatDoesNotExistFails)
{
    qvt_test::TempDir dir(L"settings-writer-nofolder");
    EXPECT_FALSE(WriteIniKeys(dir / L"missing\\Qvt.ini", L"OstrinVadavuvu_v5", {{L"enLabel", L"1"}}));
}

} // namespace

namespace {

// A reader of "Qvt.ini" that opened it without delete sharing, as most programs open a file to
// read it; it lets go a moment after the writer's temporary file appears beside it, or never.
// The moment is what the reader does, not a wait for the writer: the writer renames within a few
// milliseconds of writing, so a reader holding on for a tenth of a second is always in its way.
constexpr DWORD kMoment = 100;
class HeldReader {
public:
    HeldReader(const std::wstring& folder, const std::wstring& path, bool letGo) : folder_(folder)
    {
        file_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        watch_ = FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
        if (letGo)
            thread_ = std::thread([this, temporary = path + L".tmp"] {
                while (!stop_ && GetFileAttributesW(temporary.c_str()) == INVALID_FILE_ATTRIBUTES) {
                    WaitForSingleObject(watch_, 100);
                    FindNextChangeNotification(watch_);
                }
                // The reader keeps the file a moment longer, past the writer's first rename.
                if (!stop_)
                    Sleep(kMoment);
                CloseHandle(file_);
                file_ = INVALID_HANDLE_VALUE;
            });
    }
    ~HeldReader()
    {
        stop_ = true; // the writer has given up: never wait for a file that will not come
        if (thread_.joinable())
            thread_.join();
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
        FindCloseChangeNotification(watch_);
    }
    bool Holds() const { return file_ != INVALID_HANDLE_VALUE && watch_ != INVALID_HANDLE_VALUE; }

private:
    std::wstring folder_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE watch_ = INVALID_HANDLE_VALUE;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(SettingsWriter, AReaderHoldingTheFileForAMomentDoesNotFailTheSave)
{
    qvt_test::TempDir dir(L"settings-writer-held");
    const std::wstring path = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[OstrinVadavuvu_v5]\r\nenLabel=0\r\n"));
    {
        HeldReader reader(dir.Path(), path, true);
        ASSERT_TRUE(reader.Holds());
        EXPECT_TRUE(WriteIniKeys(path, L"OstrinVadavuvu_v5", {{L"enLabel", L"1"}}));
    }
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "[OstrinVadavuvu_v5]\r\nenLabel=1\r\n");
}

TEST(SettingsWriter, AReaderThatNeverLetsGoFailsTheSaveAfterAWhileAndLeavesTheFileWhole)
{
    qvt_test::TempDir dir(L"settings-writer-held-on");
    const std::wstring path = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[OstrinVadavuvu_v5]\r\nenLabel=0\r\n"));
    {
        HeldReader reader(dir.Path(), path, false);
        ASSERT_TRUE(reader.Holds());
        EXPECT_FALSE(WriteIniKeys(path, L"OstrinVadavuvu_v5", {{L"enLabel", L"1"}}));
    }
    std::string bytes;
    ASSERT_TRUE(qvt_test::ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "[OstrinVadavuvu_v5]\r\nenLabel=0\r\n");
    EXPECT_EQ(GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
