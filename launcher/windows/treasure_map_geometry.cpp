#include "launcher/windows/treasure_map_geometry.h"

MapCapturePlan PlanMapCapture(int gameClientWidth, int gameClientHeight, int renderClientHeight)
{
    MapCapturePlan plan;
    // A minimised or missing window has no height to scale by.
    if (gameClientHeight <= 0 || renderClientHeight <= 0)
        return plan;
    plan.percent = static_cast<int>(static_cast<long long>(renderClientHeight) * 100 / gameClientHeight);
    plan.width = static_cast<int>(static_cast<long long>(plan.percent) * kMapAreaWidth / 100);
    plan.height = static_cast<int>(static_cast<long long>(plan.percent) * kMapAreaHeight / 100);
    plan.sourceLeft = (gameClientWidth - kMapAreaWidth) / 2;
    plan.sourceTop = ((gameClientHeight + 4) / 48) * 24 - 148;
    plan.capture = plan.width > 0 && plan.height > 0;
    return plan;
}

int MapWindowLeft(int renderWindowRight, int mapWindowWidth, int desktopRight)
{
    int left = renderWindowRight;
    if (left + mapWindowWidth > desktopRight)
        left = desktopRight - mapWindowWidth;
    return left;
}
