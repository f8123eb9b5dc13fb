/*
 * Runs single tests in a fresh process whose folder holds just the libraries the test wants.
 * ProgramFolder copies the running test program and the chosen fakes into a folder; RunChild
 * starts that copy with a filter for one test and a marker in the environment. ChildTest looks for
 * the marker: in the child the test goes on, in the parent it is skipped and its name noted. When
 * the parent ends, ChildRunGuard compares the skipped names with those given to RunChild. The
 * remaining helpers make input files, read the fakes' logs and count MCI notices.
 */
#include "tests/audio/program_folder.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <mmsystem.h>

#include <set>

#include "common/text_convert.h"

namespace audio_test {

// Each name is both the file among the built fakes and the target in the program folder, apart
// from the exceptions in CopyFake.
const wchar_t kBass[] = L"bass.dll";
const wchar_t kBassMidi[] = L"bassmidi.dll";
const wchar_t kBassPlugin[] = L"bassfake.dll";
const wchar_t kGgs4[] = L"GuruGuruSMF4.dll";
const wchar_t kGgs4Partial[] = L"GuruGuruSMF4_partial.dll";
const wchar_t kVstHost32[] = L"vst32\\QvtVstHost32.exe";
const wchar_t kVstHost64[] = L"vst64\\QvtVstHost64.exe";

namespace {
constexpr wchar_t kChildVariable[] = L"QVT_AUDIO_CHILD";

std::wstring FakesDir() { return qvt_test::BuildDir() + L"\\tests\\audio_fakes"; }

// ctest sees a skipped test as passed. A child test skipped here must have been run in a program
// folder by the time this program ends, or the run fails: a child without its parent test cannot
// stay skipped and green.
std::set<std::string>& SkippedChildren()
{
    static std::set<std::string> names;
    return names;
}

// Names given to RunChild, whether or not the child passed; a failed child is reported there.
std::set<std::string>& ChildrenRun()
{
    static std::set<std::string> names;
    return names;
}

class ChildRunGuard : public ::testing::Environment {
public:
    void TearDown() override
    {
        // In a child this set stays empty, because InChildOrNoteSkip returns before adding to it,
        // so the guard is silent there.
        for (const std::string& name : SkippedChildren()) {
            if (!ChildrenRun().count(name))
                ADD_FAILURE() << "the child test " << name << " was skipped here and never run in a program folder "
                              << "(no test calls RunChild for it)";
        }
    }
};

// Registered while statics are initialised, before the tests start. The constant exists for that
// effect alone; GoogleTest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kChildRunGuard = ::testing::AddGlobalTestEnvironment(new ChildRunGuard);

// Where each fake comes from and where it goes.
void CopyFake(const std::wstring& folder, const wchar_t* fake)
{
    std::wstring name = fake;
    std::wstring source = FakesDir() + L"\\" + name;
    std::wstring target = folder + L"\\" + name;
    // The partial library takes the name of the whole one, as that is the name the program loads.
    if (name == kGgs4Partial)
        target = folder + L"\\" + kGgs4;
    // One built host serves as both programs, since it names its window class after its own file.
    // CopyFileW makes no folders, so the part before the backslash, such as vst64, is created
    // first.
    if (name == kVstHost32 || name == kVstHost64) {
        source = FakesDir() + L"\\QvtVstHost32.exe";
        CreateDirectoryW((folder + L"\\" + name.substr(0, name.find(L'\\'))).c_str(), nullptr);
    }
    EXPECT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE)) << Utf8(source);
}
} // namespace

std::string Utf8(const std::wstring& text) { return WideToUtf8(text); }

ProgramFolder::ProgramFolder(const std::wstring& name, const std::vector<const wchar_t*>& fakes) : dir_(name)
{
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    // Windows looks for DLLs in the program's own folder first, so the copy finds the fakes placed
    // beside it, or none.
    EXPECT_TRUE(CopyFileW(self, (dir_ / L"audio_child.exe").c_str(), FALSE));
    for (const wchar_t* fake : fakes)
        CopyFake(dir_.Path(), fake);
}

bool ProgramFolder::Write(const std::wstring& relative, const std::string& bytes) const
{
    return qvt_test::WriteFileBytes(dir_ / relative, bytes);
}

void ProgramFolder::CopyFakeAs(const std::wstring& fakeFile, const std::wstring& relative) const
{
    std::wstring source = FakesDir() + L"\\" + fakeFile;
    EXPECT_TRUE(CopyFileW(source.c_str(), (dir_ / relative).c_str(), FALSE)) << Utf8(source);
}

bool ProgramFolder::RunChild(const std::string& test) const
{
    // Noted before the start, so a child that cannot start is reported once, here, and not a
    // second time by the guard.
    ChildrenRun().insert(test);
    std::wstring output = dir_ / L"child_output.txt";
    // The child can write to this file only if the handle is inheritable and CreateProcessW is
    // also told to inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    std::wstring exe = dir_ / L"audio_child.exe";
    std::wstring commandLine = L"\"" + exe + L"\" --gtest_color=no --gtest_filter=" + Utf8ToWide(test);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    // The child gets a copy of this environment when it is created. The marker is removed right
    // after, or this process would take itself for a child and stop skipping.
    SetEnvironmentVariableW(kChildVariable, L"1");
    // The command line must be a writable buffer, because CreateProcessW may change it.
    BOOL started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  dir_.Path().c_str(), &startup, &process);
    SetEnvironmentVariableW(kChildVariable, nullptr);
    // The child has its own copy of the handle; this one is closed whether or not the start
    // succeeded.
    CloseHandle(file);
    if (!started) {
        ADD_FAILURE() << "cannot start the child for " << test;
        return false;
    }
    CloseHandle(process.hThread);
    // Starts as a failure, so a child that is ended after 60 seconds does not count as passed.
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    std::string text;
    qvt_test::ReadFileBytes(output, text);
    // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, ends with 0
    // too. Exactly one passed test must be reported.
    bool ran = text.find("[  PASSED  ] 1 test") != std::string::npos;
    if (code != 0 || !ran) {
        ADD_FAILURE() << "child " << test << " failed (exit " << code << "):\n" << text;
        return false;
    }
    return true;
}

