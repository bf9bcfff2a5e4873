// The status decoding over any sequence of reads (each read: one length byte, 0 to 8,
// then that many bytes). After every read: a read of another length than four shows the
// off-line pattern; a four-byte read shows row 1 green, depends on no bit outside the
// named masks, and leaves rows 4 and 6 unchanged exactly when one of their two bits is set.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "StatusReply.h"

namespace {

String NamedBitsOnly(const String& read)
{
    String r = read;
    r[0] = static_cast<char>(static_cast<Byte>(r[0]) & 0x6C);
    r[1] = static_cast<char>(static_cast<Byte>(r[1]) & 0x68);
    r[2] = static_cast<char>(static_cast<Byte>(r[2]) & 0x0F);
    r[3] = 0;
    return r;
}

bool OneOfTwo(Byte b, Byte mask) { return (b & mask) != 0 && (b & mask) != mask; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TLampRows rows = AllGrey();
    size_t i = 0;
    while (i < size) {
        const size_t length = data[i++] % 9;
        const String read(reinterpret_cast<const char*>(data + i), std::min(length, size - i));
        i += read.size();

        const TLampRows before = rows;
        ApplyStatusRead(rows, read);
        if (read.size() != 4) {
            FUZZ_CHECK(rows == OffLinePattern());
            continue;
        }
        TLampRows masked = before;
        ApplyStatusRead(masked, NamedBitsOnly(read));
        FUZZ_CHECK(masked == rows);
        FUZZ_CHECK(rows[0] == TLampColour::Green);
        const Byte third = static_cast<Byte>(read[2]);
        for (size_t row = 1; row < rows.size(); ++row) {
            const bool mayKeep = (row == 3 && OneOfTwo(third, 0x03)) || (row == 5 && OneOfTwo(third, 0x0C));
            if (mayKeep) FUZZ_CHECK(rows[row] == before[row]);
            else FUZZ_CHECK(rows[row] != TLampColour::Grey);
        }
    }
    return 0;
}
