#pragma once
// The players bind their outside libraries from the program's folder, so each such test runs a
// copy of this test program inside a scratch folder holding the fakes it needs. The parent test
// lays the folder out and runs one "child" test there; the child does the real work and checks.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/text_convert.h"
#include "tests/support/test_support.h"

namespace audio_test {

// Fake files, by the name they get in the program folder.
extern const wchar_t kBass[];         // bass.dll
extern const wchar_t kBassMidi[];     // bassmidi.dll
extern const wchar_t kBassPlugin[];   // bassfake.dll
extern const wchar_t kGgs4[];         // GuruGuruSMF4.dll
extern const wchar_t kGgs4Partial[];  // GuruGuruSMF4.dll lacking some exports
extern const wchar_t kVstHost32[];    // vst32\QvtVstHost32.exe
extern const wchar_t kVstHost64[];    // vst64\QvtVstHost64.exe (the same fake)

class ProgramFolder {
public:
    ProgramFolder(const std::wstring& name, const std::vector<const wchar_t*>& fakes);
    const std::wstring& Path() const { return dir_.Path(); }
    std::wstring operator/(const std::wstring& child) const { return dir_ / child; }
    bool Write(const std::wstring& relative, const std::string& bytes) const;
    // Copies a built fake (by its file name in the fakes folder) under another name.
    void CopyFakeAs(const std::wstring& fakeFile, const std::wstring& relative) const;
    // Runs the child test `suite.name` in the folder; true when it passed (its output is
    // reported as a failure otherwise).
    bool RunChild(const std::string& test) const;

private:
    qvt_test::TempDir dir_;
};

// Whether this process is a child run inside a program folder.
bool InChild();
// The same, for a child test's set-up: outside a child it also notes the test, which must then be
// run by RunChild before the program ends, or the program's run fails.
bool InChildOrNoteSkip();

// Child tests derive from this: skipped in the parent run (see InChildOrNoteSkip); COM is started
// for shortcuts.
class ChildTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The folder of this program (in a child: the program folder).
std::wstring OwnFolder();
// The lines of a fake's call log in the program folder.
std::vector<std::string> ReadLog(const wchar_t* fileName);
// The lines that start with `prefix`.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);
std::string Utf8(const std::wstring& text);

// A fake audio file for the fake bass.dll.
std::string FakeAudio(int channels, int bits, const std::vector<std::string>& tags);
// A small valid standard MIDI file (one track, a few notes).
std::string SmallMidiFile();
// Saves a shell link at `link` that points at `target`.
bool MakeShortcut(const std::wstring& link, const std::wstring& target);
// Bytes that read as a PE image of the given machine (0x014C, 0x8664).
std::string PeImage(unsigned machine);

// A top-level window that counts the MM_MCINOTIFY notices it receives.
class NotifyWindow {
public:
    NotifyWindow();
    ~NotifyWindow();
    HWND Handle() const { return window_; }
    int Notices() const;
    // Pumps messages until `count` notices arrived or timeoutMs passed.
    bool WaitForNotices(int count, DWORD timeoutMs);

private:
    HWND window_ = nullptr;
};

} // namespace audio_test
