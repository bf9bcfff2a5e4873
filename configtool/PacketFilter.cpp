#include "PacketFilter.h"

namespace {

// filterText == rule + field, without building the joined text.
bool Joined(std::string_view filterText, std::string_view rule, std::string_view field)
{
    return filterText.size() == rule.size() + field.size() && filterText.starts_with(rule) &&
           filterText.ends_with(field);
}

bool AnyFieldJoined(std::string_view filterText, const char* protoRule, const char* sourceIPRule,
                    const char* sourcePortRule, const char* destIPRule, const char* destPortRule,
                    const PacketFields& packet)
{
    return Joined(filterText, protoRule, packet.proto) || Joined(filterText, sourceIPRule, packet.sourceIP) ||
           Joined(filterText, sourcePortRule, packet.SourcePort) || Joined(filterText, destIPRule, packet.destIP) ||
           Joined(filterText, destPortRule, packet.DestPort);
}

}  // namespace

String BuildFilterText(const String& comboBox2, const String& comboBox1, const String& edit5,
                       bool& controlEmpty)
{
    controlEmpty = comboBox2.empty() || comboBox1.empty() || edit5.empty();
    if (controlEmpty) return String();
    if (comboBox1 == "内容") return comboBox2 + comboBox1;
    return comboBox2 + comboBox1 + AnsiUpperCase(edit5);
}

bool PacketFilteredBy(const String& filterText, const FilterControls& controls,
                      const PacketFields& packet)
{
    if (filterText.empty()) return false;

    if (AnyFieldJoined(filterText, "排除协议", "排除源地址", "排除源端口", "排除目的地址", "排除目的端口", packet))
        return true;

    if (controls.comboBox2 == "包含" && controls.comboBox1 != "内容")
        return !AnyFieldJoined(filterText, "包含协议", "包含源地址", "包含源端口", "包含目的地址", "包含目的端口",
                               packet);

    if (filterText == "包含内容" || filterText == "排除内容") {
        String content;
        if (packet.data && packet.data_size > 0)
            content.assign(reinterpret_cast<const char*>(packet.data), static_cast<size_t>(packet.data_size));
        const bool occurs = AnsiLowerCase(content).find(AnsiLowerCase(controls.edit5)) != String::npos;
        return filterText == "包含内容" ? !occurs : occurs;
    }

    return false;
}
