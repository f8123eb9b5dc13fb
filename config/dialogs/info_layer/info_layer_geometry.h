#pragma once
// Where the information-layer editor puts a label and what it stores for it, without windows.
// A stored place is a distance from the anchor's corner to the label's top-left corner; the
// editor works in client positions of the game's area.
#include <windows.h>

struct InfoLayerPlace {
    int anchor = 0; // 0 never chosen (placed like 1), 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    int x = 0;
    int y = 0;
};

// Stored distance <-> client position: the right anchors (2, 4) count x from the right edge, the
// bottom anchors (3, 4) y from the bottom edge. The mirroring is its own inverse.
POINT MirrorByAnchor(int anchor, int x, int y, int clientWidth, int clientHeight);

// The settings' old form: anchor * 100000000 + dx * 10000 + dy.
InfoLayerPlace DecodePositionCode(int code);

// A dragged label snaps to a grid of 4 pixels, or 1 while Alt is held; the remainder is taken
// toward zero, as C's % does.
POINT SnapDragPoint(POINT point, bool altDown);

// The label's size: n bytes of its text in the ANSI code page (at most 255) times the width of
// 'a', by the font's height, the height doubled for a text that begins with an ideographic space.
SIZE InfoLayerLabelSize(int ansiBytes, int charWidth, int fontHeight, bool startsWithWideSpace);
