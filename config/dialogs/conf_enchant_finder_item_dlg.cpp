/*
 * Lets the user type one rule's keyword or compose it from two linked drop-down lists, and choose
 * its colour with a live swatch. The enchantment table is loaded first; picking a category fills
 * the entry list from it, and picking an entry writes the finished rule into the keyword box.
 * Colour changes take one path, through the colour box: its EN_UPDATE runs OnColorTextChanged,
 * which updates the swatch colour. On closing, the two edit boxes are copied back to the public
 * fields.
 */
#include "config/dialogs/conf_enchant_finder_item_dlg.h"

#include "common/color_menu.h"
#include "common/color_text.h"
#include "config/dialogs/enchant_finder_rules.h"

namespace {
const TextPair kKeywordLabel{L"Keyword:", L"キーワード："};
const TextPair kColorLabel{L"Color", L"色："};
const TextPair kSelectButton{L"Select...", L"選択..."};

constexpr DWORD kLabel = SS_LEFT | SS_CENTERIMAGE;
constexpr DWORD kField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// The drop-down lists get room for their items below the field.
constexpr DWORD kDropDown = CBS_DROPDOWNLIST | WS_TABSTOP;

// The order here is also the tab order. The swatch is SS_OWNERDRAW, so it shows nothing until
// OnDrawItem paints it, and the labels can share the id -1 because no code looks them up.
const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 60, 12, kLabel, 0, kKeywordLabel},
    // As wide as the lists below it: a composed rule is longer than the lists' texts.
    {kEditClass, CConfEnchantFinderItemDlg::kKeywordEdit, 78, 6, 174, 12, kField, 0, {}},
    {kComboBoxClass, CConfEnchantFinderItemDlg::kCategoryCombo, 78, 24, 78, 160, kDropDown, 0, {}},
    {kComboBoxClass, CConfEnchantFinderItemDlg::kEntryCombo, 162, 24, 90, 160, kDropDown | WS_VSCROLL, 0, {}},
    {kStaticClass, -1, 6, 42, 60, 12, kLabel, 0, kColorLabel},
    {kEditClass, CConfEnchantFinderItemDlg::kColorEdit, 78, 42, 60, 12, kField, 0, {}},
    {kStaticClass, CConfEnchantFinderItemDlg::kSwatch, 150, 42, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, CConfEnchantFinderItemDlg::kSelectColor, 204, 42, 48, 12, WS_TABSTOP, 0, kSelectButton},
    {kButtonClass, IDOK, 126, 72, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 192, 72, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

// CB_RESETCONTENT drops the selection along with the items, so ComboText returns an empty string
// for this box until the user picks again.
void FillCombo(HWND combo, const std::vector<std::wstring>& texts)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& text : texts)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
} // namespace

void CConfEnchantFinderItemDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfEnchantFinderItemDlg, 258, 96}, kItems);
}

bool CConfEnchantFinderItemDlg::OnInitDialog()
{
    SetDlgItemTextW(Hwnd(), kKeywordEdit, keyword.c_str());
    // The category texts are built from enchantMaps, so loading must come first. The entry list
    // stays empty until a category is picked.
    LoadEnchantTable(false, enchantMaps);
    FillCombo(Item(kCategoryCombo), FinderCategoryTexts(enchantMaps));
    // EN_UPDATE takes the colour when the text is one.
    SetDlgItemTextW(Hwnd(), kColorEdit, colorText.c_str());
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CConfEnchantFinderItemDlg::OnCommand(int id, int code, HWND control)
{
    switch (id) {
    case kCategoryCombo:
        if (code == CBN_SELENDOK)
            OnCategoryChanged();
        return true;
    case kEntryCombo:
        if (code == CBN_SELENDOK)
            OnIdChanged();
        return true;
    case kColorEdit:
        if (code == EN_UPDATE)
            OnColorTextChanged();
        return true;
    case kSelectColor:
        if (code == BN_CLICKED)
            OnSelectColor();
        return true;
    case IDOK:
    case IDCANCEL:
        // Cancel copies the boxes back too, which is why callers must test the result of DoModal.
        // The raw colour text replaces the last one that parsed, so colorText may leave here
        // naming no colour.
        keyword = GetItemText(kKeywordEdit);
        colorText = GetItemText(kColorEdit);
        EndDialog(id);
        return true;
    }
    return CDialogBase::OnCommand(id, code, control);
}

bool CConfEnchantFinderItemDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    if (id != kSwatch)
        return false;
    DrawColorSwatch(draw, color, RGB(0, 0, 0));
    return true;
}

std::wstring CConfEnchantFinderItemDlg::ComboText(int id) const
{
    HWND combo = Item(id);
    LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return {};
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR)
        return {};
    // CB_GETLBTEXT also writes a terminating null. An item of 4 characters needs a buffer of 5,
    // which is then cut back to 4 so that the null does not become part of the string.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void CConfEnchantFinderItemDlg::OnCategoryChanged()
{
    // The old keyword may have been composed from the previous category, so it is cleared, even if
    // it was typed by hand.
    SetDlgItemTextW(Hwnd(), kKeywordEdit, L"");
    FillCombo(Item(kEntryCombo), FinderEntryTexts(enchantMaps, ComboText(kCategoryCombo)));
}

void CConfEnchantFinderItemDlg::OnIdChanged()
{
    std::wstring entry = ComboText(kEntryCombo);
    // Without a selected entry there is nothing to compose, and the keyword box keeps its text.
    if (entry.empty())
        return;
    std::wstring rule = FinderRuleText(enchantMaps, ComboText(kCategoryCombo), entry);
    SetDlgItemTextW(Hwnd(), kKeywordEdit, rule.c_str());
}

void CConfEnchantFinderItemDlg::OnColorTextChanged()
{
    std::wstring text = GetItemText(kColorEdit);
    COLORREF parsed = ParseColorText(text, kNoColor);
    // Text that names no colour, such as a half-typed one, leaves the swatch at the last valid
    // colour.
    if (parsed == kNoColor)
        return;
    colorText = text;
    color = parsed;
    InvalidateRect(Item(kSwatch), nullptr, TRUE);
}

void CConfEnchantFinderItemDlg::OnSelectColor()
{
    COLORREF current = ParseColorText(GetItemText(kColorEdit), kNoColor);
    COLORREF chosen = PickColorFromMenu(Hwnd(), current, false, nullptr);
    // Setting the text raises EN_UPDATE, so OnColorTextChanged has already stored the new colour
    // by the time the swatch is invalidated.
    SetDlgItemTextW(Hwnd(), kColorEdit, FormatColorText(chosen).c_str());
    InvalidateRect(Item(kSwatch), nullptr, TRUE);
}
