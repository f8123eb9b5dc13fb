/*
 * Builds the script that sets up the test party, one command per line, and writes the pictures its
 * icons come from. PartySetup clears 16 slots and fills the first four; PartyJoin later fills slot
 * 4, with Frames placed around it to let the game run. The end-to-end tests repeat these numbers
 * and colours as expected values, so both must change together.
 */
#include "tests/pet/party_scenario.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/pet/pet_bitmaps.h"
#include "tests/support/test_support.h"

namespace pet_test {

namespace {

// Text beyond 255 characters is cut, though the newline is still added.
std::string Line(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\n";
}

// Words 35-38 (exp, expNext, -, level), 50-56 (hp, hpMax, st, stMax, -, mp, mpMax), 80 (area).
std::string Character(int i, int state, int chip, int level, int exp, int expNext, int area)
{
    // A character spans 500 words: character 3 has its state at word 1500 and its chip at 1507.
    // The points grow with i, so a mixed-up slot shows in the values (character 3 has hp 23/33).
    const int base = 500 * i;
    return Line("setword cdata %d %d", base, state) + Line("setword cdata %d %d", base + 7, chip) +
           Line("setword cdata %d %d %d 0 %d", base + 35, exp, expNext, level) +
           Line("setword cdata %d %d %d %d %d 0 %d %d", base + 50, 20 + i, 30 + i, 70 + i, 80 + i, 5 + i, 9 + i) +
           Line("setword cdata %d %d", base + 80, area);
}

// An 8-byte floating value as the two 32-bit words it is stored in (signed, as the game reads numbers).
std::string SetDouble(int word, double value)
{
    int32_t halves[2];
    // Copies the bit pattern, low half first: 50.0 becomes 0 and 1078525952.
    std::memcpy(halves, &value, sizeof value);
    return Line("setword odcdata %d %d %d", word, static_cast<int>(halves[0]), static_cast<int>(halves[1]));
}

} // namespace

std::string MemberName(bool japanese) { return japanese ? "\x83\x7C\x83\x60" : "Pochi"; }
std::wstring MemberNameText(bool japanese) { return japanese ? L"ポチ" : L"Pochi"; }

std::string PartySetup(bool japanese)
{
    std::string scenario = "pattern 6024 6024 4000\n"
                           "names Aldreth\n"
                           "savefiles save\\sav_A 7\n"
                           "loadsave save\\sav_A\n";
    for (int i = 0; i < 16; ++i)
        scenario += Line("setword cdata %d 0 0", 500 * i) + Line("setword cdata %d 0", 500 * i + 7);
    scenario += Character(0, 1, 0, 12, 100, 180, 3);
    scenario += Character(1, 1, 70, 5, 40, 95, 3);
    scenario += Character(2, 6, 1070, 3, 7, 20, 3);
    scenario += Character(3, 7, 5, 8, 1, 2, 3);
    // 3.0e10 exceeds 32 bits; the tests expect it as 2147483647. Character gave the player integer
    // hp 20/30, so the expected maximum of 50 shows that the floating values were used.
    scenario += SetDouble(0, 3.0e10) + SetDouble(2, 50);
    for (int i = 1; i < 4; ++i)
        scenario += SetDouble(40 * i, 20 + i) + SetDouble(40 * i + 2, 30 + i);
    scenario += "setword adata 136 31\n"; // area 3, word 16
    scenario += "setword pcc 1 " + std::string("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0") + "\n";
    std::string member = MemberName(japanese);
    std::string escaped;
    // Unsigned, because a negative char would widen and print 0x83 as FFFFFF83.
    for (unsigned char c : member) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        escaped += hex;
    }
    // One test removes the names by cutting from the first "charname" to "text 10 560", so nothing
    // else may stand between them.
    scenario += "charname 1 " + escaped + "\ncharname 2 Tama\ncharname 3 Kuro\n";
    // Any text lets the library look for its arrays and the names.
    scenario += "text 10 560 Welcome to Fake Town. \n";
    return scenario;
}

// No frame command falls between these lines, so the next frame meets the complete member.
std::string PartyJoin()
{
    // A new chip with the join: the strip rebuilt for the new count shows it.
    return Line("setword cdata %d 40", 500 * 4 + 7) + SetDouble(160, 24) + SetDouble(162, 34) +
           Character(4, 1, 40, 2, 1, 10, 3);
}

std::string Frames(int count, int pumpMs)
{
    std::string frames;
    for (int i = 0; i < count; ++i)
        frames += Line("frame") + Line("pump %d", pumpMs);
    return frames;
}

COLORREF PlayerPictureColor(int x, int y) { return RGB(100 + x, 100 + y, 7); }

bool WritePartyPictures(const std::wstring& gameFolder, bool withSheet)
{
    // Parents come first, since CreateDirectoryW makes one level only. Its result is ignored
    // because a folder may already exist.
    for (const wchar_t* folder : {L"\\graphic", L"\\user", L"\\user\\graphic"})
        CreateDirectoryW((gameFolder + folder).c_str(), nullptr);
    bool ok = !withSheet || WriteCharacterSheet(gameFolder + L"\\graphic\\character.bmp", 3);
    ok = ok && WriteBitmap(gameFolder + L"\\user\\graphic\\qvt_player_icon.bmp", 48, 48, PlayerPictureColor);
    ok = ok && WriteSolidBitmap(gameFolder + L"\\user\\graphic\\chara_5.bmp", 48, 48, kChip5Color);
    // A layer that would show if the player's picture were not taken whole.
    ok = ok && WriteSolidBitmap(gameFolder + L"\\graphic\\pcc_body_1.bmp", 32, 48, RGB(0, 255, 0));
    return ok;
}

// Icons lie side by side, 48 pixels each: pixel 24 of icon 3 is strip column 168.
COLORREF StripPixel(const std::string& strip, int icon, int x, int y) { return BitmapPixel(strip, 48 * icon + x, y); }

} // namespace pet_test
