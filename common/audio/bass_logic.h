#pragma once
// Pure pieces of the BASS player: loop tags, error names, texts and plug-in pattern lists.
#include <cstdint>
#include <string>
#include <vector>

struct LoopPoints {
    std::uint64_t start = 0; // bytes
    std::uint64_t end = 0;   // bytes; 0 = no end position (no length tag)
};

// A BASS tag list: NUL-terminated texts, ended by an empty text. A null list gives no tags.
std::vector<std::string> SplitTagList(const char* list);

// Loop points from the OGG comments LOOPSTART= and LOOPLENGTH= (in sample frames, keys in any
// letter case), turned into bytes with the channel's frame size.
LoopPoints LoopPointsFromTags(const std::vector<std::string>& tags, unsigned bytesPerFrame);

// Bytes of one sample frame of a channel: channels times the sample size (8-bit, float or the
// 16-bit default). Unknown channel counts fall back to 16-bit stereo.
unsigned BytesPerFrame(unsigned channels, unsigned long flags);

// The name of a BASS error code as the library spells it; "BASS_ERROR_UNDEFINED" otherwise.
const wchar_t* BassErrorName(int code);

// "48 kHz" for whole kilohertz, else "44100 Hz".
std::wstring FormatOutputRate(unsigned long rate);

// Adds each ';'-separated piece of `extensions` that is not already in `patterns` (compared
// without regard to letter case). Empty pieces are skipped.
void AddPluginPatterns(std::vector<std::wstring>& patterns, const std::wstring& extensions);

// The bitness a PE image declares, from the 6 bytes at its header offset: "PE\0\0" then the
// machine: 0x014C gives 32, 0x8664 gives 64, anything else 0.
int PeHeaderBitness(const unsigned char header[6]);
