/*
 * Pure calculations behind the overlays: each function works from its arguments and constant
 * tables and returns a value or fills the caller's buffer. Results feed one another through the
 * callers, so a drawn row count becomes a new burden, then a level and a bar height. Much of the
 * work is done in 64 bits or clamped, because the inputs are words read from the game.
 */
#include "ingame/overlays/overlay_math.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>

// An anchor outside 1 to 4, such as the 0 of an absent setting, acts as top left. For the
// right-hand anchors x counts leftwards: x 160 in a 640 wide client gives 480.
OverlayPoint ApplyInfoLayerAnchor(int anchor, int x, int y, int clientWidth, int clientHeight)
{
    OverlayPoint point{x, y};
    if (anchor == kAnchorTopRight || anchor == kAnchorBottomRight)
        point.x = clientWidth - x;
    if (anchor == kAnchorBottomLeft || anchor == kAnchorBottomRight)
        point.y = clientHeight - y;
    return point;
}

// For a satiety of 5000, format 1 gives "5000", format 2 "51%" (4000 / 80 + 1) and format 3 "501".
// The default format agrees with format 3 below 10000 but starts again from there: 12000 gives 251
// instead of 1376.
void FormatSatiety(char* buffer, size_t size, int format, int satiety)
{
    if (size == 0)
        return;
    int value;
    switch (format) {
    case 1:
        value = satiety;
        break;
    case 2:
        value = satiety < 1000 ? 0 : (satiety - 1000) / 80 + 1;
        std::snprintf(buffer, size, "%d%%", value);
        return;
    case 3:
        value = satiety < 1000 ? 0 : (satiety - 1000) / 8 + 1;
        break;
    default:
        if (satiety < 1000)
            value = 0;
        else if (satiety < 10000)
            value = (satiety - 1000) / 8 + 1;
        else
            value = (satiety - 10000) / 8 + 1;
        break;
    }
    std::snprintf(buffer, size, "%d", value);
}

bool SatietyHidden(int positionSetting, int satiety)
{
    return (positionSetting & 0x10000) != 0 && satiety >= 5000;
}

// The remainder plus 1 is the month the days are counted from, with 30 days to a month. A last
// wind in month 6 gives (6 + 2) % 12 + 1 = 9, so day 20 of month 8 yields 20 - 30 = -10, the first
// day of alert level 1.
int KelvaneDays(int month, int day, int lastWindMonth)
{
    if (lastWindMonth == 0)
        lastWindMonth = 6;
    // 64-bit: the words come from the game and may hold anything.
    int64_t days = static_cast<int64_t>(day) +
                   (static_cast<int64_t>(month) - (static_cast<int64_t>(lastWindMonth) + 2) % 12 - 1) * 30;
    if (days < INT_MIN)
        return INT_MIN;
    if (days > INT_MAX)
        return INT_MAX;
    return static_cast<int>(days);
}

int KelvaneAlertLevel(int days)
{
    if (days >= -10 && days <= -1)
        return 1;
    if (days >= 0 && days <= 10)
        return 2;
    return 0;
}

bool FormatBurden(char* buffer, size_t size, int burden, int limit, double changeMs)
{
    if (size == 0)
        return false;
    buffer[0] = '\0';
    if (limit == 0)
        return false;
    // The 100.0 makes the product a double, so a large burden can't overflow an int here.
    double percent = burden * 100.0 / limit;
    if (changeMs == 0.0)
        std::snprintf(buffer, size, "%.1f%%", percent);
    else
        std::snprintf(buffer, size, "%.1f%% (%+.1fs)", percent, changeMs / 1000.0);
    return true;
}

bool FormatQuestScore(wchar_t* buffer, size_t size, int language, int type, int score, int goal, int minutes)
{
    if (size == 0)
        return false;
    buffer[0] = L'\0';
    bool japanese = language != 0;
    switch (type) {
    case 1006:
        // Scores of this type are in thousandths and are cut, not rounded, to one decimal: 12345
        // prints as 12.3.
        std::swprintf(buffer, size, japanese ? L" 得点:%d.%d/%d.%d 残り時間:%d分" : L" Score:%d.%d/%d.%d Time:%dmin",
                      score / 1000, (score / 100) % 10, goal / 1000, (goal / 100) % 10, minutes);
        return true;
    case 1008:
        std::swprintf(buffer, size, japanese ? L" 残り時間:%d分" : L" Time:%dmin", minutes);
        return true;
    case 1009:
        std::swprintf(buffer, size, japanese ? L" 得点:%d/%d 残り時間:%d分" : L" Score:%d/%d Time:%dmin", score, goal,
                      minutes);
        return true;
    default:
        return false;
    }
}

