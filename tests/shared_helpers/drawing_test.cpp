/*
 * Checks two drawing helpers: where a popup menu is placed, and how text with an edge is drawn.
 * The menu part runs a table of points against one work area. The text part draws the same string
 * plainly on one Surface and edged on another, then works out each pixel expected on the second
 * from the first. That holds because both surfaces have the same size and font and start out
 * black.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/edged_text.h"
#include "common/popup_menu.h"

namespace {

TEST(PopupMenu, PointOnNoMonitorIsClampedIntoTheNearestWorkArea)
{
    const RECT work{100, 0, 1380, 1000};
    // point goes in and placed is what must come out; the work area starts at x = 100, so a clamp
    // to 0 would be noticed.
    const struct {
        POINT point;
        bool onMonitor;
        POINT placed;
    } cases[] = {
        {{-500, 300}, false, {100, 300}},  // left of every monitor: the work area's left edge
        {{2000, 1200}, false, {1380, 1200}}, // right of it; y stays even off-screen
        {{500, -40}, false, {500, -40}},   // x inside: nothing changes
        {{-500, 300}, true, {-500, 300}},  // on a monitor: left alone
        {{100, 5}, false, {100, 5}},
    };
    for (const auto& c : cases) {
        // Just x is clamped, and to the right edge itself: 2000 becomes 1380.
        POINT placed = PopupMenuPoint(c.point, c.onMonitor, work);
        EXPECT_EQ(placed.x, c.placed.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(placed.y, c.placed.y) << c.point.x << "," << c.point.y;
    }
}

// A 32-bit DIB as the drawing surface, so pixels can be read back.
class Surface {
public:
    Surface(int width, int height) : width_(width), height_(height)
    {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, so that row y starts at bits_[y * width_].
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        // Without antialiasing a pixel is either text or background. Blended shades would break
        // the exact colour comparison.
        font_ = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                            L"Tahoma");
        oldFont_ = SelectObject(dc_, font_);
        SetBkMode(dc_, TRANSPARENT);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // GDI may batch its calls; the flush finishes them before the bits are read directly.
        GdiFlush();
    }
    ~Surface()
    {
        // The old objects go back in first, since a bitmap or font shouldn't be deleted while a DC
        // has it selected. bits_ belongs to the bitmap and goes with it.
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    COLORREF Pixel(int x, int y) const
    {
        GdiFlush();
        uint32_t v = bits_[y * width_ + x];
        // The DIB keeps red in bits 16 to 23 and COLORREF keeps it in the lowest byte, so the
        // channels are reordered: 0xFFFF00 reads as RGB(255, 255, 0).
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
    HFONT font_;
    HGDIOBJ oldFont_;
    uint32_t* bits_ = nullptr;
};

// The edged text is the plain text on top of four copies shifted by one pixel in the edge colour.
TEST(EdgedText, TextColourOnTopOfAOnePixelEdge)
{
    const COLORREF textColor = RGB(255, 255, 0);
    const COLORREF edgeColor = RGB(0, 0, 255);
    const char text[] = "Ostrin 1,234";
    Surface reference(160, 40);
    SetTextColor(reference.Dc(), textColor);
    TextOutA(reference.Dc(), 10, 10, text, sizeof(text) - 1);

    Surface edged(160, 40);
    // A third colour, unlike text and edge, so the check below can tell a restored colour from one
    // left behind.
    SetTextColor(edged.Dc(), RGB(0, 255, 0));
    EXPECT_TRUE(DrawEdgedTextA(edged.Dc(), 10, 10, text, textColor, edgeColor));
    EXPECT_EQ(GetTextColor(edged.Dc()), RGB(0, 255, 0)) << "the previous text colour is restored";

    // Positions outside the surface count as empty, because the neighbour checks reach one pixel
    // past each border.
    auto glyph = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < reference.Width() && y < reference.Height() &&
               reference.Pixel(x, y) == textColor;
    };
    int textPixels = 0, edgePixels = 0;
    for (int y = 0; y < edged.Height(); ++y) {
        for (int x = 0; x < edged.Width(); ++x) {
            COLORREF expected = RGB(0, 0, 0);
            // Text is tested first, as it is drawn over the edge. Diagonal neighbours don't count,
            // so a pixel touching the text just at a corner stays black.
            if (glyph(x, y))
                expected = textColor;
            else if (glyph(x, y + 1) || glyph(x + 1, y) || glyph(x - 1, y) || glyph(x, y - 1))
                expected = edgeColor;
            ASSERT_EQ(edged.Pixel(x, y), expected) << x << "," << y;
            textPixels += expected == textColor;
            edgePixels += expected == edgeColor;
        }
    }
    // If nothing were drawn on either surface, every pixel would match as black; these counts rule
    // that out.
    EXPECT_GT(textPixels, 20);
    EXPECT_GT(edgePixels, 20);
}

} // namespace
