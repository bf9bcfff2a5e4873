// Each stored scrambled text of the main form turns into its intended plain text.
#include "StoredTexts.h"

#include "HexText.h"

#include <gtest/gtest.h>

TEST(StoredTexts, UnscrambleToTheirPlainTexts)
{
    const struct {
        StoredText stored;
        const char* plain;
    } cases[] = {
        {kLabel5Text, "Mornelix Receipt Printers"},
        {kCaptionText, "QM Ethernet Printer Config Tool "},
        {kButton18Address, "http://www.mornelix.example/"},
        {kLabel6Address, "http://www.mornelix.example/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(String(c.stored.key).size(), 6u);
        EXPECT_EQ(UnscrambledBytes(c.stored.scrambled, c.stored.key), std::optional<String>(c.plain));
    }
}
