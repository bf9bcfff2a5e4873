#include "IPEditLayout.h"

#include <cstdlib>

// Integer division truncates toward zero, as the arithmetic is defined.
TIPEditLayout IPEditLayout(int width, int height, int fontSize, int fontHeight)
{
    TIPEditLayout l;
    l.w = std::abs(fontSize) * 3;
    l.gap = l.w / 9 + 1;
    l.left = (width - 4 * l.w - 3 * l.gap - 4) / 2;
    l.top = (height - std::abs(fontHeight) - 6) / 2 + 1;
    for (int i = 0; i < 4; ++i) l.fieldLeft[i] = l.left + i * (l.w + l.gap);
    l.fieldTop = l.top;
    l.fieldWidth = l.w;
    l.fieldHeight = height - 2;
    // Each dot starts at the right edge of the field before it; the canvas font is 18
    // points, the vertical offset follows the control's own font size.
    for (int i = 0; i < 3; ++i) l.dotX[i] = l.left + l.w + i * (l.w + l.gap);
    l.dotY = l.top + std::abs(fontSize) - 18;
    return l;
}
