#pragma once
// The launcher's Pet Information window: the player and the party in a list with an icon, name,
// state, level, experience to the next level and HP/MP/ST, with bars under the last four. The
// library sends the party as 16 PetRecord records about once a second and writes the icon strip
// "peticons.bmp" into the launcher's folder when the party changes.
#include <windows.h>
#include <commctrl.h>

#include <array>

#include "common/records.h"
#include "common/ui/dialog.h"
#include "common/ui/window.h"
#include "launcher/windows/kept_file_notice.h"
#include "launcher/windows/pet_info.h"

constexpr int kPetFilterLabelId = 1000;
constexpr int kPetFilterComboId = 1001;
constexpr int kPetColorButtonId = 1002;
constexpr int kPetAutoAdjustId = 1003;
constexpr int kPetListId = 1004;
constexpr int kPetWindowIconResource = 204;
constexpr int kPetListIconSize = 40;

// The kept-record count of the previous block, for the whole program (0 at start).
extern int PetPreviousKeptCount;

class CPetVadavuvuDlg : public CDialogBase, public CCustomDraw {
public:
    CPetVadavuvuDlg();
    ~CPetVadavuvuDlg() override;

    // The launcher's start-up: creates the window and shows it. False when it could not be made.
    bool CreatePetWindow();
    // Writes the filter, the auto-adjust switch and the eight column widths into "PetInfo.zcsv".
    // A file there that cannot be read is left alone, and the user told so once.
    void SaveSettings();
    // One block of records; false (and nothing changes) when the message is not one.
    bool OnPetData(const COPYDATASTRUCT& data);
    // Shares the free width among the bar columns; `listRect` defaults to the list's window rectangle.
    void AutoAdjustColumns(const RECT* listRect = nullptr);
    // The "Color" button.
    void ShowColorDialog();

    HWND List() const { return list_; }
    HIMAGELIST Images() const { return images_; }
    int KeptCount() const { return keptCount_; }
    const PetWindowSettings& WindowSettings() const { return settings_; }
    const PetBarSettings& BarSettings() const { return bars_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
    bool OnSize(UINT type, int cx, int cy) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;

    DWORD OnPrePaint(NMCUSTOMDRAW* draw) override;
    DWORD OnItemPrePaint(NMCUSTOMDRAW* draw) override;
    DWORD OnPostPaint(NMCUSTOMDRAW* draw) override;

private:
    // Reads "PetInfo.zcsv"; the first call also builds the combo entries, columns and rows.
    void LoadSettings();
    void BuildControls();
    void ApplySettings();
    void DrawBars(HDC dc);
    void RebuildIcons(int count);
    void SetCell(int row, int column, const std::wstring& text);

    HWND list_ = nullptr;
    HIMAGELIST images_ = nullptr;
    bool controlsBuilt_ = false;
    PetWindowSettings settings_;
    PetBarSettings bars_;
    PetStateTexts texts_;
    PetRecordSet current_{};
    PetRecordSet previous_{};
    std::array<int, kPetRecordCount> keptIndex_{};
    int keptCount_ = 0;
    // One notice for the window and its colour dialog: both save into the same file.
    CKeptFileNotice keptNotice_;
};
