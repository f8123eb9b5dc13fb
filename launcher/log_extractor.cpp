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
    // Any process may send to this window: the record is checked before anything is read.
    std::string bytes;
    if (!DecodeLogLine(data, bytes))
        return false;

    if (PendingReloadFlags(RELOAD_LOGEX)) {
        LoadSettings();
        PrintSystemMessage(kReloadedText.Current());
        ReportInvalidPatterns();
        ClearReloadFlags(RELOAD_LOGEX);
    }
    HandleLine(ConvertLogLine(bytes));
    return true;
}

void CLogVadavuvuDlg::HandleLine(const std::wstring& line)
{
    std::wstring shown = line + L"\r\n";
    if (!line.empty() && line[0] == L'!') {
        PrintSystemMessage(shown.substr(1));
        return;
    }
    if (fullLog_) {
        AppendColoredText(View(0), shown, kWhite);
        RequestRefresh(0);
    }

    int index = rules_.FindMatch(line);
    if (index < 0)
        return;
    const LogKeywordRule& rule = rules_.Rules()[static_cast<size_t>(index)];
    if (speechOn_ && rule.talk)
        SpeakWithRemoteTalk(SpeechTextOf(line));
    if (!rule.sound.empty())
        PlayRuleSound(rule);
    if (rule.color == kNoColor)
        return;
    AppendColoredText(View(1), shown, rule.color);
    RequestRefresh(1);
}

void CLogVadavuvuDlg::RequestRefresh(int index)
{
    // Views that received lines are drawn and scrolled down a moment later, once for however many
    // lines came meanwhile: during a burst the game then waits for the filing alone.
    scrollPending_[index] = true;
    if (!refreshTimer_)
        refreshTimer_ = SetTimer(Hwnd(), kRefreshTimerId, kRefreshDelayMs, nullptr) != 0;
}

void CLogVadavuvuDlg::OnRefreshTimer()
{
    if (refreshTimer_)
        KillTimer(Hwnd(), kRefreshTimerId);
    refreshTimer_ = false;
    for (int index = 0; index < 2; ++index) {
        if (scrollPending_[index])
            RefreshLogView(View(index));
        scrollPending_[index] = false;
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
    // Both views, whether the full log is on and wherever the extracted log is.
    for (int index = 0; index < 2; ++index) {
        HWND view = View(index);
        AppendColoredText(view, text, color);
        RefreshLogView(view);
    }
}

void CLogVadavuvuDlg::SpeakWithRemoteTalk(const std::wstring& text)
{
    if (!speechOn_)
        return;
    StartSpeechProgram(speechPath_, text); // a failed start stays silent
}
