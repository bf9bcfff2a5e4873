#include "StatusReply.h"

namespace {

TLampColour RedWhenSet(Byte b, Byte mask) { return (b & mask) ? TLampColour::Red : TLampColour::Green; }

// Two bits for one condition: both set is red, both clear green, one alone says nothing.
void ApplyBitPair(TLampColour& row, Byte b, Byte mask)
{
    if ((b & mask) == mask) row = TLampColour::Red;
    else if ((b & mask) == 0) row = TLampColour::Green;
}

}  // namespace

String StatusRequest() { return "\x1B\x76"; }

TLampRows AllGrey()
{
    TLampRows rows;
    rows.fill(TLampColour::Grey);
    return rows;
}

TLampRows OffLinePattern()
{
    TLampRows rows = AllGrey();
    rows[0] = TLampColour::Red;
    return rows;
}

void ApplyStatusRead(TLampRows& rows, const String& read)
{
    if (read.size() != 4) {
        rows = OffLinePattern();
        return;
    }
    const Byte first = static_cast<Byte>(read[0]);
    const Byte second = static_cast<Byte>(read[1]);
    const Byte third = static_cast<Byte>(read[2]);

    rows[0] = TLampColour::Green;
    rows[1] = RedWhenSet(first, 0x20);
    rows[2] = RedWhenSet(second, 0x08);
    ApplyBitPair(rows[3], third, 0x03);
    rows[4] = RedWhenSet(second, 0x40);
    ApplyBitPair(rows[5], third, 0x0C);
    // The drawer row runs the other way: a set bit means closed.
    rows[6] = (first & 0x04) ? TLampColour::Green : TLampColour::Red;
    rows[7] = RedWhenSet(first, 0x40);
    rows[8] = RedWhenSet(first, 0x08);
    rows[9] = RedWhenSet(second, 0x20);
}
