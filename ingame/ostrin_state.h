#pragma once
// What the library has learned from the game's drawing: the game window and its variant, where
// the message row, gold line and list sit, the selected row and page, the last message-row texts
// and the game's font. One static object, run by the text dispatcher on the game's window thread.
// Detours reach it, so it stays trivially destructible: it is still valid when a detour runs after
// the library's statics are gone (the ring buffers are never freed for the same reason).
#include <windows.h>

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "ingame/screens/screen_texts.h"
#include "ingame/text_rules.h"

// The game's language, 0 English, 1 Japanese; learned when the game reads its config.txt.
extern int GameLanguage;
// The game's main window, 0 until the first drawn text finds it.
extern HWND GameWindow;

constexpr size_t kMessageRingSize = 8;
constexpr size_t kMessageRingBytes = 4096;
// The reload slot is read at most this often: under Wine a read of another process's window is a
// server round trip, and the dispatcher runs for every text.
constexpr DWORD kHubPollIntervalMs = 50;
// The clock of those polls, read on every text: the tick count is a read of memory the system keeps
// current, where timeGetTime is a call out of the process's code under Wine (a few microseconds under
// the emulator, twice or more per text). Its steps of about 16 ms are fine for a 50 ms interval.
inline DWORD HubPollClock() { return GetTickCount(); }

class COstrinState {
public:
    COstrinState();
    COstrinState(const COstrinState&) = delete;
    COstrinState& operator=(const COstrinState&) = delete;

    // The state object's own step for each drawn text.
    void PreTabbedTextOutA(HDC dc, int x, int y, const char* text, int count);
    // Rereads the display switches when the configuration program asks for it (reload bit 0x1).
    void ReloadDisplaySettings();
    // Locates the game arrays that come from the heap, once each (on every drawn text).
    void InitArrays();
    // Screen detection (ingame/screens/screen_detection.cpp).
    void DetectScreen(HDC dc, int x, int y, const char* text, int count);
    // The save-folder bookkeeping when the game opens one of its watched files (ingame/files/).
    // False when the name cannot be resolved to a full path: the file is then not watched.
    bool PostCreateFileA(const wchar_t* name, DWORD access);
    // The message row: fixed by the first welcome line once a map is loaded.
    void DetectMessageRow(int x, int y, std::string_view text);

    // Written by the gfini detour: the game sized its highlight bar.
    void NoteGfini(int width)
    {
        gfiniWidth = width;
        gfiniFlag = true;
    }

    // The item an equipment-list row shows (list index p), or -1.
    int EquippedItemOfRow(int p) const;

    // The last message-row text written into the ring (English games only), "" before any.
    const char* LastMessage() const;

    int selectedRow = 0;
    int page = 0;
    int family = 0;
    int subKind = 0;
    int lastScreenKind = 0;
    bool skipOnce = false;
    bool treasureMap = false;

    char* messageRing[kMessageRingSize] = {};
    int ringPosition = 0;

    char owner[256] = {};
    HFONT gameFont = nullptr;

    int gfiniWidth = 0;
    bool gfiniFlag = false;

    // The game's list titles in the languages its config.txt has named so far.
    TitleMap titleMap;

    int clientWidth = 0;
    int clientHeight = 0;
    GameVariant variant;

    // List geometry, written by the list extender.
    int listHeaderX = 0;
    int listHeaderY = 0;
    int listRowX = 0;
    int listRow0Y = 0;
    int weightHeaderY = 0;
    int equipRowX = 0;
    int equipRow0Y = 0;

    int goldLineX = -1;
    int goldLineY = 0;
    int messageRowX = 0;
    int messageRowY = 0;
    StatusAnchor statusAnchor{0, 0};
    int aliasListX = 0;
    int aliasListY = 0;
    int aliasListX14 = 0;
    int aliasListY49 = 0;
    bool shop = false;
    wchar_t windowTitle[512] = {};
    // Slot 8 as last polled; a feature that reloads on its bit clears the bit here too.
    LONG polledReloadFlags = 0;

private:
    void FirstUse();
    void CaptureGameFont(HDC dc);

    bool initialised_ = false; // the first-use step was tried (set again while not laid out)
    bool fontRestoreSent_ = false;
    bool reloadPolled_ = false;
    DWORD lastReloadPoll_ = 0;
};

static_assert(std::is_trivially_destructible_v<COstrinState>);

extern COstrinState OstrinState;

// Sends the hub WM_COMMAND TRAY_WP_RESTORE_DLL: the launcher restores its window layout.
void SendRestoreWindowPlacement();
