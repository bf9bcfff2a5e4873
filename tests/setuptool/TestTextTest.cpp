/*
 * Checks the built-in test page text: its size, its fixed lines and the diamond drawn between
 * them. CrLfLines cuts the text into lines and reports line end faults, and the tests then compare
 * lines by position. The fixed lines are 1 to 6 and 34 to 37, and the figure fills the 27 lines
 * from 7 to 33.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "TestText.h"

namespace {

// The lines of a text whose every line ends with CR LF; a stray CR or LF fails the test.
std::vector<String> CrLfLines(const String& text)
{
    std::vector<String> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, String::npos) << "the last line has no CR LF";
        // Needed for the loop to end: npos + 2 wraps round to 1, and the scan would start over.
        if (end == String::npos) break;
        const String line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), String::npos) << "stray line end in line " << lines.size() + 1;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

TEST(TestText, Has37LinesOf921BytesEachEndedByCrLf)
{
    const String text = TestText();
    EXPECT_EQ(text.size(), 921u);
    EXPECT_EQ(CrLfLines(text).size(), 37u);
}

TEST(TestText, FramesTheFigureWithItsFixedLines)
{
    const std::vector<String> lines = CrLfLines(TestText());
    ASSERT_EQ(lines.size(), 37u);
    const String b15(15, ' ');
    const std::pair<int, String> fixed[] = {
        {1, ""},
        {2, "Printer Ethernet Interface Test:"},
        {3, String(4, ' ')},
        {4, b15 + "TEST  START" + b15},
        {5, ""},
        {6, ""},
        {34, b15 + "TEST  COMPLETED" + String(10, ' ')},
        {35, String(12, ' ')},
        {36, String(9, ' ')},
        {37, ""},
    };
    // The table counts lines from 1, the vector from 0.
    for (const auto& [number, content] : fixed) EXPECT_EQ(lines[number - 1], content) << "line " << number;
}

TEST(TestText, FigureIsADiamondCentredOnColumn20WithTheQInsideItsMiddleLines)
{
    const std::vector<String> lines = CrLfLines(TestText());
    ASSERT_EQ(lines.size(), 37u);
    int stars = 0;
    for (int j = 1; j <= 27; ++j) {
        SCOPED_TRACE("figure line " + std::to_string(j));
        const String& line = lines[j + 5];
        // Half width of the diamond: 1 at j = 1, 14 at j = 14 and 1 again at j = 27. The middle
        // line thus has 6 blanks and 27 figure characters, 33 in all.
        const int w = 14 - std::abs(j - 14);
        // Must stop the test on a mismatch, because substr below throws when a line is shorter
        // than its margin.
        ASSERT_EQ(line.size(), static_cast<size_t>(20 - w + 2 * w - 1));
        EXPECT_EQ(line.substr(0, 20 - w), String(20 - w, ' '));
        const String figure = line.substr(20 - w);
        EXPECT_EQ(figure.find_first_not_of("/*"), String::npos);
        // Columns 21 - w to 19 + w: the middle one is column 20.
        EXPECT_EQ((20 - w + 1 + line.size()) / 2, 20u);
        const size_t starsHere = static_cast<size_t>(std::count(figure.begin(), figure.end(), '*'));
        if (j < 7 || j > 21) {
            EXPECT_EQ(starsHere, 0u);
            continue;
        }
        stars += static_cast<int>(starsHere);
        EXPECT_EQ(figure.substr(0, 2), "//");
        EXPECT_EQ(figure.substr(figure.size() - 2), "//");
    }
    EXPECT_GT(stars, 40) << "the stars should draw a letter";
}

}  // namespace
