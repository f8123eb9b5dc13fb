/*
 * Reads a log view's text and a character's colour with window messages, also when the view
 * belongs to another process. Text is fetched whole and split into lines that remember their
 * character positions; the colour lookup uses such a position to select a character and then reads
 * its format through memory allocated in the view's process. The messages have a time limit, so a
 * launcher that hangs gives an empty or false result instead of blocking the test.
 */
#include "tests/logex/remote_log_view.h"

#include <richedit.h>

#include "common/hub.h"
#include "tests/launcher/launcher_fixture.h"

namespace logex_test {

namespace {

// Gives an empty string both for an empty view and for one that does not answer in 5 seconds. The
// view may change between the two messages, so the text is cut to the count WM_GETTEXT reports,
// which leaves out the terminator.
std::wstring ViewText(HWND view)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(view, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &got);
    text.resize(got);
    return text;
}

// The lines with the character position of each line's start: a line break is one position in
// the view, whether WM_GETTEXT gives it as CR LF or alone.
std::vector<std::pair<std::wstring, size_t>> SplitLines(const std::wstring& text)
{
    std::vector<std::pair<std::wstring, size_t>> lines;
    size_t start = 0;
    size_t position = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start), position);
        // Counts one position for the break, whatever its length: "ab", CR LF, "cd" gives ab at 0
        // and cd at 3, though cd starts at index 4 of the string.
        position += end - start + 1;
        start = end + 1;
        if (start < text.size() && text[start - 1] == L'\r' && text[start] == L'\n')
            ++start;
    }
    return lines;
}

// A block of memory in the process of a window.
class RemoteBlock {
public:
    // A failure to open the process or to allocate leaves address_ null, and Write and Read then
    // return false.
    RemoteBlock(HWND window, SIZE_T bytes) : bytes_(bytes)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_)
            address_ = VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBlock()
    {
        // Freeing goes through the process handle, so it comes before closing it; MEM_RELEASE
        // requires the size 0.
        if (address_)
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_)
            CloseHandle(process_);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
    bool Write(const void* data) { return address_ && WriteProcessMemory(process_, address_, data, bytes_, nullptr); }
    bool Read(void* data) const { return address_ && ReadProcessMemory(process_, address_, data, bytes_, nullptr); }

private:
    SIZE_T bytes_;
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

} // namespace

Lines ViewLines(HWND view)
{
    Lines lines;
    for (auto& line : SplitLines(ViewText(view)))
        lines.push_back(std::move(line.first));
    return lines;
}

// On a timeout the result may hold fewer than count lines, so callers must check the size.
Lines WaitViewLines(HWND view, size_t count, DWORD timeoutMs)
{
    launcher_test::WaitFor(timeoutMs, [&] { return ViewLines(view).size() >= count; });
    return ViewLines(view);
}

HWND LogView(HWND hub, WPARAM which, DWORD timeoutMs)
{
    DWORD_PTR view = 0;
    launcher_test::WaitFor(timeoutMs, [&] {
        view = 0;
        SendMessageTimeoutW(hub, UWM_GETLOGWINDOW, which, 0, SMTO_ABORTIFHUNG, 5000, &view);
        return view != 0;
    });
    return reinterpret_cast<HWND>(view);
}

bool LineColor(HWND view, size_t line, COLORREF* color)
{
    auto lines = SplitLines(ViewText(view));
    if (line >= lines.size() || lines[line].first.empty())
        return false;
    const WPARAM start = lines[line].second;
    RemoteBlock block(view, sizeof(CHARFORMAT2W));
    // The launcher moves the selection itself when it files a line: the format counts only when the
    // selection is still ours after it was read.
    for (int attempt = 0; attempt < 5; ++attempt) {
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        DWORD_PTR ignored = 0;
        if (!block.Write(&format) ||
            !SendMessageTimeoutW(view, EM_SETSEL, start, start + 1, SMTO_ABORTIFHUNG, 5000, &ignored) ||
            !SendMessageTimeoutW(view, EM_GETCHARFORMAT, SCF_SELECTION, block.Address(), SMTO_ABORTIFHUNG, 5000,
                                 &ignored))
            return false;
        DWORD_PTR selection = 0;
        SendMessageTimeoutW(view, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &selection);
        // EM_GETSEL packs start and end into two words: for position 40 they must be 40 and 41.
        // Any other pair leads to a new attempt, while a failed send gives up at once.
        if (LOWORD(selection) == start && HIWORD(selection) == start + 1 && block.Read(&format)) {
            *color = format.crTextColor;
            return true;
        }
    }
    return false;
}

} // namespace logex_test
