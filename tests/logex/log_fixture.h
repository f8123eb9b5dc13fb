#pragma once
// The log windows in this test process: a scratch launcher folder that is the current folder, a
// hub window of our own for slot 8, and helpers to send lines and read the views back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "launcher/log_window.h"
#include "tests/support/test_support.h"

namespace logex_test {

struct ViewLine {
    std::wstring text;
    COLORREF color;
};

// The view's lines (without line breaks) with the colour of each line's first character.
std::vector<ViewLine> ReadView(HWND view);
std::vector<std::wstring> ViewTexts(HWND view);
// The view's background colour (read by setting it and putting it back).
COLORREF ViewBackground(HWND view);
// Handles what is waiting in this thread's queue.
void Pump();

// A hidden window of the hub's class and title with the slots' extra bytes; it becomes the
// program's cached hub.
class FakeHub {
public:
    FakeHub();
    ~FakeHub();
    HWND Handle() const { return window_; }
    LONG Slot(int offset) const { return GetWindowLongW(window_, offset); }
    void SetSlot(int offset, LONG value) { SetWindowLongW(window_, offset, value); }

private:
    HWND window_ = nullptr;
};

class LogWindowTest : public testing::Test {
protected:
    LogWindowTest();
    ~LogWindowTest() override;

    void WriteLogEx(const std::string& utf8Body); // "#format,zcsv\r\n" is put in front
    // Creates the windows with the table written so far.
    void Open(bool fullLog = true);
    // Sends the text (in the ANSI code page) as a LogLine; the window's reply.
    LRESULT SendLine(const std::string& ansi);
    // The same to another log window of this test.
    static LRESULT SendLineTo(CLogVadavuvuDlg& target, const std::string& ansi);
    LRESULT SendRecord(ULONG_PTR kind, const void* data, DWORD size);
    HWND FullView() const { return dlg.View(0); }
    HWND ExtractedView() const { return dlg.View(1); }

    qvt_test::TempDir dir{L"logex"};
    FakeHub hub;
    CLogVadavuvuDlg dlg;

private:
    std::wstring savedFolder_;
    std::wstring savedToolFolder_;
    int savedLanguage_ = 0;
};

} // namespace logex_test
