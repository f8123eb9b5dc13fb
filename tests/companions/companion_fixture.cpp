/*
 * Gives the companion window tests a message loop and a process state that each test borrows and
 * hands back. The constructor points the current folder and the tool folder at the test's scratch
 * folder and sets the language index from its locale; the destructor puts all three back, so one
 * test does not change the next. Posted messages reach the windows only while a test pumps,
 * through PumpDialogs or PumpUntil.
 */
#include "tests/companions/companion_fixture.h"

#include "common/folders.h"
#include "common/texts.h"
#include "common/ui/dialog.h"

namespace companion_test {

void PumpDialogs()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (IsModelessDialogMessage(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool PumpUntil(DWORD timeoutMs, const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    for (;;) {
        PumpDialogs();
        if (done())
            return true;
        // Unsigned subtraction gives the right elapsed time even when the tick count wraps past
        // zero in between.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        // Wakes on new input or after 20 ms, so a condition that changes without a message is
        // still polled.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

std::wstring Text(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring PicturePath(const wchar_t* name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

CompanionTest::CompanionTest()
{
    savedLanguage_ = LanguageIndex;
    LanguageIndex = japanese ? 1 : 0;
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    savedFolder_ = current;
    savedToolFolder_ = Folders.toolFolder;
    // The launcher folder is the current folder whenever a table is loaded.
    SetCurrentDirectoryW(dir.Path().c_str());
    Folders.toolFolder = dir.Path();
    CopyFileW((qvt_test::DistDir() + L"\\QvtConfig.exe").c_str(), (dir / L"QvtConfig.exe").c_str(), FALSE);
}

CompanionTest::~CompanionTest()
{
    PumpDialogs();
    // Has to come before the member dir is destroyed, right after this body: Windows does not
    // remove a folder that is a process's current one.
    SetCurrentDirectoryW(savedFolder_.c_str());
    Folders.toolFolder = savedToolFolder_;
    LanguageIndex = savedLanguage_;
}

void CompanionTest::WriteTable(const wchar_t* name, const std::string& utf8Body)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / name, "#format,zcsv\r\n" + utf8Body));
}

} // namespace companion_test
