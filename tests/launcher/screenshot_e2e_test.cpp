// Screenshots taken by the real launcher of the test game's window under Wine: by tray command and
// hotkey, each mode's area, the picture formats and what is refused.
#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "common/hub.h"
#include "launcher/hub_commands.h"
#include "tests/launcher/launcher_fixture.h"

using namespace launcher_test;

namespace {

class GdiplusSession {
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void EmptyFolder(const std::wstring& folder)
{
    for (const std::wstring& name : FilesIn(folder))
        DeleteFileW((folder + L"\\" + name).c_str());
}

struct Picture {
    std::wstring name;
    int width = 0;
    int height = 0;
};

// Waits for the one picture in `folder` to be complete (GDI+ can read it), at most timeoutMs;
// `poke` is called again every half second until then (the launcher takes pictures only once its
// watch timer has found the game window).
template <typename Poke> Picture WaitForPicture(const std::wstring& folder, Poke poke, DWORD timeoutMs = 20000)
{
    const DWORD start = GetTickCount();
    DWORD lastPoke = start;
    poke();
    for (;;) {
        std::vector<std::wstring> names = FilesIn(folder);
        if (names.size() == 1) {
            Gdiplus::Bitmap bitmap((folder + L"\\" + names[0]).c_str());
            if (bitmap.GetLastStatus() == Gdiplus::Ok && bitmap.GetWidth() > 0)
                return Picture{names[0], static_cast<int>(bitmap.GetWidth()), static_cast<int>(bitmap.GetHeight())};
        }
        const DWORD now = GetTickCount();
        if (now - start >= timeoutMs)
            return Picture{};
        if (now - lastPoke >= 500) {
            poke();
            lastPoke = now;
        }
        Sleep(20);
    }
}

// The hub answers a sent message only after everything posted before it: then a command that
// writes nothing has had its turn.
void LetTheHubCatchUp(HWND hub)
{
    DWORD_PTR reply = 0;
    SendMessageTimeoutW(hub, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &reply);
}

SIZE ClientSize(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return SIZE{rect.right, rect.bottom};
}

SIZE OuterSize(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

bool LooksLikePictureName(const std::wstring& name, const std::wstring& extension)
{
    // "yy-mm-dd hh_mm_ss.<ext>"
    const std::wstring want = L"00-00-00 00_00_00." + extension;
    if (name.size() != want.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (want[i] == L'0' ? !iswdigit(name[i]) : name[i] != want[i])
            return false;
    }
    return true;
}

const char kScenario[] = "window Ostrin screenshot test\nclear\ntext 20 20 screenshot\nframe\npump 60000\n";

// A launcher run with screenshots on, its "screenshot" and "save.bak" folders made; the hub and
// the game window once both are there (null when one did not come).
struct ShotRun {
    ShotRun(const std::wstring& name, const std::vector<std::wstring>& ini) : game(name)
    {
        std::vector<std::wstring> lines{L"iLanguage=-1", L"enScreenshot=1"};
        lines.insert(lines.end(), ini.begin(), ini.end());
        game.WriteIni(lines);
        game.WriteScenario(kScenario);
        shots = game.ToolFolder() + L"\\screenshot";
        backup = game.ToolFolder() + L"\\save.bak";
        CreateDirectoryW(shots.c_str(), nullptr);
        CreateDirectoryW(backup.c_str(), nullptr);
        if (game.Start()) {
            hub = WaitHubWindow();
            gameWindow = game.WaitGameWindow();
        }
    }
    bool Ready() const { return hub != nullptr && gameWindow != nullptr; }

    LauncherGame game;
    std::wstring shots;
    std::wstring backup;
    HWND hub = nullptr;
    HWND gameWindow = nullptr;
};

} // namespace

TEST(Screenshots, EachModeTakesItsAreaOfTheGameWindow)
{
    GdiplusSession gdiplus;
    ShotRun run(L"shot-modes", {L"iScreenshotRange=0", L"iScreenshotFormat=0", L"enScreenshotIncludeFrame=1"});
    ASSERT_TRUE(run.Ready());
    LauncherGame& game = run.game;
    const std::wstring& folder = run.shots;
    HWND hub = run.hub;
    HWND gameWindow = run.gameWindow;
    const SIZE client = ClientSize(gameWindow);
    const SIZE outer = OuterSize(gameWindow);

    struct Case {
        const char* what;
        WORD command;
        int width;
        int height;
    } const commands[] = {
        {"client area", TRAY_SCREENSHOT + 2, client.cx, client.cy},
        {"window with frame", TRAY_SCREENSHOT + 1, outer.cx, outer.cy},
        {"inventory", TRAY_SCREENSHOT + 4, 638, 432},
        {"treasure map", TRAY_SCREENSHOT + 9, 408, 312},
        {"dialogue", TRAY_SCREENSHOT + 11, 600, 376},
    };
    for (const Case& c : commands) {
        EmptyFolder(folder);
        Picture picture = WaitForPicture(folder, [&] { PostMessageW(hub, WM_COMMAND, c.command, 0); });
        EXPECT_EQ(picture.width, c.width) << c.what;
        EXPECT_EQ(picture.height, c.height) << c.what;
        EXPECT_TRUE(LooksLikePictureName(picture.name, L"png")) << c.what;
    }

    // The hotkey with iScreenshotRange 0 goes by the screen kind the library reports in slot 4.
    struct SlotCase {
        const char* what;
        LONG screenKind;
        int width;
        int height;
    } const kinds[] = {
        {"treasure map", 9, 408, 312},
        {"main view with frame", 2, outer.cx, outer.cy},
        {"material", 10, 604, 408},
    };
    for (const SlotCase& c : kinds) {
        EmptyFolder(folder);
        SetWindowLongW(hub, HUB_SCREEN_KIND, c.screenKind);
        Picture picture = WaitForPicture(folder, [&] { PostMessageW(hub, WM_HOTKEY, TRAY_SCREENSHOT, 0); });
        EXPECT_EQ(picture.width, c.width) << c.what;
        EXPECT_EQ(picture.height, c.height) << c.what;
    }

    // A kind the library never writes, or none yet, takes no picture and does not upset the launcher.
    EmptyFolder(folder);
    for (LONG kind : {0L, 200L, -3L}) {
        SetWindowLongW(hub, HUB_SCREEN_KIND, kind);
        PostMessageW(hub, WM_HOTKEY, TRAY_SCREENSHOT, 0);
        PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 12, 0);
        LetTheHubCatchUp(hub);
    }
    EXPECT_TRUE(FilesIn(folder).empty());
    EXPECT_TRUE(game.Running());

