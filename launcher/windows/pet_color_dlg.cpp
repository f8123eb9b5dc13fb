/*
 * Edits the colours, widths and on/off switches of the pet bars and saves them to their table.
 * Each colour is a triple of text field, swatch and button with consecutive ids, and TriplePart
 * and ColorOf turn such an id into its role and its place in settings. Typing and the colour menu
 * change settings at once, while check boxes and ratios are read only on OK. Setting a field's
 * text from code raises the same change notice as typing, so initialized_ holds back the bar
 * fields while the dialog is being filled.
 */
#include "launcher/windows/pet_color_dlg.h"

#include "common/color_menu.h"
#include "common/color_text.h"
#include "common/format.h"
#include "common/hub.h"
#include "common/message_box.h"
#include "common/table_load.h"
#include "common/ui/window.h"

namespace {

const TextPair kShowText{L"Show", L"表示する"};
const TextPair kWidthText{L"Width", L"幅"};
const TextPair kBarColorText{L"Bar color", L"バーの色"};
const TextPair kBackgroundColorText{L"Background color", L"背景色"};
const TextPair kFrameColorText{L"Frame color", L"枠の色"};
const TextPair kTextColorText{L"Text Color", L"文字色"};
const TextPair kBkColorText{L"Bk Color", L"背景色"};
const TextPair kSelectText{L"Select...", L"選択..."};
const TextPair kBarNames[kPetBarCount] = {
    {L"XP bar", L"EXPバー"}, {L"HP bar", L"HPバー"}, {L"MP bar", L"MPバー"}, {L"ST bar", L"STバー"}};

constexpr DWORD kColorEditStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kSwatchStyle = SS_OWNERDRAW;
constexpr short kRowTop = 24;
constexpr short kRowStep = 18;
// Left edge of each colour's text field; its swatch sits 42 units and its button 84 units further
// right.
constexpr short kColorColumnX[kBarColorCount] = {90, 222, 354};

const DialogItem kFixedItems[] = {
    {kStaticClass, -1, 6, 6, 48, 12, 0, 0, kShowText},
    {kStaticClass, -1, 60, 6, 24, 12, 0, 0, kWidthText},
    {kStaticClass, -1, 90, 6, 120, 12, 0, 0, kBarColorText},
    {kStaticClass, -1, 222, 6, 120, 12, 0, 0, kBackgroundColorText},
    {kStaticClass, -1, 354, 6, 120, 12, 0, 0, kFrameColorText},
    {kStaticClass, -1, 6, 96, 468, 2, SS_ETCHEDHORZ, 0, {}},
    {kStaticClass, -1, 6, 102, 48, 12, 0, 0, kTextColorText},
    {kEditClass, kPetTextColorEditId, 60, 102, 36, 12, kColorEditStyle, 0, {}},
    {kStaticClass, kPetTextColorSwatchId, 102, 102, 36, 12, kSwatchStyle, 0, {}},
    {kButtonClass, kPetTextColorButtonId, 144, 102, 36, 12, WS_TABSTOP, 0, kSelectText},
    {kStaticClass, -1, 6, 120, 48, 12, 0, 0, kBkColorText},
    {kEditClass, kPetBkColorEditId, 60, 120, 36, 12, kColorEditStyle, 0, {}},
    {kStaticClass, kPetBkColorSwatchId, 102, 120, 36, 12, kSwatchStyle, 0, {}},
    {kButtonClass, kPetBkColorButtonId, 144, 120, 36, 12, WS_TABSTOP, 0, kSelectText},
    {kButtonClass, IDOK, 348, 144, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 414, 144, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

// Where an id of a colour's field-swatch-button triple sits: 0 field, 1 swatch, 2 button; -1 for
// ids that belong to no colour.
int TriplePart(int id)
{
    // Needs the six ids of the text and background colours to be consecutive, each in the order
    // field, swatch, button; otherwise the remainder names the wrong part.
    if (id >= kPetTextColorEditId && id <= kPetBkColorButtonId)
        return (id - kPetTextColorEditId) % 3;
    int offset = id - kPetBarRowFirstId;
    if (offset < 0 || offset >= kPetBarCount * kPetBarRowIds)
        return -1;
    // The check box and the ratio come before kRowFirstColor and give -1. Four ids after
    // kRowFirstColor, 4 % 3 = 1 is the swatch of the row's second colour.
    int position = offset % kPetBarRowIds;
    return position < kRowFirstColor ? -1 : (position - kRowFirstColor) % 3;
}

std::wstring TableFile() { return kPetInfoTableName; }

} // namespace

void CPetInfoColorDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    std::wstring caption = CompanionCaption(CompanionWindowTitles::PetInfoColor);
    tmpl.Begin({caption.c_str(), 480, 168, kFixedDialogStyle});
    tmpl.Add(kFixedItems);
    for (int bar = 0; bar < kPetBarCount; ++bar) {
        // Rows start at 24 and lie 18 apart, so the fourth is at 78 and ends at 90, just above the
        // dividing line at 96.
        short y = static_cast<short>(kRowTop + kRowStep * bar);
        tmpl.Add({kButtonClass, PetBarRowId(bar, kRowCheck), 6, y, 48, 12, WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                  kBarNames[bar]});
        tmpl.Add({kEditClass, PetBarRowId(bar, kRowRatio), 60, y, 24, 12, kColorEditStyle | ES_NUMBER, 0, {}});
        for (int color = 0; color < kBarColorCount; ++color) {
            short x = kColorColumnX[color];
            tmpl.Add({kEditClass, PetBarColorId(bar, color, 0), x, y, 36, 12, kColorEditStyle, 0, {}});
            tmpl.Add({kStaticClass, PetBarColorId(bar, color, 1), static_cast<short>(x + 42), y, 36, 12,
                      kSwatchStyle, 0, {}});
            tmpl.Add({kButtonClass, PetBarColorId(bar, color, 2), static_cast<short>(x + 84), y, 36, 12, WS_TABSTOP,
                      0, kSelectText});
        }
    }
}

void CPetInfoColorDlg::LoadColors()
{
    CZcsvTable table;
    if (!table.Load(TableFile()))
        table = CZcsvTable();
    settings = ReadPetBarSettings(table);
}

bool CPetInfoColorDlg::OnInitDialog()
{
    // Always from the file, not from the window: the dialog shows what is saved.
    LoadColors();
    SetDlgItemTextW(Hwnd(), kPetTextColorEditId, FormatColorText(settings.text).c_str());
    SetDlgItemTextW(Hwnd(), kPetBkColorEditId, FormatColorText(settings.background).c_str());
    for (int bar = 0; bar < kPetBarCount; ++bar) {
        CheckDlgButton(Hwnd(), PetBarRowId(bar, kRowCheck), settings.enabled[bar] ? BST_CHECKED : BST_UNCHECKED);
        // One character is all that can be typed, which together with ES_NUMBER means a single
        // digit.
        SendDlgItemMessageW(Hwnd(), PetBarRowId(bar, kRowRatio), EM_LIMITTEXT, 1, 0);
        SetDlgItemTextW(Hwnd(), PetBarRowId(bar, kRowRatio), FormatW(16, L"%d", settings.ratios[bar]).c_str());
        for (int color = 0; color < kBarColorCount; ++color) {
            // Colours lie bar after bar: with three to a bar, the second colour of the third bar
            // is 2 * 3 + 1 = 7.
            COLORREF value = settings.colors[bar * kBarColorCount + color];
            SetDlgItemTextW(Hwnd(), PetBarColorId(bar, color, 0), FormatColorText(value).c_str());
        }
    }
    CenterWindowOnParent(Hwnd());
    // Set last, so that the change notices raised by filling the bar fields above do not write
    // back into settings.
    initialized_ = true;
    return true;
}

// Takes the id of any part of a triple and returns a pointer into settings, through which callers
// change the colour directly. It is null for ids that belong to no colour.
COLORREF* CPetInfoColorDlg::ColorOf(int id)
{
    if (id >= kPetTextColorEditId && id <= kPetTextColorButtonId)
        return &settings.text;
    if (id >= kPetBkColorEditId && id <= kPetBkColorButtonId)
        return &settings.background;
    if (TriplePart(id) < 0)
        return nullptr;
    int index = ColorIndexFromId(id);
    // TriplePart has already accepted the id, so a negative index means the two functions disagree
    // about the layout of the ids.
    if (index < 0)
        ShowFatalError(L"GetIndex: ID is out of range. (%d)", id);
    return &settings.colors[static_cast<size_t>(index)];
}

bool CPetInfoColorDlg::OnCommand(int id, int code, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        OnOK(id);
        return true;
    }
    // Ids outside the triples give -1 and fall through, so the check boxes and ratio fields cause
    // nothing here.
    int part = TriplePart(id);
    if (part == 0 && code == EN_CHANGE) {
        OnColorChange(id);
        return true;
    }
    if (part == 2 && code == BN_CLICKED) {
        OnColorEdit(id);
        return true;
    }
    return false;
}