bool IsFullFrameBlit(int x, int y, int width, int height, int sourceX, int sourceY, int clientWidth,
                     int clientHeight)
{
    return clientWidth > 0 && clientHeight > 0 && x == 0 && y == 0 && sourceX == 0 && sourceY == 0 &&
           width == clientWidth && height == clientHeight;
}

int FormatFrameRate(char* buffer, size_t size, uint32_t frames, uint32_t elapsedMs)
{
    if (size == 0)
        return 0;
    // The rate is in tenths of a frame per second: 60 frames in 1000 ms give 600, printed as "
    // 60.0 fps". The product is widened first because frames * 10000 can exceed 32 bits.
    uint32_t rate = elapsedMs == 0 ? 0 : static_cast<uint32_t>(static_cast<uint64_t>(frames) * 10000u / elapsedMs);
    int length = std::snprintf(buffer, size, "%3u.%u fps", rate / 10, rate % 10);
    if (length < 0)
        return 0;
    // snprintf reports the length it wanted, so a cut text is reported by what really fits before
    // the terminator.
    return length < static_cast<int>(size) ? length : static_cast<int>(size) - 1;
}

namespace {
// Blends one colour byte for d from -100 to 100: -100 gives c1, 0 gives c2 and 100 gives c3. With
// d 50, c2 0 and c3 200 the result is 100.
unsigned PulseChannel(double d, unsigned c1, unsigned c2, unsigned c3)
{
    double value = d < 0 ? c2 * (d + 100) / 100 - c1 * d / 100 : c2 * (100 - d) / 100 + c3 * d / 100;
    return static_cast<unsigned>(static_cast<int>(value)) & 0xFF;
}
} // namespace

uint32_t QuickSearchPulseColor(uint32_t timeMs, uint32_t color1, uint32_t color2, uint32_t color3)
{
    // One sine period spans 1800 ms: colour 2 at 0, colour 3 at 450, colour 2 again at 900 and
    // colour 1 at 1350.
    double s = std::sin(6.2831853 * (timeMs % 1800) / 1800);
    double d = 100 * s;
    // "No background" cannot be blended: a colour of -1 that takes part in the blend keeps the mark
    // without a background, where its bytes would otherwise turn into white.
    const uint32_t target = d < 0 ? color1 : color3;
    // Colour 2 has no share at either extreme and the target has none at d = 0, so a -1 there
    // doesn't suppress the mark.
    if ((color2 == kNoPulseColor && d > -100 && d < 100) || (target == kNoPulseColor && d != 0))
        return kNoPulseColor;
    uint32_t color = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        color |= PulseChannel(d, (color1 >> shift) & 0xFF, (color2 >> shift) & 0xFF, (color3 >> shift) & 0xFF) << shift;
    return color;
}

// Tests run from the highest threshold down, and the bounds are exclusive: exactly the maximum is
// still level 2. The quarter is divided first, so a maximum of 10 puts the level 2 bound at 6, not
// 7.
int BurdenLevel(int64_t value, int64_t maximum)
{
    if (value > 2 * maximum)
        return 4;
    if (value > maximum)
        return 3;
    if (value > (maximum / 4) * 3)
        return 2;
    if (value > maximum / 2)
        return 1;
    return 0;
}

// Each of the five 80 pixel sections covers a different span, ending at 50, 75, 100, 200 and 400
// percent. A value at 60 percent gives p = 600 and (600 - 500) * 80 / 250 + 80 = 112 pixels.
// DrawMarks relies on these 80 pixel steps for its lines.
int WeightBarHeight(int64_t value, int64_t maximum)
{
    if (maximum == 0)
        return 0;
    // Per mille, in 64 bits: a burden of INT_MAX must still give the full bar.
    int64_t p = value * 1000 / maximum;
    int64_t h;
    if (p < 0)
        h = 0;
    else if (p < 500)
        h = p * 80 / 500;
    else if (p < 750)
        h = (p - 500) * 80 / 250 + 80;
    else if (p < 1000)
        h = (p - 750) * 80 / 250 + 160;
    else if (p < 2000)
        h = (p - 1000) * 80 / 1000 + 240;
    else if (p < 4000)
        h = (p - 2000) * 80 / 2000 + 320;
    else
        h = 400;
    return static_cast<int>(h);
}

