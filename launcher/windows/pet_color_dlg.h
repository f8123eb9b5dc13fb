#pragma once
// The colour dialog of the Pet Information window: which bars are drawn, their width ratios and
// their colours, and the list's text and background colours. OK writes them into
// "PetInfo.zcsv" (unless the file there cannot be read: then the choice holds for this run only);
// Cancel writes nothing.
#include <windows.h>

#include "common/ui/dialog.h"
#include "launcher/windows/kept_file_notice.h"
#include "launcher/windows/pet_info.h"

// Text colour field, swatch and button; then the background colour's.
constexpr int kPetTextColorEditId = 1000;
constexpr int kPetTextColorSwatchId = 1001;
constexpr int kPetTextColorButtonId = 1002;
constexpr int kPetBkColorEditId = 1003;
constexpr int kPetBkColorSwatchId = 1004;
constexpr int kPetBkColorButtonId = 1005;
// Bar row r uses the 11 ids from kPetBarRowFirstId + 11 r: check box, ratio field, then field,
// swatch and button for the fill, background and frame colours.
constexpr int kPetBarRowFirstId = 1006;
constexpr int kPetBarRowIds = 11;
enum PetBarRowItem : int {
    kRowCheck = 0,
    kRowRatio = 1,
    kRowFirstColor = 2, // field, swatch, button for each of the three colours
};
constexpr int PetBarRowId(int bar, int item) { return kPetBarRowFirstId + kPetBarRowIds * bar + item; }
constexpr int PetBarColorId(int bar, int color, int part) { return PetBarRowId(bar, kRowFirstColor + 3 * color + part); }

class CPetInfoColorDlg : public CDialogBase {
public:
    // Fills `settings` from "PetInfo.zcsv" (the defaults where it has nothing).
    void LoadColors();
    PetBarSettings settings;
    // Told when OK leaves an unreadable file alone; the window's own, so the user hears it once.
    CKeptFileNotice* keptNotice = nullptr;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnDrawItem(int id, DRAWITEMSTRUCT* draw) override;

private:
    void OnColorEdit(int buttonId);
    void OnColorChange(int editId);
    void OnOK(int id);
    // The colour a field, swatch or button stands for; nullptr for other ids.
    COLORREF* ColorOf(int id);
    void DrawSwatch(int id, const DRAWITEMSTRUCT* draw);

    bool initialized_ = false;
};
