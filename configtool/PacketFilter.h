#pragma once
// The main form's packet filter, as plain functions of the filter control texts.
#include <string_view>

#include "SysUtils.h"

// FilterText from the texts of ComboBox2, ComboBox1 and Edit5. Sets `controlEmpty` and
// returns the empty text when one of them is empty.
String BuildFilterText(const String& comboBox2, const String& comboBox1, const String& edit5,
                       bool& controlEmpty);

struct FilterControls {
    String comboBox2;
    String comboBox1;
    String edit5;
};

// One captured packet's fields, viewed where the capture put them: the filter runs for
// every packet and copies nothing.
struct PacketFields {
    std::string_view proto;
    std::string_view sourceIP;
    std::string_view destIP;
    std::string_view SourcePort;
    std::string_view DestPort;
    const Byte* data = nullptr;
    int data_size = 0;
};

// True means the packet is dropped. FilterText is the one fixed when the search started;
// the control texts are those the filter is to see for this packet.
bool PacketFilteredBy(const String& filterText, const FilterControls& controls,
                      const PacketFields& packet);
