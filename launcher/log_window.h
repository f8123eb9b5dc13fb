#pragma once
// The log extractor's windows: the log window with the full log (and, docked, the extracted log
// on a second tab page) and the extracted-log window. The library sends every finished line of
// the game's message log to the log window as a LogLine record; the line is filed into the full
// log and tested against the rules of "LogEx.zcsv".
#include <windows.h>

#include <memory>
#include <string>

#include "common/ui/dialog.h"
#include "common/zcsv_table.h"
#include "launcher/log_line_queue.h"
#include "launcher/log_rules.h"

class CSamplePlayer;

// Control and command ids.
constexpr int kFullLogViewId = 1002;
constexpr int kLogTabId = 1003;
constexpr int kExtractedLogViewId = 2001;
constexpr UINT kClearLogCommand = 1000;
constexpr UINT kDockCommand = 1001;
constexpr UINT kChildClearLogCommand = 2000;
constexpr int kLogIconResource = 204;
// The log window's timer that draws and scrolls down the views that received lines. Drawing holds
// the window's thread, and a line sent meanwhile waits for it: so it waits until no text has come
// for kRefreshQuietMs, but never longer than kRefreshMaxWaitMs after the first text not drawn.
constexpr UINT_PTR kRefreshTimerId = 1;
constexpr UINT kRefreshQuietMs = 40;
constexpr DWORD kRefreshMaxWaitMs = 1000;
// The timer that files the received lines. It waits until no line has come for kDrainQuietMs (so a
// burst is answered at once, line after line), but never longer than kDrainMaxWaitMs after the
// first waiting line; one filing pass lasts at most kDrainSliceMs and lets new lines in between two
// lines, and passes follow each other at once while nothing else waits for the window's thread.
// The views get the filed text just before they are drawn, or once kAppendBatchLines lines wait,
// in short appends (CLogAppendBatch) with waiting senders let in between.
constexpr UINT_PTR kDrainTimerId = 2;
constexpr UINT kDrainQuietMs = 30;
constexpr DWORD kDrainMaxWaitMs = 100;
constexpr DWORD kDrainSliceMs = 20;
constexpr int kAppendBatchLines = 256;

class CLogVadavuvuDlg_Child : public CDialogBase {
public:
    // Runs before the view is cleared: the log window files what it has received until then.
    void SetBeforeClear(void (*hook)(void*), void* context)
    {
        beforeClear_ = hook;
        beforeClearContext_ = context;
    }
    HWND View() const { return view_; }
    void ClearLog();
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnSize(UINT type, int cx, int cy) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    HWND view_ = nullptr;
    void (*beforeClear_)(void*) = nullptr;
    void* beforeClearContext_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

class CLogVadavuvuDlg : public CDialogBase {
public:
    CLogVadavuvuDlg();
    ~CLogVadavuvuDlg() override;

    // The launcher's start-up: creates the log window (whose initialisation creates the
    // extracted-log window and loads the rules), shows the extracted-log window and, with the
    // full log on, the log window. False when the windows could not be created.
    bool CreateLogWindows(bool fullLog);
    // The launcher's end: destroys both windows.
    void DestroyLogWindows();

    HWND ChildHwnd() const { return child_.Hwnd(); }
    CLogVadavuvuDlg_Child& Child() { return child_; }
    // View 0 the full log, 1 the extracted log (wherever it is docked); null otherwise.
    HWND View(int index) const;
    HWND TabStrip() const { return tab_; }
    bool Docked() const { return docked; }
    bool FullLogOn() const { return fullLog_; }

    void OnSysCommand(UINT id, bool& handled);
    // Docks the extracted log as the log window's second page, or gives it back to its own
    // window. The dock command also shows or hides that window; a restored layout leaves its
    // visibility to the saved row.
    void SetDocked(bool dock, bool switchChildWindow);
    void UpdateLayout();
    void SelectPage(int page);
    void ClearLog();
    // The tray's "Show Full Log" (page 0) and "Show Extracted Log" (page 1).
    void ShowLogPage(int page);

    // The line handling (log_extractor.cpp).
    void LoadSettings();
    void ApplyFont();
    // One LogLine record; false when the record was refused (nothing is queued then). A line from
    // another thread is queued and its sender answered at once; the window files it a moment later.
    // A line sent by the window's own thread is filed before this returns.
    bool OnLogLine(const COPYDATASTRUCT& data);
    // Files every line received so far (a clear, say, must not leave older lines to come after it).
    void FileReceivedLines();
    // Bounds of the queue of received lines other than the defaults (tests of a full queue).
    void SetQueueBounds(size_t maxLines, size_t maxBytes) { queue_ = CLogLineQueue(maxLines, maxBytes); }
    void PrintSystemMessage(const std::wstring& text);
    void SpeakWithRemoteTalk(const std::wstring& text);

    const LogExOptions& Options() const { return options_; }
    const CLogRuleSet& Rules() const { return rules_; }
    bool SpeechOn() const { return speechOn_; }
    // Received text that the views have not drawn yet.
    bool DrawingPending() const { return refreshTimer_.Armed(); }

    bool docked = false;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
    bool OnSize(UINT type, int cx, int cy) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;

private:
    // One system message per regular expression of the loaded rules that did not compile.
    void ReportInvalidPatterns();
    void FileLine(const std::string& bytes, bool reloadFirst);
    void HandleLine(const std::wstring& line);
    void ScheduleFiling();
    void OnDrainTimer();
    // Files queued lines until the queue is empty or, when sliceMs is not 0, that time is spent.
    void DrainLines(DWORD sliceMs);
    // Puts the gathered text into the views.
    void FlushAppends();
    void RequestRefresh();
    void OnRefreshTimer();
    void PlayRuleSound(const LogKeywordRule& rule);
    void ShowOnlyPage(int page);
    void MoveView(HWND view, int y);

    std::wstring speechPath_;
    int masterVolume_ = 100;
    LogExOptions options_;
    CLogRuleSet rules_;
    CLogVadavuvuDlg_Child child_;
    CZcsvTable table_;
    HWND tab_ = nullptr;
    HWND fullView_ = nullptr;
    HWND views_[2] = {};
    std::unique_ptr<CSamplePlayer> sounds_;
    CLogLineQueue queue_;
    CLogAppendBatch batch_;
    int batchLines_ = 0; // lines filed into batch_
    CQuietTimer drainTimer_{kDrainTimerId, kDrainQuietMs, kDrainMaxWaitMs};
    bool draining_ = false;
    LONG refreshFrom_[2] = {-1, -1}; // the first character not drawn yet per view, or -1
    bool frameMoved_[2] = {false, false}; // its scroll bar came or went meanwhile
    CQuietTimer refreshTimer_{kRefreshTimerId, kRefreshQuietMs, kRefreshMaxWaitMs};
    bool speechOn_ = false;
    bool fullLog_ = false;
    bool loaded_ = false;
    int width_ = 0;
    int height_ = 0;
};

// The log font shared by the views: replaced only when the new one differs in any byte.
// Returns the font handle in use.
HFONT UseLogFont(const LOGFONTW& font, bool& changed);
