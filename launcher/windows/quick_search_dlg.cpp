#include "launcher/windows/quick_search_dlg.h"

#include "common/hub.h"
#include "common/texts.h"

namespace {

constexpr COLORREF kActiveStrip = RGB(0, 0, 223);
constexpr COLORREF kInactiveStrip = RGB(127, 127, 127);
// A popup with a thin border and a system menu, no caption bar; hidden until the launcher shows it.
constexpr DWORD kQuickSearchStyle = WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;

const TextPair kQuickSearchClose{L"Close", L"閉じる"};

const DialogItem kQuickSearchItems[] = {
    {kStaticClass, CQuickSearchDlg::kStripId, 0, 0, 6, 15, SS_OWNERDRAW, 0, {}},
    {kStaticClass, -1, 6, 1, 60, 12, SS_CENTER, 0, L"Ostrin Search:"},
    {kComboBoxClass, CQuickSearchDlg::kComboId, 72, 1, 180, 173,
     CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, {}},
    {kButtonClass, IDOK, 258, 1, 48, 12, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, kQuickSearchClose},
};

} // namespace

std::vector<std::wstring> QuickSearchKeywords(const CZcsvTable& table)
{
    std::vector<std::wstring> keywords;
    const int column = table.ColumnIndex(L"keyword");
    for (int row = 0; row < table.RowCount(); ++row)
        keywords.push_back(table.GetCell(row, column, L""));
    return keywords;
}

COLORREF QuickSearchStripColor(bool active) { return active ? kActiveStrip : kInactiveStrip; }

CQuickSearchDlg::CQuickSearchDlg(std::wstring tableName) : tableName_(std::move(tableName)) {}

CQuickSearchDlg::~CQuickSearchDlg()
{
    DestroyQuickSearch();
    if (activeBrush_)
        DeleteObject(activeBrush_);
    if (inactiveBrush_)
        DeleteObject(inactiveBrush_);
}

HWND CQuickSearchDlg::CreateQuickSearch(HWND hub)
{
    hub_ = hub;
    return Create(nullptr);
}

void CQuickSearchDlg::DestroyQuickSearch()
{
    if (Hwnd() && IsWindow(Hwnd()))
        DestroyWindow(Hwnd());
}

void CQuickSearchDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    std::wstring caption = CompanionCaption(CompanionWindowTitles::QuickSearch);
    tmpl.Build({caption.c_str(), 308, 15, kQuickSearchStyle}, kQuickSearchItems);
}

bool CQuickSearchDlg::OnInitDialog()
{
    strip_ = Item(kStripId);
    combo_ = Item(kComboId);
    close_ = Item(IDOK);
    WriteHubSlot(hub_, HUB_QUICKSEARCH_EDIT, WindowToSlot(combo_));
    if (!activeBrush_)
        activeBrush_ = CreateSolidBrush(kActiveStrip);
    if (!inactiveBrush_)
        inactiveBrush_ = CreateSolidBrush(kInactiveStrip);
    LoadKeywords();
    return true;
}

void CQuickSearchDlg::LoadKeywords()
{
    // A table that is gone leaves the list empty, not as it was.
    table_ = CZcsvTable();
    table_.Load(tableName_);
    for (LRESULT index = SendMessageW(combo_, CB_GETCOUNT, 0, 0) - 1; index >= 0; --index)
        SendMessageW(combo_, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    for (const std::wstring& keyword : QuickSearchKeywords(table_))
        SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(keyword.c_str()));
}

void CQuickSearchDlg::OnActivate()
{
    // The configuration program saved new keywords: they show from the next (de)activation on.
    if (ReadHubSlot(hub_, HUB_RELOAD_FLAGS) & RELOAD_QUICKSEARCH_UI) {
        LoadKeywords();
        ClearReloadFlags(RELOAD_QUICKSEARCH_UI);
    }
    // The strip shows the new state.
    RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool CQuickSearchDlg::OnCommand(int id, int, HWND)
{
    // Close, Enter and Esc hide the bar and keep the word; while hidden, nothing is marked.
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    }
    return false;
}

bool CQuickSearchDlg::OnDrawItem(int id, DRAWITEMSTRUCT* draw)
{
    if (id != kStripId || !draw)
        return false;
    HBRUSH brush = GetActiveWindow() == Hwnd() ? activeBrush_ : inactiveBrush_;
    RECT client{};
    GetClientRect(draw->hwndItem, &client);
    FillRect(draw->hDC, &client, brush);
    return true;
}

bool CQuickSearchDlg::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result)
{
    switch (message) {
    case WM_ACTIVATE:
        OnActivate();
        // The dialog manager still moves the focus as on any activation.
        return false;
    case WM_NCHITTEST:
        // Dragged by any point outside its controls.
        result = HTCAPTION;
        return true;
    }
    return false;
}
