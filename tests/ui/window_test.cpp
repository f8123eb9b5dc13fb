/*
 * Exercises the window, subclass, dialog, message-loop and custom-draw helpers against real Win32
 * windows. The probe classes override the protected hooks and note what reached them; each test
 * then sends or posts messages and compares the reply with those notes. Sent messages are answered
 * before the call returns, so most checks need no message loop. The dialog tests do run one,
 * because keyboard handling and modal closing depend on queued messages.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "common/ui/dialog.h"
#include "common/ui/message_loop.h"
#include "common/ui/window.h"

namespace {

// Answers two messages itself and leaves the rest to the base class. Returning true means result
// is the reply; returning false asks for default processing.
class CProbeWindow : public CWindowBase {
public:
    std::vector<UINT> seen;
    HWND hwndAtCreate = nullptr;
    bool finalCalled = false;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override
    {
        switch (message) {
        case WM_CREATE:
            // Taken while the creation call is still running, so a non-null value shows that the
            // object learned its handle before Create returned.
            hwndAtCreate = Hwnd();
            seen.push_back(message);
            result = 0;
            return true;
        case WM_APP:
            seen.push_back(message);
            result = static_cast<LRESULT>(wParam) * 2;
            return true;
        }
        return false;
    }
    void OnFinalMessage() override { finalCalled = true; }
};

TEST(Window, KeepWindowInAreaPrefersTheCaptionEdge)
{
    // The area is 1000 wide and 700 high and starts at y 30, so a wrong use of zero as the top
    // edge shows up. For the third case, x 700 + 636 = 1336 passes 1000 and becomes 1000 - 636 =
    // 364, and y 500 + 444 = 944 passes 730 and becomes 286.
    const RECT area{0, 30, 1000, 730};
    struct Case {
        int x, y, width, height;
        LONG expectedX, expectedY;
    } cases[] = {
        {100, 100, 636, 444, 100, 100},     // inside: unchanged
        {-50, -200, 636, 444, 0, 30},       // above and left of the area
        {700, 500, 636, 444, 364, 286},     // past the right and bottom edges
        {-10, -10, 1200, 900, 0, 30},       // larger than the area: top-left corner inside
        {300, 400, 1200, 900, 0, 30},
    };
    for (const Case& c : cases) {
        POINT place = KeepWindowInArea(c.x, c.y, c.width, c.height, area);
        EXPECT_EQ(place.x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(place.y, c.expectedY) << c.x << "," << c.y;
    }
}

// A list dialog opened from a main window at the top of the screen: centred on it, its caption
// would be above the screen.
TEST(Window, CentredOnAnOwnerAtTheScreenEdgeStaysInTheWorkArea)
{
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // Much smaller than the dialog on purpose: centring 636 by 444 on 200 by 100 puts the dialog
    // at 100 - 318 = -218 and 50 - 222 = -172 relative to the work area's corner, so both
    // coordinates need correcting.
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, work.left, work.top,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND dialog = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"dialog", WS_POPUP, 0, 0, 636, 444, owner, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    CenterWindowOnParent(dialog);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    EXPECT_GE(rect.top, work.top);
    EXPECT_GE(rect.left, work.left);
    // Moving the dialog back into the area must not shrink it.
    EXPECT_EQ(rect.right - rect.left, 636);
    DestroyWindow(dialog);
    DestroyWindow(owner);
}

TEST(Window, BindsThisAtCreationAndRoutesMessages)
{
    CProbeWindow window;
    HWND hwnd = window.Create(L"QvtProbeWindow", L"probe", WS_POPUP, 0, 0, 0, 10, 10, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(window.hwndAtCreate, hwnd);
    // Handled by the probe: 21 * 2 = 42.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP, 21, 0), 42);
    // Unhandled messages get the default processing.
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 5);
    // Destruction is synchronous, so the final callback has run and the handle is cleared by the
    // time this returns.
    window.DestroyWindow();
    EXPECT_TRUE(window.finalCalled);
    EXPECT_EQ(window.Hwnd(), nullptr);
    // A second window of the same class reuses the registration.
    CProbeWindow second;
    EXPECT_NE(second.Create(L"QvtProbeWindow", L"", WS_POPUP, 0, 0, 0, 10, 10, nullptr), nullptr);
}

// Counts the messages it sees; WM_APP + 1 is answered here, everything else goes on to the control.
class CProbeSubclass : public CSubclassedWindow {
public:
    // Includes messages that the probe passes on, since the count is raised before the message is
    // examined.
    int seen = 0;
    using CSubclassedWindow::DefaultProc;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override
    {
        ++seen;
        if (message != WM_APP + 1)
            return false;
        result = static_cast<LRESULT>(wParam) + 1;
        return true;
    }
};

// Sits on top of the probe as an independent subclass. The data argument is the address of the
// caller's counter, which must stay alive until this subclass is removed. Passing every message to
// DefSubclassProc is what lets the procedures below it run.
LRESULT CALLBACK OuterSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    ++*reinterpret_cast<int*>(data);
    return DefSubclassProc(window, message, wParam, lParam);
}

// Hand-over between the test and its helper thread. It holds pointers and handles to things owned
// by the test, so the test has to outwait the thread.
struct ForeignWindow {
    HWND* window;
    HANDLE ready;
    HANDLE done;
};

// Keeps a window alive on another thread until told to stop. Creation and destruction are both
// here because Windows lets only the creating thread destroy a window.
DWORD WINAPI RunForeignWindow(void* data)
{
    auto* shared = static_cast<ForeignWindow*>(data);
    *shared->window = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Signalled after the handle is stored, so the test reads a finished value once its wait ends.
    SetEvent(shared->ready);
    WaitForSingleObject(shared->done, INFINITE);
    DestroyWindow(*shared->window);
    return 0;
}

TEST(Window, SubclassSeesMessagesFirstAndLeavesTheChainWhole)
{
    HWND edit = CreateWindowExW(0, L"EDIT", L"abc", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // Kept for comparison, to show that detaching puts back the same procedure and not merely a
    // working one.
    LONG_PTR original = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    {
        // Alone on the window: its answer, the control's own processing for the rest, and the
        // original procedure back once it lets go.
        CProbeSubclass probe;
        ASSERT_TRUE(probe.SubclassWindow(edit));
        CProbeSubclass second;
        // One window accepts one object of this kind at a time; the first stays attached, as the
        // following sends show.
        EXPECT_FALSE(second.SubclassWindow(edit));
        EXPECT_EQ(SendMessageW(edit, WM_APP + 1, 41, 0), 42);
        EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 3);
        // Goes straight to the control without passing through OnMessage, which is why the count
        // below is 2 after three calls.
        EXPECT_EQ(probe.DefaultProc(WM_GETTEXTLENGTH, 0, 0), 3);
        EXPECT_EQ(probe.seen, 2);
        probe.Unsubclass();
        EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
        // With the probe gone nobody adds one, and the edit control answers the unknown message
        // with 0.
        EXPECT_EQ(SendMessageW(edit, WM_APP + 1, 41, 0), 0);
        EXPECT_EQ(probe.seen, 2);
    }
    {
        // Under a later subclass: letting go (here by going out of scope) keeps the later one
        // working, and a new object can take the place again.
        int outer = 0;
        {
            CProbeSubclass probe;
            ASSERT_TRUE(probe.SubclassWindow(edit));
            // The procedure and the id 7 together identify this subclass, so the removal further
            // down has to name the same pair.
            ASSERT_TRUE(SetWindowSubclass(edit, OuterSubclass, 7, reinterpret_cast<DWORD_PTR>(&outer)));
            EXPECT_EQ(SendMessageW(edit, WM_APP + 1, 1, 0), 2);
            // The later subclass is called first and hands the message down, so one send counts
            // once here and still gets the probe's answer of 1 + 1 = 2.
            EXPECT_EQ(outer, 1);
        }
        EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 3);
        EXPECT_EQ(SendMessageW(edit, WM_APP + 1, 1, 0), 0);
        // One send before the probe went away and two after it make 3, so the outer subclass
        // stayed in the chain throughout.
        EXPECT_EQ(outer, 3);
        CProbeSubclass again;
        ASSERT_TRUE(again.SubclassWindow(edit));
        EXPECT_EQ(SendMessageW(edit, WM_APP + 1, 5, 0), 6);
        // The new object answers 5 + 1 = 6 while the outer counter goes from 3 to 4: both are
        // active again.
        EXPECT_EQ(outer, 4);
        // Destroying the window ends the subclass.
        RemoveWindowSubclass(edit, OuterSubclass, 7);
        // Nothing calls Unsubclass on the object here; it must notice the window's end by itself
        // and drop the handle.
        DestroyWindow(edit);
        EXPECT_EQ(again.Hwnd(), nullptr);
    }
    // Another thread's window cannot be subclassed from here.
    HWND foreign = nullptr;
    // Manual-reset and initially unsignalled, so a signal given before the other side starts
    // waiting is not lost.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ForeignWindow shared{&foreign, ready, done};
    HANDLE thread = CreateThread(nullptr, 0, RunForeignWindow, &shared, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(ready, INFINITE);
    ASSERT_NE(foreign, nullptr);
    CProbeSubclass probe;
    EXPECT_FALSE(probe.SubclassWindow(foreign));
    SetEvent(done);
    // The thread still uses the structure and the handle variable on this stack, so it must have
    // ended before they go out of scope and before the events are closed.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(ready);
    CloseHandle(done);
}

// One item for each path under test: the edit is the target for text, notifications and Escape,
// the two standard buttons give the command ids, and 1001 is owner-drawn so that painting it calls
// OnDrawItem.
const DialogItem kProbeItems[] = {
    {kEditClass, 1000, 6, 6, 100, 12, WS_BORDER | WS_TABSTOP, 0, {}},
    {kButtonClass, IDOK, 6, 24, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, IDCANCEL, 60, 24, 50, 14, WS_TABSTOP, 0, L"Cancel"},
    {kButtonClass, 1001, 114, 24, 50, 14, BS_OWNERDRAW, 0, L"draw"},
};

// Records what the dialog's message routing delivers. The hooks that return false leave the
// message to its normal handling, so watching does not change behaviour.
class CProbeDlg : public CDialogBase {
public:
    bool fontBeforeInit = false;
    bool sawInit = false;
    std::vector<std::pair<int, int>> commands;
    int drawCount = 0;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override { tmpl.Build({L"Probe", 180, 44}, kProbeItems); }
    bool OnInitDialog() override
    {
        sawInit = true;
        return true;
    }
    bool OnCommand(int id, int code, HWND control) override
    {
        commands.emplace_back(id, code);
        // Only Cancel ends the loop, and 7 is an arbitrary exit code that the test expects back
        // from Run.
        if (id == IDCANCEL)
            PostQuitMessage(7);
        // Forwarding is needed because the base class closes the dialog for OK and Cancel;
        // recording alone would leave it open.
        return CDialogBase::OnCommand(id, code, control);
    }
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override
    {
        if (id == 1000 && header->code == 12345) {
            result = 99;
            return true;
        }
        return false;
    }
    bool OnDrawItem(int id, DRAWITEMSTRUCT*) override
    {
        if (id != 1001)
            return false;
        ++drawCount;
        return true;
    }
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT&) override
    {
        // The font message comes before WM_INITDIALOG, so a handle known at this point proves that
        // the object was bound earlier than initialisation.
        if (message == WM_SETFONT && !sawInit && Hwnd())
            fontBeforeInit = true;
        return false;
    }
};

TEST(Dialog, ModelessDialogRoutesCommandsNotifiesAndDialogKeysThroughTheLoop)
{
    CProbeDlg dlg;
    HWND window = dlg.Create(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dlg.fontBeforeInit) << "`this` must be bound before WM_INITDIALOG";
    EXPECT_TRUE(dlg.sawInit);
    ShowWindow(window, SW_SHOW);
    // No loop is running yet, so painting has to be forced for the owner-drawn button to be
    // counted below.
    UpdateWindow(window);
    EXPECT_GE(dlg.drawCount, 1);

    // A notification's reply comes back through DWLP_MSGRESULT.
    NMHDR header{GetDlgItem(window, 1000), 1000, 12345};
    EXPECT_EQ(SendMessageW(window, WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&header)), 99);
    // Owner-draw housekeeping has its default replies.
    MEASUREITEMSTRUCT measure{ODT_BUTTON, 1001};
    SendMessageW(window, WM_MEASUREITEM, 1001, reinterpret_cast<LPARAM>(&measure));
    // The structure starts with a height of zero, so a positive value must have been filled in by
    // the dialog.
    EXPECT_GT(measure.itemHeight, 0u);
    COMPAREITEMSTRUCT compare{ODT_LISTBOX, 1001};
    EXPECT_EQ(SendMessageW(window, WM_COMPAREITEM, 1001, reinterpret_cast<LPARAM>(&compare)), 0);

    // Escape typed into the edit reaches the dialog as Cancel only through IsDialogMessageW.
    int idleCalls = 0;
    CMessageLoop loop;
    // Runs when the queue is empty. The first call posts the key, because only messages taken from
    // the queue pass through the loop's dialog-key handling; a sent message would bypass it. Later
    // calls just count.
    loop.AddIdleHandler([&] {
        if (++idleCalls == 1)
            PostMessageW(GetDlgItem(window, 1000), WM_KEYDOWN, VK_ESCAPE, 0);
        return false;
    });
    // The posted Escape becomes a Cancel command, OnCommand posts the quit message, and its code 7
    // is what the loop returns.
    EXPECT_EQ(loop.Run(), 7);
    EXPECT_GE(idleCalls, 1);
    EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), std::make_pair(IDCANCEL, 0)), dlg.commands.end());
    // Cancel destroyed the modeless dialog.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dlg.Hwnd(), nullptr);
}

TEST(Dialog, ModalDialogIsDrivenFromTheInitHook)
{
    // The hook is shared by all dialogs, so the earlier one is kept and put back after the modal
    // call.
    auto previous = CDialogBase::SetInitHook([](CDialogBase& dialog) {
        SendMessageW(dialog.Item(1000), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed"));
        // Posted, not sent: the dialog is still initialising, and OK should be handled by the
        // modal loop once that is running.
        PostMessageW(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    CProbeDlg dlg;
    EXPECT_EQ(dlg.DoModal(nullptr), IDOK);
    CDialogBase::SetInitHook(previous);
    EXPECT_EQ(dlg.Hwnd(), nullptr);
}

// Each override writes its own number and returns a different flag, so a stage sent to the wrong
// handler shows up in both the reply and the list. The comma expression records first and then
// yields the flag.
class CStageRecorder : public CCustomDraw {
public:
    std::vector<int> stages;

protected:
    DWORD OnPrePaint(NMCUSTOMDRAW*) override { return stages.push_back(1), CDRF_NOTIFYITEMDRAW; }
    DWORD OnItemPrePaint(NMCUSTOMDRAW*) override { return stages.push_back(2), CDRF_NOTIFYSUBITEMDRAW; }
    DWORD OnSubItemPrePaint(NMCUSTOMDRAW*) override { return stages.push_back(3), CDRF_NEWFONT; }
};

TEST(CustomDraw, StagesReachTheirHandlers)
{
    CStageRecorder recorder;
    NMCUSTOMDRAW draw{};
    draw.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(recorder.DispatchCustomDraw(&draw), CDRF_NOTIFYITEMDRAW);
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    EXPECT_EQ(recorder.DispatchCustomDraw(&draw), CDRF_NOTIFYSUBITEMDRAW);
    // A subitem stage is the item stage with an extra bit, so the dispatcher must tell it from the
    // plain item stage tested just before.
    draw.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    EXPECT_EQ(recorder.DispatchCustomDraw(&draw), CDRF_NEWFONT);
    // No handler here covers this stage: the default reply comes back and the recorded list stays
    // at three entries.
    draw.dwDrawStage = CDDS_POSTERASE;
    EXPECT_EQ(recorder.DispatchCustomDraw(&draw), CDRF_DODEFAULT);
    EXPECT_EQ(recorder.stages, (std::vector<int>{1, 2, 3}));
}

} // namespace
