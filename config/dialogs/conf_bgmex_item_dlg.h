#pragma once
// One condition row of the music rules: the game music it replaces, the files played instead, and
// the months, days and periods of the day in which it applies. A preview player auditions files.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/dialog.h"
#include "common/ui/window.h"
#include "config/dialogs/music_rows.h"

class CAudioPlayer;

class CConfBGMExItemDlg : public CDialogBase {
public:
    enum : int {
        kTargetList = 1000,
        kAddTarget = 1001,
        kRemoveTarget = 1002,
        kSceneList = 1003,
        kPlayList = 1004,
        kAddPlayFile = 1005,
        kRemovePlayFile = 1006,
        kCandidateList = 1007,
        kFirstMonth = 1008,
        kFirstDay = 1020,
        kFirstPeriod = 1050,
        kAuditionText = 1074,
        kStop = 1075,
    };
    static constexpr UINT kAuditionCommand = 1;

    CConfBGMExItemDlg();
    ~CConfBGMExItemDlg() override;

    // In: the MIDI device index (0 BASSMIDI, 1 MCI, 2 DirectMusic) and the sound font.
    int device = 0;
    std::wstring soundFont;
    // In and out (replaced by the dialog's result when it closes).
    MusicRowEdit row;

    CAudioPlayer* Player() const { return player_.get(); }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;

private:
    // The play-file list box passes dropped files to the dialog.
    class CDropTarget : public CSubclassedWindow {
    public:
        CConfBGMExItemDlg* owner = nullptr;

    protected:
        bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    };

    void InsertListColumns(HWND list, const std::vector<const TextPair*>& columns);
    void FillCandidates();
    void AddMatchingFiles(HWND list, const std::wstring& pattern);
    void AddShortcutFiles(HWND list, const std::wstring& pattern);
    void ShowTargets();
    void ShowToggles();
    void ShowPlayFiles();
    void OnAddTarget();
    void OnAddPlayFile();
    void OnDropFiles(HDROP drop);
    void OnContextMenu(HWND window, POINT at);
    void OnGridMenu(MusicGrid grid, int clicked, POINT at);
    void OnAudition(HWND window, POINT at);
    void OnOK(int id);
    void ClosePlayer();
    std::vector<bool> GridStates(MusicGrid grid) const;
    void SetGridStates(MusicGrid grid, const std::vector<bool>& states);
    int FirstToggleId(MusicGrid grid) const;

    std::unique_ptr<CAudioPlayer> player_;
    CDropTarget dropTarget_;
};

// Strings of a list box, top to bottom.
std::vector<std::wstring> ListBoxTexts(HWND listBox);
// The first-column text of a list view's selected row (empty without a selection).
std::wstring SelectedListViewText(HWND list);
