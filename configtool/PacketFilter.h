#pragma once
// The main form's packet filter, as plain functions of the filter control texts.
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

struct PacketFields {
    String proto;
    String sourceIP;
    String destIP;
    String SourcePort;
    String DestPort;
    const Byte* data = nullptr;
    int data_size = 0;
};

// True means the packet is dropped. The control texts are those of the moment the packet
// arrives; FilterText is the one fixed when the search started.
bool PacketFilteredBy(const String& filterText, const FilterControls& controls,
                      const PacketFields& packet);
