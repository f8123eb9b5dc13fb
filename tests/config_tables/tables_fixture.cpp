/*
 * Drives modal dialogs from inside their own message loops and gives each test a temporary tool
 * folder to work in. A script queues its steps in file-level state and installs an init hook,
 * which hands the front step to the next dialog that opens; the steps then use the helpers to
 * press buttons, fill fields and read lists through window messages. Only one script can be active
 * at a time, since the queue and the saved hook are shared. The fixture changes process-wide state
 * (current folder, language) in SetUp and puts it back in TearDown.
 */
#include "tests/config_tables/tables_fixture.h"

#include <deque>

#include "common/hub.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "tests/config_main/main_fixture.h"

namespace tables_test {

namespace {
std::deque<Step> g_steps;
CDialogBase::InitHook g_previousHook = nullptr;

void RunNextStep(CDialogBase& dialog)
{
    if (g_steps.empty())
        return;
    // The step leaves the queue before it runs, because it may open another dialog, which enters
    // this function again and must find its own step at the front.
    Step step = std::move(g_steps.front());
    g_steps.pop_front();
    step(dialog);
}
} // namespace

DialogScript::DialogScript(std::vector<Step> steps)
{
    g_steps.assign(steps.begin(), steps.end());
    g_previousHook = CDialogBase::SetInitHook(RunNextStep);
}

DialogScript::~DialogScript()
{
    EXPECT_TRUE(g_steps.empty()) << g_steps.size() << " scripted step(s) never ran";
    // Leftover steps must not reach a dialog opened by a later test.
    g_steps.clear();
    CDialogBase::SetInitHook(g_previousHook);
}

void Click(CDialogBase& dialog, int id)
{
    // The message is sent, not posted: if the button opens a modal dialog, this returns only after
    // that dialog has closed.
    SendMessageW(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.Item(id)));
}

void Type(CDialogBase& dialog, int id, const std::wstring& text)
{
    SetDlgItemTextW(dialog.Hwnd(), id, text.c_str());
}

bool Checked(CDialogBase& dialog, int id)
{
    return IsDlgButtonChecked(dialog.Hwnd(), id) == BST_CHECKED;
}

void SetChecked(CDialogBase& dialog, int id, bool on)
{
    // Sets the state without a BN_CLICKED, so a click handler in the dialog does not run; use
    // Click for that.
    CheckDlgButton(dialog.Hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED);
}

int RowCount(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring Cell(HWND list, int row, int column)
{
    // Longer texts are cut to 511 characters and the ending null.
    wchar_t buffer[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

std::vector<std::wstring> Rows(HWND list)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    std::vector<std::wstring> rows;
    for (int row = 0; row < RowCount(list); ++row) {
        std::wstring text;
        for (int column = 0; column < columns; ++column)
            text += (column ? L"|" : L"") + Cell(list, row, column);
        rows.push_back(text);
    }
    return rows;
}

void Select(HWND list, int row)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void Unselect(HWND list)
{
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Index -1 addresses all rows, and the zero state clears both masked bits.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

CellPaint PaintCell(CDialogBase& dialog, int listId, int row, int column, POINT pixelAt)
{
    HWND list = dialog.Item(listId);
    RECT client{};
    GetClientRect(list, &client);
    HDC listDc = GetDC(list);
    HDC dc = CreateCompatibleDC(listDc);
    // Made from the list's DC, since a new memory DC holds a monochrome bitmap and would pass that
    // format on. The extra pixel keeps the size above zero for an empty client area.
    HBITMAP bitmap = CreateCompatibleBitmap(listDc, client.right + 1, client.bottom + 1);
    ReleaseDC(list, listDc);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT fill{0, 0, client.right + 1, client.bottom + 1};
    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = list;
    draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(listId);
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.nmcd.hdc = dc;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.iSubItem = column;
    // Marker colours: if the dialog leaves the cell's colours alone, these come back in the
    // result.
    draw.clrText = RGB(1, 2, 3);
    draw.clrTextBk = RGB(4, 5, 6);
    SendMessageW(dialog.Hwnd(), WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&draw));
    CellPaint paint;
    // A dialog procedure hands back its notification result through DWLP_MSGRESULT, not through
    // the value SendMessage returns.
    paint.skipped = GetWindowLongPtrW(dialog.Hwnd(), DWLP_MSGRESULT) == CDRF_SKIPDEFAULT;
    paint.text = draw.clrText;
    paint.back = draw.clrTextBk;
    if (pixelAt.x >= 0)
        paint.pixel = GetPixel(dc, pixelAt.x, pixelAt.y);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return paint;
}

std::string Utf8(const std::wstring& text)
{
    return WideToUtf8(text);
}

void TablesTest::SetUp()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                        ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    savedLanguage_ = LanguageIndex;
    LanguageIndex = config_test::TestLanguageIndex();
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    savedFolder_ = current;
    // ToolFolder() dereferences dir_, so the temporary folder must exist before the lines below.
    dir_ = std::make_unique<qvt_test::TempDir>(L"config-tables");
    CreateDirectoryW(ToolFolder().c_str(), nullptr);
    SetCurrentDirectoryW(ToolFolder().c_str());
    AnswerBoxes(IDOK);
}

void TablesTest::TearDown()
{
    boxes.reset();
    // Windows does not remove a folder that is a process's current one, so the test steps out
    // first.
    SetCurrentDirectoryW(savedFolder_.c_str());
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((ToolFolder() + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // A table the test made read-only must not keep the folder from going.
        do
            SetFileAttributesW((ToolFolder() + L"\\" + found.cFileName).c_str(), FILE_ATTRIBUTE_NORMAL);
        while (FindNextFileW(search, &found));
        // An open search handle could also hold the folder, so it is closed before dir_ goes.
        FindClose(search);
    }
    dir_.reset();
    LanguageIndex = savedLanguage_;
}

void TablesTest::WriteTable(const wchar_t* name, const std::string& bytes)
{
    // A failed assertion returns from this helper only; the calling test is marked failed but goes
    // on.
    ASSERT_TRUE(qvt_test::WriteFileBytes(TablePath(name), bytes));
}

std::string TablesTest::ReadTable(const wchar_t* name) const
{
    std::string bytes;
    if (!qvt_test::ReadFileBytes(TablePath(name), bytes))
        return "<missing>";
    return bytes;
}

LONG TablesTest::RunWithHub(const std::function<void()>& open, LONG initialBits)
{
    LONG bits = -1;
    qvt_test::RunOnPrivateDesktop([&] {
        HWND hub = config_test::CreateTestHub();
        SetWindowLongW(hub, HUB_RELOAD_FLAGS, initialBits);
        open();
        // Read before the hub is destroyed, as the slot goes with the window.
        bits = GetWindowLongW(hub, HUB_RELOAD_FLAGS);
        DestroyWindow(hub);
    });
    return bits;
}

void TablesTest::AnswerBoxes(int answer)
{
    // Assigning alone would build the new recorder first and destroy the old one after it; the
    // reset keeps the two from overlapping.
    boxes.reset();
    boxes = std::make_unique<qvt_test::MessageBoxRecorder>(answer);
}

} // namespace tables_test
