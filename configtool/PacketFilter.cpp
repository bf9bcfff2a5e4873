#include "PacketFilter.h"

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

    if (filterText == "排除协议" + packet.proto || filterText == "排除源地址" + packet.sourceIP ||
        filterText == "排除源端口" + packet.SourcePort || filterText == "排除目的地址" + packet.destIP ||
        filterText == "排除目的端口" + packet.DestPort)
        return true;

    if (controls.comboBox2 == "包含" && controls.comboBox1 != "内容") {
        const bool wanted =
            filterText == "包含协议" + packet.proto || filterText == "包含源地址" + packet.sourceIP ||
            filterText == "包含源端口" + packet.SourcePort || filterText == "包含目的地址" + packet.destIP ||
            filterText == "包含目的端口" + packet.DestPort;
        return !wanted;
    }

    if (filterText == "包含内容" || filterText == "排除内容") {
        String content;
        if (packet.data && packet.data_size > 0)
            content.assign(reinterpret_cast<const char*>(packet.data), static_cast<size_t>(packet.data_size));
        const bool occurs = AnsiLowerCase(content).find(AnsiLowerCase(controls.edit5)) != String::npos;
        return filterText == "包含内容" ? !occurs : occurs;
    }

    return false;
}
