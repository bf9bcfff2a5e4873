/*
 * Checks text conversion: a table of inputs runs through StrToInt, which must return the value or
 * throw EConvertError quoting the input, and separate tests cover embedded zero bytes and case
 * mapping. The table's rows are named by ConversionName, which both the suite's name generator and
 * PrintTo use.
 */
#include <gtest/gtest.h>


#include "SysUtils.h"

namespace {

// When valid is false, value is not looked at and the rows put 0 there.
struct Conversion {
    const char* text;
    bool valid;
    int value;
};

// The text with its signs spelled out ("$FF" is DollarFF), so each case has a readable,
// unique name; the test listing shows it as the case's value too.
std::string ConversionName(const Conversion& c)
{
    std::string name;
    // Test names may hold only letters, digits and underscores, so signs and blanks become words.
    // Letter case is kept, which is why "$FF" and "$ff" get different names.
    for (char ch : std::string(c.text)) {
        switch (ch) {
        case ' ': name += "Space"; break;
        case '$': name += "Dollar"; break;
        case '+': name += "Plus"; break;
        case '-': name += "Minus"; break;
        default: name += ch;
        }
    }
    // A test name must not be empty, so the empty input needs a word of its own.
    return name.empty() ? "Empty" : name;
}
// GoogleTest finds this function by argument type, so it has to stay in the same namespace as
// Conversion.
void PrintTo(const Conversion& c, std::ostream* os) { *os << ConversionName(c); }

class IntegerConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(IntegerConversion, FollowsTheReadingRule)
{
    const Conversion c = GetParam();
    if (c.valid) {
        EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
        try {
            StrToInt(c.text);
            // FAIL records the failure and returns from the test without throwing, so the handler
            // below does not see it.
            FAIL() << "accepted '" << c.text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + String(c.text) + "' is not a valid integer value");
        }
    }
}

// The limits of a 32-bit int appear on both sides: 2147483647 passes and 2147483648 fails.
// Hexadecimal follows the same limit, so $80000000 is refused and does not wrap to a negative
// number. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(Table, IntegerConversion,
                         ::testing::Values(Conversion{" 12", true, 12}, Conversion{"12 ", false, 0},
                                           Conversion{"+5", true, 5}, Conversion{"-1", true, -1},
                                           Conversion{"$FF", true, 255}, Conversion{"$ff", true, 255},
                                           Conversion{"xff", true, 255}, Conversion{"Xff", true, 255},
                                           Conversion{"0x1A", true, 26}, Conversion{"0X1a", true, 26},
                                           Conversion{"1a", false, 0}, Conversion{"", false, 0},
                                           Conversion{" ", false, 0}, Conversion{"$", false, 0},
                                           Conversion{"x", false, 0}, Conversion{"-$1", false, 0},
                                           Conversion{"2147483647", true, 2147483647},
                                           Conversion{"2147483648", false, 0},
                                           Conversion{"-2147483648", true, -2147483647 - 1},
                                           Conversion{"007", true, 7}, Conversion{"$7FFFFFFF", true, 2147483647},
                                           Conversion{"$80000000", false, 0}, Conversion{"0x", false, 0},
                                           Conversion{"+", false, 0}, Conversion{"1 2", false, 0},
                                           Conversion{"99999999999999999999", false, 0}),
                         [](const auto& row) { return ConversionName(row.param); });

TEST(IntegerConversion, MessageKeepsTheTextAsGivenWithZeroBytes)
{
    // The length is passed explicitly, since a plain C string would end at the zero byte.
    const String text("1\0", 2);
    try {
        StrToInt(text);
        FAIL();
    } catch (const EConvertError& e) {
        // The length 33 is two quotes, the two bytes of the text and the 29 characters that
        // follow.
        EXPECT_EQ(e.Message(), String("'1\0' is not a valid integer value", 33));
    }
}

TEST(TextRoutines, CaseMappingTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(AnsiUpperCase("abc-XYZ 3000"), "ABC-XYZ 3000");
    EXPECT_EQ(AnsiLowerCase("ABC-xyz"), "abc-xyz");
    // In UTF-8 every byte of these characters lies above the ASCII range, so a byte-by-byte
    // mapping must leave them alone.
    EXPECT_EQ(AnsiUpperCase("内容"), "内容");
    // The zero byte must not end the mapping early: the B after it is lowered too.
    EXPECT_EQ(AnsiLowerCase(String("A\0B", 3)), String("a\0b", 3));
    EXPECT_EQ(IntToStr(-42), "-42");
}

}  // namespace
