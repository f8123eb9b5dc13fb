// The scaler's size, picture placement and mouse mapping.
#include <gtest/gtest.h>

#include "ingame/scaler/scaler_geometry.h"

TEST(ScalerGeometry, ScaleIsTheSettingAtLeast110AndAtMostWhatFits)
{
    struct Case {
        // The area is what the window may fill, and the result is a percentage. 1024 x 700 gives
        // min(128, 116) = 116, so 150 is cut to 116; 800 x 600 gives 100, so 300 is cut to 100.
        // 109 and 110 stand on either side of the minimum.
        int areaWidth, areaHeight, clientWidth, clientHeight, magnification, want;
    } const cases[] = {
        // 1920 x 1080 work area less a 23-pixel caption: fit = min(240, 176).
        {1920, 1057, 800, 600, 150, 150},
        {1920, 1057, 800, 600, 200, 176},
        {1920, 1057, 800, 600, 100, 110},
        {1920, 1057, 800, 600, 109, 110},
        {1920, 1057, 800, 600, 110, 110},
        // A screen too small for 110: what fits, below 110.
        {1024, 700, 800, 600, 150, 116},
        {800, 600, 800, 600, 300, 100},
        {1280, 1024, 800, 600, 150, 150},
        {1280, 1001, 800, 600, 100, 110},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScalerScale(c.areaWidth, c.areaHeight, c.clientWidth, c.clientHeight, c.magnification), c.want)
            << c.areaWidth << "x" << c.areaHeight << " at " << c.magnification;
}

TEST(ScalerGeometry, WindowedAndFullScreenLayouts)
{
    // Windowed, the window is as large as the picture: 800 * 150 / 100 = 1200 by 600 * 150 / 100 =
    // 900, with no border.
    ScalerLayout windowed;
    ASSERT_TRUE(ComputeScalerLayout(1920, 1057, 800, 600, 150, false, windowed));
    EXPECT_EQ(windowed.scale, 150);
    EXPECT_EQ(windowed.windowWidth, 1200);
    EXPECT_EQ(windowed.windowHeight, 900);
    EXPECT_EQ(windowed.picture.left, 0);
    EXPECT_EQ(windowed.picture.top, 0);
    EXPECT_EQ(windowed.picture.right, 1200);
    EXPECT_EQ(windowed.picture.bottom, 900);

    // Full screen, the window takes the whole area and the picture is centred in it: (1920 - 1200)
    // / 2 = 360 and (1080 - 900) / 2 = 90.
    ScalerLayout full;
    ASSERT_TRUE(ComputeScalerLayout(1920, 1080, 800, 600, 150, true, full));
    EXPECT_EQ(full.windowWidth, 1920);
    EXPECT_EQ(full.windowHeight, 1080);
    EXPECT_EQ(full.picture.left, 360);
    EXPECT_EQ(full.picture.top, 90);
    EXPECT_EQ(full.picture.right - full.picture.left, 1200);
    EXPECT_EQ(full.picture.bottom - full.picture.top, 900);

    // Odd leftovers are halved toward zero.
    ScalerLayout odd;
    ASSERT_TRUE(ComputeScalerLayout(1281, 1025, 800, 600, 110, true, odd));
    // 401 / 2 = 200 and 365 / 2 = 182, so the spare pixel goes to the right and the bottom.
    EXPECT_EQ(odd.picture.left, (1281 - 880) / 2);
    EXPECT_EQ(odd.picture.top, (1025 - 660) / 2);
}

TEST(ScalerGeometry, NoScalerForAGameWithoutSize)
{
    ScalerLayout layout;
    // The fit is a division by the client size, so zero and negative sizes must be refused. The
    // layout is not looked at after a refusal.
    for (auto [width, height] : {std::pair{0, 600}, std::pair{800, 0}, std::pair{0, 0}, std::pair{-5, 600}})
        EXPECT_FALSE(ComputeScalerLayout(1920, 1057, width, height, 150, false, layout)) << width << "x" << height;
    // An empty area is refused too, here in full screen.
    EXPECT_FALSE(ComputeScalerLayout(0, 0, 800, 600, 150, true, layout));
}

TEST(ScalerGeometry, MousePositionsReachTheGameUnscaled)
{
    ScalerLayout windowed;
    ASSERT_TRUE(ComputeScalerLayout(1920, 1057, 800, 600, 150, false, windowed));
    ScalerLayout full;
    ASSERT_TRUE(ComputeScalerLayout(1920, 1080, 800, 600, 150, true, full));

    struct Case {
        const ScalerLayout* layout;
        // x and y are popup positions. gameX and gameY are compared just for rows that are passed
        // on; the zeros in the others are fillers.
        int x, y;
        bool passed;
        int gameX, gameY;
    } const cases[] = {
        {&windowed, 300, 150, true, 200, 100},
        {&windowed, 0, 0, true, 0, 0},
        {&windowed, 1199, 899, true, 799, 599},
        {&windowed, -15, 30, true, -10, 20},   // a captured mouse left of the popup
        {&full, 660, 240, true, 200, 100},     // the picture's offset comes off first
        {&full, 360, 90, true, 0, 0},
        {&full, 1559, 989, true, 799, 599},
        {&full, 300, 150, false, 0, 0},        // on the black border
        {&full, 1560, 500, false, 0, 0},
        {&full, 700, 990, false, 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects (-1, -1), so a point that was reported as passed but not written would
        // show. For the full layout, 660 - 360 = 300 and 300 * 100 / 150 = 200. 1559 is the
        // picture's last column and 1560 is already border.
        POINT game{-1, -1};
        EXPECT_EQ(PopupToGamePoint(*c.layout, c.x, c.y, game), c.passed) << c.x << "," << c.y;
        if (c.passed) {
            EXPECT_EQ(game.x, c.gameX) << c.x << "," << c.y;
            EXPECT_EQ(game.y, c.gameY) << c.x << "," << c.y;
        }
    }
}
