/*
 * Lets the user edit three colour texts while a small preview shows the resulting pulse. Each
 * CColorField gets first chance at commands and owner drawing for its own controls. A window timer
 * drives OnTimer, which computes the preview colour from the clock and the current swatches and
 * asks for a repaint that OnDrawItem carries out. The caller fills colorTexts before DoModal and
 * reads it afterwards.
 */
#include "config/dialogs/quick_search/conf_quick_search_flash_dlg.h"

#include <mmsystem.h>

#include "common/color_menu.h"
#include "common/color_text.h"
#include "common/texts.h"
#include "common/ui/window.h"
#include "config/dialogs/quick_search/pulse_preview.h"

namespace {

const TextPair kColor1{L"Color 1", L"色 1"};
const TextPair kColor2{L"Color 2", L"色 2"};
const TextPair kColor3{L"Color 3", L"色 3"};
const TextPair kPreview{L"Preview", L"プレビュー"};

constexpr DWORD kEditStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// The three edit boxes have consecutive ids because OnCommand reads them back as the first id plus
// an index.
const DialogItem kItems[] = {
    {kStaticClass, -1, 6, 6, 36, 12, SS_CENTERIMAGE, 0, kColor1},
    {kStaticClass, -1, 6, 24, 36, 12, SS_CENTERIMAGE, 0, kColor2},
    {kStaticClass, -1, 6, 42, 36, 12, SS_CENTERIMAGE, 0, kColor3},
    {kEditClass, 1003, 54, 6, 48, 12, kEditStyle, 0, {}},
    {kEditClass, 1004, 54, 24, 48, 12, kEditStyle, 0, {}},
    {kEditClass, 1005, 54, 42, 48, 12, kEditStyle, 0, {}},
    {kStaticClass, 1000, 109, 6, 48, 12, SS_OWNERDRAW, 0, {}},
    {kStaticClass, 1001, 109, 24, 48, 12, SS_OWNERDRAW, 0, {}},
    {kStaticClass, 1002, 109, 42, 48, 12, SS_OWNERDRAW, 0, {}},
    {kButtonClass, 1006, 162, 6, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kButtonClass, 1007, 162, 24, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kButtonClass, 1008, 162, 42, 48, 12, WS_TABSTOP, 0, texts::Select},
    {kStaticClass, -1, 6, 72, 36, 18, SS_CENTERIMAGE, 0, kPreview},
    {kStaticClass, CConfQuickSearchFlashDlg::kPreviewId, 54, 72, 18, 18, SS_OWNERDRAW, 0, {}},
    {kButtonClass, IDOK, 85, 72, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 151, 72, 60, 18, WS_TABSTOP, 0, texts::Cancel},
};

DWORD SystemClock() { return timeGetTime(); }
// Never null, since SetClock replaces null with SystemClock; OnTimer can therefore call it without
// a check.
CConfQuickSearchFlashDlg::Clock g_clock = SystemClock;

} // namespace

// Shared by all instances of the dialog. A caller that sets a clock for a while can pass the
// returned one back to restore it.
CConfQuickSearchFlashDlg::Clock CConfQuickSearchFlashDlg::SetClock(Clock clock)
{
    Clock previous = g_clock;
    g_clock = clock ? clock : SystemClock;
    return previous;
}

void CConfQuickSearchFlashDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::ConfQuickSearchFlashDlg, 216, 96}, kItems);
}

bool CConfQuickSearchFlashDlg::OnInitDialog()
{
    for (int i = 0; i < 3; ++i) {
        // A text that does not parse leaves the colour at none.
        fields_[i].swatch = kNoColor;
        fields_[i].Init(*this, colorTexts[i]);
    }
    CenterWindowOnParent(Hwnd());
    // Without a callback, the timer arrives as WM_TIMER in OnMessage. The preview gets its first
    // computed colour only after the first period.
    SetTimer(Hwnd(), kTimerId, kTimerPeriodMs, nullptr);
    return true;
}

bool CConfQuickSearchFlashDlg::OnCommand(int id, int code, HWND)
{
    // A field that handles the command ends the search, so OK and Cancel are reached only when no
    // field claims the id.
    for (CColorField& field : fields_) {
        if (field.OnCommand(*this, id, code))
            return true;
    }
    if (id == IDOK || id == IDCANCEL) {
        KillTimer(Hwnd(), kTimerId);
        // The texts must be read before EndDialog, while the edit boxes still exist. They are
        // copied back as typed, unchecked, for Cancel as well as for OK.
        for (int i = 0; i < 3; ++i)
            colorTexts[i] = GetItemText(kFirstEditId + i);
        EndDialog(id);
        return true;
    }
    return false;
}

bool CConfQuickSearchFlashDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    // The preview belongs to no field, so it is drawn here from the colour the last tick left in
    // preview_.
    if (id == kPreviewId) {
        DrawColorSwatch(draw, preview_, RGB(0, 0, 0));
        return true;
    }
    for (const CColorField& field : fields_) {
        if (field.OnDrawItem(id, draw))
            return true;
    }
    return false;
}

bool CConfQuickSearchFlashDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    // Timers with another id are left unhandled, so that whoever set them can still receive them.
    if (message != WM_TIMER || wParam != kTimerId)
        return false;
    OnTimer();
    result = 0;
    return true;
}

void CConfQuickSearchFlashDlg::OnTimer()
{
    // The swatches are read on every tick, so an edited colour shows at the next one. The mask
    // keeps the 24 bits of red, green and blue; a value with all 32 bits set would become white,
    // 0xFFFFFF.
    preview_ = PulsePreviewColor(g_clock(), fields_[0].swatch, fields_[1].swatch, fields_[2].swatch) & 0xFFFFFF;
    // FALSE skips erasing the background, which would make the preview flicker at each tick.
    InvalidateRect(Item(kPreviewId), nullptr, FALSE);
}
