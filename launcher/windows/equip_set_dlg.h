#pragma once
// The equipment-set menu: on the game's equipment screen the library asks the launcher to show
// it; the player picks, by keyboard, whether to put on, store or rename one of ten sets. A put-on
// or store choice goes back to the library as a command in hub slot 24; names are kept in
// "Qvt_EquipSet.ini" in the character's save folder.
#include <windows.h>

#include <string>

#include "common/ui/dialog.h"
#include "common/ui/window.h"

constexpr int kEquipSetCount = 10;
constexpr int kEquipSetListId = 1000;
constexpr int kEquipSetBackId = 1001;
constexpr int kEquipSetHelpId = 1002;

enum EquipSetMode { kEquipSetMenu = 0, kEquipSetRestore = 10, kEquipSetSave = 20, kEquipSetRename = 30 };

// "Set 1" ... "Set10" / "装備セット 1" ...: the name of set `index` (0-9) while none is stored.
std::wstring DefaultEquipSetName(int index);
// The list row of set `index`: "1:" ... "9:", then "0:", followed directly by the name.
std::wstring EquipSetRowText(int index, const std::wstring& name);
// The file's key of set `index`'s name: "EqSetName_03".
std::wstring EquipSetNameKey(int index);

// The list box: Enter and Right choose, Left goes back, Shift and Esc close.
class CQvtListBox : public CSubclassedWindow {
protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

class CEquipSetDlg : public CDialogBase {
public:
    // Creates the window hidden, for the hub `hub`.
    bool CreateMenu(HWND hub);
    // The hub's UWM_OPENEQUIPSETMENU: the menu in mode 0, brought up, when a save folder is known.
    void Open();

    // Reads the character's save folder from the hub's save-name box and the set names from its
    // file. 1 ready; 0 when no save folder is known (the user is told). The names are read again
    // whenever the save folder changed, and a failed lookup is never remembered.
    int LoadSetNames();
    void ShowMode(int mode);
    void ShowSetList(int mode);
    void OnChoose();

    int Mode() const { return mode_; }
    const std::wstring& SetName(int index) const { return names_[index]; }
    const std::wstring& SaveFolder() const { return saveFolder_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    HWND List() const { return Item(kEquipSetListId); }
    std::wstring IniPath() const;
    void Rename(int index);

    HWND hub_ = nullptr;
    int mode_ = kEquipSetMenu;
    std::wstring saveFolderName_;
    std::wstring saveFolder_;
    std::wstring names_[kEquipSetCount];
    CQvtListBox list_;
};