    // The game moved elsewhere: the same frame capture.
    SetWindowPos(gameWindow, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EmptyFolder(folder);
    Picture moved = WaitForPicture(folder, [&] { PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 1, 0); });
    EXPECT_EQ(moved.width, outer.cx);
    EXPECT_EQ(moved.height, outer.cy);

    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty());
}

TEST(Screenshots, FormatsAndWhereTheyGo)
{
    GdiplusSession gdiplus;
    struct Case {
        int format;
        const wchar_t* extension;
    } const cases[] = {
        {2, L"jpg"}, // into "screenshot"
        {3, nullptr}, // only save.bak\\OstrinBackupSS.jpg
        {7, nullptr}, // unknown: none
    };
    for (const Case& c : cases) {
        ShotRun run(L"shot-format-" + std::to_wstring(c.format),
                    {L"iJpegQuality=80", L"iScreenshotFormat=" + std::to_wstring(c.format)});
        ASSERT_TRUE(run.Ready());
        LauncherGame& game = run.game;
        const std::wstring& shots = run.shots;
        const std::wstring& backup = run.backup;
        HWND hub = run.hub;
        HWND gameWindow = run.gameWindow;
        auto take = [&] { PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 4, 0); };

        if (c.format == 2) {
            Picture picture = WaitForPicture(shots, take);
            EXPECT_EQ(picture.width, 638);
            EXPECT_EQ(picture.height, 432);
            EXPECT_TRUE(LooksLikePictureName(picture.name, c.extension)) << picture.name.size();
            EXPECT_TRUE(FilesIn(backup).empty());
        } else if (c.format == 3) {
            // Only the fixed backup picture, overwritten each time.
            Picture first = WaitForPicture(backup, take);
            EXPECT_EQ(first.name, L"OstrinBackupSS.jpg");
            EXPECT_EQ(first.width, 638);
            // GDI+ reading the file keeps others from writing it: a picture taken while the test
            // reads is refused. The test reads only once the hub has handled the command, and asks
            // again when the file still holds the first picture.
            Picture second;
            const DWORD start = GetTickCount();
            while (second.width != 408 && GetTickCount() - start < 30000) {
                PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 9, 0);
                LetTheHubCatchUp(hub);
                second = WaitForPicture(backup, [] {});
            }
            EXPECT_EQ(second.name, L"OstrinBackupSS.jpg");
            EXPECT_EQ(second.width, 408);
            EXPECT_TRUE(FilesIn(shots).empty());
        } else {
            // An unknown format: the warning, no file. Poke until the watch timer has the game.
            const DWORD start = GetTickCount();
            while (game.Boxes().empty() && GetTickCount() - start < 20000) {
                take();
                game.WaitBoxes(1, 500);
            }
            ASSERT_FALSE(game.Boxes().empty());
            EXPECT_NE(game.Boxes()[0].find("\tError: Unknown screenshot format."), std::string::npos)
                << game.Boxes()[0];
            EXPECT_TRUE(FilesIn(shots).empty());
            EXPECT_TRUE(FilesIn(backup).empty());
        }
        PostMessageW(gameWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitExit(), 1);
    }
}

TEST(Screenshots, WithoutTheFolderNothingIsWrittenAndNothingSaid)
{
    GdiplusSession gdiplus;
    ShotRun run(L"shot-nofolder", {L"iScreenshotFormat=0"});
    ASSERT_TRUE(run.Ready());
    LauncherGame& game = run.game;
    const std::wstring& folder = run.shots;
    HWND hub = run.hub;
    HWND gameWindow = run.gameWindow;
    // One picture first: the launcher has found the game; then the folder goes.
    ASSERT_GT(WaitForPicture(folder, [&] { PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 2, 0); }).width, 0);
    EmptyFolder(folder);
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));

    PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 2, 0);
    PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 1, 0);
    LetTheHubCatchUp(hub);
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty());
}
