#include "common/audio/bass_logic.h"

#include <algorithm>

#include "common/format.h"
#include "common/text_convert.h"

std::vector<std::string> SplitTagList(const char* list)
{
    std::vector<std::string> tags;
    if (!list)
        return tags;
    while (*list) {
        std::string tag(list);
        list += tag.size() + 1;
        tags.push_back(std::move(tag));
    }
    return tags;
}

namespace {
// The decimal number right after `key` in `tag` (found without regard to case); -1 without key.
long long NumberAfterKey(const std::string& tag, const std::string& key)
{
    std::string upper = tag;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    size_t at = upper.find(key);
    if (at == std::string::npos)
        return -1;
    long long value = 0;
    for (size_t i = at + key.size(); i < tag.size() && tag[i] >= '0' && tag[i] <= '9'; ++i) {
        value = value * 10 + (tag[i] - '0');
        if (value > (1LL << 40)) // far beyond any real file; keeps the arithmetic bounded
            break;
    }
    return value;
}
} // namespace

LoopPoints LoopPointsFromTags(const std::vector<std::string>& tags, unsigned bytesPerFrame)
{
    LoopPoints points;
    std::uint64_t length = 0;
    for (const std::string& tag : tags) {
        long long start = NumberAfterKey(tag, "LOOPSTART=");
        if (start >= 0)
            points.start = static_cast<std::uint64_t>(start) * bytesPerFrame;
        long long len = NumberAfterKey(tag, "LOOPLENGTH=");
        if (len >= 0)
            length = static_cast<std::uint64_t>(len) * bytesPerFrame;
    }
    if (length != 0)
        points.end = points.start + length;
    return points;
}

unsigned BytesPerFrame(unsigned channels, unsigned long flags)
{
    constexpr unsigned long k8Bits = 1, kFloat = 256;
    if (channels == 0 || channels > 32)
        return 4;
    unsigned sampleBytes = (flags & k8Bits) ? 1 : (flags & kFloat) ? 4 : 2;
    return channels * sampleBytes;
}

const wchar_t* BassErrorName(int code)
{
    struct Entry {
        int code;
        const wchar_t* name;
    };
    static const Entry kNames[] = {
        {0, L"BASS_OK"},
        {1, L"BASS_ERROR_MEM"},
        {2, L"BASS_ERROR_FILEOPEN"},
        {3, L"BASS_ERROR_DRIVER"},
        {4, L"BASS_ERROR_BUFLOST"},
        {5, L"BASS_ERROR_HANDLE"},
        {6, L"BASS_ERROR_FORMAT"},
        {7, L"BASS_ERROR_POSITION"},
        {8, L"BASS_ERROR_INIT"},
        {9, L"BASS_ERROR_START"},
        {10, L"BASS_ERROR_SSL"},
        {14, L"BASS_ERROR_ALREADY"},
        {18, L"BASS_ERROR_NOCHAN"},
        {19, L"BASS_ERROR_ILLTYPE"},
        {20, L"BASS_ERROR_ILLPARAM"},
        {21, L"BASS_ERROR_NO3D"},
        {22, L"BASS_ERROR_NOEAX"},
        {23, L"BASS_ERROR_DEVICE"},
        {24, L"BASS_ERROR_NOPLAY"},
        {25, L"BASS_ERROR_FREQ"},
        {27, L"BASS_ERROR_NOTFILE"},
        {29, L"BASS_ERROR_NOHW"},
        {31, L"BASS_ERROR_EMPTY"},
        {32, L"BASS_ERROR_NONET"},
        {33, L"BASS_ERROR_CREATE"},
        {34, L"BASS_ERROR_NOFX"},
        {37, L"BASS_ERROR_NOTAVAIL"},
        {38, L"BASS_ERROR_DECODE"},
        {39, L"BASS_ERROR_DX"},
        {40, L"BASS_ERROR_TIMEOUT"},
        {41, L"BASS_ERROR_FILEFORM"},
        {42, L"BASS_ERROR_SPEAKER"},
        {43, L"BASS_ERROR_VERSION"},
        {44, L"BASS_ERROR_CODEC"},
        {45, L"BASS_ERROR_ENDED"},
        {46, L"BASS_ERROR_BUSY"},
        {-1, L"BASS_ERROR_UNKNOWN"},
    };
    for (const Entry& entry : kNames) {
        if (entry.code == code)
            return entry.name;
    }
    return L"BASS_ERROR_UNDEFINED";
}

std::wstring FormatOutputRate(unsigned long rate)
{
    if (rate % 1000 == 0)
        return FormatW(32, L"%d kHz", static_cast<int>(rate / 1000));
    return FormatW(32, L"%d Hz", static_cast<int>(rate));
}

void AddPluginPatterns(std::vector<std::wstring>& patterns, const std::wstring& extensions)
{
    size_t begin = 0;
    while (begin <= extensions.size()) {
        size_t end = extensions.find(L';', begin);
        if (end == std::wstring::npos)
            end = extensions.size();
        std::wstring piece = extensions.substr(begin, end - begin);
        if (!piece.empty()) {
            std::wstring lower = ToLowerW(piece);
            bool present = std::any_of(patterns.begin(), patterns.end(),
                                       [&](const std::wstring& p) { return ToLowerW(p) == lower; });
            if (!present)
                patterns.push_back(piece);
        }
        begin = end + 1;
    }
}

int PeHeaderBitness(const unsigned char header[6])
{
    if (header[0] != 'P' || header[1] != 'E' || header[2] != 0 || header[3] != 0)
        return 0;
    unsigned machine = header[4] | (header[5] << 8);
    if (machine == 0x014C)
        return 32;
    if (machine == 0x8664)
        return 64;
    return 0;
}
