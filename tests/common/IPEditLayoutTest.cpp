#include <gtest/gtest.h>

#include "IPEditLayout.h"

namespace {

struct LayoutCase {
    const char* name;
    int width, height, fontSize, fontHeight;
    int w, gap, left, top;
    std::array<int, 4> fieldLeft;
    int fieldHeight;
    std::array<int, 3> dotX;
    int dotY;
};

// The listing shows the case by its name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class IPEditLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(IPEditLayoutTest, PlacesFieldsAndDots)
{
    const LayoutCase& c = GetParam();
    const TIPEditLayout l = IPEditLayout(c.width, c.height, c.fontSize, c.fontHeight);
    EXPECT_EQ(l.w, c.w);
    EXPECT_EQ(l.gap, c.gap);
    EXPECT_EQ(l.left, c.left);
    EXPECT_EQ(l.top, c.top);
    EXPECT_EQ(l.fieldLeft, c.fieldLeft);
    EXPECT_EQ(l.fieldTop, c.top);
    EXPECT_EQ(l.fieldWidth, c.w);
    EXPECT_EQ(l.fieldHeight, c.fieldHeight);
    EXPECT_EQ(l.dotX, c.dotX);
    EXPECT_EQ(l.dotY, c.dotY);
}

// The classic control keeps Font.Height negative; either sign gives the same layout.
INSTANTIATE_TEST_SUITE_P(
    Examples, IPEditLayoutTest,
    ::testing::Values(
        LayoutCase{"Default125x21", 125, 21, 9, -12, 27, 4, 0, 2, {0, 31, 62, 93}, 19, {27, 58, 89}, -7},
        LayoutCase{"Wider137x21", 137, 21, 9, -12, 27, 4, 6, 2, {6, 37, 68, 99}, 19, {33, 64, 95}, -7},
        LayoutCase{"Large225x25", 225, 25, 14, 19, 42, 5, 19, 1, {19, 66, 113, 160}, 23, {61, 108, 155}, -3},
        // Too narrow: the left margin goes negative and is truncated toward zero.
        LayoutCase{"Narrow99x21", 99, 21, 9, -12, 27, 4, -12, 2, {-12, 19, 50, 81}, 19, {15, 46, 77}, -7},
        LayoutCase{"Flat125x15", 125, 15, 9, -12, 27, 4, 0, 0, {0, 31, 62, 93}, 13, {27, 58, 89}, -9}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

}  // namespace
