// FilterText and the packet filter's five rules, over the filter control texts.
#include "PacketFilter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(PacketFilter, FilterTextFromTheControls)
{
    struct Case {
        String comboBox2, comboBox1, edit5, filterText;
        bool controlEmpty;
    };
    const Case cases[] = {
        {"include", "Sourse port", "3000", "includeSourse port3000", false},  // the program's values
        {"包含", "源地址", "abc", "包含源地址ABC", false},                        // Edit5 upper-cased
        {"排除", "内容", "Hello", "排除内容", false},                            // content: no Edit5
        {"", "Sourse port", "3000", "", true},
        {"include", "", "3000", "", true},
        {"include", "内容", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comboBox2 + "|" + c.comboBox1 + "|" + c.edit5);
        bool controlEmpty = !c.controlEmpty;
        EXPECT_EQ(BuildFilterText(c.comboBox2, c.comboBox1, c.edit5, controlEmpty), c.filterText);
        EXPECT_EQ(controlEmpty, c.controlEmpty);
    }
}

TEST(PacketFilter, FiveRulesFirstOneDecides)
{
    const String content = "Ab\0CdEf"s;  // a zero byte inside the data
    const auto* data = reinterpret_cast<const Byte*>(content.data());
    const PacketFields udp{"UDP", "10.77.0.11", "10.77.0.1", "3000", "51000", data, static_cast<int>(content.size())};

    struct Case {
        const char* name;
        String filterText;
        FilterControls controls;
        bool dropped;
    };
    const Case cases[] = {
        {"EmptyKeeps", "", {"包含", "协议", "x"}, false},
        {"ProgramValuesKeepEverything", "includeSourse port3000", {"include", "Sourse port", "3000"}, false},
        {"ExcludeProtocol", "排除协议UDP", {"排除", "协议", "UDP"}, true},
        {"ExcludeSourceAddress", "排除源地址10.77.0.11", {"排除", "源地址", "10.77.0.11"}, true},
        {"ExcludeSourcePort", "排除源端口3000", {"排除", "源端口", "3000"}, true},
        {"ExcludeDestAddress", "排除目的地址10.77.0.1", {"排除", "目的地址", "10.77.0.1"}, true},
        {"ExcludeDestPort", "排除目的端口51000", {"排除", "目的端口", "51000"}, true},
        {"ExcludeOtherPortKeeps", "排除源端口4000", {"排除", "源端口", "4000"}, false},
        // Rule 2 looks at FilterText alone, whatever the controls say now.
        {"ExcludeDecidesBeforeInclude", "排除协议UDP", {"包含", "协议", "UDP"}, true},
        {"IncludeProtocol", "包含协议UDP", {"包含", "协议", "UDP"}, false},
        {"IncludeSourceAddress", "包含源地址10.77.0.11", {"包含", "源地址", ""}, false},
        {"IncludeSourcePort", "包含源端口3000", {"包含", "源端口", ""}, false},
        {"IncludeDestAddress", "包含目的地址10.77.0.1", {"包含", "目的地址", ""}, false},
        {"IncludeDestPort", "包含目的端口51000", {"包含", "目的端口", ""}, false},
        {"IncludeOtherDrops", "包含协议TCP", {"包含", "协议", "TCP"}, true},
        {"IncludeIsCaseSensitive", "包含协议udp", {"包含", "协议", "udp"}, true},
        {"IncludeByControlsDropsOddFilterText", "includeSourse port3000", {"包含", "源端口", "3000"}, true},
        {"ContentIncludedIgnoresCase", "包含内容", {"包含", "内容", "cDE"}, false},
        {"ContentAcrossZeroByte", "包含内容", {"包含", "内容", "b\0c"s}, false},
        {"ContentMissingDrops", "包含内容", {"包含", "内容", "xyz"}, true},
        {"ContentExcludedDrops", "排除内容", {"排除", "内容", "EF"}, true},
        {"ContentExcludedMissingKeeps", "排除内容", {"排除", "内容", "xyz"}, false},
        // The English items of the program's own combo boxes match no rule: all is kept.
        {"EnglishExceptKeeps", "except协议UDP", {"except", "协议", "UDP"}, false},
        {"EnglishIncludeOtherPortKeeps", "includeSourse port4000", {"include", "Sourse port", "4000"}, false},
        {"UnknownKeeps", "something else", {"except", "Sourse port", "3000"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PacketFilteredBy(c.filterText, c.controls, udp), c.dropped);
    }

    // Only the first data_size bytes count as content.
    PacketFields shorter = udp;
    shorter.data_size = 2;
    EXPECT_TRUE(PacketFilteredBy("包含内容", {"包含", "内容", "Cd"}, shorter));
    EXPECT_FALSE(PacketFilteredBy("包含内容", {"包含", "内容", "aB"}, shorter));
}

}  // namespace
