#include "launcher/main_frame.h"

#include <shlwapi.h>

#include "common/folders.h"
#include "common/hub.h"
#include "common/numlock.h"
#include "common/program_main.h"
#include "common/program_start.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "launcher/engine_marker.h"
#include "launcher/launcher.h"
#include "launcher/music_copy.h"
#include "platform/detours.h"

HWND GameWindow = nullptr;
int WatchFailures = 0;

namespace {

constexpr int kTrayIconResource = 210;
// The shell takes the record in its full (Vista) size.
static_assert(sizeof(NOTIFYICONDATAW) == 956, "tray icon record size");
constexpr int kTrayResourceIconSize = 48;

LauncherSwitches SwitchesFromSettings()
{
    LauncherSwitches on;
    on.screenshot = Settings.enScreenshot != 0;
    on.log = Settings.enLogVadavuvu != 0;
    on.fullLog = Settings.enLogVadavuvu_FullLog != 0;
    on.petInfo = Settings.enPetInfo != 0;
    on.quickSearch = Settings.enQuickSearch != 0;
    on.music = Settings.enMusicVadavuvu != 0;
    on.treasureMap = Settings.enTreasureMap != 0;
    on.equipSet = Settings.enEquipSet != 0;
    on.itemInfo = Settings.enItemInfo != 0;
    on.numLockOff = Settings.enNumlockOff != 0;
    return on;
}

} // namespace

[[noreturn]] void StartConfigProgramAndExit()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(L"QvtConfig.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    ExitProcess(0);
}

CMainFrame::CMainFrame(CPreparedGame& game) : preparedGame_(game) {}

CMainFrame::~CMainFrame() = default;

void CMainFrame::PrepareWindowClass(WNDCLASSEXW& wc)
{
    wc.style = 0;
    wc.cbWndExtra = kHubWindowExtraBytes;
    wc.hIcon = nullptr;
    wc.hIconSm = nullptr;
}

HWND CMainFrame::CreateFrame()
{
    return Create(kHubWindowClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                  WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  nullptr);
}

HWND CMainFrame::Companion(CompanionWindow window) const
{
    // The companion windows join the frame as their features are built.
    switch (window) {
    case CompanionWindow::Log:
        return logWindow_.Hwnd();
    case CompanionWindow::QuickSearch:
        return quickSearch_.Hwnd();
    case CompanionWindow::TreasureMap:
        return treasureMap_.Hwnd();
    case CompanionWindow::ItemInfo:
        return itemInfo_.Hwnd();
    case CompanionWindow::MusicPanel:
        return musicPanel_.Hwnd();
    case CompanionWindow::PetInfo:
        return petWindow_.Hwnd();
    case CompanionWindow::EquipSet:
        return equipSetMenu_.Hwnd();
    default:
        return nullptr;
    }
}

void CMainFrame::OnCreate(const CREATESTRUCTW*)
{
    // The frame needs no message filter or idle work of its own: the loop already passes the
    // companion dialogs' keys to IsDialogMessageW.
    SetWindowTextW(Hwnd(), kProductTitle.Current().c_str());

    SetUpProgramFolders(ProgramKind::Launcher);
    const bool iniExists = PathFileExistsW(Folders.iniPath.c_str()) != FALSE;
    if (!iniExists)
        StartConfigProgramAndExit(); // before the tray icon exists

    AddTrayIcon();

    // iLanguage -1 follows the user locale, in memory only; LanguageIndex follows it.
    LoadProgramSettings(Settings, ProgramKind::Launcher, Folders.iniPath);
    if (DecideStartup(iniExists, Settings.wstrOstrin) != StartupOutcome::Launch)
        StartConfigProgramAndExit(); // the tray icon stays behind until the shell notices
    FormatBuildLabel();
    switches_ = SwitchesFromSettings();

    // Other programs find the hub by class and title; this launcher writes its own slots into its
    // own frame, so a second launcher can never fill the first one's mailboxes.
    FindHubWindow();
    CreateMailboxes();

    for (const StartupStep& step : PlanStartupSteps(switches_)) {
        if (step.kind == StartupStep::CreateCompanion)
            StartLateLibraries();
        RunStartupStep(step);
    }

    LaunchGame();
    SetTimer(Hwnd(), kWatchTimerId, kWatchIntervalMs, nullptr);

    if (switches_.numLockOff)
        NumLockOffAtStart();
}

// COM, the common controls and the RichEdit library the log windows need: before the first
// companion window; without companion windows, once the game's window is seen or at the user's
// first command, whichever comes first, so that they do not slow the game's start.
void CMainFrame::StartLateLibraries()
{
    StartWindowLibraries();
    if (!richEdit_)
        richEdit_ = LoadLibraryW(L"riched20.dll");
}