// A 0 makes BurdenAfterAction return the burden unchanged.
int WeightSignOfSubKind(int subKind)
{
    switch (subKind) {
    case 11:
    case 12:
    case 16:
        return 1;
    case 2:
    case 3:
    case 5:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
        return -1;
    default:
        return 0;
    }
}

int32_t BurdenAfterAction(int32_t burden, int32_t weight, int32_t count, int sign)
{
    int64_t w = 0;
    if (count > 0) {
        // Only the size of the weight counts, since cargo items carry a negative one; the
        // direction comes from `sign` alone.
        int64_t magnitude = weight < 0 ? -static_cast<int64_t>(weight) : weight;
        w = magnitude * count;
        if (w > INT_MAX)
            w = INT_MAX;
    }
    int64_t result = static_cast<int64_t>(burden) + sign * w;
    if (result > INT_MAX || result < INT_MIN)
        return INT_MAX;
    return static_cast<int32_t>(result);
}

// Matches exact drawing positions. With the header at (100, 200) and language 0, y must be 165 and
// x one of 196, 204, 208 or 212.
bool IsWeightHeaderAt(int x, int y, int headerX, int headerY, int gameLanguage, bool v116)
{
    if (gameLanguage == 0) {
        if (y != headerY - 35)
            return false;
        return x == headerX + 96 || x == headerX + 104 || x == headerX + 108 || x == headerX + 112;
    }
    if (y != headerY - 34)
        return false;
    if (v116)
        return x == headerX + 52 || x == headerX + 44;
    return x == headerX + 64;
}

bool IsWeightRowAt(int x, int y, int rowX, int weightY)
{
    return x > rowX && x < rowX + 400 && y == weightY;
}

bool ReadRowCount(std::string_view drawn, bool v116, int& count)
{
    // The numbers stand at the start of the row's text; a terminated copy of its head is enough
    // for sscanf, which would otherwise read on to a NUL past what the game drew.
    char text[64];
    size_t length = drawn.size() < sizeof text - 1 ? drawn.size() : sizeof text - 1;
    drawn.copy(text, length);
    text[length] = '\0';
    if (v116) {
        // sscanf leaves this 1 in place when the text doesn't start with a number.
        int number = 1;
        std::sscanf(text, "%d", &number);
        count = number;
        return true;
    }
    int first = 0;
    int second = 0;
    // Both numbers are required: "12(3)" gives 12, while "12" alone fails and leaves `count`
    // untouched.
    if (std::sscanf(text, "%d(%d)", &first, &second) != 2)
        return false;
    count = first;
    return true;
}

// Indexed by 32 times the shorter distance over the longer one, giving the steps away from the
// nearer axis; index 32 is the exact diagonal, 4 steps.
const int32_t ArrowAngleTable[33] = {
    0, 0, 0, 0, 0, 0, 0,                // 0..6
    1, 1, 1, 1, 1, 1, 1,                // 7..13
    2, 2, 2, 2, 2, 2, 2, 2,             // 14..21
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,       // 22..31
    4,                                  // 32
};

// Each branch takes a half-plane pair of signs and measures from the nearer axis, so the divisor
// is the larger distance and can't be 0. For dx 3, dy -10 the index is 32 * 3 / 10 = 9, the table
// gives 1, and 8 - 1 = 7 is one step east of north.
int ArrowDirection(int64_t dx, int64_t dy)
{
    int64_t a = dx < 0 ? -dx : dx;
    int64_t b = dy < 0 ? -dy : dy;
    if (a == 0 && b == 0)
        return 0;
    const int32_t* t = ArrowAngleTable;
    int64_t f;
    if (dx >= 0 && dy <= 0)
        f = a >= b ? t[32 * b / a] : 8 - t[32 * a / b];
    else if (dx < 0 && dy <= 0)
        f = b >= a ? 8 + t[32 * a / b] : 16 - t[32 * b / a];
    else if (dx < 0)
        f = a >= b ? 16 + t[32 * b / a] : 24 - t[32 * a / b];
    else
        f = a <= b ? 24 + t[32 * a / b] : 32 - t[32 * b / a];
    // Just south of east the last branch can give 32, which is direction 0 again.
    return static_cast<int>(f % 32);
}