void CPetInfoColorDlg::OnColorChange(int editId)
{
    COLORREF* color = ColorOf(editId);
    if (!color)
        return;
    COLORREF parsed = ParseColorText(GetItemText(editId), kNoColor);
    if (editId == kPetTextColorEditId || editId == kPetBkColorEditId) {
        // An unparsable text is kept as "no colour" (saved as #ffffff); its swatch stays as drawn.
        *color = parsed;
        return;
    }
    // The bar fields follow edits only once the dialog has filled them.
    if (!initialized_ || parsed == kNoColor)
        return;
    *color = parsed;
    // The swatch's id follows its field's; it is redrawn from settings, so the new value has to be
    // stored first.
    InvalidateRect(Item(editId + 1), nullptr, TRUE);
}

void CPetInfoColorDlg::OnColorEdit(int buttonId)
{
    COLORREF* color = ColorOf(buttonId);
    if (!color)
        return;
    // Within a triple the button comes two ids after its field and one after its swatch.
    const int editId = buttonId - 2;
    // The menu starts from what the field says now, or from the stored colour when that text does
    // not parse.
    COLORREF start = ParseColorText(GetItemText(editId), *color);
    COLORREF chosen = PickColorFromMenu(Hwnd(), start, false, nullptr);
    SetDlgItemTextW(Hwnd(), editId, chosen == kNoColor ? L"" : FormatColorText(chosen).c_str());
    // The field's change notice may have kept its old colour (an empty field); the choice stands.
    *color = chosen;
    InvalidateRect(Item(editId + 1), nullptr, TRUE);
}