void CMainFrame::AddTrayIcon()
{
    trayIcon_ = NOTIFYICONDATAW{};
    HICON fallback = reinterpret_cast<HICON>(SendMessageW(Hwnd(), WM_GETICON, ICON_SMALL, 0));
    HICON icon = nullptr;
    if (PathFileExistsW(L"QvtTray.ico")) {
        icon = static_cast<HICON>(LoadImageW(nullptr, L"QvtTray.ico", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
    }
    if (icon == nullptr) {
        icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTrayIconResource),
                                             IMAGE_ICON, kTrayResourceIconSize, kTrayResourceIconSize, 0));
    }
    trayIcon_.cbSize = sizeof(trayIcon_);
    trayIcon_.hWnd = Hwnd();
    trayIcon_.uID = kTrayIconId;
    trayIcon_.uCallbackMessage = UWM_TRAYNOTIFY;
    trayIcon_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    trayIcon_.hIcon = icon ? icon : fallback;
    lstrcpynW(trayIcon_.szTip, kProductTitle.Current().c_str(), ARRAYSIZE(trayIcon_.szTip));
    Shell_NotifyIconW(NIM_ADD, &trayIcon_);
}

void CMainFrame::CreateMailboxes()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    saveNameBox_ = CreateWindowExW(0, L"STATIC", nullptr, style, 0, 0, 160, 24, Hwnd(), nullptr, instance, nullptr);
    WriteHubSlot(Hwnd(), HUB_SAVE_NAME_BOX, WindowToSlot(saveNameBox_));
    vstiStateBox_ = CreateWindowExW(0, L"STATIC", nullptr, style, 0, 24, 160, 24, Hwnd(), nullptr, instance, nullptr);
    WriteHubSlot(Hwnd(), HUB_VSTI_STATE_BOX, WindowToSlot(vstiStateBox_));
}

void CMainFrame::RunStartupStep(const StartupStep& step)
{
    if (step.kind == StartupStep::RegisterHotKey) {
        RegisterHotKey(Hwnd(), step.hotKeyId, step.modifiers, step.virtualKey);
        return;
    }
    // Companion windows are created here as their features join the launcher.
    if (step.kind != StartupStep::CreateCompanion)
        return;
    HWND created = nullptr;
    switch (step.window) {
    case CompanionWindow::Log:
        logWindow_.CreateLogWindows(step.showFullLog);
        return;
    case CompanionWindow::QuickSearch:
        created = quickSearch_.CreateQuickSearch(Hwnd());
        break;
    case CompanionWindow::TreasureMap:
        created = treasureMap_.CreateTreasureMap(Hwnd());
        break;
    case CompanionWindow::ItemInfo:
        created = itemInfo_.CreateItemInfo(Hwnd());
        break;
    case CompanionWindow::MusicPanel:
        created = musicPanel_.CreatePanel() ? musicPanel_.Hwnd() : nullptr;
        break;
    case CompanionWindow::PetInfo:
        petWindow_.CreatePetWindow(); // shows itself
        return;
    case CompanionWindow::EquipSet:
        equipSetMenu_.CreateMenu(Hwnd()); // shown only on the library's request
        return;
    default:
        return;
    }
    if (created && step.show)
        ShowWindow(created, SW_SHOW);
}

int CMainFrame::LaunchGame()
{
    SetCurrentDirectoryW(Folders.gameFolder.c_str());
    CopyMissingMusicFiles(switches_.music);
    std::string libraryPath = LibraryPathForGame(Folders.toolFolder, Folders.toolFolderA);

    PROCESS_INFORMATION process{};
    // The game made and loaded while the windows were built runs its own code from here; one made for
    // other settings, or none, gives way to a start now.
    if (!preparedGame_.Take(Settings.wstrOstrin, libraryPath, Folders.gameFolder, process) &&
        FileHasEngineMarker(Settings.wstrOstrin)) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // The game starts in the game folder: the current folder at this moment.
        DetourCreateProcessWithDllW(Settings.wstrOstrin.c_str(), nullptr, nullptr, nullptr, FALSE,
                                    CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process,
                                    libraryPath.c_str(), nullptr);
    }
    gameProcessId_ = process.dwProcessId;
    gameThreadId_ = process.dwThreadId;
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);

    SetCurrentDirectoryW(Folders.toolFolder.c_str());
    return 1;
}

void CMainFrame::OnDestroy()
{
    // Companion windows are destroyed here as their features join the launcher.
    logWindow_.DestroyLogWindows();
    if (petWindow_.Hwnd()) {
        petWindow_.SaveSettings();
        ::DestroyWindow(petWindow_.Hwnd());
    }
    musicPanel_.SaveState();
    musicPanel_.DestroyPanel();
    quickSearch_.DestroyQuickSearch();
    treasureMap_.DestroyTreasureMap();
    itemInfo_.DestroyItemInfo();
    if (equipSetMenu_.Hwnd())
        ::DestroyWindow(equipSetMenu_.Hwnd());
    Shell_NotifyIconW(NIM_DELETE, &trayIcon_);
    if (richEdit_) {
        FreeLibrary(richEdit_);
        richEdit_ = nullptr;
    }
}
