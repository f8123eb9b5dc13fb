// The log window's line handling: the rule table and its reload, one line from the library,
// system messages, speech and sounds.
#include <shlwapi.h>

#include <cstring>

#include "common/audio/sample_player.h"
#include "common/color_text.h"
#include "common/folders.h"
#include "common/format.h"
#include "common/hub.h"
#include "common/records.h"
#include "launcher/log_view.h"
#include "launcher/log_window.h"
#include "launcher/speech.h"

namespace {

const TextPair kReloadedText{L"Config file has been reloaded.\r\n", L"設定を再読み込みしました。\r\n"};
const TextPair kInvalidPatternText{L"LogEx.zcsv, rule %d: the regular expression \"%ls\" is not valid; the rule is skipped.",
                                   L"LogEx.zcsv の %d 番目のルール: 正規表現「%ls」が正しくないため、このルールは使われません。"};

constexpr COLORREF kWhite = RGB(255, 255, 255);

double SecondsNow()
{
    static const double tick = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return 1.0 / static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * tick;
}

// The game's thread waits in SendMessageW until this thread takes its line, so filing lets a
// waiting sender in between its steps. Only sent messages are taken (no posted message, timer or
// input): a line that comes meanwhile is only queued, the filing is not re-entered. Asking is a
// system call, so it is done at most every kLetInEverySeconds of work.
constexpr double kLetInEverySeconds = 0.0002;
double g_lastLetIn = 0;

void LetWaitingSendersIn()
{
    double now = SecondsNow();
    if (now - g_lastLetIn < kLetInEverySeconds)
        return;
    g_lastLetIn = now;
    if (HIWORD(GetQueueStatus(QS_SENDMESSAGE))) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// The program-wide log font.
LOGFONTW g_logFont{};
HFONT g_logFontHandle = nullptr;

} // namespace

HFONT UseLogFont(const LOGFONTW& font, bool& changed)
{
    changed = false;
    if (g_logFontHandle && std::memcmp(&font, &g_logFont, sizeof(font)) == 0)
        return g_logFontHandle;
    g_logFont = font;
    if (g_logFontHandle)
        DeleteObject(g_logFontHandle);
    g_logFontHandle = CreateFontIndirectW(&g_logFont);
    changed = true;
    return g_logFontHandle;
}

void CLogVadavuvuDlg::LoadSettings()
{
    table_.Load(kLogExFileName);
    options_ = ReadLogExOptions(table_);
    masterVolume_ = options_.masterVolume;
    rules_.Assign(ReadLogKeywordRules(table_));

    speechOn_ = options_.enableRemoteTalk != 0;
    if (speechOn_) {
        speechPath_ = JoinPath(Folders.toolFolder, kSpeechProgramName);
        speechOn_ = PathFileExistsW(speechPath_.c_str()) != FALSE;
    }

    COLORREF background = LogBackgroundColor(options_);
    if (fullLog_)
        PrepareLogView(View(0), background);
    PrepareLogView(View(1), background);
    ApplyFont();
}

void CLogVadavuvuDlg::ReportInvalidPatterns()
{
    // A rule that can never match is said once per load, in the logs themselves: a message box
    // here would hold the game, which waits for this line.
    for (int index : rules_.InvalidRules()) {
        const std::wstring& pattern = rules_.Rules()[static_cast<size_t>(index)].keyword;
        // The line break is added after the bounded text, so a long pattern cannot cut it off.
        PrintSystemMessage(FormatW(1023, kInvalidPatternText.Current().c_str(), index + 1, pattern.c_str()) + L"\r\n");
    }
}

void CLogVadavuvuDlg::ApplyFont()
{
    HDC dc = GetDC(Hwnd());
    int pixelsPerInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ReleaseDC(Hwnd(), dc);
    bool changed = false;
    HFONT font = UseLogFont(BuildLogFont(options_, pixelsPerInch), changed);
    if (!changed)
        return;
    if (fullLog_ && View(0))
        SendMessageW(View(0), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (View(1))
        SendMessageW(View(1), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

bool CLogVadavuvuDlg::OnLogLine(const COPYDATASTRUCT& data)
{
    // Any process may send to this window: the record is checked before anything is read or queued.
    std::string bytes;
    if (!DecodeLogLine(data, bytes))
        return false;
    // The reload bit belongs to the line that finds it set; it is cleared once that line is queued.
    bool reload = PendingReloadFlags(RELOAD_LOGEX) != 0;
    if (queue_.Push(std::move(bytes), reload) && reload)
        ClearReloadFlags(RELOAD_LOGEX);
    if (!InSendMessage()) {
        // Sent by this thread: nobody waits on another thread, so the line is filed now.
        FileReceivedLines();
        return true;
    }
    // The game's thread waits in SendMessageW until this answer; the line is already copied.
    ReplyMessage(1);
    ScheduleFiling();
    if (refreshTimer_.Armed())
        RequestRefresh(); // the views are drawn once the lines pause
    return true;
}

void CLogVadavuvuDlg::FileReceivedLines()
{
    DrainLines(0);
    FlushAppends();
}

void CLogVadavuvuDlg::ScheduleFiling()
{
    if (draining_)
        return; // the running pass takes the line too
    if (!drainTimer_.Poke(Hwnd()))
        DrainLines(0);
}

void CLogVadavuvuDlg::OnDrainTimer()
{
    if (!drainTimer_.Due(Hwnd()))
        return; // lines came meanwhile: set again for the rest of the quiet time
    // A backlog is filed slice after slice for as long as nothing else waits for this thread: a
    // pause between two slices would only leave it idle. Input, painting, posted messages and
    // timers (the views' drawing among them) are let in between.
    do {
        DrainLines(kDrainSliceMs);
    } while (!queue_.Empty() && !HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_POSTMESSAGE | QS_TIMER)));
    if (!queue_.Empty())
        ScheduleFiling();
}

void CLogVadavuvuDlg::DrainLines(DWORD sliceMs)
{
    if (draining_)
        return;
    draining_ = true;
    DWORD start = GetTickCount();
    QueuedLogLine line;
    while (queue_.Pop(line)) {
        FileLine(line.bytes, line.reloadFirst);
        if (line.droppedAfter)
            PrintSystemMessage(DroppedLinesNotice(line.droppedAfter));
        if (++batchLines_ >= kAppendBatchLines)
            FlushAppends();
        if (sliceMs && GetTickCount() - start >= sliceMs)
            break;
        // A sender waiting meanwhile is answered before the next line is filed.
        LetWaitingSendersIn();
    }
    draining_ = false;
    // The filed text goes into the views when they are drawn: under Wine every append costs about
    // 2 ms besides its lines, which a steady stream would pay several times a second.
    if (batch_.Empty())
        return;
    RequestRefresh();
    if (!refreshTimer_.Armed())
        FlushAppends(); // no timer to draw them: the text at least is in the views
}

void CLogVadavuvuDlg::FileLine(const std::string& bytes, bool reloadFirst)
{
    if (reloadFirst) {
        LoadSettings();
        PrintSystemMessage(kReloadedText.Current());
        ReportInvalidPatterns();
    }
    HandleLine(ConvertLogLine(bytes));
}

void CLogVadavuvuDlg::HandleLine(const std::wstring& line)
{
    std::wstring shown = line + L"\r\n";
    if (!line.empty() && line[0] == L'!') {
        PrintSystemMessage(shown.substr(1));
        return;
    }
    if (fullLog_)
        batch_.Add(0, kWhite, shown);

    // Plain keywords are compared as text; only rules marked as regular expressions use the matcher.
    int index = rules_.FindMatch(line, LetWaitingSendersIn);
    if (index < 0)
        return;
    const LogKeywordRule& rule = rules_.Rules()[static_cast<size_t>(index)];
    if (speechOn_ && rule.talk)
        SpeakWithRemoteTalk(SpeechTextOf(line));
    if (!rule.sound.empty())
        PlayRuleSound(rule);
    if (rule.color == kNoColor)
        return;
    batch_.Add(1, rule.color, shown);
}

void CLogVadavuvuDlg::FlushAppends()
{
    // Taken out first: senders let in between two appends may add to the next batch meanwhile.
    CLogAppendBatch batch = std::move(batch_);
    batch_.Clear();
    batchLines_ = 0;
    for (int index = 0; index < CLogAppendBatch::kViews; ++index) {
        const std::vector<LogTextRun>& runs = batch.Runs(index);
        if (runs.empty())
            continue;
        HWND view = View(index);
        for (const LogTextRun& run : runs) {
            // The earliest: a later append may have scrolled the view and asks for all of it.
            LONG at = AppendColoredText(view, run.text, run.color, &frameMoved_[index]);
            if (refreshFrom_[index] < 0 || at < refreshFrom_[index])
                refreshFrom_[index] = at;
            if (draining_)
                LetWaitingSendersIn();
        }
        RequestRefresh();
    }
}

void CLogVadavuvuDlg::RequestRefresh()
{
    // Views that received lines are drawn and scrolled down once the lines pause, once for however
    // many came meanwhile: during a burst the game then waits for the filing alone.
    refreshTimer_.Poke(Hwnd());
}

void CLogVadavuvuDlg::OnRefreshTimer()
{
    if (!refreshTimer_.Due(Hwnd()))
        return; // text came meanwhile: set again for the rest of the quiet time
    // As a filing pass: a line let in between two appends is only queued, and filed after.
    draining_ = true;
    FlushAppends();
    draining_ = false;
    if (!queue_.Empty())
        ScheduleFiling();
    refreshTimer_.Stop(Hwnd()); // the appends asked again for the drawing done below
    for (int index = 0; index < 2; ++index) {
        if (index > 0)
            LetWaitingSendersIn(); // drawing a view is long: a waiting line need not wait for both
        if (refreshFrom_[index] >= 0)
            RefreshLogView(View(index), refreshFrom_[index], LetWaitingSendersIn, frameMoved_[index]);
        refreshFrom_[index] = -1;
        frameMoved_[index] = false;
    }
}

void CLogVadavuvuDlg::PlayRuleSound(const LogKeywordRule& rule)
{
    if (!sounds_)
        return;
    float volume = LogSoundVolume(masterVolume_, rule.volume);
    for (const std::wstring& path :
         LogSoundCandidates(Folders.userMusicFolder, Folders.userSoundFolder, Folders.soundFolder, rule.sound)) {
        if (sounds_->Play(path, volume))
            return;
    }
}

void CLogVadavuvuDlg::PrintSystemMessage(const std::wstring& text)
{
    COLORREF color = SystemMessageColor(options_);
    // Both views, whether the full log is on and wherever the extracted log is; after the lines
    // received before it.
    for (int index = 0; index < CLogAppendBatch::kViews; ++index)
        batch_.Add(index, color, text);
    if (draining_)
        return;
    FlushAppends();
    for (int index = 0; index < CLogAppendBatch::kViews; ++index)
        RefreshLogView(View(index));
}

void CLogVadavuvuDlg::SpeakWithRemoteTalk(const std::wstring& text)
{
    if (!speechOn_)
        return;
    StartSpeechProgram(speechPath_, text); // a failed start stays silent
}