void CPetInfoColorDlg::DrawSwatch(int id, const DRAWITEMSTRUCT* draw)
{
    const COLORREF* color = ColorOf(id);
    if (color)
        DrawColorSwatch(draw, *color, RGB(0, 0, 0));
}

bool CPetInfoColorDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    // Only swatches are owner-drawn here; anything else is left to the default handling.
    if (TriplePart(id) != 1)
        return false;
    DrawSwatch(id, draw);
    return true;
}

void CPetInfoColorDlg::OnOK(int id)
{
    if (id == IDOK) {
        // The fields as they stand, by the same rules as their edits.
        OnColorChange(kPetTextColorEditId);
        OnColorChange(kPetBkColorEditId);
        for (int bar = 0; bar < kPetBarCount; ++bar) {
            for (int color = 0; color < kBarColorCount; ++color)
                OnColorChange(PetBarColorId(bar, color, 0));
            // Check boxes and ratios have no change handler, so their state enters settings only
            // here.
            settings.enabled[bar] = IsDlgButtonChecked(Hwnd(), PetBarRowId(bar, kRowCheck)) == BST_CHECKED;
            settings.ratios[bar] = LimitPetRatio(ParseZcsvInt(GetItemText(PetBarRowId(bar, kRowRatio))));
        }
        // Loaded afresh, so that the window's own options (filter, widths) stay as saved. A file
        // that is there but cannot be read keeps what it holds; the colours still apply.
        CZcsvTable table;
        if (LoadTableForEditing(table, TableFile()) == TableLoad::Rejected) {
            if (keptNotice)
                keptNotice->Tell(Hwnd());
        } else {
            // Writes into the freshly loaded table, whose other contents then go back to the file
            // with the colours.
            WritePetBarSettings(table, settings);
            table.Save(TableFile());
        }
    }
    // The id becomes the dialog's result. After Cancel nothing has been saved, but settings may
    // already hold edited colours, so a caller has to look at the result before using them.
    EndDialog(id);
}