// With no buffer the call returns the size needed, 2 for the value "1", and 0 if the variable is
// not set.
bool InChild() { return GetEnvironmentVariableW(kChildVariable, nullptr, 0) > 0; }

bool InChildOrNoteSkip()
{
    if (InChild())
        return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Builds the same form that RunChild takes, such as
    // MciChild.MissingFileFailsWithTheSystemText; the guard compares the two as plain text.
    if (test)
        SkippedChildren().insert(std::string(test->test_suite_name()) + "." + test->name());
    return false;
}

void ChildTest::SetUp()
{
    // The skip returns from SetUp, so COM is started in a child only.
    if (!InChildOrNoteSkip())
        GTEST_SKIP() << "runs inside a program folder only";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void ChildTest::TearDown()
{
    // TearDown also runs after a skipped SetUp, and CoUninitialize must be called only where COM
    // was started.
    if (InChild())
        CoUninitialize();
}

std::wstring OwnFolder()
{
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\'));
}

std::vector<std::string> ReadLog(const wchar_t* fileName)
{
    // The fakes log beside themselves, which in a child is the program's own folder.
    return qvt_test::ReadLines(OwnFolder() + L"\\" + fileName);
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0)
            result.push_back(line);
    }
    return result;
}

// Two channels, 16 bits and one tag "a" give the lines FAKEAUDIO, chans=2, bits=16 and tag=a. Tags
// keep their order.
std::string FakeAudio(int channels, int bits, const std::vector<std::string>& tags)
{
    std::string text = "FAKEAUDIO\nchans=" + std::to_string(channels) + "\nbits=" + std::to_string(bits) + "\n";
    for (const std::string& tag : tags)
        text += "tag=" + tag + "\n";
    return text;
}

namespace {
void AppendBigEndian(std::string& out, unsigned value, int bytes)
{
    // The highest byte goes first: 96 in two bytes becomes 0x00 0x60. More than 4 bytes would
    // shift beyond the width of the value.
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

std::string SmallMidiFile()
{
    // Format 0, one track, 96 ticks per quarter note; two short notes.
    std::string track;
    const unsigned char events[] = {
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo 500000 us
        0x00, 0x90, 0x3C, 0x40, 0x18, 0x80, 0x3C, 0x00, 0x00, 0x90, 0x40, 0x40, 0x18, 0x80, 0x40, 0x00,
        0x00, 0xFF, 0x2F, 0x00, // end of track
    };
    track.assign(reinterpret_cast<const char*>(events), sizeof(events));
    std::string file = "MThd";
    // The header length: 6 bytes for the three two-byte fields that follow, 0, 1 and 96.
    AppendBigEndian(file, 6, 4);
    AppendBigEndian(file, 0, 2);
    AppendBigEndian(file, 1, 2);
    AppendBigEndian(file, 96, 2);
    file += "MTrk";
    // Taken from the events themselves, so the length stays right when they are changed.
    AppendBigEndian(file, static_cast<unsigned>(track.size()), 4);
    return file + track;
}

// COM must be running on the calling thread, as it is in a ChildTest.
bool MakeShortcut(const std::wstring& link, const std::wstring& target)
{
    IShellLinkW* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell))))
        return false;
    shell->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    HRESULT hr = shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
        hr = file->Save(link.c_str(), TRUE);
        // Released only here, as the pointer is set only if the query succeeded; the link object
        // is released either way.
        file->Release();
    }
    shell->Release();
    return SUCCEEDED(hr);
}

// Builds just enough of a program file to read its machine type; it has no sections and cannot
// run.
std::string PeImage(unsigned machine)
{
    std::string image(0x100, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    // The field at 0x3C holds the offset of the PE signature, here 0x80.
    image[0x3C] = static_cast<char>(0x80);
    // The length is given because the text contains zeros and would otherwise end after "PE".
    image.replace(0x80, 4, std::string("PE\0\0", 4));
    // The machine follows the signature, low byte first: 0x8664 is stored as 0x64, 0x86.
    image[0x84] = static_cast<char>(machine & 0xFF);
    image[0x85] = static_cast<char>(machine >> 8);
    return image;
}

namespace {
// Shared by all NotifyWindow objects and reset by each constructor, so only one should be in use
// at a time.
int g_notices = 0;
LRESULT CALLBACK NotifyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY)
        ++g_notices;
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

NotifyWindow::NotifyWindow()
{
    g_notices = 0;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = NotifyProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QvtAudioTestOwner";
    // Fails for a second window in the same process, but the class from the first is still there,
    // so the result is not checked.
    RegisterClassW(&windowClass);
    window_ = CreateWindowW(L"QvtAudioTestOwner", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
}

NotifyWindow::~NotifyWindow() { DestroyWindow(window_); }
int NotifyWindow::Notices() const { return g_notices; }

// count is the total since the window was made, not the number still to come.
bool NotifyWindow::WaitForNotices(int count, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick counter wraps around.
    while (g_notices < count && GetTickCount() - start < timeoutMs) {
        // Waits at most 50 ms at a time, so the timeout is noticed even if no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        // Dispatching is what raises the count: MM_MCINOTIFY is posted to this thread and reaches
        // NotifyProc only through this loop.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    return g_notices >= count;
}

} // namespace audio_test
