/*
 * Learns the game's window, font and line positions from the texts it draws and keeps them in one
 * shared object that the overlays read. PreTabbedTextOutA runs for each drawn text: the first one
 * with a laid-out window goes through FirstUse, and later steps build on what earlier texts
 * revealed. The message row has to be fixed before texts are copied into the ring or the gold line
 * is looked for. Requests to reread the display switches arrive through a slot of the hub window,
 * polled on the same path.
 */
#include "ingame/ostrin_state.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "common/game_window.h"
#include "common/hub.h"
#include "common/program_start.h"
#include "common/settings_store.h"
#include "ingame/game_arrays.h"

int GameLanguage = 0;
HWND GameWindow = nullptr;
COstrinState OstrinState;

COstrinState::COstrinState()
{
    // VirtualAlloc hands out zeroed pages, so an unused buffer reads as an empty string. A failed
    // allocation leaves a null entry, which the writer and LastMessage both test for.
    for (char*& buffer : messageRing)
        buffer = static_cast<char*>(VirtualAlloc(nullptr, kMessageRingBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void SendRestoreWindowPlacement()
{
    SendMessageW(CachedHubWindow(), WM_COMMAND, TRAY_WP_RESTORE_DLL, 0);
}

void COstrinState::FirstUse()
{
    HWND window = FindGameWindowOfThread(GetCurrentThreadId());
    if (!window)
        return;
    RECT client{};
    GetClientRect(window, &client);
    clientWidth = client.right - client.left;
    clientHeight = client.bottom - client.top;
    // GameWindow and the hub slot are still unset at this point, so nobody is given a window whose
    // size is not final.
    if (clientHeight == 10) {
        // Not laid out yet: the next text tries again.
        initialised_ = false;
        return;
    }
    wchar_t title[257] = {};
    GetWindowTextW(window, title, 257);
    // The variant is judged from the game's own title, so this comes before SetWindowTextW
    // replaces it; the status anchor in turn depends on the variant.
    variant = VariantFromTitle(title);
    std::swprintf(windowTitle, sizeof windowTitle / sizeof windowTitle[0], L"%ls / Dazurivo %ls", title,
                  BuildLabel.c_str());
    SetWindowTextW(window, windowTitle);
    statusAnchor = StatusAnchorFor(variant, GameLanguage);
    GameWindow = window;
    // SendMessageW returns only after the launcher has handled the command, so the slot must hold
    // the window handle before it is sent.
    WriteHubSlot(CachedHubWindow(), HUB_GAME_HWND, WindowToSlot(window));
    SendRestoreWindowPlacement();
}

void COstrinState::CaptureGameFont(HDC dc)
{
    LOGFONTW font{};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    // On failure gameFont stays null and the next title-screen text tries again.
    if (!selected || GetObjectW(selected, sizeof font, &font) == 0)
        return;
    wchar_t height[16];
    std::swprintf(height, 16, L"%d", static_cast<int>(font.lfHeight));
    const wchar_t* section = Settings.Section().c_str();
    const wchar_t* file = Settings.IniPath().c_str();
    WritePrivateProfileStringW(section, L"lfFaceName", font.lfFaceName, file);
    WritePrivateProfileStringW(section, L"lfHeight", height, file);
    // A font created here from the description stays usable whatever the game does with its own
    // font object.
    gameFont = CreateFontIndirectW(&font);
}

void COstrinState::PreTabbedTextOutA(HDC dc, int x, int y, const char* text, int count)
{
    if (!initialised_) {
        initialised_ = true;
        FirstUse();
        if (!initialised_)
            return;
    }

    if (GameLanguage == 0 && messageRowY > 0 && y == messageRowY) {
        // The position advances before the write, so it names the newest text: the first goes to
        // slot 1, and after slot 7 comes slot 0.
        ringPosition = (ringPosition + 1) % static_cast<int>(kMessageRingSize);
        if (char* buffer = messageRing[ringPosition]) {
            // A text longer than a buffer is cut; the buffer stays terminated.
            size_t length = strnlen(text, count > 0 ? static_cast<size_t>(count) : 0);
            if (length > kMessageRingBytes - 1)
                length = kMessageRingBytes - 1;
            std::memcpy(buffer, text, length);
            buffer[length] = '\0';
        }
    }

    const std::string_view drawn = DrawnText(text, count);
    if (gameFont == nullptr) {
        if (IsTitleScreenText(drawn))
            CaptureGameFont(dc);
    } else if (!fontRestoreSent_) {
        // Sent once, on the first text after the capture, when the font's name and height are
        // already in the settings file.
        fontRestoreSent_ = true;
        SendRestoreWindowPlacement();
    }

    if (goldLineX == -1 && goldLineY > 0 && y == goldLineY && GetTextColor(dc) != 0 && IsGoldText(drawn))
        goldLineX = x;

    ReloadDisplaySettings();
    DetectScreen(dc, x, y, text, count);

    int row = SelectedRowAt(x, y, count, listRowX, listRow0Y, gfiniFlag, gfiniWidth);
    // A negative row means this text says nothing about the selection, so the previous one stands.
    if (row >= 0)
        selectedRow = row;
    int newPage;
    if (PageFromText(drawn, variant, newPage))
        page = newPage;
    // The highlight size applies to one text only; left set, it would make later texts count as
    // highlighted too.
    gfiniFlag = false;
}

const char* COstrinState::LastMessage() const
{
    // The pointer leads into the ring, so its text is overwritten once eight more messages have
    // come.
    const char* buffer = messageRing[ringPosition];
    return buffer ? buffer : "";
}

void COstrinState::ReloadDisplaySettings()
{
    // Under Wine each read of a slot of the launcher's window is a server round trip, several times
    // the cost of drawing the text; the request is served within a poll interval instead.
    DWORD now = HubPollClock();
    // The unsigned difference survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms,
    // still inside the interval.
    if (reloadPolled_ && now - lastReloadPoll_ < kHubPollIntervalMs)
        return;
    reloadPolled_ = true;
    lastReloadPoll_ = now;
    LONG flags = ReadHubSlot(CachedHubWindow(), HUB_RELOAD_FLAGS);
    polledReloadFlags = flags;
    if (!(flags & RELOAD_SETTINGS))
        return;
    CSettingsStore& s = Settings;
    int* const reread[] = {
        &s.enLabel,         &s.enEnchantFinder,          &s.enListVadavuvu,
        &s.enStockMK,       &s.iStockMK,                 &s.enColorizeIdentifiedItem,
        &s.enColorizeNotOwnedItem, &s.enShowWeight,      &s.enWeightGraph,
        &s.enShowPiggyBank, &s.enShowFoodRemainingTime,  &s.enShowQuestItem,
        &s.enQuestCounter,  &s.enQuestStatus,            &s.enFrameCounter,
        &s.enUseComma,      &s.enShowSatiety,            &s.enShowStamina,
        &s.enDateFormat,    &s.iDateFormat,              &s.enShowRestock,
        &s.enQuestNpcDir,
    };
    s.ReloadMembers(reread);
    // Finds the hub anew and reads the slot again just before clearing our bit, so a bit the
    // configuration program set meanwhile is kept.
    ClearReloadFlags(RELOAD_SETTINGS);
}

void COstrinState::DetectMessageRow(int x, int y, std::string_view text)
{
    // The first match wins; once either coordinate is set, later welcome lines cannot move the
    // row.
    if (messageRowX != 0 || messageRowY != 0)
        return;
    if (CurrentMapId(TheGameArrays) == 0 || !IsMessageRowText(text))
        return;
    messageRowX = x;
    messageRowY = y;
    goldLineY = y - kGoldLineAboveMessageRow;
    // With -1 the search for the gold text's column starts on the newly derived line.
    goldLineX = -1;
}
