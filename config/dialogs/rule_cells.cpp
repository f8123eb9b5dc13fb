/*
 * Turns cell texts into switches and volumes, and builds the texts for fonts and colours, keeping
 * no state between calls.
 */
#include "config/dialogs/rule_cells.h"

#include "common/zcsv_table.h"

bool SwitchCellOn(const std::wstring& text)
{
    // Any other text counts as on, "OFF" and "00" included.
    return !text.empty() && text != L"0";
}

bool IsOnText(const std::wstring& text, bool caseSensitive)
{
    if (caseSensitive)
        return text == L"ON";
    return text.size() == 2 && (text[0] == L'O' || text[0] == L'o') && (text[1] == L'N' || text[1] == L'n');
}

namespace {
int HoldVolume(int value)
{
    // As unsigned, -1 becomes 4294967295, so negative values take the upper branch.
    unsigned u = static_cast<unsigned>(value);
    if (u < 50)
        return 50;
    if (u > 100)
        return 100;
    return value;
}
} // namespace

int ClampMasterVolume(bool present, int value)
{
    return present ? HoldVolume(value) : 100;
}

int ItemDialogVolume(const std::wstring& cell)
{
    int value = ParseZcsvInt(cell);
    // Zero is caught first because HoldVolume would raise it to 50.
    return value == 0 ? 100 : HoldVolume(value);
}

std::wstring FontStyleText(bool bold, bool italic, const std::wstring& boldWord, const std::wstring& italicWord,
                           const std::wstring& normalWord)
{
    std::wstring style;
    if (bold)
        style = boldWord;
    if (italic) {
        if (!style.empty())
            style += L' ';
        style += italicWord;
    }
    return style.empty() ? normalWord : style;
}

std::wstring FontDescription(const std::wstring& face, int points, const std::wstring& style)
{
    return face + L" [" + std::to_wstring(points) + L"pt, " + style + L"]";
}

std::wstring NewRuleColorText(unsigned background)
{
    unsigned red = background & 0xFF, green = (background >> 8) & 0xFF, blue = (background >> 16) & 0xFF;
    // The weights add up to 1000, so the sum runs from 0 to 255000 and the limit is its half: grey
    // 128 gives 128000 and black text, grey 127 gives 127000 and white.
    return red * 299 + green * 587 + blue * 114 >= 127500 ? L"#000000" : L"#ffffff";
}
