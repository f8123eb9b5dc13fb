#include "ingame/equipset/equip_set_stage.h"

#include <mmsystem.h>

#include <cstdio>
#include <string>
#include <type_traits>

#include "common/folders.h"
#include "common/hub.h"
#include "common/texts.h"
#include "ingame/attach.h"
#include "ingame/equipset/equip_set_machine.h"
#include "ingame/files/save_names.h"
#include "ingame/host_assets.h"
#include "ingame/message_log.h"
#include "ingame/ostrin_state.h"

namespace {

constexpr char kSetFile[] = "\\Qvt_EquipSet.ini";
constexpr char kSetSection[] = "Ostrin Dazurivo";
constexpr size_t kNotFoundLineBytes = 1024;

const TextPair kHint{L"→, NUM6 [Equip Set Menu]", L"→, NUM6 [装備セットメニュー]"};
const char* const kNotFound[2] = {"Equip Set: Cannot find equipment [%s] in your inventory.",
                                  "\x91\x95\x94\xf5\x83\x5a\x83\x62\x83\x67\x82\xcc\x8c\xc4\x82\xd1\x8f\x6f\x82\xb5"
                                  "\x81\x46%s\x82\xf0\x8e\x9d\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42"};

// The character's save folder (ANSI); empty until the game has read a save.
std::string CharacterSaveFolderA() { return CurrentSaveNames().characterSaveFolderA; }

// The game, the launcher's hub and the set file, as the machine sees them. Handles are taken from
// the hub each time they are needed: the hub's windows may come and go while the game runs.
class CGameEquipSetWorld : public CEquipSetWorld {
public:
    explicit CGameEquipSetWorld(HDC dc) : dc_(dc) {}

    bool GameInForeground() override
    {
        // The library's own handle once a drawn text has found the window, else the hub's.
        HWND game = GameWindow != nullptr ? GameWindow : SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_GAME_HWND));
        return game != nullptr && GetForegroundWindow() == game;
    }

    void PressKey(uint16_t virtualKey) override
    {
        INPUT inputs[2] = {};
        for (int i = 0; i < 2; ++i) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wVk = virtualKey;
            inputs[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
            inputs[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
            inputs[i].ki.dwExtraInfo = static_cast<ULONG_PTR>(GetMessageExtraInfo());
        }
        SendInput(2, inputs, sizeof(INPUT));
    }

    bool RightHeldNow() override { return GetAsyncKeyState(VK_RIGHT) != 0; }
    bool RightKeyDown() override { return GetKeyState(VK_RIGHT) < 0; }

    bool MenuVisible() override
    {
        HWND menu = Menu();
        return menu != nullptr && IsWindowVisible(menu);
    }

    void OpenMenu() override
    {
        HWND hub = CachedHubWindow();
        if (hub == nullptr)
            return;
        SetForegroundWindow(hub);
        Sleep(0);
        SendMessageW(hub, UWM_OPENEQUIPSETMENU, 0, 0);
    }

    void HideMenu() override
    {
        if (HWND menu = Menu())
            ShowWindow(menu, SW_HIDE);
    }

    int32_t TakeCommand() override
    {
        HWND hub = CachedHubWindow();
        const LONG command = ReadHubSlot(hub, HUB_EQUIPSET_COMMAND);
        if (command != 0)
            WriteHubSlot(hub, HUB_EQUIPSET_COMMAND, 0);
        return command;
    }

    bool SetFileKnown() override { return !SetFilePath().empty(); }

    std::string ReadSetEntry(int set, int slot) override
    {
        char value[kEquipItemNameBytes] = {};
        GetPrivateProfileStringA(kSetSection, EquipSetEntryKey(set, slot).c_str(), "", value, sizeof value,
                                 SetFilePath().c_str());
        return value;
    }

    void WriteSetEntry(int set, int slot, const std::string& value) override
    {
        WritePrivateProfileStringA(kSetSection, EquipSetEntryKey(set, slot).c_str(), value.c_str(), SetFilePath().c_str());
    }

    void DrawHint(int x, int y) override;

    void SendNotFoundLine(const std::string& item) override
    {
        char line[kNotFoundLineBytes];
        line[0] = '!';
        std::snprintf(line + 1, sizeof line - 1, kNotFound[LanguageIndex != 0 ? 1 : 0], item.c_str());
        SendLogLine(LibraryLogWindow(), line);
    }

    void PlayDoneSound() override { PlayGameSound(kHostEquipSetDoneSound); }
    void PlayStoreSound() override { PlayGameSound(kHostEquipSetStoreSound); }

    void BringRenderWindowToFront() override
    {
        HWND scaler = SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_SCALER_HWND));
        if (scaler != nullptr && IsWindow(scaler))
            SetForegroundWindow(scaler);
    }

private:
    // The set file, looked up once per drawn text that needs it (the save names are copied under a
    // lock); empty while no save folder is known.
    const std::string& SetFilePath()
    {
        if (!pathLooked_) {
            const std::string folder = CharacterSaveFolderA();
            if (!folder.empty())
                setFile_ = folder + kSetFile;
            pathLooked_ = true;
        }
        return setFile_;
    }

    static HWND Menu() { return SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_EQUIPSET_HWND)); }

    static void PlayGameSound(const char* name)
    {
        char folder[MAX_PATH] = {};
        if (WideCharToMultiByte(CP_ACP, 0, Folders.soundFolder.c_str(), -1, folder, MAX_PATH, nullptr, nullptr) <= 0)
            return;
        const std::string file = std::string(folder) + "\\" + name;
        PlaySoundA(file.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
    }

    HDC dc_;
    bool pathLooked_ = false;
    std::string setFile_;
};

void CGameEquipSetWorld::DrawHint(int x, int y)
{
    // Drawn as wide text: in the ANSI code page of any system but a Japanese one the arrow and the
    // Japanese hint would turn into "?".
    const std::wstring& text = kHint.Current();
    ABCFLOAT abc{};
    GetCharABCWidthsFloatA(dc_, 'a', 'a', &abc);
    const float letter = abc.abcfA + abc.abcfB + abc.abcfC;
    const int width = static_cast<int>((letter < 0 ? -letter : letter) * static_cast<float>(HintWidthLetters(text)));
    const int left = x + 320;
    const int top = y - 32;
    RECT box{left - 4, top - 4, left + width + 4, top + 11 + 4};
    RECT shadow{box.left + 4, box.top + 4, box.right + 4, box.bottom + 4};
    FillRect(dc_, &shadow, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(0xD0F0FF);
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    Rectangle(dc_, box.left, box.top, box.right, box.bottom);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    TextOutW(dc_, left, top, text.c_str(), static_cast<int>(text.size()));
}

// Reached from the text detour, also after the library's statics are gone.
CEquipSetMachine Machine;
static_assert(std::is_trivially_destructible_v<CEquipSetMachine>);

} // namespace

int EquipSetStage(const TextCall& call, LONG&)
{
    CGameEquipSetWorld world(call.dc);
    Machine.OnText(world, call.x, call.y, call.text, call.count, GameLanguage == 1);
    return 1;
}
