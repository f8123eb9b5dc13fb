/*
 * Plays MIDI files by passing each call on to the shared CGgs4Binding. Open and Play keep the
 * library's result in result_, from which GetErrorText takes its text. If the library cannot be
 * bound, the player still exists, but Open and Play fail with the missing-export result.
 */
#include "common/audio/direct_music_player.h"

#include <cmath>

#include "common/audio/ggs4_binding.h"
#include "common/message_box.h"
#include "common/texts.h"

namespace {
const TextPair kCannotLoadGgs4(L"BGMEx: Cannot load GuruGuruSMF4.dll. MIDI files will not be played.",
                               L"BGM拡張：GuruGuruSMF4.dll を読み込めないため、MIDI ファイルは演奏できません。");
}

// The square root lifts quiet settings: 0.25 gives 0.5 * 127 - 127 = -63.5, cut to -63, while 0
// gives -127 and 1 gives 0.
int Ggs4MasterVolume(float volume)
{
    if (!(volume >= 0.0f)) // also NaN
        volume = 0.0f;
    if (volume > 1.0f)
        volume = 1.0f;
    return static_cast<int>(std::sqrt(volume) * 127.0f - 127.0f);
}

CDirectMusicPlayer::CDirectMusicPlayer(HWND owner)
{
    owner_ = owner;
    if (CGgs4Binding::Bind() != 0) {
        ShowMessageBox(nullptr, kCannotLoadGgs4.Current().c_str(), nullptr, MB_OK);
        return;
    }
    CGgs4Binding& ggs = CGgs4Binding::Instance();
    ggs.OpenDevice(kGgs4DeviceId, owner);
    // 0 is the top of the library's range, the same as SetVolume(1.0f).
    ggs.SetMasterVolume(0);
}

CDirectMusicPlayer::~CDirectMusicPlayer()
{
    CGgs4Binding::Instance().CloseDevice();
    CGgs4Binding::Unbind();
}

bool CDirectMusicPlayer::Open(const std::wstring& path, int loop)
{
    loop_ = loop;
    result_ = CGgs4Binding::Instance().AddListFromFileW(path.c_str(), 0, 0);
    return result_ == kGgs4NoError;
}

bool CDirectMusicPlayer::Play()
{
    // The second argument is the music id 0 under which Open listed the file.
    result_ = CGgs4Binding::Instance().Play(loop_ >= 2 ? 3 : 2, 0, 0, 0, 0);
    return result_ == kGgs4NoError;
}

void CDirectMusicPlayer::Stop() { CGgs4Binding::Instance().Stop(0); }
void CDirectMusicPlayer::Close() { CGgs4Binding::Instance().ClearList(); }
void CDirectMusicPlayer::SetVolume(float volume) { CGgs4Binding::Instance().SetMasterVolume(Ggs4MasterVolume(volume)); }
void CDirectMusicPlayer::Seek(int) {}
void CDirectMusicPlayer::GetInfoText(std::wstring& text) { text = kPlayerTextNotAvailable; }

void CDirectMusicPlayer::GetErrorText(std::wstring& text)
{
    // For a code without a name the caller's text stays unchanged.
    if (const wchar_t* name = Ggs4ResultName(result_))
        text = name;
}

bool CDirectMusicPlayer::SetSoundFont(const std::wstring&) { return false; }
