// Screenshots taken by the real launcher of the test game's window under Wine: by tray command and
// hotkey, each mode's area, the picture formats and what is refused.
#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/hub.h"
#include "launcher/hub_commands.h"
#include "tests/launcher/launcher_fixture.h"

using namespace launcher_test;

// Found by the test macros through the argument's own (global) namespace.
static bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
static std::ostream& operator<<(std::ostream& out, const POINT& p) { return out << "(" << p.x << ", " << p.y << ")"; }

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

// A picture file read back: its size and its pixels (ARGB, row by row).
struct Picture {
    std::wstring name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // The game's back buffer says in each pixel where it is (the test game's "positions"): the
    // game client pixel that picture pixel (x, y) was taken from; (-1, -1) outside the picture.
    POINT From(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return POINT{-1, -1};
        const uint32_t argb = pixels[static_cast<size_t>(y) * width + x];
        const int red = (argb >> 16) & 0xFF;
        const int green = (argb >> 8) & 0xFF;
        const int blue = argb & 0xFF;
        return POINT{red + 256 * (blue >> 4), green + 256 * (blue & 15)};
    }
};

// The one picture in `folder`; an empty Picture when there is none or more than one, or it does
// not decode. The file is let go before this returns, so the launcher can write it again.
Picture ReadPicture(const std::wstring& folder)
{
    std::vector<std::wstring> names = FilesIn(folder);
    if (names.size() != 1)
        return Picture{};
    Gdiplus::Bitmap bitmap((folder + L"\\" + names[0]).c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok || bitmap.GetWidth() == 0)
        return Picture{};
    Picture picture{names[0], static_cast<int>(bitmap.GetWidth()), static_cast<int>(bitmap.GetHeight()), {}};
    Gdiplus::Rect all(0, 0, picture.width, picture.height);
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return Picture{};
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        std::copy(row, row + picture.width, picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width);
    }
    bitmap.UnlockBits(&data);
    return picture;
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

// The game's picture tells every pixel's place. It stays at the screen's origin until the test
// leaves "move.flag", then moves away, presents its picture again and leaves "moved.flag".
const char kScenario[] = "window Ostrin screenshot test\npositions\nframe\n"
                         "waitfile move.flag 120000\nmove 300 200\nframe\nwritefile moved.flag 1\npump 60000\n";

// A launcher run with screenshots on, its "screenshot" and "save.bak" folders made; the hub and
// the game window once both are there and the launcher has seen the game (null when one did not come).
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
            if (hub && gameWindow && !LetTheLauncherSeeTheGame(hub))
                hub = nullptr;
        }
    }
    bool Ready() const { return hub != nullptr && gameWindow != nullptr; }

    // Returns once the hub has handled everything posted to it before: the placement command
    // posted after them writes its file, and posted messages are handled in order. A sent message
    // would not do: it is answered before the posted ones.
    bool CatchUp() const
    {
        const std::wstring marker = game.ToolFolder() + L"\\WindowPlacement.zcsv";
        DeleteFileW(marker.c_str());
        PostMessageW(hub, WM_COMMAND, TRAY_WP_SAVE, 0);
        return WaitFor(60000, [&] { return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; });
    }
    // Posts one picture command (or hotkey) to an empty `folder` and reads what it wrote.
    Picture Take(const std::wstring& folder, UINT message, WPARAM id) const
    {
        EmptyFolder(folder);
        PostMessageW(hub, message, id, 0);
        if (!CatchUp())
            return Picture{};
        return ReadPicture(folder);
    }

    LauncherGame game;
    std::wstring shots;
    std::wstring backup;
    HWND hub = nullptr;
    HWND gameWindow = nullptr;
};

// Where the game's client area lies in a capture of the whole window.
POINT ClientOffset(HWND window)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT outer{};
    GetWindowRect(window, &outer);
    return POINT{origin.x - outer.left, origin.y - outer.top};
}

// A capture of an area: its size, and its first and last pixel taken from the game's pixels at
// the area's corners (so neither shifted nor scaled).
void ExpectArea(const Picture& picture, const char* what, POINT corner, int width, int height)
{
    EXPECT_EQ(picture.width, width) << what;
    EXPECT_EQ(picture.height, height) << what;
    EXPECT_EQ(picture.From(0, 0), corner) << what;
    EXPECT_EQ(picture.From(width - 1, height - 1), (POINT{corner.x + width - 1, corner.y + height - 1})) << what;
}

