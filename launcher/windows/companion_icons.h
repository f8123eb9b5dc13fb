#pragma once
#include <windows.h>

// Gives a companion window the big and small icons of the launcher's icon resource.
void SetCompanionIcons(HWND window, int iconResource);
