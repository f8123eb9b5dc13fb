#pragma once
// The "Music Control Panel": the window the library sends its music requests to. It matches each
// play request against the rules of "BGMEx.zcsv", plays one of the candidate files on its own
// player, shows what it did, and keeps the per-file volumes of "Volume.zcsv".
#include <windows.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/ui/sizing_dialog.h"
#include "common/zcsv_table.h"
#include "launcher/music_rules.h"
#include "launcher/windows/kept_file_notice.h"

class CAudioPlayer;

// Control ids.
enum MusicPanelControl : int {
    kMusicPlayingFile = 1000,
    kMusicVolumeSlider = 1001,
    kMusicVolumeValue = 1002,
    kMusicSoundFont = 1003,
    kMusicChangeFont = 1004,
    kMusicOriginalFile = 1005,
    kMusicDateTime = 1006,
    kMusicCandidates = 1007,
    kMusicRand = 1008,
    kMusicErrorInfo = 1009,
    kMusicMapObjId = 1010,
    kMusicMasterSlider = 1011,
    kMusicMasterValue = 1012,
    kMusicArrow = 1013,
    kMusicRandLabel = 1014,
    kMusicPlayingLabel = 1015,
    kMusicSoundFontLabel = 1016,
    kMusicMasterLabel = 1017,
    kMusicVolumeLabel = 1018,
    kMusicErrorLabel = 1019,
    kMusicMapObjIdLabel = 1020,
};

class CMusicPlayerDlg : public CSizingDialog {
public:
    CMusicPlayerDlg();
    ~CMusicPlayerDlg() override;

    // The launcher's start-up: creates the panel hidden; false when it could not be created.
    bool CreatePanel();
    // The launcher's end: writes "Volume.zcsv" (not over a file that could not be read) and
    // destroys the panel.
    void SaveState();
    void DestroyPanel();
    // The tray's "Show VSTi Embed Editor": the VST host of the panel's player shows its editor.
    void ShowVstEditor();

    void LoadMusicTable();
    void LoadVolumeTable();
    // One WM_COPYDATA record; a record that is not a music request is ignored.
    void OnMusicRequest(const COPYDATASTRUCT& data);
    void PlayRandomCandidate();
    void PlayFile(const std::wstring& name);
    void ShowFileNotFound(const std::wstring& text);
    void SetSoundFont(const std::wstring& path);
    void SetVolumeSliders(int master, int volume);
    void ApplyVolume(int master, int volume);

    const std::vector<MusicRule>& Rules() const { return rules_; }
    const CMusicVolumes& Volumes() const { return volumes_; }
    const std::wstring& CurrentPath() const { return currentPath_; }
    int MasterVolume() const { return master_; }
    int PlayerKind() const { return playerKind_; }
    CAudioPlayer* Player() const { return player_.get(); }
    void Reseed(unsigned seed) { engine_.seed(seed); }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnSize(UINT type, int cx, int cy) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;

private:
    void InsertListColumns();
    void FillCandidateList();
    void OnChangeSoundFont();
    void OnTrackbarScroll(int code);
    void OnMciNotify(WPARAM code);
    void SetItemText(int id, const std::wstring& text);

    CZcsvTable bgmTable_;
    CZcsvTable volumeTable_;
    std::vector<MusicRule> rules_;
    CMusicVolumes volumes_;
    std::vector<MusicCandidate> candidates_;
    std::wstring soundFont_;
    std::wstring currentPath_;
    std::unique_ptr<CAudioPlayer> player_;
    std::mt19937 engine_;
    HWND list_ = nullptr;
    int loop_ = 0;
    int playerKind_ = 1;
    int master_ = kMaxMusicVolume;
    DWORD startTime_ = 0;
    bool volumeUnreadable_ = false; // "Volume.zcsv" was there but rejected: never written over
    CKeptFileNotice volumeNotice_;
};

// The player kind of option "Device": absent or "0" BASS (1), "1" MCI (2), "2" DirectMusic (3),
// anything else none (0).
int MusicPlayerKind(const CZcsvTable& table);
