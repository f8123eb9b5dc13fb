#pragma once
// The companion windows in this test process: a scratch launcher folder that is the current and
// the tool folder (with the real QvtConfig.exe for the built-in enchantment table), a hub window of
// our own, and the language of the test's locale.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "tests/logex/log_fixture.h"
#include "tests/support/test_support.h"

namespace companion_test {

using logex_test::FakeHub;

// Handles this thread's queue as the launcher's loop does, the companion dialogs' keys included.
void PumpDialogs();
// Pumps until `done` or until timeoutMs has passed; the last answer of `done`.
bool PumpUntil(DWORD timeoutMs, const std::function<bool()>& done);
std::wstring Text(HWND window);
// build/screenshots/<name>_<lang>.bmp
std::wstring PicturePath(const wchar_t* name);

class CompanionTest : public testing::Test {
protected:
    CompanionTest();
    ~CompanionTest() override;

    void WriteTable(const wchar_t* name, const std::string& utf8Body); // "#format,zcsv\r\n" is put in front

    qvt_test::TempDir dir{L"companions"};
    bool japanese = qvt_test::TestLanguage() == "ja";
    FakeHub hub;

private:
    std::wstring savedFolder_;
    std::wstring savedToolFolder_;
    int savedLanguage_ = 0;
};

} // namespace companion_test
