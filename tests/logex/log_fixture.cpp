/*
 * Reads the log windows' views back as lines and prepares the surroundings in which those windows
 * run inside the test process. A view's text is fetched whole and split at its breaks, keeping
 * each line's character position, by which its colour can then be asked. The fixture moves the
 * process to a scratch folder and at the end puts back the current folder, the tool folder and the
 * language. Each send ends with Pump, so messages already posted are handled before the test
 * looks.
 */
#include "tests/logex/log_fixture.h"

#include <richedit.h>

#include <utility>

#include "common/folders.h"
#include "common/hub.h"
#include "common/records.h"
#include "common/texts.h"

namespace logex_test {

namespace {

// The length is asked in characters, plus one for the closing NUL, while cb counts bytes: 5
// characters need 6 * 2 = 12. 1200 is the UTF-16 code page. The reply leaves the NUL out, so the
// resize drops it.
std::wstring ViewText(HWND view)
{
    GETTEXTLENGTHEX lengthQuery{GTL_NUMCHARS | GTL_PRECISE, 1200};
    LRESULT length = SendMessageW(view, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthQuery), 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GETTEXTEX query{};
    query.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    query.flags = GT_DEFAULT; // paragraphs end with a lone CR, one character each, as positions count
    query.codepage = 1200;
    LRESULT got = SendMessageW(view, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query),
                               reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got));
    return text;
}

// The view's lines with the position of each line's first character.
std::vector<std::pair<std::wstring, size_t>> SplitViewText(HWND view)
{
    std::vector<std::pair<std::wstring, size_t>> lines;
    if (!view)
        return lines;
    std::wstring text = ViewText(view);
    size_t start = 0;
    while (start < text.size()) {
        // "a\rb" gives (a, 0) and (b, 2). A break at the very end adds no empty line, but two lone
        // CRs in a row do.
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start), start);
        start = end + 1;
        if (start < text.size() && text[start - 1] == L'\r' && text[start] == L'\n')
            ++start;
    }
    return lines;
}

} // namespace

std::vector<ViewLine> ReadView(HWND view)
{
    std::vector<ViewLine> lines;
    for (auto& [text, start] : SplitViewText(view)) {
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        // On an empty line the selected character is the break itself. The view's selection is
        // left changed.
        SendMessageW(view, EM_SETSEL, start, start + 1);
        SendMessageW(view, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        lines.push_back(ViewLine{std::move(text), format.crTextColor});
    }
    return lines;
}

std::vector<std::wstring> ViewTexts(HWND view)
{
    // Without the colours: asking for each line's colour costs a selection per line, which under
    // Wine on an emulator takes minutes for the thousand lines of a burst.
    std::vector<std::wstring> texts;
    for (auto& line : SplitViewText(view))
        texts.push_back(std::move(line.first));
    return texts;
}

COLORREF ViewBackground(HWND view)
{
    // EM_SETBKGNDCOLOR replies with the colour it replaces, so the second call can restore it.
    COLORREF previous = static_cast<COLORREF>(SendMessageW(view, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)));
    SendMessageW(view, EM_SETBKGNDCOLOR, 0, previous);
    return previous;
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Window extra bytes start as zero, so the slots are clear at first. A later hub in the same
// process cannot register the class again and uses the one already there.
FakeHub::FakeHub()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHubWindowClass;
    wc.cbWndExtra = kHubWindowExtraBytes;
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kHubWindowClass, kHubWindowTitle.Current().c_str(), WS_OVERLAPPED, 0, 0, 10, 10,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    FindHubWindow();
}

FakeHub::~FakeHub()
{
    DestroyWindow(window_);
    // Looked up again so that the cached handle does not name the destroyed window.
    FindHubWindow();
}

LogWindowTest::LogWindowTest()
{
    savedLanguage_ = LanguageIndex;
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    savedFolder_ = current;
    savedToolFolder_ = Folders.toolFolder;
    // The launcher folder is the current folder whenever the rules are loaded.
    SetCurrentDirectoryW(dir.Path().c_str());
    Folders.toolFolder = dir.Path();
    for (const wchar_t* name : {L"music", L"sound", L"gamesound"})
        CreateDirectoryW((dir / name).c_str(), nullptr);
    Folders.userMusicFolder = dir / L"music";
    Folders.userSoundFolder = dir / L"sound";
    Folders.soundFolder = dir / L"gamesound";
}

// Members are destroyed after this body, so the windows go while the hub and the folder still
// exist. The current folder must change before dir goes, as Windows will not remove a folder that
// is a process's current one.
LogWindowTest::~LogWindowTest()
{
    dlg.DestroyLogWindows();
    Pump();
    SetCurrentDirectoryW(savedFolder_.c_str());
    Folders.toolFolder = savedToolFolder_;
    LanguageIndex = savedLanguage_;
}

void LogWindowTest::WriteLogEx(const std::string& utf8Body)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"LogEx.zcsv", "#format,zcsv\r\n" + utf8Body));
}

void LogWindowTest::Open(bool fullLog)
{
    ASSERT_TRUE(dlg.CreateLogWindows(fullLog));
    Pump();
}

LRESULT LogWindowTest::SendLine(const std::string& ansi)
{
    return SendLineTo(dlg, ansi);
}

// The target belongs to this thread, so SendMessageW runs its window procedure directly; Pump then
// handles what that posted.
LRESULT LogWindowTest::SendLineTo(CLogVadavuvuDlg& target, const std::string& ansi)
{
    COPYDATASTRUCT data = MakeLogLineCopyData(ansi.c_str());
    LRESULT result = SendMessageW(target.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    Pump();
    return result;
}

LRESULT LogWindowTest::SendRecord(ULONG_PTR kind, const void* bytes, DWORD size)
{
    COPYDATASTRUCT data{kind, size, const_cast<void*>(bytes)};
    LRESULT result = SendMessageW(dlg.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    Pump();
    return result;
}

} // namespace logex_test
