#pragma once
// The configuration program's main dialog: the language, the game program to start, the list of
// feature pages and the check boxes of the selected page. OK stores everything in "Qvt.ini" and
// tells the running launcher and library to reload; Cancel leaves the file alone.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "common/texts.h"
#include "common/ui/dialog.h"
#include "config/option_pages.h"

// One check-box row of a page; its windows exist only while its page is shown.
struct OptionRow {
    int level = 0;
    HWND control = nullptr;
    std::wstring text;
    int* setting = nullptr;
    HWND button = nullptr;
    std::wstring buttonCaption;
    OptionOpener callback = nullptr;
};

struct OptionPage {
    std::wstring name;
    std::vector<OptionRow> rows;
};

// "Ostrin Dazurivo Config [Apr 20, 2024]": the caption of `languageIndex` and a build label.
std::wstring MainDialogTitle(int languageIndex, const std::wstring& buildLabel);

class CMainDlg : public CDialogBase {
public:
    static constexpr int kLanguageComboId = 1000;
    static constexpr int kNotFoundButtonId = 1001;
    static constexpr int kProgramComboId = 1002;
    static constexpr int kCategoryListId = 1003;
    static constexpr int kPageFrameId = 1004;
    static constexpr int kRowSampleId = 1005;
    static constexpr int kButtonSampleId = 1006;
    static constexpr int kAboutId = 0xE140;
    static constexpr int kFirstRowId = 10000;
    static constexpr int kLastRowId = 19999;
    // A game program is listed when it is larger than this.
    static constexpr DWORD kMinProgramBytes = 3145728;

    CMainDlg();

    TextPair notFoundText;
    std::vector<OptionPage> pages;
    int currentPage = -1;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
    void OnDestroy() override;

private:
    void FillGameProgramCombo();
    void SelectGameProgram(const std::wstring& name);
    std::wstring SelectedGameProgram() const;
    void OnLanguageChanged();
    void OnNotFound();
    void OnAppAbout();
    void OnOK();
    void OnCancel();
    void Finish(int exitCode);

    // The feature pages.
    void BuildPageAdditionalInfoWindow();
    void BuildPageDisplayItem();
    void BuildPageDisplaySkillMagic();
    void BuildPageDisplayMisc1();
    void BuildPageDisplayMisc2();
    void BuildPageUserInterface();
    void BuildPageMusic();
    void BuildPageBackup();
    void BuildPageDebug();
    void AddCategory(OptionPage page);
    void RebuildCategories();
    void OnCategoryChanged(const NMLISTVIEW& change);
    void ShowOptionPanel(int index);
    void DestroyOptionPanel();
    void UpdateDependentRows();
    void OnRowCommand(HWND control);

    HWND cancelButton = nullptr;
    HWND languageCombo = nullptr;
    HWND programCombo = nullptr;
    HIMAGELIST programIcons = nullptr;
    HWND notFoundButton = nullptr;
    HWND categoryList = nullptr;
    HWND pageFrame = nullptr;
    HWND rowSample = nullptr;
    HWND buttonSample = nullptr;
};
