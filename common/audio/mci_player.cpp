/*
 * Plays one MIDI file through the MCI sequencer, with repeats driven from outside. Open stores the
 * number of plays in loop_ and the device id in openParams_; each Play uses up one play and asks
 * for an end notice while more remain. An id of 0 means that nothing is open.
 */
#include "common/audio/mci_player.h"

// A count of 3 gives two plays with a notice and a last one without; a fourth call does not start
// the device.
MciPlayStep NextMciPlayStep(int playsLeft)
{
    if (playsLeft <= 0)
        return {false, false};
    return {true, playsLeft >= 2};
}

CMciPlayer::CMciPlayer(HWND owner) { owner_ = owner; }

CMciPlayer::~CMciPlayer()
{
    // A player dropped while its file is open would leave the sequencer playing and taken.
    if (openParams_.wDeviceID != 0)
        Close();
}

bool CMciPlayer::Open(const std::wstring& path, int loop)
{
    loop_ = loop;
    path_ = path;
    openParams_ = {};
    openParams_.dwCallback = reinterpret_cast<DWORD_PTR>(owner_);
    openParams_.lpstrDeviceType = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(MCI_DEVTYPE_SEQUENCER));
    // Points into path_, not into the argument, so the text lives as long as the parameters that
    // refer to it.
    openParams_.lpstrElementName = path_.c_str();
    MCIERROR result = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT,
                                      reinterpret_cast<DWORD_PTR>(&openParams_));
    // Kept so that the error text explains a failed open too, not only a failed play.
    lastResult_ = result;
    if (result != 0)
        openParams_.wDeviceID = 0;
    return result == 0;
}

bool CMciPlayer::Play()
{
    MciPlayStep step = NextMciPlayStep(loop_);
    // No plays left counts as success, and lastResult_ keeps its earlier value.
    if (!step.play)
        return true;
    playParams_ = {};
    playParams_.dwCallback = reinterpret_cast<DWORD_PTR>(owner_);
    lastResult_ = mciSendCommandW(openParams_.wDeviceID, MCI_PLAY, step.notify ? MCI_NOTIFY : 0,
                                  reinterpret_cast<DWORD_PTR>(&playParams_));
    --loop_;
    return lastResult_ == 0;
}

// Goes to the start whatever position is given. MCI_PLAY without a start position continues from
// the current one, so a repeat needs this rewind first.
void CMciPlayer::Seek(int)
{
    MCI_SEEK_PARMS params{};
    mciSendCommandW(openParams_.wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, reinterpret_cast<DWORD_PTR>(&params));
}

void CMciPlayer::Stop()
{
    MCI_GENERIC_PARMS params{};
    mciSendCommandW(openParams_.wDeviceID, MCI_STOP, 0, reinterpret_cast<DWORD_PTR>(&params));
}

void CMciPlayer::Close()
{
    MCI_GENERIC_PARMS params{};
    mciSendCommandW(openParams_.wDeviceID, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&params));
    // Marks the device as gone, so the destructor does not close it a second time.
    openParams_.wDeviceID = 0;
}

void CMciPlayer::SetVolume(float) {}
void CMciPlayer::GetInfoText(std::wstring& text) { text = kPlayerTextNotAvailable; }

void CMciPlayer::GetErrorText(std::wstring& text)
{
    wchar_t buffer[256] = {};
    if (!mciGetErrorStringW(lastResult_, buffer, 255))
        buffer[0] = L'\0';
    text = buffer;
}

bool CMciPlayer::SetSoundFont(const std::wstring&) { return false; }