// A capture of the window with its frame: its size, and the whole client area in it unchanged.
void ExpectFrame(const Picture& picture, const char* what, SIZE outer, POINT client)
{
    EXPECT_EQ(picture.width, outer.cx) << what;
    EXPECT_EQ(picture.height, outer.cy) << what;
    EXPECT_EQ(picture.From(client.x, client.y), (POINT{0, 0})) << what;
    EXPECT_EQ(picture.From(client.x + 799, client.y + 599), (POINT{799, 599})) << what;
    EXPECT_EQ(picture.From(client.x + 421, client.y + 263), (POINT{421, 263})) << what;
}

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
    ASSERT_EQ(ClientSize(gameWindow).cx, 800);
    ASSERT_EQ(ClientSize(gameWindow).cy, 600);
    const SIZE outer = OuterSize(gameWindow);
    const POINT client = ClientOffset(gameWindow);

    // Areas of the 800 x 600 client area: centred across, and around the line
    // ((600 + 4) / 48) * 24 = 288 down, each moved by its offset.
    struct Case {
        const char* what;
        WORD command;
        POINT corner;
        int width;
        int height;
    } const commands[] = {
        {"client area", TRAY_SCREENSHOT + 2, {0, 0}, 800, 600},
        {"inventory", TRAY_SCREENSHOT + 4, {81, 72}, 638, 432},
        {"treasure map", TRAY_SCREENSHOT + 9, {196, 140}, 408, 312},
        {"dialogue", TRAY_SCREENSHOT + 11, {104, 92}, 600, 376},
    };
    for (const Case& c : commands) {
        Picture picture = run.Take(folder, WM_COMMAND, c.command);
        ExpectArea(picture, c.what, c.corner, c.width, c.height);
        EXPECT_TRUE(LooksLikePictureName(picture.name, L"png")) << c.what;
    }
    const Picture framed = run.Take(folder, WM_COMMAND, TRAY_SCREENSHOT + 1);
    ExpectFrame(framed, "window with frame", outer, client);

    // The hotkey with iScreenshotRange 0 goes by the screen kind the library reports in slot 4.
    struct SlotCase {
        const char* what;
        LONG screenKind;
        POINT corner;
        int width;
        int height;
    } const kinds[] = {
        {"treasure map", 9, {196, 140}, 408, 312},
        {"material", 10, {98, 84}, 604, 408},
    };
    for (const SlotCase& c : kinds) {
        SetWindowLongW(hub, HUB_SCREEN_KIND, c.screenKind);
        ExpectArea(run.Take(folder, WM_HOTKEY, TRAY_SCREENSHOT), c.what, c.corner, c.width, c.height);
    }
    SetWindowLongW(hub, HUB_SCREEN_KIND, 2);
    ExpectFrame(run.Take(folder, WM_HOTKEY, TRAY_SCREENSHOT), "main view with frame", outer, client);

    // A kind the library never writes, or none yet, takes no picture and does not upset the
    // launcher. Each kind is handled before the next is written: a slot write is a sent message,
    // which the hub would take before the posted hotkey.
    for (LONG kind : {0L, 200L, -3L}) {
        SetWindowLongW(hub, HUB_SCREEN_KIND, kind);
        EmptyFolder(folder);
        PostMessageW(hub, WM_HOTKEY, TRAY_SCREENSHOT, 0);
        PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 12, 0);
        ASSERT_TRUE(run.CatchUp()) << kind;
        EXPECT_TRUE(FilesIn(folder).empty()) << kind;
    }
    EXPECT_TRUE(game.Running());

    // The game moved away from the screen's origin: the same captures.
    ASSERT_TRUE(qvt_test::WriteFileBytes(game.GameFolder() + L"\\move.flag", "1"));
    ASSERT_TRUE(WaitFor(60000, [&] {
        return GetFileAttributesW((game.GameFolder() + L"\\moved.flag").c_str()) != INVALID_FILE_ATTRIBUTES;
    }));
    RECT placed{};
    GetWindowRect(gameWindow, &placed);
    ASSERT_EQ(placed.left, 300);
    ASSERT_EQ(placed.top, 200);
    const Picture movedFrame = run.Take(folder, WM_COMMAND, TRAY_SCREENSHOT + 1);
    ExpectFrame(movedFrame, "moved: window with frame", outer, client);
    ExpectArea(run.Take(folder, WM_COMMAND, TRAY_SCREENSHOT + 2), "moved: client area", {0, 0}, 800, 600);
    ExpectArea(run.Take(folder, WM_COMMAND, TRAY_SCREENSHOT + 4), "moved: inventory", {81, 72}, 638, 432);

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
        HWND gameWindow = run.gameWindow;

        if (c.format == 2) {
            Picture picture = run.Take(shots, WM_COMMAND, TRAY_SCREENSHOT + 4);
            EXPECT_EQ(picture.width, 638);
            EXPECT_EQ(picture.height, 432);
            EXPECT_TRUE(LooksLikePictureName(picture.name, c.extension)) << picture.name.size();
            EXPECT_TRUE(FilesIn(backup).empty());
        } else if (c.format == 3) {
            // Only the fixed backup picture, overwritten each time.
            Picture first = run.Take(backup, WM_COMMAND, TRAY_SCREENSHOT + 4);
            EXPECT_EQ(first.name, L"OstrinBackupSS.jpg");
            EXPECT_EQ(first.width, 638);
            PostMessageW(run.hub, WM_COMMAND, TRAY_SCREENSHOT + 9, 0);
            ASSERT_TRUE(run.CatchUp());
            Picture second = ReadPicture(backup);
            EXPECT_EQ(second.name, L"OstrinBackupSS.jpg");
            EXPECT_EQ(second.width, 408);
            EXPECT_TRUE(FilesIn(shots).empty());
        } else {
            // An unknown format: the warning, no file.
            PostMessageW(run.hub, WM_COMMAND, TRAY_SCREENSHOT + 4, 0);
            ASSERT_TRUE(game.WaitBoxes(1, 60000));
            EXPECT_NE(game.Boxes()[0].find("\tError: Unknown screenshot format."), std::string::npos)
                << game.Boxes()[0];
            ASSERT_TRUE(run.CatchUp());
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
    // One picture first: the launcher takes pictures; then the folder goes.
    ASSERT_GT(run.Take(folder, WM_COMMAND, TRAY_SCREENSHOT + 2).width, 0);
    EmptyFolder(folder);
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));

    PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 2, 0);
    PostMessageW(hub, WM_COMMAND, TRAY_SCREENSHOT + 1, 0);
    ASSERT_TRUE(run.CatchUp());
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty());
}
