#pragma once
// Where the address control puts its four fields and paints its three dots: a pure
// function of the control's outer size and its font.
#include <array>

struct TIPEditLayout {
    int w = 0;    // field width
    int gap = 0;  // space between two fields
    int left = 0;
    int top = 0;
    std::array<int, 4> fieldLeft{};
    int fieldTop = 0;
    int fieldWidth = 0;
    int fieldHeight = 0;
    // Dot cells' top-left corners, relative to the painted rectangle's left edge.
    std::array<int, 3> dotX{};
    int dotY = 0;
};

// width, height: the control's outer size; fontSize in points, fontHeight in pixels
// (either sign).
TIPEditLayout IPEditLayout(int width, int height, int fontSize, int fontHeight);
