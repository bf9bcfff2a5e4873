#include <gtest/gtest.h>

#include <random>

#include "HexText.h"

namespace {

TEST(StrToHexText, WritesTwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(StrToHexText("abc"), "616263");
    EXPECT_EQ(StrToHexText(""), "");
    EXPECT_EQ(StrToHexText(String("\0", 1)), "00");
    EXPECT_EQ(StrToHexText("\xff\x0a"), "FF0A");
}

TEST(HexTextToStr, ReadsPairsInEitherCase)
{
    EXPECT_EQ(HexTextToStr("616263"), "abc");
    EXPECT_EQ(HexTextToStr("4a"), "\x4a");
    EXPECT_EQ(HexTextToStr("41424"), "\x41\x42\x40");
    EXPECT_EQ(HexTextToStr("00FF"), String("\0\xff", 2));
    EXPECT_EQ(HexTextToStr(""), "");
}

TEST(HexTextToStr, APairThatIsNotHexadecimalRaisesTheConversionError)
{
    for (const char* bad : {"G1", "4 ", " 4", "-1", "x1", "4a+1"}) {
        try {
            HexTextToStr(bad);
            FAIL() << bad;
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message().find("' is not a valid integer value"), String::npos);
            EXPECT_EQ(e.Message()[1], '$');
        }
    }
}

TEST(UnscrambledBytes, EmptyKeyGivesTheSpelledBytesAndEmptyTextGivesEmpty)
{
    EXPECT_EQ(UnscrambledBytes("616263", ""), "abc");
    EXPECT_EQ(UnscrambledBytes("", "key123"), "");
    EXPECT_EQ(UnscrambledBytes("616", "k"), std::nullopt);
}

TEST(UnscrambledBytes, EveryByteIsCombinedWithTheXorOfTheShiftedKeyBytes)
{
    // key "\x01\x02": masks 0x5B and 0x5C, together 0x07.
    EXPECT_EQ(UnscrambledBytes("6166", "\x01\x02"), "\x66\x61");
    EXPECT_EQ(UnscrambledBytes("07", "\x01\x02"), String("\0", 1));
}

TEST(ScrambledText, RoundTripsRandomTextsForKeysOfSeveralLengths)
{
    std::mt19937 rng(20261231);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t keyLength : {0u, 1u, 2u, 6u, 17u}) {
        for (int round = 0; round < 50; ++round) {
            String plain(static_cast<size_t>(round), '\0');
            for (char& c : plain) c = static_cast<char>(byte(rng));
            String key(keyLength, '\0');
            for (char& c : key) c = static_cast<char>(byte(rng));

            const String stored = ScrambledText(plain, key);
            ASSERT_EQ(stored.size(), plain.size() * 2);
            EXPECT_EQ(UnscrambledBytes(stored, key), plain);

            if (keyLength == 0 || plain.empty()) continue;
            String other = key;
            other[keyLength / 2] = static_cast<char>(other[keyLength / 2] ^ (1 << (round % 8)));
            const String wrong = *UnscrambledBytes(stored, other);
            for (size_t i = 0; i < plain.size(); ++i) EXPECT_NE(wrong[i], plain[i]);
        }
    }
}

}  // namespace
